#pragma once
// Where the user left each window, and the list's order: kept in the user's
// configuration folder (never in the data folder), so the next start opens
// them as they were; and how the user left the library. A window never moved or resized keeps its
// design size.

#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

namespace kelvarin::ui {

class RememberedPlaces : public QObject {
public:
    explicit RememberedPlaces(QObject* parent);

    // Puts the window where it was last left, now and each time it is shown,
    // and remembers where it is each time it is hidden. Windows are told
    // apart by their object names.
    void follow(QWidget* window);

    bool sortedByName() const;
    void setSortedByName(bool sorted);
    // The library's choices (its view, its sort, whether the program starts
    // in it), each under its key.
    QVariant libraryChoice(const QString& key, const QVariant& fallback) const;
    void setLibraryChoice(const QString& key, const QVariant& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restore(QWidget* window) const;
    void remember(const QWidget* window) const;
};

} // namespace kelvarin::ui
