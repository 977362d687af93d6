/*
 * Tells whether a line opens one of the known emulator sections, by cutting out the name between
 * the brackets and comparing it with the entries of the list.
 */
#include "emulator/dosbox_sections.h"

#include "store/byte_text.h"

#include <algorithm>

namespace kelvarin {

bool isEmulatorSectionHeader(QByteArrayView line) {
    qsizetype at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\f'))
        ++at;
    if (at == line.size() || line[at] != '[')
        return false;
    const QByteArrayView afterBracket = line.sliced(at + 1);
    const qsizetype close = afterBracket.indexOf(']');
    if (close < 0)
        return false;
    // The name is not trimmed: "[cpu] x" matches, "[ cpu ]" does not.
    const QByteArrayView name = afterBracket.first(close);
    return std::any_of(
        emulatorSectionNames.begin(), emulatorSectionNames.end(),
        [name](QByteArrayView known) { return equalsAsciiIgnoringCase(name, known); });
}

} // namespace kelvarin
