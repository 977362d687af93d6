#pragma once
// A folder put first on the search path while the object lives, so that the
// program finds a test's stand-ins (an emulator, xdg-open) there.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace kelvarin::test {

class SearchPath {
public:
    explicit SearchPath(const QString& first)
        : saved_(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(first) + ':' + saved_);
    }
    ~SearchPath() { qputenv("PATH", saved_); }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

private:
    QByteArray saved_;
};

} // namespace kelvarin::test
