/*
 * Fills a fixed window with the outcome of one project check. The constructor builds the table and
 * the summary line in design units; showCheck then turns each check row into a table row and sets
 * the summary from the same check. The wording comes from verdictText and checkSummaryText.
 */
#include "dialogs/check_results.h"

#include "ui/controls.h"
#include "ui/design_units.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace kelvarin {

using Names = CheckResults::ObjectNames;

namespace {

// The widest a column before the verdict grows: a project file can hold a
// value of any length, and the verdict beside it stays in view.
constexpr int widestValueColumn = 300;

} // namespace

CheckResults::CheckResults(QWidget* parent)
    : ui::ModalForm(parent) {
    setObjectName(QLatin1String(Names::window));
    setWindowTitle(QCoreApplication::translate("kelvarin", "Check"));
    setFixedSize(ui::dp(760), ui::dp(460));
    setFont(ui::windowFont());

    // The places leave 10 units around and between: the table ends at 380, the summary runs from
    // 390 to 410, and the button ends at 450 of 460, centred with 334 on either side of its 92.
    table_ = ui::place(new QTableWidget(0, 4, this), Names::table, {10, 10, 740, 370});
    table_->setHorizontalHeaderLabels({QCoreApplication::translate("kelvarin", "Setting"),
                                       QCoreApplication::translate("kelvarin", "Window"),
                                       QCoreApplication::translate("kelvarin", "Emulator"),
                                       QCoreApplication::translate("kelvarin", "Verdict")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    summary_ = ui::label(this, Names::summary, "", {10, 390, 740, 20}, Qt::AlignLeft);

    auto* okButton =
        ui::place(new QPushButton(QStringLiteral("OK"), this), Names::okButton, {334, 420, 92, 30});
    bindButton(okButton, ui::mrOk);
    setDefaultButton(okButton);
    setCancelButton(okButton);
    setFirstFocus(okButton);
}

// Can be called again: setRowCount drops surplus rows, and setItem deletes the item it replaces.
void CheckResults::showCheck(const ProjectCheck& check) {
    table_->setRowCount(static_cast<int>(check.rows.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const CheckRow& result = check.rows[row];
        const QString verdict = result.detail.isEmpty() ? verdictText(result.verdict)
                                                        : verdictText(result.verdict) +
                                                              QStringLiteral(": ") + result.detail;
        const QStringList cells{result.setting, result.window, result.emulator, verdict};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(ui::plainHint(cells[column])); // the whole text of a cut cell
            table_->setItem(row, column, item);
        }
    }
    table_->resizeColumnsToContents();
    // Must follow resizeColumnsToContents, which would undo the limit. Where dp(300) is 300
    // pixels, a column of 500 is cut to 300 and one of 80 stays; the verdict column is left out.
    for (int column = 0; column + 1 < table_->columnCount(); ++column)
        table_->setColumnWidth(column,
                               qMin(table_->columnWidth(column), ui::dp(widestValueColumn)));
    table_->horizontalHeader()->setStretchLastSection(true);
    summary_->setText(checkSummaryText(check));
}

} // namespace kelvarin
