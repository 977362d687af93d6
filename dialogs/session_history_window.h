#pragma once
// The sessions of a project, newest first: each record's heading with its
// files below it (what was created, changed and deleted, with sizes), and
// Restore for the highlighted record (every file, or those ticked). The
// owner restores and hands the records back; names are shown as plain text.

#include "history/session_record.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kelvarin {

class SessionHistoryWindow : public QDialog {
    Q_OBJECT
public:
    struct ObjectNames {
        static constexpr char window[] = "SessionHistory";
        static constexpr char tree[] = "SessionTree";
        static constexpr char status[] = "SessionStatus";
        static constexpr char restoreButton[] = "SessionRestore";
        static constexpr char closeButton[] = "SessionClose";
    };

    explicit SessionHistoryWindow(const QString& projectName, QWidget* parent = nullptr);

    // Shows `records` (oldest first, as kept), the newest highlighted.
    void showRecords(const QList<SessionRecord>& records);
    void showStatus(const QString& text);

Q_SIGNALS:
    // Restore was pressed on record `number`: every file of the project as
    // it was then, or only the ticked `files` (paths as the file system
    // spells them).
    void restoreRequested(int number, const QList<QByteArray>& files);

private:
    void requestRestore();
    void showRestoreState();

    QTreeWidget* tree_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* restore_ = nullptr;
};

} // namespace kelvarin
