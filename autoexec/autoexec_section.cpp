/*
 * Converts section lines between bytes, strings and the single text of a text box. LineCodec has
 * to decode before it encodes, as decode() records the lines whose bytes do not survive the round
 * trip and encode() looks them up by text.
 */
#include "autoexec/autoexec_section.h"

#include <utility>

namespace kelvarin::autoexec {

QStringList editorLinesOfText(const QString& rawText) {
    if (rawText.isEmpty())
        return {};
    QString text = rawText;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString editorTextOfLines(const QStringList& lines) {
    QString text = lines.join(QLatin1Char('\n'));
    // Without the extra break, "a" and an empty line would join to "a\n" and be read back as "a"
    // alone.
    if (!lines.isEmpty() && lines.back().isEmpty())
        text += QLatin1Char('\n');
    return text;
}

QStringList LineCodec::decode(const QByteArrayList& lines) {
    bytesOfText_.clear();
    ambiguousTexts_.clear();
    QStringList texts;
    texts.reserve(lines.size());
    for (const QByteArray& bytes : lines) {
        QString text = QString::fromLocal8Bit(bytes);
        if (text.toLocal8Bit() != bytes) {
            const auto known = bytesOfText_.constFind(text);
            if (known != bytesOfText_.cend() && *known != bytes)
                ambiguousTexts_.insert(text);
            bytesOfText_.insert(text, bytes);
        }
        texts.append(std::move(text));
    }
    return texts;
}

QByteArrayList LineCodec::encode(const QStringList& lines) const {
    QByteArrayList encoded;
    encoded.reserve(lines.size());
    for (const QString& text : lines) {
        const auto known = bytesOfText_.constFind(text);
        // A text that stood for two different byte lines has no single original, so it is encoded
        // afresh like a typed line.
        const bool exact = known != bytesOfText_.cend() && !ambiguousTexts_.contains(text);
        encoded.append(exact ? *known : text.toLocal8Bit());
    }
    return encoded;
}

} // namespace kelvarin::autoexec
