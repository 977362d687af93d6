#include "autoexec/section_file.h"

#include "autoexec/autoexec_section.h"
#include "store/file_io.h"

#include <QFileInfo>

namespace kelvarin::autoexec {

std::optional<QByteArrayList> readSectionFile(const QString& path) {
    const std::optional<QByteArray> content = readWholeFile(path);
    if (!content)
        return std::nullopt;
    return readSection(*content);
}

WriteBack writeSectionFile(const QString& path, const QByteArrayList& editorLines) {
    // A missing file (a dangling link included) is created with the section;
    // replaceFile keeps a link a link.
    std::optional<QByteArray> content = readWholeFile(path);
    if (!content) {
        if (QFileInfo::exists(path))
            return WriteBack::CannotOpen;
        content.emplace();
    }
    if (!replaceFile(path, rewriteSection(*content, editorLines)))
        return WriteBack::CannotSave;
    return WriteBack::Written;
}

} // namespace kelvarin::autoexec
