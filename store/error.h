#pragma once
// The one exception type of the program: an error that aborts the running
// action and is shown to the user in the application's error box.

#include <QByteArray>
#include <QString>
#include <exception>

namespace kelvarin {

class Error : public std::exception {
public:
    explicit Error(QString message);
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The texts of the errors the store and the project list raise.
QString cannotWriteMessage(const QString& path);  // an INI write failed
QString cannotOpenMessage(const QString& path);   // the list file cannot be read
QString cannotCreateMessage(const QString& path); // the list file cannot be written
QString listIndexMessage(int index);              // a list read without a highlighted entry

} // namespace kelvarin
