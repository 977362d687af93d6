/*
 * Shows an emulator's settings in a searchable table and collects the edits until Save is pressed.
 * SettingsModel holds the SettingsTable, and SettingsFilter stands between it and the QTableView:
 * an edit goes from ValueDelegate through the filter into setData, and the repaint comes back as
 * dataChanged. Indexes taken from the view are the filter's, so they must pass mapToSource before
 * they can name a row of the table. Save only emits the table's changes; writing them and closing
 * the dialog are left to the owner.
 */
#include "dialogs/settings_view.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

namespace kelvarin {

// The table as the view shows it: one row per key, the value editable.
class SettingsModel : public QAbstractTableModel {
public:
    // Takes the table over and makes the view the model's parent, so the view deletes the model
    // and nobody else may.
    SettingsModel(SettingsTable table, SettingsView* view)
        : QAbstractTableModel(view)
        , table_(std::move(table))
        , view_(view) {
        // The index is read as two bits, bit 0 for bold and bit 1 for italic: 0 is the view's
        // plain font, 1 bold, 2 italic, 3 both. rowFont composes its index from the same bits, so
        // the two must change together.
        for (std::size_t style = 0; style < fonts_.size(); ++style) {
            fonts_[style] = view->font();
            fonts_[style].setBold((style & 1) != 0);
            fonts_[style].setItalic((style & 2) != 0);
        }
    }

    // Refers to the live table, not to a copy, so a caller sees the edits made so far.
    const SettingsTable& table() const { return table_; }

    // A valid parent asks for the children of a cell. A flat table has none, so rows and columns
    // are both 0 there.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(table_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : SettingsView::ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // The row is looked up before the role is examined, so the index must be valid whatever is
        // asked for; showCurrentHelp checks that before it calls.
        const SettingsTable::Row& row = table_.row(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(index);
        case Qt::ToolTipRole:
            return table_.help(index.row());
        case Qt::FontRole:
            // A row counts as unknown only if neither `known` nor `window` is set, the same test
            // by which text() picks "(unknown)" for the default column.
            return rowFont(table_.isSet(index.row()), !row.known && !row.window);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // The titles stand in the order of SettingsView::Column and must follow it if a column is
        // added or moved. value() gives an empty string for a section outside the list.
        const QStringList titles{QCoreApplication::translate("kelvarin", "Section"),
                                 QCoreApplication::translate("kelvarin", "Key"),
                                 QCoreApplication::translate("kelvarin", "Value"),
                                 QCoreApplication::translate("kelvarin", "Default")};
        return titles.value(section);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        return index.column() == SettingsView::ValueColumn ? flags | Qt::ItemIsEditable : flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || index.column() != SettingsView::ValueColumn)
            return false;
        // The edit comes first because the other two calls read the table again: the view to
        // repaint, and the warning for the value just entered. A warning does not refuse the edit;
        // true is returned either way.
        table_.edit(index.row(), value.toString().toUtf8());
        rowChanged(index.row());
        view_->showWarning(table_.warning(index.row()));
        return true;
    }

    void reset(int row) {
        table_.reset(row);
        rowChanged(row);
        view_->showWarning({});
    }

private:
    QString text(const QModelIndex& index) const {
        const SettingsTable::Row& row = table_.row(index.row());
        switch (index.column()) {
        case SettingsView::SectionColumn:
            return QString::fromUtf8(row.section);
        case SettingsView::KeyColumn:
            return QString::fromUtf8(row.key);
        case SettingsView::ValueColumn:
            return QString::fromUtf8(table_.value(index.row()));
        default:
            return row.known || row.window ? QString::fromUtf8(row.emulatorDefault)
                                           : QCoreApplication::translate("kelvarin", "(unknown)");
        }
    }

    // The view's own font for a key neither set nor unknown.
    QVariant rowFont(bool set, bool unknown) const {
        if (!set && !unknown)
            return {};
        // A key that is set but unknown gives 1 + 2 = 3, the bold italic font. Index 0 cannot
        // occur here because of the return above.
        return fonts_[(set ? 1u : 0u) + (unknown ? 2u : 0u)];
    }

    void rowChanged(int row) {
        // The whole row is announced, columns 0 to 3, and not the value alone: the font depends on
        // whether the key is set and applies to each cell of the row.
        Q_EMIT dataChanged(this->index(row, 0), this->index(row, SettingsView::ColumnCount - 1));
    }

    SettingsTable table_;
    SettingsView* view_;
    // Made once, indexed by set + 2 * unknown: a font made for every cell
    // painted costs a font lookup each time.
    std::array<QFont, 4> fonts_;
};

namespace {

// The rows whose key, section or help hold the search text.
class SettingsFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setNeedle(const QString& needle) {
        // The matches are worked out once per search, and filterAcceptsRow then only looks its row
        // up. They must be replaced before the filter is invalidated, since that makes it ask
        // again. The cast relies on the constructor having set a SettingsModel as the source.
        matching_ = static_cast<const SettingsModel*>(sourceModel())->table().matchingRows(needle);
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        // `row` counts in the source model, as the positions in matching_ do, so nothing is mapped
        // here.
        return row >= matching_.size() || matching_[row];
    }

private:
    QList<bool> matching_; // empty before the first search: every row
};

// The value is typed, or chosen from the words the emulator lists.
class ValueDelegate : public QStyledItemDelegate {
public:
    ValueDelegate(const SettingsModel* model, QSortFilterProxyModel* filter, QObject* parent)
        : QStyledItemDelegate(parent)
        , model_(model)
        , filter_(filter) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QComboBox(parent);
        editor->setEditable(true);
        // The index is the filter's. If a search leaves only table row 7, that row is row 0 here,
        // and without the mapping the choices of another key would be offered.
        const SettingsTable::Row& row = model_->table().row(filter_->mapToSource(index).row());
        for (const QByteArray& choice : row.choices)
            editor->addItem(QString::fromUtf8(choice));
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // On an editable box this sets the text itself, so a value that is not among the choices
        // is shown too.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // `model` is the filter the view works on. It maps the index itself and passes the call on
        // to SettingsModel::setData, so the index must go in unmapped.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    const SettingsModel* model_;
    QSortFilterProxyModel* filter_;
};

} // namespace

SettingsView::SettingsView(const QString& projectName, const QString& emulatorName,
                           SettingsTable table, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QLatin1String(ObjectNames::window));
    setWindowTitle(QCoreApplication::translate("kelvarin", "Settings of \"%1\" for %2")
                       .arg(projectName, emulatorName));
    model_ = new SettingsModel(std::move(table), this);
    auto* filter = new SettingsFilter(this);
    filter->setSourceModel(model_);
    filter_ = filter;

    search_ = new QLineEdit(this);
    search_->setObjectName(QLatin1String(ObjectNames::search));
    search_->setPlaceholderText(QCoreApplication::translate("kelvarin", "Search keys and help"));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, filter, &SettingsFilter::setNeedle);

    view_ = new QTableView(this);
    view_->setObjectName(QLatin1String(ObjectNames::table));
    view_->setModel(filter_);
    // The delegate keeps both pointers, so the model and the filter have to exist by now.
    view_->setItemDelegateForColumn(ValueColumn, new ValueDelegate(model_, filter_, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setStretchLastSection(true);
    // The view has this selection model only since setModel; another setModel call would bring a
    // new one without this connection.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SettingsView::showCurrentHelp);

    help_ = new QLabel(this);
    help_->setObjectName(QLatin1String(ObjectNames::help));
    help_->setWordWrap(true);
    // Plain text shows characters such as < as they are, where automatic detection could take them
    // for markup.
    help_->setTextFormat(Qt::PlainText);
    warning_ = new QLabel(this);
    warning_->setObjectName(QLatin1String(ObjectNames::warning));
    warning_->setTextFormat(Qt::PlainText);

    auto* resetButton =
        new QPushButton(QCoreApplication::translate("kelvarin", "&Reset to default"), this);
    resetButton->setObjectName(QLatin1String(ObjectNames::resetButton));
    connect(resetButton, &QPushButton::clicked, this, &SettingsView::resetCurrent);
    auto* saveButton = new QPushButton(QCoreApplication::translate("kelvarin", "&Save"), this);
    saveButton->setObjectName(QLatin1String(ObjectNames::saveButton));
    connect(saveButton, &QPushButton::clicked, this,
            [this] { Q_EMIT saveRequested(model_->table().changes()); });
    auto* closeButton = new QPushButton(QCoreApplication::translate("kelvarin", "&Close"), this);
    closeButton->setObjectName(QLatin1String(ObjectNames::closeButton));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(view_, 1);
    layout->addWidget(help_);
    layout->addWidget(warning_);
    layout->addLayout(buttons);
    resize(720, 520);
}

SettingsView::~SettingsView() = default;

const SettingsTable& SettingsView::table() const {
    return model_->table();
}

// Compares both names without regard to case, so "CPU" finds "cpu"; of several equal rows the
// first is returned. The search runs over the table and also finds rows the filter hides.
int SettingsView::rowOf(QByteArrayView section, QByteArrayView key) const {
    const SettingsTable& table = model_->table();
    for (qsizetype row = 0; row < table.size(); ++row)
        if (table.row(row).section.compare(section, Qt::CaseInsensitive) == 0 &&
            table.row(row).key.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(row);
    return -1;
}

void SettingsView::showWarning(const QString& text) {
    warning_->setText(text);
}

void SettingsView::showCurrentHelp() {
    // Without a current cell the index is invalid and stays so when mapped, which empties the help
    // text.
    const QModelIndex current = filter_->mapToSource(view_->currentIndex());
    help_->setText(current.isValid() ? model_->data(current, Qt::ToolTipRole).toString()
                                     : QString());
}

void SettingsView::resetCurrent() {
    // reset() takes a row of the table, so the view's index is mapped first; with no current row
    // the button does nothing.
    const QModelIndex current = filter_->mapToSource(view_->currentIndex());
    if (current.isValid())
        model_->reset(current.row());
}

} // namespace kelvarin
