#pragma once
// A main window with its dialogs on a data folder of its own: a temporary
// folder made the working directory, scripted file pickers, and the error
// box replaced by a list of the messages it would have shown.

#include "dialogs/about_box.h"
#include "dialogs/delete_confirmation.h"
#include "dialogs/name_dialog.h"
#include "main_window/file_pickers.h"
#include "main_window/main_window.h"
#include "main_window/main_window_names.h"
#include "main_window/mask_edit.h"
#include "support/data_folder.h"
#include "support/file_bytes.h"
#include "support/message_recorder.h"
#include "support/object_name.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

namespace kelvarin::test {

// The answers the pickers give, in order; an empty answer is a cancel.
class ScriptedPickers : public FilePickers {
public:
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    QStringList initialPaths;   // what each file dialog opened with
    QStringList initialFolders; // where each folder browser opened

    std::optional<QString> chooseFile(const QString& initialPath) override {
        initialPaths << initialPath;
        return next(fileAnswers);
    }
    std::optional<QString> chooseFolder(const QString& initialFolder) override {
        initialFolders << initialFolder;
        return next(folderAnswers);
    }

private:
    static std::optional<QString> next(std::deque<std::optional<QString>>& answers) {
        std::optional<QString> answer;
        if (!answers.empty()) {
            answer.swap(answers.front());
            answers.pop_front();
        }
        return answer;
    }
};

// Start then runs an executable that is not there: the launch fails at once
// instead of running an emulator.
inline void chooseMissingDosbox(const DataFolder& data) {
    data.write(QStringLiteral("projekt.INI"),
               "[global]\r\nfilename=" + data.path(QStringLiteral("no-dosbox")).toLocal8Bit() +
                   "\r\n[default]\r\nfile=1\r\n");
}

// The value of `key` in `section` of INI text, or nothing when absent; names
// match without regard to letter case and blanks around them.
inline std::optional<QByteArray> iniValue(const QByteArray& ini, const QByteArray& section,
                                          const QByteArray& key) {
    bool inSection = false;
    for (QByteArray line : ini.split('\n')) {
        line.replace('\r', "");
        if (line.trimmed().startsWith('[')) {
            line = line.trimmed();
            inSection = line.mid(1, line.indexOf(']') - 1).trimmed().toLower() == section.toLower();
        } else if (inSection && line.contains('=')) {
            const qsizetype eq = line.indexOf('=');
            if (line.left(eq).trimmed().toLower() == key.toLower())
                return line.mid(eq + 1);
        }
    }
    return std::nullopt;
}

// Answers the modal windows as they come, the way a user does: the question
// about unsaved changes with `answer`, the name dialog by `nameStep`. Both
// may come in one action (New after a question), which one timer can answer
// and a wait for either window could not.
class ModalAnswerer {
public:
    ModalAnswerer(QMessageBox::StandardButton answer, std::function<void(NameDialog&)> nameStep)
        : answer_(answer)
        , nameStep_(std::move(nameStep)) {
        timer_.setInterval(10);
        timer_.callOnTimeout([this] { answerShown(); });
        timer_.start();
    }
    int questions = 0;
    QString questionText;

private:
    void answerShown() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++questions;
            questionText = box->text();
            box->button(answer_)->click();
        } else if (auto* dialog = qobject_cast<NameDialog*>(modal); dialog && nameStep_) {
            nameStep_(*dialog);
        }
    }

    QMessageBox::StandardButton answer_;
    std::function<void(NameDialog&)> nameStep_;
    QTimer timer_;
};

class MainWindowHarness {
public:
    MainWindowHarness() {
        auto scripted = std::make_unique<ScriptedPickers>();
        pickers = scripted.get();
        form.setFilePickers(std::move(scripted));
        form.setCompanions({nameDialog, aboutBox, nullptr, deleteConfirmation});
    }
    MainWindowHarness(const MainWindowHarness&) = delete;
    MainWindowHarness& operator=(const MainWindowHarness&) = delete;

    // Shows the window and waits for its first activation (the start-up load).
    bool start() {
        form.show();
        return QTest::qWaitForWindowActive(&form);
    }

    template <typename Widget = QWidget> Widget* find(const char* name) const {
        auto* widget = form.findChild<Widget*>(QLatin1String(name));
        if (!widget)
            qWarning("no control %s", name);
        return widget;
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QCheckBox* box(const char* name) const { return find<QCheckBox>(name); }
    MaskEdit* field(const char* name) const { return find<MaskEdit>(name); }
    QString caption(const char* name) const { return find<QLabel>(name)->text(); }
    QListView* list() const { return find<QListView>(MainWindow::ObjectNames::projectList); }
    QString statusText() const {
        return find<QLabel>(MainWindow::ObjectNames::statusMessage)->text();
    }

    int listCount() const { return list()->model()->rowCount(); }
    QStringList listTexts() const {
        QStringList texts;
        for (int row = 0; row < listCount(); ++row)
            texts << list()->model()->index(row, 0).data().toString();
        return texts;
    }
    int highlightedRow() const {
        const QModelIndexList selected = list()->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.constFirst().row();
    }
    QRect entryRect(int row) const { return list()->visualRect(list()->model()->index(row, 0)); }

    // A click on a list entry, as the user makes it.
    void clickEntry(int row) const {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, entryRect(row).center());
    }
    void doubleClickEntry(int row) const {
        QListView* listBox = list();
        const QPoint at =
            row < 0 ? QPoint(5, listBox->viewport()->height() - 5) : entryRect(row).center();
        QTest::mouseClick(listBox->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(listBox->viewport(), Qt::LeftButton, {}, at);
    }

    // Clicks `button`, which opens `dialog` modally, and answers the dialog
    // with `answer` once it is shown and active.
    static void clickAndAnswer(QAbstractButton* button, ui::ModalForm& dialog,
                               const std::function<void()>& answer) {
        QPointer<ui::ModalForm> shown(&dialog);
        QTimer::singleShot(0, &dialog, [shown, answer] {
            QTRY_VERIFY(shown->isActiveWindow());
            answer();
            if (!QTest::qWaitFor([shown] { return !shown->isVisible(); }, 2000))
                shown->done(ui::mrCancel);
        });
        button->click();
    }

    void newProject(const QString& name) {
        clickAndAnswer(button(MainWindow::ObjectNames::newButton), *nameDialog, [this, name] {
            nameDialog->findChild<QLineEdit*>(named(NameDialog::ObjectNames::nameEdit))
                ->setText(name);
            nameDialog->findChild<QPushButton*>(named(NameDialog::ObjectNames::okButton))->click();
        });
    }
    void cancelNewProject() {
        clickAndAnswer(button(MainWindow::ObjectNames::newButton), *nameDialog, [this] {
            nameDialog->findChild<QPushButton*>(named(NameDialog::ObjectNames::cancelButton))
                ->click();
        });
    }
    void deleteProject(bool confirm) {
        clickAndAnswer(
            button(MainWindow::ObjectNames::deleteButton), *deleteConfirmation, [this, confirm] {
                const char* answer = confirm ? DeleteConfirmation::ObjectNames::yesButton
                                             : DeleteConfirmation::ObjectNames::noButton;
                deleteConfirmation->findChild<QPushButton*>(QLatin1String(answer))->click();
            });
    }

    MessageRecorder messages; // before the windows, which may show errors until they end
    MainWindow form;
    NameDialog* nameDialog = new NameDialog(&form);
    AboutBox* aboutBox = new AboutBox(&form);
    DeleteConfirmation* deleteConfirmation = new DeleteConfirmation(&form);
    ScriptedPickers* pickers = nullptr;
};

} // namespace kelvarin::test
