/*
 * Drives TPreventiviForm against the AppTest database, acting through its buttons, its
 * QuotesController and child widgets found by object name. SetUp adds one customer and one user so
 * a quote can be filled in. services() supplies a rate picker that returns a fixed rate without
 * showing any dialog. The tests cover writing a priced quote, refusing to close while editing,
 * opening job cards for a saved quote, and choosing customers by typing in the search pickers,
 * both on the quote and as an archive criterion.
 */
#include "AppFixture.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sales/quotes/QuotesController.h"
#include "sales/quotes/TPreventiviForm.h"

#include "ui/SearchPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBrowser>

namespace versatio::sales {
namespace {

class TPreventiviFormTest : public test::AppTest {
protected:
    // The rows are written through the ClientiTR transaction and committed with retaining;
    // reopenSharedLists then reloads the shared lists, so the form built later in each test can
    // offer the new customer and user.
    void SetUp() override
    {
        AppTest::SetUp();
        db::Transaction &tr = data().transaction(QStringLiteral("ClientiTR"));
        db::Statement(tr, QStringLiteral("INSERT INTO CLIENTI (IDCLIENTE, CODICECLIENTE, CODICENUMERICO, RAGIONE) "
                                         "VALUES (42, 'ACME', '05', 'Acme Traduzioni Srl')"))
            .execute();
        db::Statement(tr, QStringLiteral("INSERT INTO UTENTI (CODICEUTENTE, NOME, TIPO, EMAIL, SIGLA) VALUES "
                                         "('abianchi', 'Anna Bianchi', 'COMMERCIALE', 'anna@agenzia.example', 'AB')"))
            .execute();
        tr.commitRetaining();
        data().reopenSharedLists();
    }

    TPreventiviForm::Services services()
    {
        TPreventiviForm::Services s;
        // Fills the pick with a fixed rate of 0,12 and always returns true; the first two
        // arguments are ignored.
        s.pickRate = [](int, QWidget *, QuoteRatePick &p) {
            p = {QStringLiteral("TARIFFA"), QStringLiteral("Tariffa Piena"), QStringLiteral("PAROLA"),
                 QStringLiteral("INGLESE"), QStringLiteral("ITALIANO"), Money::parse("0,12")};
            return true;
        };
        return s;
    }
};

TEST_F(TPreventiviFormTest, WritesAPricedQuoteAndRefusesToCloseWhileEditing)
{
    TPreventiviForm form(data(), prompter, services());
    form.resize(1250, 860);
    // The year list ends at next year, and the current year is selected.
    EXPECT_EQ(form.yearList()->itemText(form.yearList()->count() - 1),
              QString::number(QDate::currentDate().year() + 1));
    EXPECT_EQ(form.yearList()->currentText(), QString::number(QDate::currentDate().year()));
    EXPECT_FALSE(form.button(QStringLiteral("Crea Scheda"))->isEnabled());  // no job cards window yet

    form.button(QStringLiteral("Nuovo"))->click();
    // Nuovo switches the stacked pages to index 1, the editing page.
    EXPECT_EQ(form.pages()->currentIndex(), 1);
    QuotesController &c = form.controller();
    c.chooseCustomer(42);
    c.chooseAuthor(QStringLiteral("abianchi"));
    // Once customer and author are set, the rate button is enabled, and CaricaTariffa loads the
    // stub's rate into the current line.
    EXPECT_TRUE(form.findChild<QPushButton *>(QStringLiteral("CaricaTariffa"))->isEnabled());
    form.CaricaTariffa();
    c.lines().setValue(QStringLiteral("QUANTITA"), Money(1500));
    c.lines().post();
    // 1500 at a rate of 0,12 gives 180, shown as 180,00 in the cost summary and stored as the
    // header's TOTALE.
    EXPECT_TRUE(form.findChild<QTextBrowser *>(QStringLiteral("COSTI"))->toPlainText().contains(
        QStringLiteral("180,00")));
    EXPECT_EQ(c.header().value(QStringLiteral("TOTALE")).toMoney(), Money(180));
    // The rate with its own decimals; a layout line's kind by its name, not its code.
    EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("TARIFFA"))->text(), QStringLiteral("0,12"));
    // A second line of kind Z is added, so the grid has two rows whose kinds can be checked.
    c.lines().append();
    c.lines().setValue(QStringLiteral("TIPO"), QStringLiteral("Z"));
    c.lines().post();
    const QAbstractItemModel *lineGrid = nullptr;
    // The form holds several table views, so the line grid is taken to be the one whose second
    // column header is Tipo.
    for (const QTableView *v : form.findChildren<QTableView *>())
        if (v->model() && v->model()->headerData(1, Qt::Horizontal).toString() == QLatin1String("Tipo"))
            lineGrid = v->model();
    ASSERT_NE(lineGrid, nullptr);
    EXPECT_EQ(lineGrid->index(1, 1).data().toString(), QStringLiteral("Impaginazione"));
    EXPECT_EQ(lineGrid->index(0, 1).data().toString(), QStringLiteral("Traduzione"));
    // With unsaved edits the form refuses to close and shows the prompter's message asking to save
    // or cancel.
    EXPECT_FALSE(form.mayClose());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Salvare o annulla le modifiche apportate!"));

    // When VERSATIO_SCREENSHOTS names a folder, a picture of the form is saved there; otherwise
    // nothing is saved.
    if (qEnvironmentVariableIsSet("VERSATIO_SCREENSHOTS"))
        form.grab().save(qEnvironmentVariable("VERSATIO_SCREENSHOTS") + QStringLiteral("/preventivo.png"));

    form.button(QStringLiteral("Salva"))->click();
    // After saving, editing is over, closing is allowed and the rate button is disabled again.
    EXPECT_FALSE(c.isEditing());
    EXPECT_TRUE(form.mayClose());
    EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("CaricaTariffa"))->isEnabled());
    // Archivio switches to the search page, and Cerca finds the one quote just saved.
    form.button(QStringLiteral("Archivio"))->click();
    form.Cerca();
    EXPECT_EQ(c.header().rowCount(), 1);
    if (qEnvironmentVariableIsSet("VERSATIO_SCREENSHOTS"))
        form.grab().save(qEnvironmentVariable("VERSATIO_SCREENSHOTS") + QStringLiteral("/archivio.png"));
}

TEST_F(TPreventiviFormTest, CreaSchedaOpensTheJobCardsWhenThereIsAWindow)
{
    int opened = 0;
    TPreventiviForm::Services s = services();
    // With openJobCards supplied, Crea Scheda is enabled for a saved quote, and clicking it passes
    // the quote's id.
    s.openJobCards = [&](int id) { opened = id; };
    TPreventiviForm form(data(), prompter, s);
    form.button(QStringLiteral("Nuovo"))->click();
    form.controller().chooseCustomer(42);
    form.button(QStringLiteral("Salva"))->click();
    ASSERT_TRUE(form.button(QStringLiteral("Crea Scheda"))->isEnabled());
    form.button(QStringLiteral("Crea Scheda"))->click();
    EXPECT_EQ(opened, form.controller().header().value(QStringLiteral("IDPREVENTIVO")).toInt());
}

// Both customer drop-downs search as the user types and show code and name.
TEST_F(TPreventiviFormTest, CustomersAreChosenByTypingTheirName)
{
    TPreventiviForm form(data(), prompter, services());
    form.button(QStringLiteral("Nuovo"))->click();
    auto *customer = form.findChild<ui::SearchPicker *>(QStringLiteral("IDCLIENTE"));
    ASSERT_NE(customer, nullptr);
    // The lower-case text still finds the customer, so matching ignores case.
    customer->lineEdit()->setText(QStringLiteral("acme"));
    customer->showPopup();
    ASSERT_EQ(customer->offeredRows(), 1);
    customer->chooseOffered(0);
    QuotesController &c = form.controller();
    EXPECT_EQ(c.header().value(QStringLiteral("IDCLIENTE")).toInt(), 42);
    EXPECT_EQ(c.header().value(QStringLiteral("CODICECLIENTE")).toString(), QStringLiteral("ACME"));
    // After the choice, the picker shows the code and the name joined by a dash.
    EXPECT_EQ(customer->lineEdit()->text(), QStringLiteral("ACME - Acme Traduzioni Srl"));
    form.button(QStringLiteral("Salva"))->click();
    ASSERT_FALSE(c.isEditing());

    // The archive's criterion finds the quote of the customer chosen there.
    form.button(QStringLiteral("Archivio"))->click();
    auto *criterion = form.findChild<ui::SearchPicker *>(QStringLiteral("ClienteRicerca"));
    ASSERT_NE(criterion, nullptr);
    criterion->lineEdit()->setText(QStringLiteral("ACM"));   // by code
    criterion->showPopup();
    ASSERT_EQ(criterion->offeredRows(), 1);
    criterion->chooseOffered(0);
    // Ticks the box labelled Cliente, found by its text, so the search uses the customer just
    // chosen.
    for (QCheckBox *box : form.findChildren<QCheckBox *>())
        if (box->text() == QStringLiteral("Cliente"))
            box->setChecked(true);
    form.Cerca();
    ASSERT_EQ(c.header().rowCount(), 1);
    EXPECT_EQ(c.header().value(QStringLiteral("IDCLIENTE")).toInt(), 42);
}

} // namespace
} // namespace versatio::sales
