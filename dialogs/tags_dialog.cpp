/*
 * Edits a project's tags as one line of text and offers known tags for the one being typed. The
 * tags are joined with commas for the field, and the text is split at commas when it is read back.
 * LastTagCompleter confines QCompleter to the last tag: splitPath picks what is matched,
 * pathFromIndex builds the line that a chosen completion leaves.
 */
#include "dialogs/tags_dialog.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace kelvarin {

namespace {

// Completes the tag after the last comma, keeping those before it.
class LastTagCompleter : public QCompleter {
public:
    using QCompleter::QCompleter;
    // For "rpg, ad" only "ad" is matched against the known tags; without a comma it is the whole
    // text.
    QStringList splitPath(const QString& path) const override {
        return {path.section(QLatin1Char(','), -1).trimmed()};
    }
    QString pathFromIndex(const QModelIndex& index) const override {
        // A completion replaces the whole line, so the earlier tags are put back in front. In
        // "rpg, ad" the comma is at 3, left(4) gives "rpg,", and choosing "adventure" gives "rpg,
        // adventure".
        const QString typed = qobject_cast<QLineEdit*>(widget())->text();
        const qsizetype comma = typed.lastIndexOf(QLatin1Char(','));
        const QString before = comma < 0 ? QString() : typed.left(comma + 1) + u' ';
        return before + QCompleter::pathFromIndex(index);
    }
};

} // namespace

using Names = TagsDialog::ObjectNames;

TagsDialog::TagsDialog(const QString& project, const QStringList& tags, const QStringList& known,
                       QWidget* parent)
    : ui::ModalForm(parent)
    , tagsEdit_(new QLineEdit(tags.join(QStringLiteral(", ")), this)) {
    setObjectName(QLatin1String(Names::window));
    setWindowTitle(QCoreApplication::translate("kelvarin", "Tags of %1").arg(project));
    tagsEdit_->setObjectName(QLatin1String(Names::tagsEdit));
    auto* completer = new LastTagCompleter(known, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Also makes tagsEdit_ the completer's widget(), which pathFromIndex reads.
    tagsEdit_->setCompleter(completer);
    auto* prompt =
        new QLabel(QCoreApplication::translate("kelvarin", "&Tags, separated by commas:"), this);
    prompt->setBuddy(tagsEdit_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    ok->setObjectName(QLatin1String(Names::okButton));
    cancel->setObjectName(QLatin1String(Names::cancelButton));
    bindButton(ok, ui::mrOk);
    bindButton(cancel, ui::mrCancel);
    setDefaultButton(ok);
    setCancelButton(cancel);
    setFirstFocus(tagsEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(tagsEdit_);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
}

QStringList TagsDialog::tags() const {
    return tagsEdit_->text().split(QLatin1Char(','));
}

} // namespace kelvarin
