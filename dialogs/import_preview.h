#pragma once
// The import preview: what each path would become before anything is
// written, one row per project (name, target chosen among the programs,
// emulator (the data folder's default or one of its list, the one meant for
// a configuration file's emulator chosen first), settings that differ from a
// new project's, drives with missing
// paths marked, autoexec lines kept, what was not understood, and why a row
// cannot be imported). Rows made from configuration files are verified by
// the emulator in the background, a row at a time: a row whose project
// would differ from the original shows the differences and is unticked, as
// is one whose source an earlier import made a listed project of.
// The working directory of a configuration file's
// relative paths and the folder an archive unpacks into can be changed.
// Import creates the ticked rows as new projects; planning and importing run
// on the import job's thread with progress and Cancel, and a report ends it.

#include "session/import_job.h"
#include "session/project_session.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kelvarin {

class ImportPreview : public QDialog {
    Q_OBJECT
public:
    struct ObjectNames {
        static constexpr char window[] = "ImportPreview";
        static constexpr char table[] = "ImportTable";
        static constexpr char progress[] = "ImportProgress";
        static constexpr char status[] = "ImportStatus";
        static constexpr char report[] = "ImportReport";
        static constexpr char workingDirButton[] = "ImportWorkingDir";
        static constexpr char unpackButton[] = "ImportUnpackTo";
        static constexpr char importButton[] = "ImportConfirm";
        static constexpr char cancelButton[] = "ImportCancel";
        static constexpr char allowOutside[] = "ImportAllowOutside";
    };
    // The columns of the table, in order.
    enum Column {
        Tick,
        Name,
        Source,
        Target,
        Emulator,
        Settings,
        Drives,
        Autoexec,
        Verified,
        Notes,
        Columns
    };

    ImportPreview(ProjectSession& session, QWidget* parent = nullptr);

    // Plans `paths` and shows them.
    void preview(const QStringList& paths);
    const QList<ImportPlan>& plans() const { return plans_; }

    void onImportClicked();
    void onCancelClicked();

Q_SIGNALS:
    // An import created `names` (in the list's order).
    void projectsCreated(const QStringList& names);

private:
    void showPlans(const QList<ImportPlan>& plans);
    void showRowsFrom(int first);
    void fitColumns();
    void showRow(int row);
    void showDrives(int row);
    void showReport(const ImportOutcome& outcome);
    void chooseWorkingDir();
    void chooseUnpackFolder();
    void setWorking(bool working);
    void verifyRows(const QList<int>& rows);
    void verifyPending();
    void showVerification(qsizetype row, const ImportPlan& plan,
                          const ImportVerification& verification);
    void endVerification(bool cancelled);
    QList<ImportPlan> confirmedPlans() const;

    static constexpr int rowsPerStep = 32;

    ProjectSession& session_;
    QList<EmulatorListing> emulators_; // the choices of the Emulator column
    ImportJob job_;
    QList<ImportPlan> plans_;
    QList<int> verifyQueue_; // rows whose verification is to start once the job is free
    bool verifying_ = false;
    QTableWidget* table_ = nullptr;
    QLabel* status_ = nullptr;
    QCheckBox* allowOutside_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
    QPushButton* workingDirButton_ = nullptr;
    QPushButton* unpackButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace kelvarin
