/*
 * Builds the journal entry page: a header group (number, registration date, internal number,
 * type), a group for the row being typed, a grid of the entry's rows and a stacked panel of entry
 * buttons. Every field writes through one FieldBinder into the rows dataset of the
 * JournalEntryController, and leaving a field calls the controller's matching check. Row buttons
 * go to that controller, while entry buttons go to the EntryController, which drives saving. Both
 * "Salva" buttons first commit input still held by a field. updateState re-reads the dataset and
 * controller after each relevant signal to pick the panel and enable buttons.
 */
#include "accounting/entry/JournalEntryPage.h"

#include "accounting/chart/AccountingWidgets.h"
#include "accounting/entry/EntryController.h"
#include "accounting/entry/JournalEntryController.h"
#include "accounting/entry/JournalRules.h"
#include "accounting/entry/PurchaseDescriptionBinding.h"
#include "db/Dataset.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace versatio::accounting {

using db::Dataset;
using ui::GridColumn;

namespace {

// One display mask shared by the amount fields and the Dare and Avere grid columns, so both show
// amounts alike.
const QString kAmounts = QStringLiteral("###,###,##0.00 ");

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

QToolButton *searchButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("?"));
    b->setToolTip(QStringLiteral("Cerca"));
    return b;
}

// Only the type letters reach the type field; each one presets the row.
class TypeKeys : public QObject {
public:
    // Parented to the field, so the filter is destroyed together with the field it watches.
    TypeKeys(QLineEdit *field, JournalEntryController &journal) : QObject(field), m_field(field), m_journal(journal) {}

protected:
    // Backspace and Delete clear the type through typeKey with an empty string. Keys without
    // printable text (Tab, Enter, arrows) pass on untouched. Every other printable key is
    // swallowed, and only a type letter reaches typeKey. Example: typing "a" gives "A",
    // typeKey("A") presets the row, then a Tab moves on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            m_journal.typeKey(QString());
            return true;
        }
        if (key->text().isEmpty() || !key->text().at(0).isPrint())
            return QObject::eventFilter(watched, event);  // Tab, Enter, arrows
        // Lowercase letters are accepted and come back as capitals, so "v" sets "V".
        if (const auto type = registrationTypeForKey(key->text().at(0))) {
            m_journal.typeKey(*type);
            // On to the next field, with the checks of leaving this one.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The synthetic Tab carries no text, so when this filter sees it again it passes the
            // check above and reaches the field, whose leave handler (leaveType) then runs.
            QCoreApplication::sendEvent(m_field, &tab);
        }
        // Swallowing every other printable key keeps the field holding only what typeKey writes.
        return true;
    }

private:
    QLineEdit *m_field;
    JournalEntryController &m_journal;
};

} // namespace

JournalEntryPage::JournalEntryPage(EntryController &entry, QWidget *parent) : EntryPage(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("PaginaPartitaDoppia"));
    JournalEntryController &journal = entry.journal();
    Dataset &rows = journal.rows();
    // One binder serves every bound field of the header and the row, all on the rows dataset.
    m_binder = new ui::FieldBinder(rows, &entry.prompter(), this);
    // Typing into a bound field first asks the controller to begin a row edit through editRow.
    m_binder->setBeginEdit([&journal] { return journal.editRow(); });

    auto *v = new QVBoxLayout(this);
    auto *header = new QGroupBox(QStringLiteral("Registrazione"), this);
    buildHeader(header);
    v->addWidget(header);
    auto *rowBox = new QGroupBox(QStringLiteral("Movimento"), this);
    buildRow(rowBox);
    v->addWidget(rowBox);

    // The grid shows the cached rows of the entry on screen, unsaved ones included, in the same
    // dataset the fields edit.
    auto *model = new ui::DatasetModel(
        rows,
        {GridColumn(QStringLiteral("NUMEROCAUSALE"), QStringLiteral("Caus.")).centred().sized(45),
         GridColumn(QStringLiteral("DESCRIZIONECAUSALE"), QStringLiteral("Desc. Causale")).sized(160),
         GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione")).sized(220),
         GridColumn(QStringLiteral("CONTO"), QStringLiteral("Mastro")).centred().sized(55),
         GridColumn(QStringLiteral("SOTTOCONTO"), QStringLiteral("Sottoconto")).sized(95),
         GridColumn(QStringLiteral("DATAOPERAZIONE"), QStringLiteral("Data")).formatted(QStringLiteral("dd mmm yyyy")).sized(105),
         GridColumn(QStringLiteral("CODICEOPERAZIONE"), QStringLiteral("Protocollo")).sized(70),
         GridColumn(QStringLiteral("DARE"), QStringLiteral("Dare")).formatted(kAmounts).sized(110),
         GridColumn(QStringLiteral("AVERE"), QStringLiteral("Avere")).formatted(kAmounts)},
        this);
    m_grid = makeList(this, model);
    m_grid->setObjectName(QStringLiteral("Movimenti"));
    // Row deletion is a command of the grid; deleteRow asks its question and keeps the change in
    // the cache until the entry is saved.
    addRowCommand(m_grid, QStringLiteral("Elimina Movimento"), [&journal] { journal.deleteRow(); });
    v->addWidget(m_grid, 1);

    // The entry's buttons: browsing, or saving what was changed.
    m_panel = panels(
        {addButton(QStringLiteral("Nuovo"), QStringLiteral("Nuovo"), [&journal] { journal.newEntry(true); }),
         addButton(QStringLiteral("Elimina"), QStringLiteral("Elimina"), [&entry] { entry.deleteEntry(); }),
         addButton(QStringLiteral("Scadenze"), QStringLiteral("Scadenze"), [&entry] { entry.editPayablesOfJournalRow(); }),
         addButton(QStringLiteral("Archivio Movimenti"), QStringLiteral("ArchivioMovimenti"),
                   [&entry] { entry.showJournalArchive(); })},
        {addButton(QStringLiteral("Salva"), QStringLiteral("Salva"),
                   [this, &entry] {
                       // The focused field's pending value is committed first; if the binder
                       // refuses it, the entry is not saved at all.
                       if (commitInput())
                           entry.saveEntry(true);
                   }),
         addButton(QStringLiteral("Annulla"), QStringLiteral("Annulla"), [&entry] { entry.cancelEntry(); })});
    v->addWidget(m_panel);

    // updateState follows every signal that can change the row edit state, the rows, the current
    // row or the controller's flags.
    connect(&rows, &Dataset::stateChanged, this, &JournalEntryPage::updateState);
    connect(&rows, &Dataset::rowsReset, this, &JournalEntryPage::updateState);
    connect(&rows, &Dataset::currentChanged, this, &JournalEntryPage::updateState);
    connect(&rows, &Dataset::rowRemoved, this, &JournalEntryPage::updateState);
    connect(&journal, &JournalEntryController::entryStateChanged, this, &JournalEntryPage::updateState);
    // A change of CONTO or SOTTOCONTO refreshes the account label. A change of NUMEROREGISTRAZIONE
    // (for instance when numbers are assigned) refreshes the internal number.
    connect(&rows, &Dataset::fieldChanged, this, [this](const QString &f) {
        if (f == QLatin1String("CONTO") || f == QLatin1String("SOTTOCONTO"))
            updateAccountDescription();
        if (f == QLatin1String("NUMEROREGISTRAZIONE"))
            updateState();
    });
    // Moving to another row or reloading the rows also refreshes the account label, so it follows
    // the row shown.
    connect(&rows, &Dataset::currentChanged, this, &JournalEntryPage::updateAccountDescription);
    connect(&rows, &Dataset::rowsReset, this, &JournalEntryPage::updateAccountDescription);
    // Sets the buttons for the initial state, before any signal arrives.
    updateState();
}

void JournalEntryPage::buildHeader(QWidget *box)
{
    JournalEntryController &journal = m_entry.journal();
    auto *g = new QGridLayout(box);
    QLineEdit *printed = shown(journal.rows(), QStringLiteral("NUMEROREGISTRO"), 80);
    m_internalNumber = new QLabel(box);
    m_internalNumber->setObjectName(QStringLiteral("RegistrazioneInterna"));
    m_internalNumber->setMinimumWidth(60);
    m_internalNumber->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
    QLineEdit *registered = date(*m_binder, QStringLiteral("DATAREGISTRAZIONE"));
    // The type field is uppercase, and its filter below lets only the type letters in.
    QLineEdit *type = text(*m_binder, QStringLiteral("TIPO"), ui::FieldFormat::upper(), 30);
    type->installEventFilter(new TypeKeys(type, journal));
    // Leaving the type runs the cash operation-date preset and the earlier-purchase warning.
    onLeave(type, [&journal] { journal.leaveType(); });
    auto *legend = new QLabel(
        QStringLiteral("V: Fatt. di Vendita          A: Fatt. Acquisto   C: Contab. e Cassa        F: Autofattura"), box);
    legend->setStyleSheet(QStringLiteral("color: #000080;"));
    g->addWidget(new QLabel(QStringLiteral("Numero Registrazione"), box), 0, 0);
    g->addWidget(printed, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Registrazione"), box), 0, 2);
    g->addWidget(registered, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Registrazione INTERNA"), box), 0, 4);
    g->addWidget(m_internalNumber, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Tipo"), box), 0, 6);
    g->addWidget(type, 0, 7);
    // The legend spans the whole second row; stretching column 8 keeps the fields packed to the
    // left.
    g->addWidget(legend, 1, 0, 1, 9);
    g->setColumnStretch(8, 1);
}

void JournalEntryPage::buildRow(QWidget *box)
{
    JournalEntryController &journal = m_entry.journal();
    Dataset &rows = journal.rows();
    auto *g = new QGridLayout(box);

    QLineEdit *causal = text(*m_binder, QStringLiteral("NUMEROCAUSALE"), ui::FieldFormat::upper(), 60);
    // Passing true tells checkCausal the field was left by the user.
    onLeave(causal, [&journal] { journal.checkCausal(true); });
    QToolButton *findCausal = searchButton(box, QStringLiteral("CercaCausale"));
    connect(findCausal, &QToolButton::clicked, this, &JournalEntryPage::searchCausal);
    QLineEdit *causalName = shown(rows, QStringLiteral("DESCRIZIONECAUSALE"));

    auto *description = new QLineEdit(box);
    description->setObjectName(QStringLiteral("DESCRIZIONE"));
    // The description is bound by its own binding rather than the FieldBinder, because for
    // purchases it shows and takes only the invoice number. It therefore needs its own begin-edit
    // hook.
    auto *describing = new PurchaseDescriptionBinding(rows, description);
    describing->setBeginEdit([&journal] { return journal.editRow(); });
    moveOnWithEnter(description);
    remember(QStringLiteral("DESCRIZIONE"), description);

    QLineEdit *account = text(*m_binder, QStringLiteral("CONTO"), ui::FieldFormat::upper(), 50);
    // The sub-account has no uppercase format, unlike the account.
    QLineEdit *subAccount = text(*m_binder, QStringLiteral("SOTTOCONTO"), {}, 110);
    // The account is checked only on leaving the sub-account, once both parts have been typed.
    onLeave(subAccount, [&journal] { journal.checkAccount(); });
    QToolButton *findAccount = searchButton(box, QStringLiteral("CercaConto"));
    connect(findAccount, &QToolButton::clicked, this, &JournalEntryPage::searchAccount);
    m_accountDescription = new QLabel(box);
    m_accountDescription->setObjectName(QStringLiteral("DescrizioneConto"));
    m_accountDescription->setStyleSheet(QStringLiteral("color: #000080;"));

    QLineEdit *operation = date(*m_binder, QStringLiteral("DATAOPERAZIONE"));
    // Leaving the document date runs the purchase date check against the registration date.
    onLeave(operation, [&journal] { journal.checkDocumentDate(); });
    QLineEdit *protocol = text(*m_binder, QStringLiteral("CODICEOPERAZIONE"), {}, 90);
    QLineEdit *debit = amount(*m_binder, QStringLiteral("DARE"), 130, kAmounts);
    QLineEdit *credit = amount(*m_binder, QStringLiteral("AVERE"), 130, kAmounts);

    // r counts grid rows: 0 causal, 1 description, 2 account, 3 date and protocol, 4 amounts.
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Causale"), box), r, 0);
    auto *causalRow = new QHBoxLayout;
    causalRow->addWidget(causal);
    causalRow->addWidget(findCausal);
    causalRow->addWidget(causalName, 1);
    g->addLayout(causalRow, r, 1, 1, 5);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Descrizione"), box), r, 0);
    g->addWidget(description, r, 1, 1, 5);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Mastro"), box), r, 0);
    auto *accountRow = new QHBoxLayout;
    accountRow->addWidget(account);
    accountRow->addWidget(new QLabel(QStringLiteral("Sotto Conto"), box));
    accountRow->addWidget(subAccount);
    accountRow->addWidget(findAccount);
    accountRow->addWidget(m_accountDescription, 1);
    g->addLayout(accountRow, r, 1, 1, 5);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Data"), box), r, 0);
    g->addWidget(operation, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Numero Protocollo"), box), r, 2);
    g->addWidget(protocol, r, 3);
    ++r;
    g->addWidget(caption(QStringLiteral("DARE"), box), r, 0);
    g->addWidget(debit, r, 1);
    g->addWidget(caption(QStringLiteral("AVERE"), box), r, 2);
    g->addWidget(credit, r, 3);
    g->setColumnStretch(5, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("Nuovo Movimento"), QStringLiteral("NuovoMovimento"),
                                 [&journal] { journal.newRow(true); }));
    // As with the entry's Salva, pending field input is committed first, and a refused value stops
    // saveRow.
    buttons->addWidget(addButton(QStringLiteral("Salva"), QStringLiteral("SalvaMovimento"), [this, &journal] {
        if (commitInput())
            journal.saveRow(true);
    }));
    buttons->addWidget(addButton(QStringLiteral("Annulla"), QStringLiteral("AnnullaMovimento"),
                                 [&journal] { journal.cancelRow(); }));
    buttons->addStretch();
    // ++r puts the row buttons on grid row 5, under the amounts.
    g->addLayout(buttons, ++r, 0, 1, 6);
}

// True when the binder accepts whatever the focused field still holds.
bool JournalEntryPage::commitInput()
{
    return m_binder->commit();
}

// The label is cleared when the dataset is closed or has no current row (-1). Otherwise the
// controller looks up the sub-account, and an unknown one yields empty text.
void JournalEntryPage::updateAccountDescription()
{
    Dataset &rows = m_entry.journal().rows();
    if (!rows.isOpen() || rows.currentRow() < 0) {
        m_accountDescription->clear();
        return;
    }
    m_accountDescription->setText(m_entry.journal().accountDescription(rows.value(QStringLiteral("CONTO")).toString(),
                                                                       rows.value(QStringLiteral("SOTTOCONTO")).toString()));
}

// changed is true for a new entry even before any row is kept: after "Nuovo" the Salva/Annulla
// panel (index 1) shows at once. While a row is edited, the grid is disabled so the current row
// cannot move, and "Nuovo Movimento" is hidden.
void JournalEntryPage::updateState()
{
    JournalEntryController &journal = m_entry.journal();
    Dataset &rows = journal.rows();
    const bool editingRow = rows.isEditing();
    const bool changed = journal.hasUnsavedChanges() || journal.isNewEntry();
    m_panel->setCurrentIndex(changed ? 1 : 0);
    m_grid->setEnabled(!editingRow);
    button(QStringLiteral("NuovoMovimento"))->setVisible(!editingRow);
    // With changes pending but no rows, as in a new entry whose first row is not yet kept, a new
    // row is refused.
    button(QStringLiteral("NuovoMovimento"))->setEnabled(journal.hasRows() || !changed);
    button(QStringLiteral("SalvaMovimento"))->setEnabled(editingRow);
    button(QStringLiteral("AnnullaMovimento"))->setEnabled(editingRow);
    button(QStringLiteral("Elimina"))->setEnabled(journal.hasRows());
    button(QStringLiteral("Scadenze"))->setEnabled(journal.hasRows());
    // The internal number is read only when there are rows. A value of 0 or below, such as -1,
    // leaves the label empty.
    const std::int64_t internal = journal.hasRows() ? rows.value(QStringLiteral("NUMEROREGISTRAZIONE")).toInt() : 0;
    m_internalNumber->setText(internal > 0 ? QString::number(internal) : QString());
}

} // namespace versatio::accounting
