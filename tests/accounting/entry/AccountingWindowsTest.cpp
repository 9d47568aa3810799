/*
 * Drives the accounting windows as real Qt widgets: the main form's commands, the chart window,
 * the search dialog and the payables window. Modal windows are checked and closed by
 * closeWhenShown, which must be called before the command that opens the window, because that
 * command blocks in the window's own event loop. The payables window opens as a document window
 * instead and is fetched by name. Tests click buttons and type keys, then read the state back
 * through the forms' controllers, models and the prompter.
 */
#include "EntryFixture.h"

#include "accounting/chart/ChartController.h"
#include "accounting/chart/TCausaliContabiliForm.h"
#include "accounting/chart/TCercaCausaliContiForm.h"
#include "accounting/chart/TMastriForm.h"
#include "accounting/entry/AccountingWindows.h"
#include "accounting/entry/TUnicoPDForm.h"
#include "accounting/payables/PayablesController.h"
#include "accounting/payables/TScadenzeSempliciForm.h"
#include "app/LoginController.h"
#include "app/TMainForm.h"
#include "ui/DatasetModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace versatio;
using namespace versatio::test;
using namespace versatio::accounting;

namespace {

class AccountingWindowsTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        // These tests work through the windows' own controllers, so the fixture's entry is
        // released.
        entry.reset();
    }
};

// Closes the modal window that the next command opens, after a look at it.
template <class Window> void closeWhenShown(std::function<void(Window &)> look)
{
    // A zero-delay timer fires once an event loop turns, which first happens inside the modal loop
    // the next trigger() starts; without it trigger() would not return.
    QTimer::singleShot(0, [look] {
        auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
        // A failed ASSERT here returns from this lambda only, and the window is then left open.
        ASSERT_NE(w, nullptr);
        look(*w);
        w->close();
    });
}

} // namespace

TEST_F(AccountingWindowsTest, ContabilitaCommandsOpenTheirWindows)
{
    app::LoginController login(data().dataset(QStringLiteral("Utenti")), prompter);
    app::TMainForm main(QStringLiteral("1"), login);
    // Every command named below must be registered and enabled by this call.
    registerAccountingEntryWindows(main, data(), prompter);
    for (const char *command : {"Piano dei Conti", "Causali Contabili", "Partita Doppia", "Registro IVA", "Scadenze Passive"})
        EXPECT_TRUE(main.command(QString::fromUtf8(command))->isEnabled()) << command;

    // Partita Doppia and Registro IVA open the same form in two modes: Manual on page 0,
    // VatRegister on page 2.
    closeWhenShown<TUnicoPDForm>([](TUnicoPDForm &w) {
        EXPECT_EQ(w.controller().mode(), EntryMode::Manual);
        EXPECT_EQ(w.pages()->currentIndex(), 0);
    });
    main.command(QStringLiteral("Partita Doppia"))->trigger();
    closeWhenShown<TUnicoPDForm>([](TUnicoPDForm &w) {
        EXPECT_EQ(w.controller().mode(), EntryMode::VatRegister);
        EXPECT_EQ(w.pages()->currentIndex(), 2);
    });
    main.command(QStringLiteral("Registro IVA"))->trigger();
    closeWhenShown<TMastriForm>([](TMastriForm &w) { EXPECT_EQ(w.windowTitle(), QStringLiteral("Mastri e SottoConti")); });
    main.command(QStringLiteral("Piano dei Conti"))->trigger();
    closeWhenShown<TCausaliContabiliForm>(
        [](TCausaliContabiliForm &w) { EXPECT_EQ(w.windowTitle(), QStringLiteral("Codici Causali Contabili")); });
    main.command(QStringLiteral("Causali Contabili"))->trigger();

    // This command returns at once and leaves a document window named ScadenzePassive; triggering
    // it again must bring back the same window, not open a second.
    main.command(QStringLiteral("Scadenze Passive"))->trigger();
    auto *payables = qobject_cast<TScadenzeSempliciForm *>(main.documentWindow(QStringLiteral("ScadenzePassive")));
    ASSERT_NE(payables, nullptr);
    EXPECT_EQ(payables->title(), QStringLiteral(" GESTIONE SCADENZE PASSIVE"));
    main.command(QStringLiteral("Scadenze Passive"))->trigger();
    EXPECT_EQ(main.documentWindow(QStringLiteral("ScadenzePassive")), payables) << "one window only";
}

TEST_F(AccountingWindowsTest, ChartWindowKeepsOneSideInReach)
{
    TMastriForm form(data(), prompter);
    form.show();
    auto *subAccounts = form.findChild<QGroupBox *>();
    ASSERT_NE(subAccounts, nullptr);
    form.button(QStringLiteral("NuovoMastro"))->click();
    // While a ledger account is edited its save button shows and the sub-account side is disabled;
    // the reverse holds while a sub-account is edited.
    EXPECT_TRUE(form.button(QStringLiteral("SalvaMastro"))->isVisibleTo(&form));
    EXPECT_FALSE(form.button(QStringLiteral("NuovoSottoconto"))->isEnabled()) << "the sub-accounts are out of reach";
    // Typed "3a" is stored as "3A": the field upper-cases what it receives.
    QTest::keyClicks(static_cast<QLineEdit *>(form.field(QStringLiteral("NUMEROCONTO"))), QStringLiteral("3a"));
    EXPECT_EQ(form.controller().accounts().value(QStringLiteral("NUMEROCONTO")).toString(), QStringLiteral("3A"));
    form.button(QStringLiteral("AnnullaMastro"))->click();
    EXPECT_TRUE(form.button(QStringLiteral("NuovoSottoconto"))->isEnabled());
    form.button(QStringLiteral("NuovoSottoconto"))->click();
    EXPECT_FALSE(form.button(QStringLiteral("NuovoMastro"))->isEnabled());
    form.button(QStringLiteral("AnnullaSottoconto"))->click();
    EXPECT_TRUE(form.close()) << "the chart never refuses to close";
}

TEST_F(AccountingWindowsTest, SearchDialogInItsTwoKinds)
{
    // The second argument chooses the kind, "Causali" or "Conti", and with it the title, the fixed
    // size and which datasets the dialog reads.
    TCercaCausaliContiForm causals(data().database(), QStringLiteral("Causali"));
    EXPECT_EQ(causals.windowTitle(), QStringLiteral("Causali Contabili"));
    EXPECT_EQ(causals.size(), QSize(519, 410));
    ASSERT_TRUE(causals.causals()->locate(QStringLiteral("CODICE"), QStringLiteral("100")));
    EXPECT_EQ(causals.causal(), QStringLiteral("100"));

    TCercaCausaliContiForm accounts(data().database(), QStringLiteral("Conti"));
    EXPECT_EQ(accounts.windowTitle(), QStringLiteral("Conti e sottoconti"));
    EXPECT_EQ(accounts.size(), QSize(912, 509));
    ASSERT_TRUE(accounts.accounts()->locate(QStringLiteral("NUMEROCONTO"), QStringLiteral("12")));
    // Narrowed as one types, by a piece of the name in any case.
    QTest::keyClicks(accounts.searchField(), QStringLiteral("carta"));
    // After typing, one sub-account under ledger 12 is left and it is what account() and
    // subAccount() return.
    ASSERT_EQ(accounts.subAccounts()->rowCount(), 1);
    EXPECT_EQ(accounts.account(), QStringLiteral("12"));
    EXPECT_EQ(accounts.subAccount(), QStringLiteral("CartaSp007"));
}

TEST_F(AccountingWindowsTest, PayablesWindowCriteriaAndColours)
{
    // One unpaid and one paid installment, so the state filter and the colours have one of each.
    exec("INSERT INTO SCADENZE (IDSCADENZA, SOGGETTO, DATASCADENZA, PAGATO, VALORERATA) VALUES (1, 'A', '2025-01-31', 'NO', 10)");
    exec("INSERT INTO SCADENZE (IDSCADENZA, SOGGETTO, DATASCADENZA, PAGATO, VALORERATA) VALUES (2, 'B', '2025-02-28', 'SI', 20)");
    TScadenzeSempliciForm form(data(), prompter);
    form.show();
    // The window opens filtered on unpaid, all rows, with the date fields disabled.
    EXPECT_EQ(form.state()->currentText(), QStringLiteral("NO"));
    EXPECT_TRUE(form.allRows()->isChecked());
    EXPECT_FALSE(form.firstDate()->isEnabled());
    // byDates and allRows act as a pair: checking one unchecks the other and switches the date
    // fields.
    form.byDates()->click();
    EXPECT_TRUE(form.firstDate()->isEnabled());
    EXPECT_FALSE(form.allRows()->isChecked());
    // A date search with no date entered is refused with a message.
    form.button(QStringLiteral("Cerca"))->click();
    EXPECT_EQ(prompter.last().text, QStringLiteral("Inserire almeno una data!"));
    form.allRows()->click();
    EXPECT_FALSE(form.byDates()->isChecked());
    EXPECT_FALSE(form.firstDate()->isEnabled());
    form.state()->setCurrentText(QStringLiteral("TUTTI"));
    form.button(QStringLiteral("Cerca"))->click();
    ASSERT_EQ(form.grid()->model()->rowCount(), 2);

    auto *model = static_cast<ui::DatasetModel *>(form.grid()->model());
    const int paid = model->columnOf(QStringLiteral("PAGATO"));
    // The PAGATO cell is red for the unpaid row 0 and the given light green for the paid row 1.
    EXPECT_EQ(model->index(0, paid).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model->index(1, paid).data(Qt::BackgroundRole).value<QColor>(), QColor(215, 255, 174));

    form.controller().payables().first();
    // Paying the first row writes PAGATO 'SI' and a payment date at once.
    form.button(QStringLiteral("PagaRata"))->click();
    EXPECT_EQ(count("SCADENZE", "IDSCADENZA = 1 AND PAGATO = 'SI' AND DATAPAGAMENTO IS NOT NULL"), 1);
    form.button(QStringLiteral("Modifica"))->click();
    EXPECT_TRUE(form.button(QStringLiteral("Salva"))->isVisibleTo(&form));
    EXPECT_FALSE(form.button(QStringLiteral("PagaRata"))->isVisibleTo(&form));
    // While a row is in edit, PagaRata is hidden and closing is refused until the edit is
    // cancelled.
    EXPECT_FALSE(form.close());
    form.button(QStringLiteral("Annulla"))->click();
    EXPECT_TRUE(form.close());
}
