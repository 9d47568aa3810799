/*
 * The chart-of-accounts dialog. It has two boxes: ledger accounts on the left and the sub-accounts
 * of the current one on the right, each with a list, bound edit fields and its command buttons,
 * all over the datasets of a ChartController the dialog owns. Buttons and the lists' delete
 * commands call the controller. "Salva" first commits the bound fields into the dataset and only
 * then asks the controller to save. Every state change or reload of either dataset runs
 * updateState, which swaps the button panels and locks the side not being edited. The controller
 * asks for focus through a view hook resolved by field name.
 */
#include "accounting/chart/TMastriForm.h"

#include "accounting/chart/AccountingWidgets.h"
#include "accounting/chart/ChartController.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "reports/PreviewWindow.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace versatio::accounting {

using db::Dataset;
using ui::GridColumn;

namespace {

// Radio buttons in a captioned box, one per (caption, stored code).
QGroupBox *choices(const QString &caption, const std::vector<std::pair<QString, const char *>> &options,
                   std::vector<ui::OptionGroupBinding::Choice> &out)
{
    auto *box = new QGroupBox(caption);
    auto *row = new QHBoxLayout(box);
    // The buttons are laid out and stored in the order given, each with its code, and the caller
    // passes them to bindOptions for the same box.
    for (const auto &[text, code] : options) {
        auto *b = new QRadioButton(text, box);
        row->addWidget(b);
        out.emplace_back(b, db::Value(code));
    }
    return box;
}

} // namespace

TMastriForm::TMastriForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_controller(std::make_unique<ChartController>(dataModule, prompter))
{
    setObjectName(QStringLiteral("TMastriForm"));
    setWindowTitle(QStringLiteral("Mastri e SottoConti"));
    setModal(true);
    // The controller names a field ("NUMEROCONTO" or "NUMEROSOTTOCONTO"); a name that field() does
    // not resolve gives no focus. The zero-delay timer sets the focus only once control is back in
    // the event loop, after the click that caused the request has been handled.
    m_controller->setView({[this](const QString &f) {
        if (QWidget *w = field(f))
            QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
    }});
    auto *layout = new QHBoxLayout(this);
    m_accountsBox = buildAccounts();
    m_subAccountsBox = buildSubAccounts();
    layout->addWidget(m_accountsBox, 1);
    layout->addWidget(m_subAccountsBox, 1);
    // Both datasets feed updateState on edit-state changes and on reloads. The direct call after
    // the loop sets the first state before any signal arrives.
    for (Dataset *d : {&m_controller->accounts(), &m_controller->subAccounts()}) {
        connect(d, &Dataset::stateChanged, this, &TMastriForm::updateState);
        connect(d, &Dataset::rowsReset, this, &TMastriForm::updateState);
    }
    updateState();
    resize(1100, 640);
}

TMastriForm::~TMastriForm()
{
    // The controller and its datasets are destroyed after this body, and these disconnects keep
    // signals they send during that teardown from reaching updateState.
    m_controller->accounts().disconnect(this);
    m_controller->subAccounts().disconnect(this);
}

QPushButton *TMastriForm::addButton(QWidget *parent, const QString &caption, const QString &objectName)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // With autoDefault off, a button does not become the dialog's default when it takes focus, so
    // Enter in a nearby field does not press it.
    b->setAutoDefault(false);
    // Each button is registered under its object name, which the layouts and updateState use to
    // find it.
    m_buttons.insert(objectName, b);
    return b;
}

QGroupBox *TMastriForm::buildAccounts()
{
    Dataset &accounts = m_controller->accounts();
    auto *box = new QGroupBox(QStringLiteral("Mastri"), this);
    auto *v = new QVBoxLayout(box);
    auto *model = new ui::DatasetModel(accounts,
                                       {GridColumn(QStringLiteral("NUMEROCONTO"), QStringLiteral("Numero")).sized(70),
                                        GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione")).sized(300),
                                        GridColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo")).centred()},
                                       box);
    m_accountList = makeList(box, model);
    m_accountList->setObjectName(QStringLiteral("ListaMastri"));
    // The delete goes through the controller, which refuses protected accounts, rows in edit and a
    // missing current row, and asks before deleting.
    addRowCommand(m_accountList, QStringLiteral("Elimina Mastro"), [this] { m_controller->removeAccount(); });
    v->addWidget(m_accountList, 1);

    m_accountFields = new ui::FieldBinder(accounts, nullptr, this);
    // The begin-edit hook is the controller's editAccount, so its guards decide whether editing
    // may start.
    m_accountFields->setBeginEdit([this] { return m_controller->editAccount(); });
    auto *number = new QLineEdit(box);
    number->setObjectName(QStringLiteral("NUMEROCONTO"));
    number->setMaximumWidth(80);
    auto *description = new QLineEdit(box);
    description->setObjectName(QStringLiteral("DESCRIZIONE"));
    m_accountFields->bindText(number, QStringLiteral("NUMEROCONTO"), ui::FieldFormat::upper());
    m_accountFields->bindText(description, QStringLiteral("DESCRIZIONE"), ui::FieldFormat::upper());
    // Only the two number fields are registered for focus, matching the two names the controller
    // asks for.
    m_fields.insert(QStringLiteral("NUMEROCONTO"), number);
    std::vector<ui::OptionGroupBinding::Choice> tipo, ap;
    // The stored codes are "P", "E" and "N" for TIPO, and "A" and "P" for AP.
    QGroupBox *tipoBox = choices(QStringLiteral("Tipo"),
                                 {{QStringLiteral("Patrimoniale"), "P"}, {QStringLiteral("Economico"), "E"},
                                  {QStringLiteral("Nessuna Posizione"), "N"}},
                                 tipo);
    QGroupBox *apBox = choices(QStringLiteral("Posizione"),
                               {{QStringLiteral("Attività"), "A"}, {QStringLiteral("Passività"), "P"}}, ap);
    m_accountFields->bindOptions(tipoBox, QStringLiteral("TIPO"), tipo);
    m_accountFields->bindOptions(apBox, QStringLiteral("AP"), ap);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Numero:"), number);
    form->addRow(QStringLiteral("Descrizione:"), description);
    v->addLayout(form);
    v->addWidget(tipoBox);
    v->addWidget(apBox);

    auto *browse = new QWidget(box);
    // updateState finds the browse panel and the edit panel by these object names and shows one at
    // a time.
    browse->setObjectName(QStringLiteral("PannelloMastri"));
    auto *b = new QHBoxLayout(browse);
    b->setContentsMargins(0, 0, 0, 0);
    connect(addButton(browse, QStringLiteral("Nuovo"), QStringLiteral("NuovoMastro")), &QPushButton::clicked, this,
            [this] { m_controller->newAccount(); });
    connect(addButton(browse, QStringLiteral("Stampa"), QStringLiteral("Stampa")), &QPushButton::clicked, this,
            &TMastriForm::print);
    addButton(browse, QStringLiteral("Importa Clienti - Fornitori"), QStringLiteral("Importa"));
    b->addWidget(button(QStringLiteral("NuovoMastro")));
    b->addWidget(button(QStringLiteral("Stampa")));
    b->addWidget(button(QStringLiteral("Importa")));
    b->addStretch();
    auto *edit = new QWidget(box);
    edit->setObjectName(QStringLiteral("SalvaMastri"));
    auto *e = new QHBoxLayout(edit);
    e->setContentsMargins(0, 0, 0, 0);
    connect(addButton(edit, QStringLiteral("Salva"), QStringLiteral("SalvaMastro")), &QPushButton::clicked, this,
            [this] {
                // commit() moves the widgets' values into the dataset first; when it returns
                // false, the save is not attempted.
                if (m_accountFields->commit())
                    m_controller->saveAccount();
            });
    connect(addButton(edit, QStringLiteral("Annulla"), QStringLiteral("AnnullaMastro")), &QPushButton::clicked, this,
            [this] { m_controller->cancelAccount(); });
    e->addWidget(button(QStringLiteral("SalvaMastro")));
    e->addWidget(button(QStringLiteral("AnnullaMastro")));
    e->addStretch();
    v->addWidget(browse);
    v->addWidget(edit);
    return box;
}

QGroupBox *TMastriForm::buildSubAccounts()
{
    Dataset &subAccounts = m_controller->subAccounts();
    auto *box = new QGroupBox(QStringLiteral("Sotto Conti"), this);
    auto *v = new QVBoxLayout(box);
    auto *model = new ui::DatasetModel(
        subAccounts,
        {GridColumn(QStringLiteral("NUMEROSOTTOCONTO"), QStringLiteral("Numero")).sized(100),
         GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione")).sized(280),
         GridColumn(QStringLiteral("PERCINDEDUCIBILITA"), QStringLiteral("% Ind.")).formatted(QStringLiteral("0.0"))},
        box);
    m_subAccountList = makeList(box, model);
    m_subAccountList->setObjectName(QStringLiteral("ListaSottoConti"));
    addRowCommand(m_subAccountList, QStringLiteral("Elimina Sottoconto"), [this] { m_controller->removeSubAccount(); });
    v->addWidget(m_subAccountList, 1);

    m_subAccountFields = new ui::FieldBinder(subAccounts, nullptr, this);
    // The begin-edit hook is the controller's editSubAccount, which refuses while an account is in
    // edit or no sub-account is current.
    m_subAccountFields->setBeginEdit([this] { return m_controller->editSubAccount(); });
    auto *number = new QLineEdit(box);
    number->setObjectName(QStringLiteral("NUMEROSOTTOCONTO"));
    number->setMaximumWidth(120);
    auto *description = new QLineEdit(box);
    auto *percent = new QLineEdit(box);
    percent->setMaximumWidth(80);
    percent->setAlignment(Qt::AlignRight);
    m_subAccountFields->bindText(number, QStringLiteral("NUMEROSOTTOCONTO"), ui::FieldFormat::upper());
    m_subAccountFields->bindText(description, QStringLiteral("DESCRIZIONE"), ui::FieldFormat::upper());
    // The percentage is bound as a Money with two format strings, and acceptAmountKeys turns a
    // typed "." into the decimal comma.
    m_subAccountFields->bindMoney(percent, QStringLiteral("PERCINDEDUCIBILITA"),
                                  ui::FieldFormat(QStringLiteral("0.0"), QStringLiteral("0.00")));
    acceptAmountKeys(percent);
    m_fields.insert(QStringLiteral("NUMEROSOTTOCONTO"), number);
    std::vector<ui::OptionGroupBinding::Choice> bilancio;
    // The stored codes for BILANCIO are "S" and "N"; "S" is what the controller sets on a new
    // sub-account.
    QGroupBox *bilancioBox = choices(QStringLiteral("Bilancio"), {{QStringLiteral("SI"), "S"}, {QStringLiteral("NO"), "N"}},
                                     bilancio);
    m_subAccountFields->bindOptions(bilancioBox, QStringLiteral("BILANCIO"), bilancio);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Numero:"), number);
    form->addRow(QStringLiteral("Descrizione:"), description);
    form->addRow(QStringLiteral("% Indeducib.:"), percent);
    v->addLayout(form);
    v->addWidget(bilancioBox);

    auto *row = new QHBoxLayout;
    connect(addButton(box, QStringLiteral("Nuovo"), QStringLiteral("NuovoSottoconto")), &QPushButton::clicked, this,
            [this] { m_controller->newSubAccount(); });
    connect(addButton(box, QStringLiteral("Salva"), QStringLiteral("SalvaSottoconto")), &QPushButton::clicked, this,
            [this] {
                // As for accounts, the bound values reach the dataset before saveSubAccount writes
                // the current account's number into the row.
                if (m_subAccountFields->commit())
                    m_controller->saveSubAccount();
            });
    connect(addButton(box, QStringLiteral("Annulla"), QStringLiteral("AnnullaSottoconto")), &QPushButton::clicked,
            this, [this] { m_controller->cancelSubAccount(); });
    for (const char *name : {"NuovoSottoconto", "SalvaSottoconto", "AnnullaSottoconto"})
        row->addWidget(button(QString::fromLatin1(name)));
    row->addStretch();
    v->addLayout(row);
    return box;
}

void TMastriForm::updateState()
{
    // While an account is in edit, the browse panel hides, the save panel shows, and both the
    // account list and the whole sub-account box are disabled. While a sub-account is in edit, the
    // whole account box is disabled, and only Save and Cancel show on the right. These locks match
    // the controller's refusals to start work on one level while the other is in edit.
    const bool accountEditing = m_controller->accounts().isEditing();
    const bool subEditing = m_controller->subAccounts().isEditing();
    findChild<QWidget *>(QStringLiteral("PannelloMastri"))->setVisible(!accountEditing);
    findChild<QWidget *>(QStringLiteral("SalvaMastri"))->setVisible(accountEditing);
    m_accountList->setEnabled(!accountEditing);
    m_subAccountsBox->setEnabled(!accountEditing);
    m_accountsBox->setEnabled(!subEditing);
    button(QStringLiteral("NuovoSottoconto"))->setVisible(!subEditing);
    button(QStringLiteral("SalvaSottoconto"))->setVisible(subEditing);
    button(QStringLiteral("AnnullaSottoconto"))->setVisible(subEditing);
    m_subAccountList->setEnabled(!subEditing);
}

void TMastriForm::print()
{
    // The report is rebuilt from the database on each print and shown in a modal preview.
    reports::PreviewWindow preview(m_controller->chartPrint(), this);
    preview.exec();
}

} // namespace versatio::accounting
