// The project list and its edit states: select, double click, New, Save,
// Cancel and Delete.
#include "main_window/form1.h"

#include "dialogs/delete_confirmation.h"
#include "dialogs/name_dialog.h"
#include "main_window/project_list_box.h"
#include "store/error.h"
#include "store/project_name.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kelvarin {

QByteArrayList TForm1::listEntries() const {
    QByteArrayList entries;
    for (int row = 0; row < ListBox1->count(); ++row)
        entries.append(ListBox1->item(row)->data(ProjectEntryItem::bytesRole).toByteArray());
    return entries;
}

// The item is made before it joins the list: data set on an item of a list
// makes Qt look the item up among all entries, which made a start-up load of
// a long list take time growing with the square of its length.
QListWidgetItem* TForm1::addListEntry(const QByteArray& entry) {
    auto* item = new ProjectEntryItem(entry);
    ListBox1->addItem(item);
    return item;
}

int TForm1::highlightedRow() const {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : ListBox1->row(selected.constFirst());
}

void TForm1::highlightRow(int row) {
    ListBox1->setCurrentRow(row);
    if (row < 0)
        ListBox1->clearSelection();
}

// An entry that cannot name a project (another program may have written the
// list file) is not made current: its name would lead outside the config
// folder or into another project's section of the index.
bool TForm1::selectHighlighted() {
    const int row = highlightedRow();
    if (row < 0) {
        PreviousName = CurrentName;
        throw Error(listIndexMessage(-1));
    }
    const QString name = ListBox1->item(row)->text();
    if (const QString problem = projectNameProblem(name); !problem.isEmpty()) {
        setStatusText(QStringLiteral("\"%1\" cannot be opened: %2").arg(name, problem));
        return false;
    }
    PreviousName = CurrentName;
    CurrentName = name;
    Panel4->setText(CurrentName);
    LoadProfileSettings(CurrentName);
    LoadLanguageChoice(CurrentName, LanguageLoad::TickOrClear);
    LoadDosboxLocation();
    LoadTarget(CurrentName);
    BitBtn3->setEnabled(true);
    BitBtn4->setEnabled(true);
    BitBtn5->setEnabled(true);
    BitBtn11->setEnabled(false);
    return true;
}

void TForm1::ListBox1Click() {
    selectHighlighted();
}

void TForm1::ListBox1DblClick() {
    if (selectHighlighted())
        BitBtn1Click();
}

void TForm1::BitBtn3Click() {
    if (companions_.nameDialog->showModal() != ui::mrOk)
        return;
    CurrentName = companions_.nameDialog->name();
    PreviousName = Panel4->text();
    Panel4->setText(CurrentName);
    BitBtn3->setEnabled(false);
    BitBtn5->setEnabled(false);
    BitBtn10->setEnabled(false);
    ListBox1->setEnabled(false);
    BitBtn4->setEnabled(true);
    BitBtn11->setEnabled(true);
    IsNewProject = true;
    IsEditing = true;
}

void TForm1::BitBtn4Click() {
    Panel4->setText(CurrentName);
    ListBox1->setEnabled(true);
    if (IsNewProject) {
        addListEntry(CurrentName.toLocal8Bit());
        IsNewProject = false;
    }
    store().saveProjectList(listEntries());
    SaveProfile(CurrentName);
    BitBtn3->setEnabled(true);
    BitBtn5->setEnabled(true);
    BitBtn10->setEnabled(true);
    BitBtn11->setEnabled(false);
    if (IsEditing)
        highlightRow(ListBox1->count() - 1);
    IsEditing = false;
}

void TForm1::BitBtn11Click() {
    CurrentName = PreviousName;
    showCurrentProject(LanguageLoad::TickOnly);
}

// Shows CurrentName freshly loaded, in the Restored state.
void TForm1::showCurrentProject(LanguageLoad languageForm) {
    Panel4->setText(CurrentName);
    ListBox1->setEnabled(true);
    LoadProfileSettings(CurrentName);
    LoadLanguageChoice(CurrentName, languageForm);
    LoadDosboxLocation();
    LoadTarget(CurrentName);
    IsEditing = false;
    IsNewProject = false;
    BitBtn3->setEnabled(true);
    BitBtn10->setEnabled(true);
    BitBtn5->setEnabled(false);
    BitBtn11->setEnabled(false);
}

// After the deletion the window shows the project it returned to, loaded from
// the store, so that no later Save, Delete or autoexec edit reaches another
// project's files with the deleted project's settings. Where there is no such
// project, or it is the deleted one, the window returns to "default".
//
// A highlighted entry that names another project than the one shown (possible
// after a Cancel and a Save) is not deleted: the entry would go from the list
// while the shown project's file is removed.
void TForm1::BitBtn5Click() {
    const QString deleted = CurrentName;
    if (const int row = highlightedRow(); row >= 0 && ListBox1->item(row)->text() != deleted) {
        setStatusText(
            QStringLiteral("\"%1\" is not deleted: select it in the list first").arg(deleted));
        return;
    }
    if (companions_.deleteConfirmation->showModal() != ui::mrOk)
        return;
    CurrentName = PreviousName;
    if (const int row = highlightedRow(); row >= 0) {
        delete ListBox1->takeItem(row);
        highlightRow(-1);
    }
    store().saveProjectList(listEntries());
    store().deleteConfigFile(deleted);
    if (CurrentName.isEmpty() || CurrentName == deleted)
        CurrentName = QStringLiteral("default");
    showCurrentProject(LanguageLoad::TickOrClear);
}

} // namespace kelvarin
