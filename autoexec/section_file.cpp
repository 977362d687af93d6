/*
 * Reads the [autoexec] section out of a project's file and replaces it there, passing the rest of
 * the content through writtenProjectFile(). Writing by project name adds the lock, the folder and
 * the file lookup around the plain write.
 */
#include "autoexec/section_file.h"

#include "autoexec/autoexec_section.h"
#include "emulator/project_file.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/list_update.h"
#include "store/project_store.h"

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
        // A file that exists but cannot be read is left alone; treating it as empty would replace
        // its other content with just this section.
        if (QFileInfo::exists(path))
            return WriteBack::CannotOpen;
        content.emplace();
    }
    const std::optional<QByteArray> written =
        writtenProjectFile(*content, {{}, {}, {}, editorLines}, autoexecEditorWriting);
    if (!written || !replaceFile(path, *written))
        return WriteBack::CannotSave;
    return WriteBack::Written;
}

WriteBack writeProjectSection(const StorePaths& paths, const QString& projectName,
                              const QByteArrayList& editorLines) {
    try {
        // Held until the return, so the folder's creation, the name lookup, the read and the
        // replacement all happen under it.
        const ListUpdate lock(paths);
        ProjectStore(paths).createConfigFolder();
        return writeSectionFile(resolveCaseInsensitive(paths.configFilePath(projectName)),
                                editorLines);
    } catch (const Error&) {
        return WriteBack::CannotSave;
    }
}

} // namespace kelvarin::autoexec
