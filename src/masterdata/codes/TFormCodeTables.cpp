/*
 * Builds the register windows for three code tables: units of measure, payment terms and VAT
 * codes. Each is a FormRegisterWindow over a dataset and a transaction, with a register
 * configuration. Its edit widgets are tied to fields through the binder and laid out in fieldArea.
 * The payment-term window reruns the RIBA rule on every option click. The VAT-code window owns its
 * own table, adds a print button and refreshes the shared CodiciIva list once it has closed.
 */
#include "masterdata/codes/TFormCodeTables.h"

#include "core/ElectronicInvoiceCodes.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "masterdata/codes/PaymentTerms.h"
#include "reports/PreviewWindow.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"

#include <QCheckBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace versatio::masterdata {

namespace {

using Choices = std::vector<ui::OptionGroupBinding::Choice>;

// A captioned group of radio buttons, one per (text, stored code).
QGroupBox *optionGroup(const QString &caption, const std::vector<std::pair<QString, db::Value>> &options,
                       Choices &choices, bool vertical = false)
{
    // Each option adds a pair of button and stored code to choices for the caller to bind. The
    // buttons are children of the box, which is how the binding loop finds the box again.
    auto *box = new QGroupBox(caption);
    QBoxLayout *row = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(box))
                               : static_cast<QBoxLayout *>(new QHBoxLayout(box));
    for (const auto &[text, code] : options) {
        auto *b = new QRadioButton(text, box);
        row->addWidget(b);
        choices.emplace_back(b, code);
    }
    return box;
}

std::vector<std::pair<QString, db::Value>> yesNo(const char *yes = "S", const char *no = "N")
{
    // The options read SI and NO and store "S" and "N", unless other codes are passed.
    return {{QStringLiteral("SI"), yes}, {QStringLiteral("NO"), no}};
}

} // namespace

// Units are keyed by UM. A missing code is reported with its own message, and failures are not
// silent.
ui::FormRegisterConfig unitsRegisterConfig()
{
    ui::FormRegisterConfig c;
    c.caption = QStringLiteral("Gestione Unità di Misura");
    c.listColumns = {
        ui::GridColumn(QStringLiteral("UM"), QStringLiteral("Codice")).centred().sized(110),
        ui::GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione")),
    };
    c.size = QSize(560, 460);
    c.register_.closeRefusal = QStringLiteral("Stai modificando i dati, devi salvare o annullare!");
    c.register_.keyField = QStringLiteral("UM");
    c.register_.missingKeyMessage = QStringLiteral("Manca il codice dell'unità di misura");
    c.register_.silentFailures = false;
    return c;
}

// The units window works on the UM dataset in the UMTR transaction, and its code and description
// are upper-cased.
TUMForm::TUMForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : ui::FormRegisterWindow(dataModule.dataset(QStringLiteral("UM")), dataModule.transaction(QStringLiteral("UMTR")), prompter,
                             unitsRegisterConfig(), parent)
{
    setObjectName(QStringLiteral("TUMForm"));
    auto *code = new QLineEdit;
    auto *description = new QLineEdit;
    binder().bindText(code, QStringLiteral("UM"), ui::FieldFormat::upper());
    binder().bindText(description, QStringLiteral("DESCRIZIONE"), ui::FieldFormat::upper());
    code->setMaximumWidth(120);
    auto *form = new QFormLayout(fieldArea());
    form->addRow(QStringLiteral("Codice:"), code);
    form->addRow(QStringLiteral("Descrizione:"), description);
}

namespace {

// Offers the codes of a fixed list while typing.
QCompleter *codeCompleter(const QStringList &codes, QWidget *parent)
{
    // Matching ignores case, so typing in lower case still offers the upper-case codes.
    auto *completer = new QCompleter(codes, parent);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    return completer;
}

} // namespace

// The payment-term window runs on Pagamenti in the ClientiTR transaction, with the reserved-term
// hooks from paymentTermsRegisterConfig.
TPagamentiForm::TPagamentiForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : ui::FormRegisterWindow(dataModule.dataset(QStringLiteral("Pagamenti")), dataModule.transaction(QStringLiteral("ClientiTR")),
                             prompter, paymentTermsRegisterConfig(prompter), parent)
{
    setObjectName(QStringLiteral("TPagamentiForm"));
    // The option click handlers below refer to this dataset when they apply the RIBA rule.
    db::Dataset &pagamenti = controller().dataset();
    auto *code = new QLineEdit;
    auto *description = new QLineEdit;
    auto *installments = new QLineEdit;
    binder().bindText(code, QStringLiteral("CODICEPAGAMENTO"), ui::FieldFormat::upper());
    binder().bindText(description, QStringLiteral("DESCRIZIONE"), ui::FieldFormat::upper());
    binder().bindText(installments, QStringLiteral("NUMERORATE"));
    code->setMaximumWidth(200);
    installments->setMaximumWidth(60);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Codice:"), code);
    form->addRow(QStringLiteral("Descrizione:"), description);
    form->addRow(QStringLiteral("Numero Rate:"), installments);
    // The electronic invoice's method; empty: "MP05" for a bank transfer,
    // "MP12" for a bank receipt.
    auto *method = new QLineEdit;
    method->setObjectName(QStringLiteral("MODALITAPAGAMENTO"));
    // The method is upper-cased, at most 4 characters, and the fixed list of methods is offered
    // while typing.
    binder().bindText(method, QStringLiteral("MODALITAPAGAMENTO"), ui::FieldFormat::upper(), 4);
    method->setMaximumWidth(100);
    method->setCompleter(codeCompleter(paymentMethods(), method));
    method->setToolTip(QStringLiteral("Modalità di pagamento della fattura elettronica (MP01 contanti, MP05 bonifico, "
                                      "MP12 RIBA...); se vuota: MP05 con BONIFICO, MP12 con RIBA"));
    form->addRow(QStringLiteral("Modalità Pagamento:"), method);

    // RIBA, BONIFICO and Fine Mese store "S" or "N". Prima Scadenza stores the months 0 to 4 and
    // spans the three columns of the second grid row.
    Choices riba, bonifico, fineMese, prima;
    auto *grid = new QGridLayout;
    grid->addWidget(optionGroup(QStringLiteral("RIBA"), yesNo(), riba), 0, 0);
    grid->addWidget(optionGroup(QStringLiteral("BONIFICO"), yesNo(), bonifico), 0, 1);
    grid->addWidget(optionGroup(QStringLiteral("Fine Mese"), yesNo(), fineMese), 0, 2);
    grid->addWidget(optionGroup(QStringLiteral("Prima Scadenza"),
                                {{QStringLiteral("Immediato"), 0},
                                 {QStringLiteral("1 Mese"), 1},
                                 {QStringLiteral("2 Mesi"), 2},
                                 {QStringLiteral("3 Mesi"), 3},
                                 {QStringLiteral("4 Mesi"), 4}},
                                prima),
                    1, 0, 1, 3);
    // Each field is paired with its choices, so the four groups are bound and wired the same way.
    const std::pair<const char *, Choices *> groups[] = {
        {"RIBA", &riba}, {"BONIFICO", &bonifico}, {"FINEMESE", &fineMese}, {"PRIMARATA", &prima}};
    for (const auto &[field, choices] : groups) {
        // The group box is found as the parent of the first button, so each choices vector must be
        // non-empty.
        auto *binding = binder().bindOptions(choices->front().first->parentWidget(), QString::fromLatin1(field),
                                             *choices);
        // A click in any of the four groups reruns the RIBA rule. For example, choosing RIBA SI on
        // a row with no Numero Rate sets it to 1; while no row is being edited the rule does
        // nothing.
        connect(binding, &ui::OptionGroupBinding::clicked, this, [&pagamenti] { applyRibaRule(pagamenti); });
    }

    auto *box = new QVBoxLayout(fieldArea());
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(form);
    box->addLayout(grid);
}

// Creates the form's own VatCodeTable on the module's database and delegates to the constructor
// below.
TCodiciIvaForm::TCodiciIvaForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : TCodiciIvaForm(std::make_unique<VatCodeTable>(dataModule.database()), dataModule, prompter, parent)
{
}

// The base class is set up from the table's codes and transaction while table still holds it. Only
// then does the table move into m_table, which keeps it for the window's lifetime.
TCodiciIvaForm::TCodiciIvaForm(std::unique_ptr<VatCodeTable> table, app::TData &dataModule, ui::Prompter &prompter,
                               QWidget *parent)
    : ui::FormRegisterWindow(table->codes(), table->transaction(), prompter, vatCodesRegisterConfig(*table), parent),
      m_table(std::move(table)), m_data(dataModule)
{
    setObjectName(QStringLiteral("TCodiciIvaForm"));
    auto *code = new QLineEdit;
    auto *description = new QLineEdit;
    auto *value = new QLineEdit;
    auto *isDefault = new QCheckBox(QStringLiteral("Predefinito"));
    auto *invoiceText = new QPlainTextEdit;
    auto *foreign = new QCheckBox(QStringLiteral("Estero"));
    auto *nonDeductible = new QLineEdit;
    auto *excluded = new QCheckBox(QStringLiteral("Escludi da Lista Clienti - Fornitori"));
    // At most 10 characters here, although the column holds 20.
    binder().bindText(code, QStringLiteral("CODICEIVA"), ui::FieldFormat::upper(), 10);
    binder().bindText(description, QStringLiteral("DESCRIZIONE"));
    binder().bindMoney(value, QStringLiteral("VALORE"), {QStringLiteral("0.00 %"), QStringLiteral("0.00")});
    // PREDEFINITO stores "1" or "0", while ESTERO and ESCLUDILISTACF store "SI" or "NO".
    binder().bindCheck(isDefault, QStringLiteral("PREDEFINITO"), "1", "0");
    binder().bindMemo(invoiceText, QStringLiteral("DESCFATTURA"));
    binder().bindCheck(foreign, QStringLiteral("ESTERO"), "SI", "NO");
    binder().bindMoney(nonDeductible, QStringLiteral("PERCINDETRAIBILE"), {QStringLiteral("0.00"), QStringLiteral("0.00")});
    binder().bindCheck(excluded, QStringLiteral("ESCLUDILISTACF"), "SI", "NO");
    Choices deductible, taxType;
    QGroupBox *deductibleBox = optionGroup(QStringLiteral("Detraibile"), yesNo(), deductible);
    QGroupBox *taxTypeBox = optionGroup(QStringLiteral("Tipo Imposta"),
                                        {{QStringLiteral("Imponibile"), "I"},
                                         {QStringLiteral("Non Imponibile"), "NI"},
                                         {QStringLiteral("Esente"), "E"}},
                                        taxType);
    // Detraibile is stored in IMPONIBILE as "S" or "N". Tipo Imposta stores "I", "NI" or "E" in
    // TIPOLISTACF.
    binder().bindOptions(deductibleBox, QStringLiteral("IMPONIBILE"), deductible);
    binder().bindOptions(taxTypeBox, QStringLiteral("TIPOLISTACF"), taxType);
    code->setMaximumWidth(120);
    value->setMaximumWidth(100);
    nonDeductible->setMaximumWidth(100);
    invoiceText->setFixedHeight(70);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Codice:"), code);
    form->addRow(QStringLiteral("Descrizione:"), description);
    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(value);
    valueRow->addWidget(isDefault);
    valueRow->addWidget(deductibleBox);
    valueRow->addStretch();
    form->addRow(QStringLiteral("Valore:"), valueRow);
    form->addRow(QStringLiteral("Frase in Fattura:"), invoiceText);
    auto *foreignRow = new QHBoxLayout;
    foreignRow->addWidget(foreign);
    foreignRow->addSpacing(20);
    foreignRow->addWidget(new QLabel(QStringLiteral("% Indetraibile:")));
    foreignRow->addWidget(nonDeductible);
    foreignRow->addStretch();
    // Rows with an empty label line the checkboxes and the tax type up with the field column.
    form->addRow(QString(), foreignRow);
    form->addRow(QString(), excluded);
    form->addRow(QString(), taxTypeBox);
    // Required by the electronic invoice for every code that charges no VAT.
    auto *nature = new QLineEdit;
    nature->setObjectName(QStringLiteral("NATURA"));
    // The nature is upper-cased, at most 4 characters, and the fixed list of natures is offered
    // while typing.
    binder().bindText(nature, QStringLiteral("NATURA"), ui::FieldFormat::upper(), 4);
    nature->setMaximumWidth(100);
    nature->setCompleter(codeCompleter(vatNatures(), nature));
    nature->setToolTip(QStringLiteral("Natura dell'operazione senza IVA per la fattura elettronica: N1, N2.1, N2.2, "
                                      "N3.1 ... N3.6, N4, N5, N6.1 ... N6.9, N7"));
    form->addRow(QStringLiteral("Natura (IVA 0%):"), nature);
    auto *box = new QVBoxLayout(fieldArea());
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(form);

    m_print = addButton(QStringLiteral("Stampa"));
    m_print->setObjectName(QStringLiteral("Stampa"));
    // By default showPrint opens a modal preview of the given rows. The print button calls it with
    // rows collected beforehand.
    showPrint = [this](const std::vector<reports::templates::VatCodeRow> &rows) {
        reports::PreviewWindow preview(reports::templates::vatCodeList(rows), this);
        preview.exec();
    };
    connect(m_print, &QPushButton::clicked, this, [this] {
        // The current row is saved before the print rows are collected and restored afterwards, so
        // the form still shows the same record when the preview opens.
        const int current = m_table->codes().currentRow();
        const auto rows = vatCodePrintRows(m_table->codes());
        m_table->codes().moveTo(current);
        showPrint(rows);
    });
    connect(this, &ui::FormRegisterWindow::editingChanged, m_print, [this](bool editing) {
        m_print->setEnabled(!editing);
    });
}

TCodiciIvaForm::~TCodiciIvaForm()
{
    delete model(); // before the rows it shows
}

void TCodiciIvaForm::done(int result)
{
    // The base class decides whether the window closes. If it is still visible afterwards, nothing
    // is closed or refreshed.
    ui::FormRegisterWindow::done(result);
    if (isVisible())
        return;
    m_table->close();
    // The other windows' VAT-code lists see the changes.
    db::Dataset &shared = m_data.dataset(QStringLiteral("CodiciIva"));
    // A closed shared list, or one being edited, is skipped, so a pending edit there is not
    // disturbed.
    if (shared.isOpen() && !shared.isEditing())
        shared.refresh();
}

} // namespace versatio::masterdata
