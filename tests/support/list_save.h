#pragma once
// A list file written on its own, as one change of its data folder.

#include "store/list_file.h"
#include "store/transaction.h"

namespace kelvarin::test {

inline void saveList(const StorePaths& paths, const QString& path, const QByteArrayList& entries) {
    Transaction save(paths);
    saveListFile(save, path, entries);
    save.commit();
}

} // namespace kelvarin::test
