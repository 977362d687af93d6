#pragma once
// A control's object name from a window's ObjectNames table, as findChild
// takes it and objectName() gives it.

#include <QLatin1String>
#include <QString>

namespace kelvarin::test {

inline QString named(const char* objectName) {
    return QLatin1String(objectName);
}

} // namespace kelvarin::test
