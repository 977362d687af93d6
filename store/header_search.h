#pragma once
// Finds the header lines of an INI text by the INI rules, a vector block of bytes at a time.

#include <QByteArrayView>

namespace kelvarin {

// `text` starts at a line start and ends with a line end or at the file's
// end, so that a text read in pieces can stop at a section's end; a header
// line counts from its first byte (blanks before its "["). Where the first
// header line of the section `name` starts at or after `from`, or -1.
qsizetype findHeaderLine(QByteArrayView text, qsizetype from, QByteArrayView name);
// Where the first header line of any name starts at or after `from`, or -1.
qsizetype findAnyHeaderLine(QByteArrayView text, qsizetype from);

} // namespace kelvarin
