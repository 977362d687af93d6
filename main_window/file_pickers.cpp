/*
 * Both pickers set up a Qt file dialog on the owner window and hand it to one helper, which runs
 * it modally and returns the first selected path with native separators, or nothing when the user
 * cancels.
 */
#include "main_window/file_pickers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kelvarin {

namespace {

std::optional<QString> confirmed(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace

std::optional<QString> DialogFilePickers::chooseFile(const QString& initialPath) {
    QFileDialog dialog(owner_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // An empty path matches neither branch, so the dialog then opens wherever Qt chooses.
    if (QFileInfo(initialPath).isDir())
        dialog.setDirectory(initialPath);
    else if (!initialPath.isEmpty())
        dialog.selectFile(initialPath);
    return confirmed(dialog);
}

std::optional<QString> DialogFilePickers::chooseFolder(const QString& initialFolder) {
    QFileDialog dialog(owner_, QDir::toNativeSeparators(initialFolder), initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return confirmed(dialog);
}

} // namespace kelvarin
