// The window's Check with the real DOSBox 0.74-3, headless: it runs the
// values the window shows, saved or not, shows the table and names the count
// of problems in the status bar, and writes nothing. Save then warns of a
// changed value DOSBox does not list, and saves it all the same.

#include "dialogs/check_results.h"
#include "main_window/main_window_fixture.h"
#include "main_window/main_window_names.h"
#include "session/check_summary.h"

#include <QSignalSpy>
#include <QTableWidget>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using namespace kelvarin::test;

namespace {

// Runs `answer` once `form` is shown: the check runs the emulator in a local
// event loop before the window opens, so a timer would fire too early.
class AnswerOnShow : public QObject {
public:
    AnswerOnShow(ui::ModalForm& form, std::function<void()> answer)
        : form_(form)
        , answer_(std::move(answer)) {
        form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &form_ && event->type() == QEvent::Show)
            QTimer::singleShot(0, &form_, [this] {
                QTRY_VERIFY(form_.isActiveWindow());
                answer_();
            });
        return false;
    }

private:
    ui::ModalForm& form_;
    std::function<void()> answer_;
};

} // namespace

class TestMainWindowCheck : public QObject {
    Q_OBJECT

private:
    QTemporaryDir scratch_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        const QDir root(scratch_.path());
        QVERIFY(root.mkpath(QStringLiteral("home")) && root.mkpath(QStringLiteral("tmp")));
        qputenv("HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
        qputenv("TMPDIR", QFile::encodeName(root.filePath(QStringLiteral("tmp"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("cache"))));
    }

    void checkRunsTheValuesShown() {
        DataFolder data;
        data.write(QStringLiteral("projekt.dat"), "demo\r\n");
        data.write(QStringLiteral("config/demo.ini"),
                   "[cpu]\r\ncycles=20000\r\n[sblaster]\r\nirq=5\r\n");
        MainWindowHarness window;
        auto* results = new CheckResults(&window.form);
        window.form.setCompanions({window.nameDialog, window.aboutBox, nullptr,
                                   window.deleteConfirmation, nullptr, results});
        QVERIFY(window.start());
        window.clickEntry(0);
        window.field(Names::irqEdit)->setValue(QStringLiteral("99"));      // irq, not saved
        window.field(Names::cyclesEdit)->setValue(QStringLiteral("3000")); // cycles, not saved
        const auto before = data.snapshot();

        QStringList irqRow;
        QStringList cyclesRow;
        const AnswerOnShow answer(*results, [&] {
            const auto* table =
                results->findChild<QTableWidget*>(QLatin1String(CheckResults::ObjectNames::table));
            for (int row = 0; row < table->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < 4; ++column)
                    cells << table->item(row, column)->text();
                if (cells.first() == QLatin1String("irq"))
                    irqRow = cells;
                if (cells.first() == QLatin1String("cycles"))
                    cyclesRow = cells;
            }
            results->findChild<QPushButton*>(QLatin1String(CheckResults::ObjectNames::okButton))
                ->click();
        });
        window.button(MainWindow::ObjectNames::checkButton)->click();
        QCOMPARE(irqRow,
                 (QStringList{QStringLiteral("irq"), QStringLiteral("99"), QStringLiteral("irq=99"),
                              QStringLiteral("outside listed values: irq: 99 is not one "
                                             "of 7, 5, 3, 9, 10, 11, 12")}));
        QCOMPARE(cyclesRow,
                 (QStringList{QStringLiteral("cycles"), QStringLiteral("3000"),
                              QStringLiteral("cycles=3000"), QStringLiteral("applied")}));
        QCOMPARE(window.statusText(), QStringLiteral("Check with DOSBox 0.74-3: 1 problem"));
        QCOMPARE(data.snapshot(), before);
        // The library's "With problems" learns it from the user's cache folder.
        QCOMPARE(
            readCheckSummary(StorePaths::fromStartDir(data.path())).value(QStringLiteral("demo")),
            1);

        // Saved all the same, with a warning naming the value and the list.
        window.button(Names::saveButton)->click();
        QCOMPARE(window.statusText(),
                 QStringLiteral("Saved; DOSBox 0.74-3 lists other values: irq: 99 is not one of "
                                "7, 5, 3, 9, 10, 11, 12"));
        QCOMPARE(iniValue(data.read(QStringLiteral("config/demo.ini")), "sblaster", "irq"),
                 QByteArray("99"));

        // A value the user left as stored is not warned of again.
        QSignalSpy status(&window.form.session(), &ProjectSession::statusChanged);
        window.field(Names::cyclesEdit)->setValue(QStringLiteral("4000"));
        window.button(Names::saveButton)->click();
        QCOMPARE(status.count(), 1);
        QCOMPARE(window.statusText(), QStringLiteral("Saved \"demo\""));
        QCOMPARE(iniValue(data.read(QStringLiteral("config/demo.ini")), "cpu", "cycles"),
                 QByteArray("4000"));
    }
};

QTEST_MAIN(TestMainWindowCheck)
#include "tst_main_window_check.moc"
