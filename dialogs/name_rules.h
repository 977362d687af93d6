#pragma once
// Which texts the name dialog hands over as a new project's name.

#include <QString>

namespace kelvarin {

// Why the name dialog refuses `text` as a new project's name (longer than a
// project name may be, or not a name of its own in the store), or an empty
// text when it takes it as typed.
QString nameDialogRefusal(const QString& text);

} // namespace kelvarin
