/*
 * Builds the VAT registration page: a header group bound to the registrations dataset, a row group
 * bound to the rows dataset, a grid of the rows and a stacked panel of buttons. Two FieldBinders
 * connect the widgets to the datasets, and each begins editing through the controller
 * (editRegistration, editVatRow), so typing into a field puts the right dataset into edit. Leaving
 * certain fields runs the controller's lookups and checks, and the buttons forward to
 * VatRegistrationController or EntryController. updateState runs on each state change, reset or
 * removal in either dataset and on the entry controller's state change, and sets which panel and
 * row buttons are usable.
 */
#include "accounting/vat/VatRegistrationPage.h"

#include "accounting/chart/AccountingWidgets.h"
#include "accounting/entry/EntryController.h"
#include "accounting/entry/JournalEntryController.h"
#include "accounting/vat/VatRegistrationController.h"
#include "accounting/vat/VatRules.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"

#include <QComboBox>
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

// Amount format: group separators and two decimals.
const QString kAmounts = QStringLiteral("###,###,##0.00");

// The VAT codes with their descriptions, read again each time the list drops down.
class VatCodeChooser : public QComboBox {
public:
    VatCodeChooser(Dataset &codes, QWidget *parent) : QComboBox(parent), m_codes(codes) { reload(); }
    // The codes dataset is refreshed only when it is open and not being edited, then the list is
    // rebuilt, so codes added since the last drop-down appear.
    void showPopup() override
    {
        if (m_codes.isOpen() && !m_codes.isEditing())
            m_codes.refresh();
        reload();
        QComboBox::showPopup();
    }

private:
    // Each item shows "code - description" and keeps the bare code as item data, which the
    // activated handler reads.
    void reload()
    {
        // Blocked so clearing and refilling do not emit index-change signals.
        const QSignalBlocker block(this);
        clear();
        if (!m_codes.isOpen())
            return;
        // Fetches every code, so rowCount covers the whole table and not only the rows fetched so
        // far.
        m_codes.fetchAll();
        for (int r = 0; r < m_codes.rowCount(); ++r) {
            const QString code = m_codes.value(r, QStringLiteral("CODICEIVA")).toString();
            addItem(code + QStringLiteral(" - ") + m_codes.value(r, QStringLiteral("DESCRIZIONE")).toString(), code);
        }
        // No selection, so the placeholder text shows until the user picks a code.
        setCurrentIndex(-1);
    }
    Dataset &m_codes;
};

// "Tipo Registro" takes v or a, in capitals, on a registration not yet saved.
class RegisterKeys : public QObject {
public:
    RegisterKeys(QObject *parent, VatRegistrationController &vat) : QObject(parent), m_vat(vat) {}

protected:
    // Non-key events and keys without printable text, such as arrows, Tab or Backspace, pass
    // through; every printable key is swallowed, and its uppercase letter is stored only when
    // isRegisterType accepts it and the registration is still being inserted. Typing "v" on a new
    // registration stores "V"; on a saved one nothing changes.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().isEmpty() || !key->text().at(0).isPrint())
            return QObject::eventFilter(watched, event);
        Dataset &r = m_vat.registrations();
        const QString letter = key->text().toUpper();
        const bool unsaved = r.state() == Dataset::State::Insert;
        if (unsaved && isRegisterType(letter))
            r.setValue(QStringLiteral("TIPOREGISTRO"), letter);
        return true;
    }

private:
    VatRegistrationController &m_vat;
};

} // namespace

VatRegistrationPage::VatRegistrationPage(EntryController &entry, QWidget *parent) : EntryPage(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("PaginaRegistroIva"));
    VatRegistrationController &vat = entry.vat();
    // Binds the header widgets to the registrations; editing through editRegistration means a
    // registration must exist before a field accepts input.
    m_header = new ui::FieldBinder(vat.registrations(), &entry.prompter(), this);
    m_header->setBeginEdit([&vat] { return vat.editRegistration(); });
    m_row = new ui::FieldBinder(vat.rows(), &entry.prompter(), this);
    // Row fields begin editing through editVatRow, which needs a current row.
    m_row->setBeginEdit([&vat] { return vat.editVatRow(); });

    auto *v = new QVBoxLayout(this);
    auto *header = new QGroupBox(QStringLiteral("Registrazione IVA"), this);
    buildHeader(header);
    v->addWidget(header);
    auto *rowBox = new QGroupBox(QStringLiteral("Valori"), this);
    buildRow(rowBox);
    v->addWidget(rowBox);

    auto *model = new ui::DatasetModel(
        vat.rows(),
        {GridColumn(QStringLiteral("CODICEIVA"), QStringLiteral("Codice IVA")).sized(90),
         GridColumn(QStringLiteral("ASSOGGETTAMENTO"), QStringLiteral("Assoggettamento")).sized(300),
         GridColumn(QStringLiteral("IMPONIBILE"), QStringLiteral("Imponibile")).formatted(kAmounts).sized(120),
         GridColumn(QStringLiteral("ALIQUOTA"), QStringLiteral("Aliquota")).formatted(QStringLiteral("0.00")).sized(70),
         GridColumn(QStringLiteral("IMPORTO"), QStringLiteral("Importo")).formatted(kAmounts)},
        this);
    m_grid = makeList(this, model);
    m_grid->setObjectName(QStringLiteral("Valori"));
    // "Elimina Valore" asks before removing and is refused while a row is edited.
    addRowCommand(m_grid, QStringLiteral("Elimina Valore"), [&vat] { vat.deleteVatRow(); });
    v->addWidget(m_grid, 1);

    QPushButton *search = addButton(QStringLiteral("Ricerca"), QStringLiteral("Ricerca"), [&entry] { entry.showVatArchive(); });
    // "Ricerca" is shown only when the entry window is in VAT register mode.
    search->setVisible(entry.mode() == EntryMode::VatRegister);
    // Two button sets: the first while nothing is unsaved, the second (Salva, Annulla) otherwise;
    // updateState picks the index.
    m_panel = panels(
        {addButton(QStringLiteral("Nuova Registrazione"), QStringLiteral("NuovaRegistrazione"),
                   [&entry] { entry.newRegistrationFromArchive(); }),
         addButton(QStringLiteral("Elimina"), QStringLiteral("Elimina"), [&entry] { entry.deleteRegistration(); }),
         addButton(QStringLiteral("Scadenze"), QStringLiteral("Scadenze"), [&entry] { entry.editPayablesOfJournalRow(); }),
         search},
        {addButton(QStringLiteral("Salva"), QStringLiteral("Salva"),
                   [this, &entry] {
                       // Header and row text is committed into the datasets first; the save runs
                       // only when both binders accept their input.
                       if (commitInput())
                           entry.saveRegistration(true);
                   }),
         addButton(QStringLiteral("Annulla"), QStringLiteral("Annulla"), [&entry] { entry.cancelRegistration(); })});
    v->addWidget(m_panel);

    // Any edit, reload or removal in either dataset changes which buttons apply.
    for (Dataset *d : {&vat.registrations(), &vat.rows()}) {
        connect(d, &Dataset::stateChanged, this, &VatRegistrationPage::updateState);
        connect(d, &Dataset::rowsReset, this, &VatRegistrationPage::updateState);
        connect(d, &Dataset::rowRemoved, this, &VatRegistrationPage::updateState);
    }
    connect(&entry, &EntryController::stateChanged, this, &VatRegistrationPage::updateState);
    updateState();
}

void VatRegistrationPage::buildHeader(QWidget *box)
{
    VatRegistrationController &vat = m_entry.vat();
    Dataset &r = vat.registrations();
    auto *g = new QGridLayout(box);
    QLineEdit *registered = date(*m_header, QStringLiteral("DATAREG"));
    QLineEdit *book = text(*m_header, QStringLiteral("TIPOREGISTRO"), ui::FieldFormat::upper(), 30);
    // Parented to the field, so the filter is deleted with it.
    book->installEventFilter(new RegisterKeys(book, vat));
    QLineEdit *documentDate = date(*m_header, QStringLiteral("DATADOC"));
    onLeave(documentDate, [&vat] { vat.checkDocumentDate(); });
    QLineEdit *documentNumber = text(*m_header, QStringLiteral("NUMERODOC"), {}, 100);
    QLineEdit *subject = text(*m_header, QStringLiteral("CODICESOGGETTO"), {}, 110);
    onLeave(subject, [&vat] { vat.subjectLookup(); });
    auto *findSubject = new QToolButton(box);
    findSubject->setObjectName(QStringLiteral("CercaSoggetto"));
    findSubject->setText(QStringLiteral("?"));
    connect(findSubject, &QToolButton::clicked, this, &VatRegistrationPage::searchSubject);
    QLineEdit *taxId = shown(r, QStringLiteral("DF"), 150);
    // Choosing a movement kind puts the registration into edit, as typing does.
    QComboBox *kind = textChoice(r, QStringLiteral("TIPOMOVIMENTO"), kMovementKinds, [&vat] { return vat.editRegistration(); });
    kind->setMinimumWidth(150);
    QLineEdit *protocol = text(*m_header, QStringLiteral("NUMPROTOCOLLO"), {}, 100);
    QLineEdit *total = amount(*m_header, QStringLiteral("TOTALE"), 130, kAmounts);
    onLeave(total, [&vat] { vat.subjectLookup(); });
    QLineEdit *name = text(*m_header, QStringLiteral("NOMINATIVO"));
    auto *books = new QComboBox(box);
    books->setObjectName(QStringLiteral("REGISTRO"));
    books->addItems(kRegisterBooks);
    remember(books->objectName(), books);
    // Shows the current registration's REGISTRO; a value not in kRegisterBooks gives indexOf -1,
    // which leaves the combo blank, as no registration does.
    const auto loadBook = [books, &r] {
        // Blocked so setting the index from the data does not emit index-change signals.
        const QSignalBlocker block(books);
        books->setCurrentIndex(r.isOpen() && r.currentRow() >= 0
                                   ? static_cast<int>(kRegisterBooks.indexOf(r.value(QStringLiteral("REGISTRO")).toString()))
                                   : -1);
    };
    connect(&r, &Dataset::currentChanged, books, loadBook);
    connect(&r, &Dataset::rowsReset, books, loadBook);
    connect(&r, &Dataset::rowChanged, books, loadBook);
    // activated fires only on a user choice; the book is stored only when the registration can
    // enter edit.
    connect(books, &QComboBox::activated, books, [books, &vat, &r] {
        if (vat.editRegistration())
            r.setValue(QStringLiteral("REGISTRO"), books->currentText());
    });

    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("Data Registrazione"), box), row, 0);
    g->addWidget(registered, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo Registro"), box), row, 2);
    auto *bookRow = new QHBoxLayout;
    bookRow->addWidget(book);
    auto *legend = new QLabel(QStringLiteral("V: Vendita  A: Acquisto"), box);
    legend->setStyleSheet(QStringLiteral("color: #000080;"));
    bookRow->addWidget(legend);
    bookRow->addStretch();
    g->addLayout(bookRow, row, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo Registro"), box), row, 4);
    g->addWidget(books, row, 5);
    ++row;
    g->addWidget(new QLabel(QStringLiteral("Data Documento"), box), row, 0);
    g->addWidget(documentDate, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Numero Documento"), box), row, 2);
    g->addWidget(documentNumber, row, 3);
    g->addWidget(new QLabel(QStringLiteral("Numero Protocollo"), box), row, 4);
    g->addWidget(protocol, row, 5);
    ++row;
    g->addWidget(new QLabel(QStringLiteral("Codice Soggetto"), box), row, 0);
    auto *subjectRow = new QHBoxLayout;
    subjectRow->addWidget(subject);
    subjectRow->addWidget(findSubject);
    g->addLayout(subjectRow, row, 1);
    g->addWidget(new QLabel(QStringLiteral("P. IVA:"), box), row, 2);
    g->addWidget(taxId, row, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo Operazione"), box), row, 4);
    g->addWidget(kind, row, 5);
    ++row;
    g->addWidget(new QLabel(QStringLiteral("Ragione Sociale o Causale Operazione"), box), row, 0, 1, 2);
    g->addWidget(name, row, 2, 1, 2);
    auto *totalLabel = new QLabel(QStringLiteral("TOTALE"), box);
    totalLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    g->addWidget(totalLabel, row, 4);
    g->addWidget(total, row, 5);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(6, 1);
}

void VatRegistrationPage::buildRow(QWidget *box)
{
    VatRegistrationController &vat = m_entry.vat();
    auto *g = new QGridLayout(box);
    QLineEdit *code = text(*m_row, QStringLiteral("CODICEIVA"), ui::FieldFormat::upper(), 90);
    onLeave(code, [&vat] { vat.vatCodeLookup(); });
    // Filled from the application's CodiciIva dataset, shared with the rest of the program.
    m_vatCodes = new VatCodeChooser(m_entry.data().dataset(QStringLiteral("CodiciIva")), box);
    m_vatCodes->setObjectName(QStringLiteral("ElencoCodiciIva"));
    m_vatCodes->setPlaceholderText(QStringLiteral("scegli il codice..."));
    // The chosen code goes through chooseVatCode (edit, set, lookup), then focus moves on to the
    // taxable amount.
    connect(m_vatCodes, &QComboBox::activated, this, [this, &vat] {
        vat.chooseVatCode(m_vatCodes->currentData().toString());
        focusField(QStringLiteral("IMPONIBILE"));
    });
    // Leaving the taxable amount, the rate, the deductible flag or the non-deductible percent
    // recomputes the row's two VAT amounts.
    const auto recompute = [&vat] { vat.computeVatAmounts(); };
    QLineEdit *taxable = amount(*m_row, QStringLiteral("IMPONIBILE"), 130, kAmounts);
    onLeave(taxable, recompute);
    QLineEdit *rate = amount(*m_row, QStringLiteral("ALIQUOTA"), 70, QStringLiteral("0.00"));
    onLeave(rate, recompute);
    QLineEdit *deductible = amount(*m_row, QStringLiteral("IMPORTO"), 130, kAmounts);
    QLineEdit *treatment = text(*m_row, QStringLiteral("ASSOGGETTAMENTO"));
    QLineEdit *deductibleFlag = text(*m_row, QStringLiteral("DETRAIBILE"), ui::FieldFormat::upper(), 30);
    onLeave(deductibleFlag, recompute);
    QLineEdit *nonDeductiblePercent = amount(*m_row, QStringLiteral("PERCINDETRAIBILE"), 70, QStringLiteral("0.00"));
    onLeave(nonDeductiblePercent, recompute);
    QLineEdit *nonDeductible = amount(*m_row, QStringLiteral("IMPORTOINDETRAIBILE"), 130, kAmounts);
    QLineEdit *costPercent = amount(*m_row, QStringLiteral("PERCINDEDUCIBILITA"), 70, QStringLiteral("0.0"));
    costPercent->setToolTip(QStringLiteral("% indeducibilità del costo"));
    onLeave(costPercent, [&vat] { vat.checkCostAccount(); });

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(code);
    codeRow->addWidget(m_vatCodes, 1);
    g->addWidget(new QLabel(QStringLiteral("Codice IVA"), box), 0, 0);
    g->addLayout(codeRow, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Assoggetamento"), box), 0, 4);
    g->addWidget(treatment, 0, 5, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Imponibile"), box), 1, 0);
    g->addWidget(taxable, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Aliquota"), box), 1, 2);
    g->addWidget(rate, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Imp Det."), box), 1, 4);
    g->addWidget(deductible, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("IVA Detraibile"), box), 2, 0);
    auto *flagRow = new QHBoxLayout;
    flagRow->addWidget(deductibleFlag);
    auto *legend = new QLabel(QStringLiteral("S: Si  N: No"), box);
    legend->setStyleSheet(QStringLiteral("color: #000080;"));
    flagRow->addWidget(legend);
    flagRow->addStretch();
    g->addLayout(flagRow, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("% Indetraibilità"), box), 2, 2);
    g->addWidget(nonDeductiblePercent, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Imp. Indet."), box), 2, 4);
    g->addWidget(nonDeductible, 2, 5);
    g->addWidget(costPercent, 2, 6);
    g->setColumnStretch(7, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("Nuova"), QStringLiteral("NuovaRiga"), [&vat] { vat.newVatRow(); }));
    buttons->addWidget(addButton(QStringLiteral("Salva"), QStringLiteral("SalvaRiga"), [this, &vat] {
        // The row binder is committed first so typed text is in the dataset before the amounts are
        // recomputed and the row posted.
        if (m_row->commit()) {
            vat.computeVatAmounts();
            vat.saveVatRow();
        }
    }));
    buttons->addWidget(addButton(QStringLiteral("Annulla"), QStringLiteral("AnnullaRiga"), [&vat] { vat.cancelVatRow(); }));
    buttons->addStretch();
    g->addLayout(buttons, 3, 0, 1, 8);
}

bool VatRegistrationPage::commitInput()
{
    // Short-circuits: the row binder is not committed when the header's input is refused.
    return m_header->commit() && m_row->commit();
}

void VatRegistrationPage::updateState()
{
    VatRegistrationController &vat = m_entry.vat();
    const bool editingRow = vat.rows().isEditing();
    // The Salva/Annulla panel shows while the controller or the entry controller has anything
    // unsaved.
    m_panel->setCurrentIndex(vat.hasUnsavedChanges() || m_entry.hasPendingWork() ? 1 : 0);
    // Disabled while a row is edited, so the current row cannot move during the edit.
    m_grid->setEnabled(!editingRow);
    // Hidden while a row is edited; "Salva" and "Annulla" of the rows take its place.
    button(QStringLiteral("NuovaRiga"))->setVisible(!editingRow);
    button(QStringLiteral("NuovaRiga"))->setEnabled(vat.hasRegistration());
    button(QStringLiteral("SalvaRiga"))->setEnabled(editingRow);
    button(QStringLiteral("AnnullaRiga"))->setEnabled(editingRow);
    m_vatCodes->setEnabled(editingRow);
    button(QStringLiteral("Elimina"))->setEnabled(vat.hasRegistration());
    // "Scadenze" works on the journal entry's rows, so it needs at least one.
    button(QStringLiteral("Scadenze"))->setEnabled(m_entry.journal().hasRows());
    // A purchase entry waiting for this registration gets its protocol when both are saved.
    auto *protocol = static_cast<QLineEdit *>(field(QStringLiteral("NUMPROTOCOLLO")));
    // The placeholder shows only while the protocol field is empty.
    protocol->setPlaceholderText(m_entry.entryPending() ? QStringLiteral("al salvataggio") : QString());
}

} // namespace versatio::accounting
