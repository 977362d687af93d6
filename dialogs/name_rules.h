#pragma once
// Which texts the name dialog hands over as a new project's name.

#include <QByteArrayList>
#include <QString>

namespace kelvarin {

// Why the name dialog refuses `text` as a new project's name, or an empty
// text when it takes it as typed. It refuses an empty text, a text longer
// than a project name may be, one that is not a name of its own in the store,
// one with characters that reorder the text around them when shown (so that
// two names that look alike are different names), and a name that an entry
// of `listedEntries` names already (letter case ignored, as for file names):
// the new project would take over that one's files.
QString nameDialogRefusal(const QString& text, const QByteArrayList& listedEntries);

} // namespace kelvarin
