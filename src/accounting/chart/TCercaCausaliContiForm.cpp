/*
 * A modal picking dialog with its own read-committed transaction. The kind string picks one of two
 * layouts. For "Causali" it shows a single read-only causals list. For any other value it shows a
 * ledger-account list beside the sub-accounts of its current row, with a search field that
 * rebuilds the sub-account query on each change. Double-clicking a row or pressing "Conferma"
 * accepts. The caller then reads the choice through causal(), account() and subAccount(), which
 * return an empty string for the layout not built or when no row is current. The dialog writes
 * nothing, and the transaction is rolled back on destruction.
 */
#include "accounting/chart/TCercaCausaliContiForm.h"

#include "accounting/chart/AccountingWidgets.h"
#include "db/Dataset.h"
#include "db/TextSearch.h"
#include "db/Transaction.h"
#include "ui/DatasetModel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::accounting {

using db::Dataset;
using ui::GridColumn;

namespace {

// The datasets here are only browsed, so each is made read-only on the dialog's transaction and
// opened by the caller.
std::unique_ptr<Dataset> readOnly(db::Transaction &tr, const char *name, const QString &sql)
{
    auto d = std::make_unique<Dataset>(tr, QString::fromLatin1(name));
    d->setSelectSql(sql);
    d->setReadOnly(true);
    return d;
}

} // namespace

TCercaCausaliContiForm::TCercaCausaliContiForm(db::Connection &connection, const QString &kind, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TCercaCausaliContiForm"));
    setModal(true);
    m_transaction = std::make_unique<db::Transaction>(connection, QStringLiteral("CercaTR"), db::Isolation::ReadCommitted);
    auto *layout = new QVBoxLayout(this);
    // This is an exact match on "Causali"; any other text, including an empty one, builds the
    // accounts layout. Only the datasets of the chosen layout are created, so the others stay
    // null.
    if (kind == QLatin1String("Causali")) {
        setWindowTitle(QStringLiteral("Causali Contabili"));
        resize(519, 410);
        m_causals = readOnly(*m_transaction, "CercaCausali", QStringLiteral("select * from CAUSALICONTABILI order by CODICE"));
        m_causals->open();
        auto *model = new ui::DatasetModel(*m_causals, {GridColumn(QStringLiteral("CODICE"), QStringLiteral("Codice")).sized(70),
                                                        GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"))},
                                           this);
        QTableView *list = makeList(this, model);
        // The list carries its current row over to the dataset, so a double-click accepts with the
        // clicked row as the choice.
        connect(list, &QTableView::doubleClicked, this, &QDialog::accept);
        layout->addWidget(list, 1);
    } else {
        setWindowTitle(QStringLiteral("Conti e sottoconti"));
        resize(912, 509);
        m_accounts = readOnly(*m_transaction, "CercaConti", QStringLiteral("select * from CONTI order by NUMEROCONTO"));
        m_subAccounts = readOnly(*m_transaction, "CercaSottoConti",
                                 QStringLiteral("select * from SOTTOCONTI SC where SC.NumeroConto = :NumeroConto "
                                                "order by NUMEROSOTTOCONTO"));
        // The sub-accounts follow the current account through the :NumeroConto parameter.
        m_subAccounts->setMaster(m_accounts.get(), {{QStringLiteral("NUMEROCONTO"), QStringLiteral("NUMEROCONTO")}});
        m_accounts->open();
        m_subAccounts->open();

        auto *mastri = new QGroupBox(QStringLiteral("Mastri"), this);
        auto *accountsModel = new ui::DatasetModel(
            *m_accounts, {GridColumn(QStringLiteral("NUMEROCONTO"), QStringLiteral("Numero")).sized(60),
                          GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"))},
            this);
        (new QVBoxLayout(mastri))->addWidget(makeList(mastri, accountsModel));

        auto *sotto = new QGroupBox(QStringLiteral("Sotto Conti"), this);
        auto *sottoLayout = new QVBoxLayout(sotto);
        auto *searchRow = new QHBoxLayout;
        m_search = new QLineEdit(sotto);
        m_search->setObjectName(QStringLiteral("CercaSottoConto"));
        m_search->setPlaceholderText(QStringLiteral("codice o descrizione"));
        m_search->setClearButtonEnabled(true);
        searchRow->addWidget(new QLabel(QStringLiteral("Cerca:"), sotto));
        searchRow->addWidget(m_search, 1);
        sottoLayout->addLayout(searchRow);
        auto *subModel = new ui::DatasetModel(
            *m_subAccounts, {GridColumn(QStringLiteral("NUMEROSOTTOCONTO"), QStringLiteral("Numero")).sized(110),
                             GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"))},
            this);
        QTableView *subList = makeList(sotto, subModel);
        connect(subList, &QTableView::doubleClicked, this, &QDialog::accept);
        sottoLayout->addWidget(subList, 1);
        // Every text change reruns the sub-account query; the account list is never filtered.
        connect(m_search, &QLineEdit::textChanged, this, &TCercaCausaliContiForm::filterSubAccounts);

        auto *side = new QHBoxLayout;
        side->addWidget(mastri, 2);
        side->addWidget(sotto, 3);
        layout->addLayout(side, 1);
    }
    m_confirm = new QPushButton(QStringLiteral("Conferma"), this);
    m_confirm->setObjectName(QStringLiteral("Conferma"));
    // As the default button, Conferma is the one pressed by Enter.
    m_confirm->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("Annulla"));
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

TCercaCausaliContiForm::~TCercaCausaliContiForm()
{
    // Only the accounts layout has a master link to clear, and it is cleared before either dataset
    // goes. The rollback runs whatever the transaction's state, and any error is swallowed since a
    // destructor must not throw.
    if (m_subAccounts)
        m_subAccounts->setMaster(nullptr, {});
    m_subAccounts.reset();
    m_accounts.reset();
    m_causals.reset();
    try {
        m_transaction->rollback();
    } catch (...) {
    }
}

void TCercaCausaliContiForm::filterSubAccounts(const QString &text)
{
    // Thousands of customers' sub-accounts: narrowed as the user types, by
    // the start of the code or any part of the name.
    const QString t = text.trimmed();
    // The master condition is always kept, so a search looks only among the current account's
    // sub-accounts.
    QString sql = QStringLiteral("select * from SOTTOCONTI SC where SC.NumeroConto = :NumeroConto");
    // Text that trims to nothing, such as "   ", adds no condition, so every sub-account of the
    // account is listed again.
    if (!t.isEmpty()) {
        // The helper-built conditions refer to the named parameters CODICE and NOME, which are
        // bound after the new SQL is set.
        sql += QStringLiteral(" and (") + db::startsWithAnyCase(QStringLiteral("SC.NUMEROSOTTOCONTO"), QStringLiteral("CODICE"))
               + QStringLiteral(" or ") + db::containsAnyCase(QStringLiteral("SC.DESCRIZIONE"), QStringLiteral("NOME"))
               + QStringLiteral(")");
    }
    sql += QStringLiteral(" order by NUMEROSOTTOCONTO");
    m_subAccounts->setSelectSql(sql);
    m_subAccounts->setParam(QStringLiteral("CODICE"), t);
    // CODICE gets the trimmed text as typed, and NOME gets the pattern containsPattern builds from
    // it. Both are set even when the condition that uses them was not added.
    m_subAccounts->setParam(QStringLiteral("NOME"), db::containsPattern(t));
    // Reopening runs the rebuilt query for the current account.
    m_subAccounts->open();
}

QString TCercaCausaliContiForm::causal() const
{
    // Returns an empty string when the dialog is of the accounts kind or no causal row is current.
    return m_causals && m_causals->currentRow() >= 0 ? m_causals->value(QStringLiteral("CODICE")).toString() : QString();
}

QString TCercaCausaliContiForm::account() const
{
    // The account is read from the chosen sub-account row, not from the account list. So if an
    // account is highlighted but no sub-account is current, the result is an empty string.
    return m_subAccounts && m_subAccounts->currentRow() >= 0
               ? m_subAccounts->value(QStringLiteral("NUMEROCONTO")).toString()
               : QString();
}

QString TCercaCausaliContiForm::subAccount() const
{
    return m_subAccounts && m_subAccounts->currentRow() >= 0
               ? m_subAccounts->value(QStringLiteral("NUMEROSOTTOCONTO")).toString()
               : QString();
}

} // namespace versatio::accounting
