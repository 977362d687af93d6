/*
 * Finds a picture's small copy on disk by a hash of what identifies it, and otherwise decodes the
 * original, fits it to the shown size, flattens it onto white and stores it for next time. The
 * lookup comes first, and the decoding runs only when no usable copy is found. No method changes
 * the folder or size held here, so calls share nothing but the files on disk.
 */
#include "library_window/picture_cache.h"

#include "store/file_io.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>

namespace kelvarin {

PictureCache::PictureCache(QString folder, QSize shown)
    : folder_(std::move(folder))
    , shown_(shown) {}

QString PictureCache::userFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("pictures"));
}

QString PictureCache::cacheFile(const QFileInfo& picture) const {
    QCryptographicHash key(QCryptographicHash::Sha1);
    key.addData(QFile::encodeName(picture.absoluteFilePath()));
    // For a 5000-byte picture shown at 160 by 100 this adds "5000 <milliseconds> 160x100", so a
    // change in any one part leads to another file name.
    key.addData(QByteArray::number(picture.size()) + ' ' +
                QByteArray::number(picture.lastModified().toMSecsSinceEpoch()) + ' ' +
                QByteArray::number(shown_.width()) + 'x' + QByteArray::number(shown_.height()));
    return QDir(folder_).filePath(QString::fromLatin1(key.result().toHex()) +
                                  QStringLiteral(".jpg"));
}

QImage PictureCache::scaled(const QString& file) const {
    const QFileInfo picture(file);
    if (!picture.isFile() || picture.size() > maxPictureBytes)
        return {};
    const QString kept = cacheFile(picture);
    if (QFileInfo(kept).isFile()) {
        QImageReader reader(kept, "jpg");
        // A kept 160 x 62 image is unchanged by bounding to 160 x 100 and is read; a 200 x 100 one
        // is not, and is made anew.
        const QImage image =
            reader.size().boundedTo(shown_) == reader.size() ? reader.read() : QImage();
        if (!image.isNull())
            return image;
    }
    const QImage image = scaledFrom(file);
    if (image.isNull())
        return image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A cache that cannot be written costs a scaling at the next showing.
    if (image.save(&buffer, "jpg", keptQuality) && QDir().mkpath(folder_))
        replaceFile(kept, bytes, Sync::NotNeeded);
    return image;
}

// The size the header declares is judged before anything is decoded.
QImage PictureCache::scaledFrom(const QString& file) const {
    QImageReader reader(file);
    reader.setAllocationLimit(decodeLimitMb);
    const QSize size = reader.size();
    // The product is taken in 64 bits because 65536 x 65536 would overflow an int and could slip
    // under the limit.
    if (!size.isValid() || size.isEmpty() ||
        qint64(size.width()) * size.height() > maxPicturePixels)
        return {};
    // A 4000 x 10 picture fitted to 160 x 100 would get height 0 by integer division; it becomes
    // 160 x 1 instead.
    const QSize fitted = size.scaled(shown_, Qt::KeepAspectRatio).expandedTo({1, 1});
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && fitted.width() < size.width())
        reader.setScaledSize(fitted);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.size() != fitted)
        image = image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Kept as JPEG, which has no transparency: what is see-through is white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The temporary painter ends with this statement, so nothing still paints on the image when it
    // is returned.
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

} // namespace kelvarin
