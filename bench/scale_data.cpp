#include "scale_data.h"

#include "store/file_io.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <unistd.h>

namespace kelvarin::bench {

namespace {

// Safely, as the program writes: the start-up children must find the files
// on disk as a user's folder has them, with no writeback still pending.
void write(const QString& path, const QByteArray& bytes) {
    if (!replaceFile(path, bytes))
        throw std::runtime_error("cannot write the benchmark's data folder");
}

QByteArray projectList(int projects) {
    QByteArray text;
    for (int row = 0; row < projects; ++row)
        text += scaleProjectName(row).toLatin1() + "\r\n";
    return text;
}

// As the program leaves it: the shared sections, then each saved project's
// target and language flag.
QByteArray projectIndex(const ScaleShape& shape) {
    QByteArray text = shape.defaultFlagsSet ? "[default]\r\nfile=1\r\nlang=1\r\n" : "[default]\r\n";
    text += "[global]\r\nfilename=/usr/bin/dosbox\r\n";
    for (int row = 0; row < shape.projects; ++row) {
        const int fromEnd = shape.projects - 1 - row;
        if (!ScaleDataFolder::saved(fromEnd))
            continue;
        const QByteArray name = scaleProjectName(row).toLatin1();
        text += "[" + name + "]\r\nfiledir=/home/user/dos/" + name +
                "/GAME.EXE\r\nlang=" + (ScaleDataFolder::usesLanguage(fromEnd) ? "1" : "0") +
                "\r\n";
    }
    return text;
}

QByteArray settingsFile() {
    return "[sdl]\r\nfullscreen=false\r\nautolock=true\r\nsensitivity=100\r\n"
           "[dosbox]\r\nlanguage=/home/user/dos/german.lng\r\n"
           "[cpu]\r\ncycles=20000\r\n"
           "[sblaster]\r\nenabled=true\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\n"
           "[speaker]\r\nsinewave=false\r\ntandy=false\r\n"
           "[dos]\r\nemssize=4\r\nxmssize=8\r\n"
           "[autoexec]\r\nmount c /home/user/dos\r\nc:\r\n";
}

// Many small files: written plainly, as syncing each would take minutes; the
// disk takes them all at the end, before anything is timed.
void writeProjectConfigFiles(const ScaleDataFolder& folder) {
    const QByteArray bytes = settingsFile();
    for (int row = 0; row < folder.projects(); ++row) {
        if (!ScaleDataFolder::saved(folder.projects() - 1 - row))
            continue;
        QFile file(folder.configPath(row));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the benchmark's config folder");
    }
}

} // namespace

QString scaleProjectName(int row) {
    return QStringLiteral("project%1").arg(row, 6, 10, QLatin1Char('0'));
}

ScaleDataFolder::ScaleDataFolder(const ScaleShape& shape)
    : shape_(shape) {
    const QDir folder(dir_.path());
    if (!dir_.isValid() || !folder.mkdir(QStringLiteral("config")))
        throw std::runtime_error("cannot create the benchmark's data folder");
    if (shape.projectConfigFiles) {
        writeProjectConfigFiles(*this);
        ::sync();
    }
    write(folder.filePath(QStringLiteral("projekt.dat")), projectList(shape.projects));
    write(indexPath(), projectIndex(shape));
    write(folder.filePath(QStringLiteral("config/default.ini")), settingsFile());
}

QString ScaleDataFolder::indexPath() const {
    return QDir(dir_.path()).filePath(QStringLiteral("projekt.INI"));
}

QString ScaleDataFolder::configPath(int row) const {
    return QDir(dir_.path())
        .filePath(QStringLiteral("config/") + scaleProjectName(row) + QStringLiteral(".ini"));
}

} // namespace kelvarin::bench
