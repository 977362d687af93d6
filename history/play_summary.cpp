/*
 * Reduces a project's session records to a few totals and converts the totals of many projects to
 * text and back. playSummaryFromRecords() builds them through playFactsOf(); playSummaryText()
 * writes the line format that parsePlaySummary() reads. Loading and saving the summary file is
 * left to the callers.
 */
#include "history/play_summary.h"

#include "history/session_history.h"

#include <QDir>
#include <algorithm>

namespace kelvarin {

PlayFacts playFactsOf(const QList<SessionRecord>& records) {
    PlayFacts facts;
    for (const SessionRecord& record : records) {
        if (record.kind != RecordKind::Session)
            continue;
        ++facts.sessions;
        // A clock set back during a session can put its end before its start; 5000 to 3000 then
        // adds 0, not -2000.
        facts.playedMs += std::max<qint64>(0, record.endedMs - record.startedMs);
        facts.lastPlayedMs = std::max(facts.lastPlayedMs, record.endedMs);
    }
    return facts;
}

QString playSummaryPath(const StorePaths& paths) {
    // A "]" is in no project's name: no project's folder of records has it.
    return paths.historyRoot() + QStringLiteral("/[played]");
}

QHash<QString, PlayFacts> parsePlaySummary(QByteArrayView text) {
    QHash<QString, PlayFacts> summary;
    for (const QByteArrayView line :
         QByteArray::fromRawData(text.data(), text.size()).split('\n')) {
        const QList<QByteArray> fields = line.toByteArray().split(' ');
        // This also skips the empty piece after the final line break.
        if (fields.size() != 4)
            continue;
        bool sessions = false;
        bool played = false;
        bool last = false;
        const PlayFacts facts{fields[1].toInt(&sessions), fields[2].toLongLong(&played),
                              fields[3].toLongLong(&last)};
        if (sessions && played && last && facts.sessions >= 0 && facts.playedMs >= 0)
            summary.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0])), facts);
    }
    return summary;
}

QByteArray playSummaryText(const QHash<QString, PlayFacts>& summary) {
    QStringList names = summary.keys();
    // Sorted because a QHash has no fixed order: equal summaries give equal bytes.
    names.sort();
    QByteArray text;
    for (const QString& name : std::as_const(names)) {
        const PlayFacts& facts = summary[name];
        // Encoding turns a blank in a name into %20, so the line still splits into four fields.
        text += name.toUtf8().toPercentEncoding() + ' ' + QByteArray::number(facts.sessions) + ' ' +
                QByteArray::number(facts.playedMs) + ' ' + QByteArray::number(facts.lastPlayedMs) +
                '\n';
    }
    return text;
}

QHash<QString, PlayFacts> playSummaryFromRecords(const StorePaths& paths) {
    QHash<QString, PlayFacts> summary;
    const QDir root(paths.historyRoot());
    // Hidden folders are included for projects whose names start with a dot.
    for (const QString& name :
         root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const PlayFacts facts = playFactsOf(ProjectHistory(root.filePath(name)).records());
        if (facts.sessions > 0)
            summary.insert(name, facts);
    }
    return summary;
}

} // namespace kelvarin
