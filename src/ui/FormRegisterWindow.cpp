/*
 * Builds a modal register dialog with three parts: a read-only list over the dataset, a field area
 * that the caller fills and binds through the FieldBinder, and a row of New, Save, Cancel and OK
 * buttons. The RegisterController handles new rows, saves, cancels and deletes. It calls back into
 * this window through the RegisterView overrides, focusFirstField and commitPendingInput. Signals
 * from the dataset lead to updateButtons, which enables the buttons from the editing state and
 * emits editingChanged when that state changes. Both OK and Escape close the dialog only if the
 * controller's canClose agrees.
 */
#include "ui/FormRegisterWindow.h"

#include "db/Dataset.h"
#include "ui/CurrentRowSync.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/Look.h"
#include "ui/RowColours.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::ui {

RegisterConfig formRegisterDefaults()
{
    RegisterConfig c;
    c.deletePrefix = QStringLiteral("Eliminare l'elemento selezionato?");
    // An empty suffix means the generic question is asked with no trailing text.
    c.deleteSuffix.clear();
    c.deleteCaption = QStringLiteral("Attenzione");
    c.afterSave = RegisterConfig::AfterSave::Keep;
    c.silentFailures = true;
    c.commitOnBrowse = true;
    return c;
}

FormRegisterWindow::FormRegisterWindow(db::Dataset &dataset, db::Transaction &transaction, Prompter &prompter,
                                       FormRegisterConfig config, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(config.caption);
    setModal(true);
    resize(config.size);

    m_controller = new RegisterController(dataset, transaction, prompter, std::move(config.register_), this);
    m_controller->setView(this);
    // The dataset is opened here if the caller has not opened it, so the model built next has rows
    // to show.
    if (!dataset.isOpen())
        dataset.open();

    m_model = new DatasetModel(dataset, config.listColumns, this);
    // The list only displays rows; the fields in the area below do the editing.
    m_model->setReadOnly(true);
    m_list = new QTableView(this);
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row height is the font height plus 6 pixels, for example 16 + 6 = 22.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Widths are matched by position: model column i is listColumns[i], and a zero width sets
    // nothing here.
    for (size_t i = 0; i < config.listColumns.size(); ++i)
        if (config.listColumns[i].width > 0)
            m_list->setColumnWidth(static_cast<int>(i), config.listColumns[i].width);
    fitColumns(m_list);
    RowColours::apply(m_model, m_list);
    new CurrentRowSync(m_list, m_model);

    m_deleteAction = new QAction(config.deleteMenuText, this);
    connect(m_deleteAction, &QAction::triggered, m_controller, [this] { m_controller->remove(); });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built each time it is requested, around the one shared action, so it reflects
    // the enabled state set by updateButtons. The click position is in viewport coordinates.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(m_deleteAction);
        menu.exec(m_list->viewport()->mapToGlobal(at));
    });

    m_fieldArea = new QWidget(this);
    m_fieldArea->setStyleSheet(QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus { background-color: %1; }")
                                   .arg(RowColours::kFocusedField.name()));
    m_binder = new FieldBinder(dataset, &prompter, this);
    // A key or click in a bound field while browsing asks the controller to start an edit, and the
    // result decides whether the input goes through.
    m_binder->setBeginEdit([this] { return m_controller->beginEdit(); });

    m_buttons[New] = new QPushButton(config.newText, this);
    m_buttons[Save] = new QPushButton(config.saveText, this);
    m_buttons[Cancel] = new QPushButton(config.cancelText, this);
    m_buttons[Ok] = new QPushButton(QStringLiteral("OK"), this);
    // With auto-default off, none of these buttons becomes the default button on focus, so Enter
    // typed in a field does not click one.
    for (QPushButton *b : m_buttons)
        b->setAutoDefault(false);
    connect(m_buttons[New], &QPushButton::clicked, m_controller, [this] { m_controller->newRow(); });
    connect(m_buttons[Save], &QPushButton::clicked, m_controller, [this] { m_controller->save(); });
    connect(m_buttons[Cancel], &QPushButton::clicked, m_controller, [this] { m_controller->cancel(); });
    connect(m_buttons[Ok], &QPushButton::clicked, this, &FormRegisterWindow::accept);
    // Function keys act only while their button is enabled.
    const auto shortcut = [this](const QKeySequence &key, QPushButton *button) {
        if (key.isEmpty())
            return;
        auto *s = new QShortcut(key, this);
        connect(s, &QShortcut::activated, button, [button] {
            // The check on isEnabled means that, for example, F9 does nothing while browsing,
            // because Save is disabled then.
            if (button->isEnabled())
                button->click();
        });
    };
    shortcut(config.newKey, m_buttons[New]);
    shortcut(config.saveKey, m_buttons[Save]);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addWidget(m_buttons[New]);
    m_buttonRow->addWidget(m_buttons[Save]);
    m_buttonRow->addWidget(m_buttons[Cancel]);
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(m_buttons[Ok]);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_fieldArea);
    layout->addLayout(m_buttonRow);

    connect(&dataset, &db::Dataset::stateChanged, this, &FormRegisterWindow::updateButtons);
    connect(&dataset, &db::Dataset::rowsReset, this, &FormRegisterWindow::updateButtons);
    connect(&dataset, &db::Dataset::rowRemoved, this, &FormRegisterWindow::updateButtons);
    connect(&dataset, &db::Dataset::rowsInserted, this, &FormRegisterWindow::updateButtons);
    updateButtons();
}

QPushButton *FormRegisterWindow::addButton(const QString &text)
{
    auto *b = new QPushButton(text, this);
    b->setAutoDefault(false);
    // The row is New, Save, Cancel, stretch, OK. Inserting at count() - 1 puts each extra button
    // after the stretch and just before OK.
    m_buttonRow->insertWidget(m_buttonRow->count() - 1, b);
    return b;
}

void FormRegisterWindow::updateButtons()
{
    const db::Dataset &ds = m_controller->dataset();
    const bool editing = ds.isEditing();
    m_buttons[New]->setEnabled(!editing);
    m_buttons[Save]->setEnabled(editing);
    m_buttons[Cancel]->setEnabled(editing);
    // Delete needs an open, non-empty dataset. It stays disabled while a new row is being
    // inserted, but is allowed while an existing row is being edited.
    m_deleteAction->setEnabled(ds.isOpen() && !ds.isEmpty() && ds.state() != db::Dataset::State::Insert);
    // editingChanged is emitted only on a change, such as browse to edit, not on every dataset
    // signal.
    if (editing != m_editing) {
        m_editing = editing;
        emit editingChanged(editing);
    }
}

void FormRegisterWindow::focusFirstField()
{
    QWidget *first = m_firstField;
    // Without setFirstField, the first widget bound is used, following binding order.
    if (!first) {
        const QList<QWidget *> fields = m_binder->widgets();
        first = fields.isEmpty() ? nullptr : fields.first();
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

bool FormRegisterWindow::commitPendingInput()
{
    return m_binder->commit();
}

void FormRegisterWindow::accept()
{
    // Going through canClose lets the controller refuse to close while a row is inserted or
    // edited.
    if (m_controller->canClose())
        QDialog::accept();
}

void FormRegisterWindow::reject()
{
    if (m_controller->canClose())
        QDialog::reject();
}

} // namespace versatio::ui
