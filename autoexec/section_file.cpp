#include "autoexec/section_file.h"

#include "autoexec/autoexec_section.h"
#include "store/file_io.h"

#include <QFileInfo>

namespace kelvarin::autoexec {

namespace {

// Where a write to `path` must go so that a symbolic link at `path` (or a
// chain of them) is kept: the final target, existing or not.
QString writeTarget(const QString& path) {
    QFileInfo info(path);
    for (int hops = 0; info.isSymbolicLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

} // namespace

std::optional<QByteArrayList> readSectionFile(const QString& path) {
    const std::optional<QByteArray> content = readWholeFile(path);
    if (!content)
        return std::nullopt;
    return readSection(*content);
}

WriteBack writeSectionFile(const QString& path, const QByteArrayList& editorLines) {
    const QString target = writeTarget(path);
    std::optional<QByteArray> content = readWholeFile(target);
    if (!content) {
        if (QFileInfo::exists(target))
            return WriteBack::CannotOpen;
        content.emplace();
    }
    if (!replaceFile(target, rewriteSection(*content, editorLines)))
        return WriteBack::CannotSave;
    return WriteBack::Written;
}

} // namespace kelvarin::autoexec
