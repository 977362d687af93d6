#pragma once
// The install from disc, a page at a time: the discs on their drives and
// their installers ranked (the user picks one; a booter disc becomes a boot
// project, a disc folder holding a DOSBox configuration file is offered as
// an import); then DOSBox runs the installer with its window while this window
// waits (Cancel stops DOSBox); then what the installer created, its new
// programs ranked as the target and the project's name; and last the proof
// that the new project starts. A cancel or a failure leaves the data folder
// as it was; failures are named in a message box. Everything the discs name
// is shown as plain text.

#include "launcher/emulator_runner.h"
#include "session/disc_install.h"
#include "session/project_session.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QThread;
class QTableWidget;

namespace kelvarin {

class InstallDialog : public QDialog {
    Q_OBJECT
public:
    struct ObjectNames {
        static constexpr char window[] = "InstallDialog";
        static constexpr char pages[] = "InstallPages";
        static constexpr char description[] = "InstallDescription";
        static constexpr char drives[] = "InstallDrives";
        static constexpr char installers[] = "InstallInstallers";
        static constexpr char emulator[] = "InstallEmulator";
        static constexpr char installButton[] = "InstallRun";
        static constexpr char bootButton[] = "InstallBoot";
        static constexpr char importButton[] = "InstallImport";
        static constexpr char waiting[] = "InstallWaiting";
        static constexpr char created[] = "InstallCreated";
        static constexpr char targets[] = "InstallTargets";
        static constexpr char setupProgram[] = "InstallSetupProgram";
        static constexpr char name[] = "InstallName";
        static constexpr char nameRefusal[] = "InstallNameRefusal";
        static constexpr char createButton[] = "InstallCreate";
        static constexpr char proof[] = "InstallProof";
        static constexpr char playButton[] = "InstallPlay";
        static constexpr char closeButton[] = "InstallClose";
        static constexpr char cancelButton[] = "InstallCancel";
    };
    // The pages, in the order the install goes through them.
    enum Page { Discs, Running, Created, Proof };

    InstallDialog(ProjectSession& session, QWidget* parent = nullptr);
    ~InstallDialog() override;

    // Looks at `discs` and shows what they hold; a failure ends the dialog
    // with its message.
    void lookAt(const QStringList& discs);
    Page page() const;

    // Cancel: stops DOSBox while it runs the installer, else closes; the
    // game folder is removed.
    void reject() override;

Q_SIGNALS:
    // The project `name` was created (and proven, or not, as the last page shows).
    void projectCreated(const QString& name);
    // The discs hold a DOSBox configuration file: the user chose to import them.
    void importRequested(const QStringList& paths);
    // The user chose to play the created project.
    void playRequested();

private:
    QWidget* buildDiscsPage();
    QWidget* buildRunningPage();
    QWidget* buildCreatedPage();
    QWidget* buildProofPage();
    void lookAgain();
    void onInstallClicked();
    void onBootClicked();
    void onImportClicked();
    void onCreateClicked();
    void runInstaller(const DiscProgram& installer);
    void showFindings(const InstallFindings& findings);
    void showNameRefusal();
    // Shows the project `name` made, and its proof once it has run; a
    // project that `boots` its disc has no target to start.
    void prove(const QString& name, bool boots);
    // A step of the install: an error it throws ends the install with its message.
    std::function<void()> stepOf(void (InstallDialog::*step)());
    // Ends the dialog with `text` in an error box: the install failed.
    void fail(const QString& text);

    ProjectSession& session_;
    QStringList discs_;
    std::unique_ptr<DiscInstall> install_;
    EmulatorRunner runner_;
    bool installerRuns_ = false;
    bool cancelled_ = false;
    std::unique_ptr<QThread> proving_;
    InstallProof proofResult_;

    QStackedWidget* pages_ = nullptr;
    QLabel* description_ = nullptr;
    QTableWidget* drives_ = nullptr;
    QLabel* installersTitle_ = nullptr;
    QListWidget* installers_ = nullptr;
    QComboBox* emulator_ = nullptr;
    QPushButton* installButton_ = nullptr;
    QPushButton* bootButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QLabel* waiting_ = nullptr;
    QListWidget* created_ = nullptr;
    QListWidget* targets_ = nullptr;
    QLabel* setupProgram_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* nameRefusal_ = nullptr;
    QPushButton* createButton_ = nullptr;
    QPlainTextEdit* proof_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace kelvarin
