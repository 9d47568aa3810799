/*
 * Builds the widgets that the party windows share: a search panel whose criteria work against a
 * "Lista Completa" box, a grid that binds labelled fields through a FieldBinder and records the
 * widget for each field name, a list view and a record navigator over a dataset, a notes box, a
 * save-status label and a card's button row. The button row takes a factory, so a caller can make
 * each button through NamedButtons. NamedButtons later finds buttons by object name and shows
 * either the editing set or the browsing set.
 */
#include "masterdata/parties/PartyFormKit.h"

#include "db/Dataset.h"
#include "ui/GridColumn.h"
#include "ui/CurrentRowSync.h"
#include "ui/DatasetDelegate.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/Look.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTableView>
#include <QPointer>
#include <QToolButton>

namespace versatio::masterdata {

SearchPanel::SearchPanel(QWidget *parent) : QGroupBox(QStringLiteral("Criteri di Ricerca"), parent)
{
    // "Lista Completa" and "Cerca" sit on grid row 100, so criteria, added from row 0 down, stay
    // above them as long as fewer than 100 are added.
    m_grid = new QGridLayout(this);
    m_fullList = new QCheckBox(QStringLiteral("Lista Completa"), this);
    // Starts ticked: with no criterion chosen the search lists everything.
    m_fullList->setChecked(true);
    m_search = new QPushButton(QStringLiteral("Cerca"), this);
    m_search->setDefault(true);
    m_grid->addWidget(m_fullList, 100, 0);
    m_grid->addWidget(m_search, 100, 1, Qt::AlignRight);
    // Connected to clicked, not toggled, so the setChecked calls in ticked() and setFullList()
    // never re-enter setFullList; only a user's click does.
    connect(m_fullList, &QCheckBox::clicked, this, [this] { setFullList(); });
    connect(m_search, &QPushButton::clicked, this, &SearchPanel::searchRequested);
}

QCheckBox *SearchPanel::addCriterion(const QString &label, QWidget *field, bool clearedByFullList)
{
    auto *box = new QCheckBox(label, this);
    // A criterion's grid row is its position in insertion order: the first goes on row 0, the
    // third on row 2.
    const int row = static_cast<int>(m_criteria.size());
    m_grid->addWidget(box, row, 0);
    m_grid->addWidget(field, row, 1);
    // The lambda below captures this Criterion by value; it holds only pointers and a flag, so the
    // copy stays valid when m_criteria reallocates.
    Criterion c{box, field, clearedByFullList};
    m_criteria.push_back(c);
    // Every field starts disabled and grey until its box is ticked.
    showEnabled(field, false);
    connect(box, &QCheckBox::toggled, this, [this, c](bool on) { ticked(c, on); });
    // Return in a text criterion starts the search just as "Cerca" does.
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        connect(edit, &QLineEdit::returnPressed, this, &SearchPanel::searchRequested);
    return box;
}

void SearchPanel::showEnabled(QWidget *field, bool on)
{
    field->setEnabled(on);
    QPalette p = field->palette();
    // The Base colour is set by hand so a disabled field looks grey (192,192,192) and an enabled
    // one white, whatever the style draws.
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : QColor(192, 192, 192));
    field->setPalette(p);
}

// Unticking a criterion does not tick "Lista Completa" again; only setFullList() does that.
void SearchPanel::ticked(Criterion c, bool on)
{
    showEnabled(c.field, on);
    if (on) {
        // Any ticked criterion ends the full list, and focus moves to its field so the user can
        // type at once.
        m_fullList->setChecked(false);
        c.field->setFocus();
    }
}

// Each setChecked(false) fires toggled, so ticked() greys that field. Only line edits marked
// clearedByFullList are emptied; other fields keep their value. The final setChecked(true)
// restores the tick, because a click on the already ticked box has just unticked it.
void SearchPanel::setFullList()
{
    for (const Criterion &c : m_criteria) {
        c.box->setChecked(false);
        if (auto *edit = qobject_cast<QLineEdit *>(c.field); edit && c.cleared)
            edit->clear();
    }
    m_fullList->setChecked(true);
}

// A linear scan; a widget never added as a criterion counts as not ticked, and for a field added
// twice the first entry decides.
bool SearchPanel::isTicked(QWidget *field) const
{
    for (const Criterion &c : m_criteria)
        if (c.field == field)
            return c.box->isChecked();
    return false;
}

// A ticked criterion with an empty line edit gives an empty string, not nullopt, so "ticked but
// blank" stays distinct from "not ticked".
std::optional<QString> SearchPanel::text(QLineEdit *field) const
{
    if (!isTicked(field))
        return std::nullopt;
    return field->text();
}

// byField is held by reference, so the caller's hash must outlive this grid.
FieldGrid::FieldGrid(ui::FieldBinder &binder, QWidget *container, QHash<QString, QWidget *> &byField)
    : m_binder(binder), m_layout(new QGridLayout(container)), m_byField(byField)
{
    m_layout->setContentsMargins(6, 4, 6, 4);
    m_layout->setVerticalSpacing(3);
}

// The label goes in `column` and the edit in `column + 1` spanning `span` columns, so with column
// 0 and span 2 the next pair can start at column 3.
QLineEdit *FieldGrid::text(int row, int column, const QString &label, const QString &field, bool upper, int span)
{
    auto *edit = new QLineEdit;
    m_binder.bindText(edit, field, upper ? ui::FieldFormat::upper() : ui::FieldFormat());
    widget(row, column, label, edit, span);
    // insert replaces any earlier widget recorded for the same field name.
    m_byField.insert(field, edit);
    return edit;
}

// Without a label the `column` cell stays empty and the widget still starts at `column + 1`,
// keeping it aligned with labelled rows.
void FieldGrid::widget(int row, int column, const QString &label, QWidget *w, int span)
{
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label);
        caption->setBuddy(w);   // also names the field in error messages
        m_layout->addWidget(caption, row, column);
    }
    m_layout->addWidget(w, row, column + 1, 1, span);
}

// The model is parented to the view. Only positive widths from the GridColumns are applied, before
// fitColumns runs. An editable view gets a DatasetDelegate that is given `prompter`, which may be
// null.
QTableView *listView(db::Dataset &dataset, std::vector<ui::GridColumn> columns, QWidget *parent, bool readOnly,
                     ui::Prompter *prompter)
{
    auto *view = new QTableView(parent);
    auto *model = new ui::DatasetModel(dataset, std::move(columns), view);
    model->setReadOnly(readOnly);
    view->setModel(model);
    for (int i = 0; i < model->columnCount(); ++i)
        if (model->gridColumn(i).width > 0)
            view->setColumnWidth(i, model->gridColumn(i).width);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    if (readOnly) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        auto *delegate = new ui::DatasetDelegate(view);
        delegate->setPrompter(prompter);
        view->setItemDelegate(delegate);
    }
    view->verticalHeader()->setDefaultSectionSize(20);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    ui::fitColumns(view);
    // The pointer is not kept; this object keeps the view's current row in step with the
    // dataset's.
    new ui::CurrentRowSync(view, model);
    return view;
}

// Each button acts only while the dataset is open and not being edited. The QPointer makes a click
// after the dataset is gone do nothing.
QWidget *navigator(db::Dataset &dataset, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // The label, tooltip and dataset action of each button, in display order.
    const struct {
        const char *text, *tip;
        std::function<void(db::Dataset &)> act;
    } steps[] = {
        {"|<", "Primo", [](db::Dataset &d) { d.first(); }},
        {"<", "Precedente", [](db::Dataset &d) { d.prior(); }},
        {">", "Successivo", [](db::Dataset &d) { d.next(); }},
        {">|", "Ultimo", [](db::Dataset &d) { d.last(); }},
        {"\u21bb", "Aggiorna", [](db::Dataset &d) { d.refresh(); }},
    };
    for (const auto &s : steps) {
        auto *b = new QToolButton(bar);
        b->setText(QString::fromUtf8(s.text));
        b->setToolTip(QString::fromUtf8(s.tip));
        row->addWidget(b);
        QPointer<db::Dataset> d(&dataset);
        QObject::connect(b, &QToolButton::clicked, bar, [d, act = s.act] {
            if (d && d->isOpen() && !d->isEditing())
                act(*d);
        });
        // The button is the context object, so the connection ends with it. Buttons are enabled
        // only in Browse state; until the first stateChanged they keep Qt's default enabled state.
        QObject::connect(&dataset, &db::Dataset::stateChanged, b,
                         [b](db::Dataset::State st) { b->setEnabled(st == db::Dataset::State::Browse); });
    }
    return bar;
}

// The group box is created without a parent, so the caller must place it in a layout. `memo` may
// be null when the caller does not need the editor.
QGroupBox *notesBox(ui::FieldBinder &binder, QPlainTextEdit **memo)
{
    auto *notes = new QGroupBox(QStringLiteral("Note:"));
    auto *layout = new QVBoxLayout(notes);
    auto *edit = new QPlainTextEdit;
    binder.bindMemo(edit, QStringLiteral("CAMPONOTE"));
    layout->addWidget(edit);
    if (memo)
        *memo = edit;
    return notes;
}

QLabel *saveStatusLine()
{
    auto *status = new QLabel;
    status->setObjectName(QStringLiteral("StatoSalvataggio"));
    status->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    status->setWordWrap(true);
    return status;
}

// The six buttons come in a fixed order. Each click handler copies its std::function when
// connected, so later changes to `actions` have no effect, and an empty function makes its button
// do nothing. The Latin-1 name serves both as the text and as the name passed to makeButton.
QHBoxLayout *cardButtonRow(const CardActions &actions, QWidget *navigator,
                           const std::function<QPushButton *(const QString &text, const char *name)> &makeButton)
{
    auto *row = new QHBoxLayout;
    const std::pair<const char *, const std::function<void()> *> buttons[] = {
        {"Nuovo", &actions.nuovo},     {"Modifica", &actions.modifica}, {"Elimina", &actions.elimina},
        {"Archivio", &actions.archivio}, {"Salva", &actions.salva},     {"Annulla", &actions.annulla},
    };
    for (const auto &[name, act] : buttons) {
        QPushButton *b = makeButton(QString::fromLatin1(name), name);
        QObject::connect(b, &QPushButton::clicked, b, [act = *act] {
            if (act)
                act();
        });
        row->addWidget(b);
    }
    row->addStretch();
    row->addWidget(navigator);
    return row;
}

// m_buttons is a multi-hash, so a second button made with the same name is kept beside the first,
// not in its place.
QPushButton *NamedButtons::make(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    m_buttons.insert(QString::fromLatin1(name), b);
    return b;
}

QPushButton *NamedButtons::find(const QString &name) const
{
    // QMultiHash::values lists the latest insertion first: the card page's button.
    const auto all = m_buttons.values(name);
    return all.isEmpty() ? nullptr : all.first();
}

// Acts on every button of each name, on both pages; buttons with other names keep their
// visibility.
void NamedButtons::showForEditing(bool editing) const
{
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const QString &name = it.key();
        if (name == QLatin1String("Salva") || name == QLatin1String("Annulla"))
            it.value()->setVisible(editing);
        else if (name == QLatin1String("Nuovo") || name == QLatin1String("Modifica") || name == QLatin1String("Elimina")
                 || name == QLatin1String("Archivio"))
            it.value()->setVisible(!editing);
    }
}

} // namespace versatio::masterdata
