#include "scale_data.h"

#include "store/file_io.h"

#include <QDir>
#include <stdexcept>

namespace kelvarin::bench {

namespace {

void write(const QString& path, const QByteArray& bytes) {
    if (!replaceFile(path, bytes))
        throw std::runtime_error("cannot write the benchmark's data folder");
}

QByteArray projectList(int projects) {
    QByteArray text;
    for (int i = 0; i < projects; ++i)
        text += scaleProjectName(i).toLatin1() + "\r\n";
    return text;
}

// As the program leaves it: the shared sections, then each project's target
// and language flag.
QByteArray projectIndex(const ScaleShape& shape) {
    QByteArray text = shape.defaultFlagsSet ? "[default]\r\nfile=1\r\nlang=1\r\n" : "[default]\r\n";
    text += "[global]\r\nfilename=/usr/bin/dosbox\r\n";
    for (int i = 0; i < shape.projects; ++i) {
        const QByteArray name = scaleProjectName(i).toLatin1();
        text += "[" + name + "]\r\nfiledir=/home/user/dos/" + name + "/GAME.EXE\r\nlang=1\r\n";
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

} // namespace

QString scaleProjectName(int index) {
    return QStringLiteral("project%1").arg(index, 6, 10, QLatin1Char('0'));
}

ScaleDataFolder::ScaleDataFolder(const ScaleShape& shape)
    : shape_(shape) {
    const QDir folder(dir_.path());
    if (!dir_.isValid() || !folder.mkdir(QStringLiteral("config")))
        throw std::runtime_error("cannot create the benchmark's data folder");
    write(folder.filePath(QStringLiteral("projekt.dat")), projectList(shape.projects));
    write(indexPath(), projectIndex(shape));
    write(folder.filePath(QStringLiteral("config/default.ini")), settingsFile());
    if (shape.projects > 0)
        write(folder.filePath(QStringLiteral("config/") + lastProject() + QStringLiteral(".ini")),
              settingsFile());
}

QString ScaleDataFolder::indexPath() const {
    return QDir(dir_.path()).filePath(QStringLiteral("projekt.INI"));
}

QString ScaleDataFolder::lastProject() const {
    return scaleProjectName(shape_.projects - 1);
}

} // namespace kelvarin::bench
