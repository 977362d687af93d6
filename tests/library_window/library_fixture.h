#pragma once
// Pictures and data folders for the library's tests: real PNG files made
// here, whole, cut short or with a header that declares a huge picture, and
// projects each with its game folder and, when asked, a screenshot in its
// capture folder.

#include "support/data_folder.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdlib>

namespace kelvarin::test {

inline QByteArray pictureBytes(QColor color, QSize size = {320, 200}, const char* format = "png") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture file, its time set to `age` seconds before now, so that "newest"
// does not hang on the clock's resolution.
inline void writePicture(const QString& path, QColor color, int age = 0) {
    writeBytes(path, pictureBytes(color));
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime);
}

inline quint32 crc32(QByteArrayView bytes) {
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += type + data;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(type + data), crc.data());
    return chunk + crc;
}

// A PNG whose header declares `width` x `height` RGBA pixels, followed by a
// few bytes of image data and its end.
inline QByteArray pngDeclaring(quint32 width, quint32 height) {
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray::fromHex("789c63000100000500010d0a2db4")) +
           pngChunk("IEND", {});
}

// Whether the middle of a picture shows the colour: to a few steps, which a
// picture kept as JPEG may differ by.
inline bool showsColour(const QImage& image, QColor expected) {
    const QColor shown = image.pixelColor(image.width() / 2, image.height() / 2);
    const auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
    return near(shown.red(), expected.red()) && near(shown.green(), expected.green()) &&
           near(shown.blue(), expected.blue());
}

} // namespace kelvarin::test
