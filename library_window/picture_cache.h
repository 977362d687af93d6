#pragma once
// The library's pictures, each scaled once to the size the library shows
// and kept in the user's cache folder as a JPEG file (quick to read back)
// named for the picture's path, size and time and the size shown: a picture that changes is scaled
// again, one that stays is read back small. A picture that cannot be read, a
// file larger than maxPictureBytes, or one whose header declares more than
// maxPicturePixels gives a null image: it is never decoded, so a hostile
// file costs neither the memory it asks for nor a crash.

#include <QImage>
#include <QSize>
#include <QString>

class QFileInfo;

namespace kelvarin {

class PictureCache {
public:
    static constexpr qint64 maxPictureBytes = qint64(64) << 20;
    static constexpr qint64 maxPicturePixels = 32'000'000; // 8,000 x 4,000
    // What a decoder may allocate for one picture, in megabytes.
    static constexpr int decodeLimitMb = 128;
    static constexpr int keptQuality = 90;

    // Keeps the scaled pictures in `folder`, each at most `shown` large.
    PictureCache(QString folder, QSize shown);
    // The folder "pictures" in the user's cache folder for the program.
    static QString userFolder();

    QSize shownSize() const { return shown_; }
    // The picture scaled to fit `shown`, from the cache, else made from the
    // file and kept in the cache. Safe to call from several threads at once.
    QImage scaled(const QString& file) const;
    // Where the scaled picture of `picture` is kept.
    QString cacheFile(const QFileInfo& picture) const;

private:
    QImage scaledFrom(const QString& file) const;

    QString folder_;
    QSize shown_;
};

} // namespace kelvarin
