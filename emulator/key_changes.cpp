/*
 * Applies a list of key edits to the bytes of a configuration file. withChanges feeds the result
 * of each edit to the next, so a later edit of the same key sees the earlier one, and the first
 * edit that fails discards the whole result.
 */
#include "emulator/key_changes.h"

#include "emulator/dosbox_conf.h"
#include "store/ini_document.h"
#include "store/ini_file.h"

#include <QCoreApplication>

namespace kelvarin {

namespace {

std::optional<QByteArray> withValue(const QByteArray& file, const KeyChange& change) {
    const DosboxConf conf(file);
    // A key already held is rewritten where it stands; a missing one goes to IniDocument, whose
    // refusal is passed on as nothing.
    if (conf.holds(change.section, change.key))
        return conf.withValueEverywhere(change.section, change.key, *change.value).bytes();
    IniDocument document(file);
    if (!document.setValue(change.section, change.key, *change.value))
        return std::nullopt;
    return document.bytes();
}

} // namespace

QString keyChangeProblem(const KeyChange& change) {
    const QString name = QString::fromUtf8(change.key);
    // A removal has no value that could be at fault.
    if (!change.value)
        return {};
    if (change.value->contains('\r') || change.value->contains('\n'))
        return QCoreApplication::translate("kelvarin", "the value of \"%1\" contains a line break")
            .arg(name);
    if (change.value->size() > maxIniValueLength)
        return QCoreApplication::translate("kelvarin",
                                           "the value of \"%1\" is longer than %2 characters")
            .arg(name)
            .arg(maxIniValueLength);
    return {};
}

std::optional<QByteArray> withChanges(const QByteArray& file, const QList<KeyChange>& changes) {
    QByteArray bytes = file;
    for (const KeyChange& change : changes) {
        if (!keyChangeProblem(change).isEmpty())
            return std::nullopt;
        if (!change.value) {
            bytes = DosboxConf(bytes).withoutKey(change.section, change.key).bytes();
            continue;
        }
        // Removals have left the loop body by now, so withValue may dereference the value.
        const std::optional<QByteArray> changed = withValue(bytes, change);
        if (!changed)
            return std::nullopt;
        bytes = *changed;
    }
    return bytes;
}

} // namespace kelvarin
