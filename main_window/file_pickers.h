#pragma once
// The file and folder dialogs behind the main window's pickers. The window
// reaches them through this interface so that tests can answer in their place.

#include <QString>
#include <optional>

class QWidget;

namespace kelvarin {

class FilePickers {
public:
    virtual ~FilePickers() = default;
    // An open-file dialog showing `initialPath` as its file name, or opened
    // in it when it is a folder. A typed name counts as confirmed whether or
    // not the file exists. Empty when cancelled.
    virtual std::optional<QString> chooseFile(const QString& initialPath) = 0;
    // A folder browser opened at `initialFolder`. Empty when cancelled.
    virtual std::optional<QString> chooseFolder(const QString& initialFolder) = 0;
};

// The program's pickers: Qt's file dialogs, owned by `owner`.
class DialogFilePickers : public FilePickers {
public:
    explicit DialogFilePickers(QWidget* owner)
        : owner_(owner) {}
    std::optional<QString> chooseFile(const QString& initialPath) override;
    std::optional<QString> chooseFolder(const QString& initialFolder) override;

private:
    QWidget* owner_;
};

} // namespace kelvarin
