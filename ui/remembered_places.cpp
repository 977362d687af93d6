/*
 * Keeps window geometry, the list's order and the library's choices in one INI file. The object
 * holds no copy of them: each read or write opens the settings afresh through placesFile().
 * follow() makes the object an event filter of the window, and from then on a Show event restores
 * the geometry and a Hide event stores it.
 */
#include "ui/remembered_places.h"

#include <QDir>
#include <QEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace kelvarin::ui {

namespace {

const auto sortKey = QStringLiteral("list/sortedByName");

// Read where the environment says at each use: the configuration folder is
// the user's, and a test gives it a private one.
QSettings placesFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // QSettings cannot be copied; returning the temporary directly builds it in the caller's
    // place.
    return QSettings(QDir(folder).filePath(QStringLiteral("kelvarin/places.ini")),
                     QSettings::IniFormat);
}

QString geometryKey(const QObject* window) {
    // An unnamed window falls back to its class name, so two unnamed windows of one class would
    // share an entry. Set the object name before follow(), which reads the key at once.
    const QString name = window->objectName();
    return QStringLiteral("geometry/") +
           (name.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : name);
}

} // namespace

RememberedPlaces::RememberedPlaces(QObject* parent)
    : QObject(parent) {}

void RememberedPlaces::follow(QWidget* window) {
    window->installEventFilter(this);
    restore(window);
}

bool RememberedPlaces::sortedByName() const {
    return placesFile().value(sortKey, false).toBool();
}

void RememberedPlaces::setSortedByName(bool sorted) {
    placesFile().setValue(sortKey, sorted);
}

QVariant RememberedPlaces::libraryChoice(const QString& key, const QVariant& fallback) const {
    // The prefix keeps these keys apart from the "geometry/" and "list/" entries.
    return placesFile().value(QStringLiteral("library/") + key, fallback);
}

void RememberedPlaces::setLibraryChoice(const QString& key, const QVariant& value) {
    placesFile().setValue(QStringLiteral("library/") + key, value);
}

bool RememberedPlaces::eventFilter(QObject* watched, QEvent* event) {
    // The widget check is what makes the static_cast valid.
    if (watched->isWidgetType() && event->type() == QEvent::Show)
        restore(static_cast<QWidget*>(watched));
    if (watched->isWidgetType() && event->type() == QEvent::Hide)
        remember(static_cast<QWidget*>(watched));
    // The base filter returns false, so the window still receives the event.
    return QObject::eventFilter(watched, event);
}

void RememberedPlaces::restore(QWidget* window) const {
    const QByteArray geometry = placesFile().value(geometryKey(window)).toByteArray();
    // With nothing stored yet, the window keeps the size it has.
    if (!geometry.isEmpty())
        window->restoreGeometry(geometry);
}

void RememberedPlaces::remember(const QWidget* window) const {
    placesFile().setValue(geometryKey(window), window->saveGeometry());
}

} // namespace kelvarin::ui
