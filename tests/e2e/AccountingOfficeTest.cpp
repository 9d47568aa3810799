// The accounting office on the small demo database: the turnover chart of the
// last two years and of one customer, printed and saved, and the customer and
// supplier list file of a year, each opened from the main window.
#include "DemoProgram.h"
#include "ModalAnswer.h"

#include "accounting/lists/ListaClientiFornitoriController.h"
#include "accounting/lists/TListaClientiFornitoriForm.h"
#include "app/LoginController.h"
#include "app/TData.h"
#include "app/Windows.h"
#include "app/TMainForm.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "reports/Output.h"
#include "schema/PasswordHash.h"
#include "support/DatabaseTest.h"
#include "reports/Report.h"
#include "statistics/turnover/OriginalStatisticsQuery.h"
#include "statistics/turnover/StatisticheController.h"
#include "statistics/turnover/TStatisticheForm.h"
#include "statistics/turnover/TurnoverChartView.h"
#include "ui/SearchPicker.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace versatio;

namespace {

// Fixture built on DemoProgramTest, which supplies the program, its data and its main window
// (frame). It adds read helpers and image output.
class AccountingOfficeTest : public test::DemoProgramTest {
protected:
    // The scripted prompter answers file dialogs in advance and records every message shown.
    test::ScriptedPrompter &prompter() { return program().prompter(); }

    // Runs one scalar read in a read-committed transaction. The value is returned as an integer.
    qint64 scalar(const QString &sql)
    {
        db::Transaction tr(data().database(), QStringLiteral("OfficeReadTR"), db::Isolation::ReadCommitted);
        db::Statement s(tr, sql);
        return s.scalar().toInt();
    }
    // Figures for the same criteria, computed by readOriginalStatistics. sameMonths compares them
    // with the controller's months.
    std::vector<statistics::MonthFigures> asFirstWritten(const statistics::StatisticsCriteria &c)
    {
        db::Transaction tr(data().database(), QStringLiteral("OfficeReadTR"), db::Isolation::ReadCommitted);
        return statistics::original::readOriginalStatistics(tr, c);
    }
    // "Cerca", and the chart drawn as the event loop would leave it.
    static void search(statistics::TStatisticheForm &window)
    {
        // processEvents runs the pending work, such as drawing the chart. Objects queued with
        // deleteLater are only removed by the explicit DeferredDelete dispatch that follows.
        window.findChild<QPushButton *>(QStringLiteral("Cerca"))->click();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The first page of a print, as the preview shows it.
    static void printed(const reports::Document &doc, const QString &name)
    {
        // Images are written only when VERSATIO_SCREENSHOTS names a folder. When it is unset, or
        // the document has no pages, nothing is written.
        const QString folder = qEnvironmentVariable("VERSATIO_SCREENSHOTS");
        if (!folder.isEmpty() && !doc.pages.empty())
            reports::renderPage(doc, 0, 100).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    void screenshot(QWidget &w, const QString &name)
    {
        const QString folder = qEnvironmentVariable("VERSATIO_SCREENSHOTS");
        if (!folder.isEmpty())
            w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

// Gives the demo accounting user a known password, then logs in on a separate desk (its own TData,
// login and main window) to check the commands this role sees.
TEST_F(AccountingOfficeTest, AnAccountingUserFindsTheStatisticsAndTheListInTheMainWindow)
{
    // The demo's accounting user, at a desk of its own, with a password this test knows.
    QString code;
    {
        db::Transaction tr(data().database(), QStringLiteral("OfficeUserTR"), db::Isolation::ReadCommitted);
        // The doubled quote escapes the apostrophe, so the query matches the type CONTABILITA'.
        db::Statement user(tr, QStringLiteral("SELECT FIRST 1 CODICEUTENTE FROM UTENTI WHERE TIPO = 'CONTABILITA''' "
                                              "ORDER BY CODICEUTENTE"));
        code = user.scalar().toString();
        user.closeCursor();
        ASSERT_FALSE(code.isEmpty()) << "no accounting user among the demo users";
        // The new hash is committed so the desk's own connection, opened afterwards, reads it at
        // login.
        db::Statement password(tr, QStringLiteral("UPDATE UTENTI SET PASSWORDHASH = :HASH WHERE CODICEUTENTE = :CODICE"));
        password.bind(QStringLiteral("HASH"), schema::hashPassword(QStringLiteral("conti-2026")));
        password.bind(QStringLiteral("CODICE"), code);
        password.execute();
        tr.commit();
    }
    test::ScriptedPrompter deskPrompter;
    // A second TData on the same database file, independent of the fixture's own.
    app::TData desk(testsupport::settingsFor(program().databasePath()));
    desk.connectDatabase();
    app::LoginController login(desk.dataset(QStringLiteral("Utenti")), deskPrompter);
    app::TMainForm main(QStringLiteral("1.0.0.0"), login);
    app::registerWindows(main, desk, deskPrompter);
    main.show();
    login.chooseUser(code);
    main.passwordEdit()->setText(QStringLiteral("conti-2026"));
    main.loginButton()->click();
    ASSERT_TRUE(login.isLoggedIn());

    QAction *statistiche = main.command(QStringLiteral("Statistiche"));
    QAction *lista = main.command(QStringLiteral("Elenchi Clienti - Fornitori"));
    EXPECT_TRUE(statistiche->isVisible() && statistiche->isEnabled());
    EXPECT_TRUE(main.contabilitaMenu()->menuAction()->isVisible());
    EXPECT_TRUE(lista->isEnabled());
    statistiche->trigger();
    auto *window = qobject_cast<statistics::TStatisticheForm *>(main.documentWindow(QStringLiteral("Statistiche")));
    ASSERT_NE(window, nullptr);
    const int last = static_cast<int>(scalar(QStringLiteral("SELECT MAX(EXTRACT(YEAR FROM DATAFAT)) FROM FATTURE")));
    window->dateCriterion()->click();
    // The dates are typed as dd/MM/yy. The year goes in as last % 100, zero-padded to two digits,
    // so a year ending in 05 is written "05".
    window->dataIniziale()->setText(QStringLiteral("01/01/%1").arg(last % 100, 2, 10, QLatin1Char('0')));
    window->dataFinale()->setText(QStringLiteral("31/12/%1").arg(last % 100, 2, 10, QLatin1Char('0')));
    search(*window);
    EXPECT_FALSE(window->controller().months().empty());
    // The search raised no message.
    EXPECT_TRUE(deskPrompter.empty());
    statistiche->trigger();   // a second command only shows the same window
    EXPECT_EQ(main.documentWindow(QStringLiteral("Statistiche")), window);
    main.close();
}

TEST_F(AccountingOfficeTest, TheChartOfTheLastTwoYearsAndOfOneCustomerIsShownPrintedAndSaved)
{
    QAction *command = frame().command(QStringLiteral("Statistiche"));
    ASSERT_TRUE(command && command->isEnabled());
    command->trigger();
    auto *window = qobject_cast<statistics::TStatisticheForm *>(frame().documentWindow(QStringLiteral("Statistiche")));
    ASSERT_NE(window, nullptr);
    // Lets the newly opened window finish showing before the criteria are typed.
    QApplication::processEvents();

    const int last = static_cast<int>(scalar(QStringLiteral("SELECT MAX(EXTRACT(YEAR FROM DATAFAT)) FROM FATTURE")));
    window->dateCriterion()->click();
    // From the first of January of the previous year to the end of the latest invoice year.
    window->dataIniziale()->setText(QStringLiteral("01/01/%1").arg((last - 1) % 100, 2, 10, QLatin1Char('0')));
    window->dataFinale()->setText(QStringLiteral("31/12/%1").arg(last % 100, 2, 10, QLatin1Char('0')));
    search(*window);
    screenshot(frame(), QStringLiteral("statistiche-due-anni"));
    printed(window->controller().report(window->printImage()).run(), QStringLiteral("statistiche-stampa-due-anni"));
    const statistics::StatisticheController &c = window->controller();
    EXPECT_TRUE(prompter().empty());
    // At least 13 months means the result spans more than one year.
    ASSERT_GE(c.months().size(), 13u);
    // The criteria are {from, to, customer id}. This search uses the two dates and no customer.
    EXPECT_TRUE(statistics::original::sameMonths(
        c.months(), asFirstWritten({QDate(last - 1, 1, 1), QDate(last, 12, 31), std::nullopt})));
    // One chart category per month returned.
    EXPECT_EQ(window->chartView()->categories().size(), static_cast<int>(c.months().size()));
    // A zero total would show as "0,00".
    EXPECT_NE(window->totImponibile()->text(), QStringLiteral("0,00"));

    // The customer with the most invoices, found by the first letters of its name.
    db::Transaction tr(data().database(), QStringLiteral("OfficeReadTR"), db::Isolation::ReadCommitted);
    // The customer with the most invoices, so the single-customer chart has data.
    db::Statement best(tr, QStringLiteral("SELECT FIRST 1 C.IDCLIENTE, C.RAGIONE FROM FATTURE F JOIN CLIENTI C ON "
                                          "C.IDCLIENTE = F.IDCLIENTE GROUP BY C.IDCLIENTE, C.RAGIONE ORDER BY COUNT(*) DESC"));
    best.execute();
    ASSERT_TRUE(best.next());
    const qint64 id = best.value(0).toInt();
    const QString name = best.value(1).toString();
    best.closeCursor();
    tr.rollback();
    // Clicking the date criterion again and then the customer criterion leaves the customer as the
    // only filter, matching the criteria {nullopt, nullopt, id} checked below.
    window->dateCriterion()->click();
    window->customerCriterion()->click();
    ui::SearchPicker *box = window->customerList();
    // Types the first six letters in lower case, then searches the offered rows for the exact
    // name.
    QTest::keyClicks(box->lineEdit(), name.left(6).toLower());
    int row = -1;
    // The loop stops at the first exact match. row stays -1 if none matches.
    for (int r = 0; r < box->offeredRows() && row < 0; ++r)
        if (box->offered()->item(r, 0)->text() == name)
            row = r;
    ASSERT_GE(row, 0) << name.toStdString();
    box->chooseOffered(row);
    search(*window);
    screenshot(frame(), QStringLiteral("statistiche-cliente"));
    ASSERT_FALSE(c.months().empty());
    EXPECT_TRUE(statistics::original::sameMonths(c.months(), asFirstWritten({std::nullopt, std::nullopt, id})));
    // Five years of months leave the bars too narrow for their marks; a zoom on a few months shows them.
    statistics::TurnoverChartView *chart = window->chartView();
    ASSERT_TRUE(chart->marksHidden());
    const QRectF plot = chart->chart()->plotArea();
    // Zooms into the left eighth of the plot area's width, at full height.
    chart->chart()->zoomIn(QRectF(plot.left(), plot.top(), plot.width() / 8, plot.height()));
    QApplication::processEvents();
    EXPECT_FALSE(chart->marksHidden());
    screenshot(frame(), QStringLiteral("statistiche-cliente-ingrandito"));
    chart->chart()->zoomReset();

    // Printed (the pages the preview shows) and saved as PDF and PNG.
    const reports::Document doc = c.report(window->printImage()).run();
    ASSERT_GE(doc.pages.size(), 1u);
    // The first printed page holds exactly one image item.
    EXPECT_EQ(doc.pages.front().itemsOf<reports::ImageItem>().size(), 1u);
    printed(doc, QStringLiteral("statistiche-stampa-cliente"));
    QTemporaryDir dir;
    // Each file answer is queued just before the click whose save dialog consumes it.
    prompter().answerFile(dir.filePath(QStringLiteral("cliente.pdf")));
    window->findChild<QPushButton *>(QStringLiteral("Salva PDF"))->click();
    prompter().answerFile(dir.filePath(QStringLiteral("cliente.png")));
    window->findChild<QPushButton *>(QStringLiteral("Salva PNG"))->click();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("cliente.pdf"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("cliente.png"))));
    window->close();
    // close() only schedules deletion. Dispatching DeferredDelete removes the window, so the
    // lookup below finds nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame().documentWindow(QStringLiteral("Statistiche")), nullptr);
}

TEST_F(AccountingOfficeTest, TheListFileOfAYearHasWholeRecordsAndTotalsThatAddUp)
{
    QAction *command = frame().command(QStringLiteral("Elenchi Clienti - Fornitori"));
    ASSERT_TRUE(command && command->isEnabled());
    // The latest year that has documents in the VAT register.
    const int year = static_cast<int>(scalar(QStringLiteral("SELECT MAX(EXTRACT(YEAR FROM DATADOC)) FROM REGISTROIVA")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.ecf"));
    int purchaseRows = 0;
    const bool seen = test::answerModal<accounting::TListaClientiFornitoriForm>(
        [command] { command->trigger(); },
        [&](accounting::TListaClientiFornitoriForm &form) {
            form.yearBox()->setValue(year);
            // Fills the grid with the purchase rows of the chosen year. The row count is taken
            // before the file is generated.
            form.GeneraListaAcquisto();
            purchaseRows = form.grid()->model()->rowCount();
            screenshot(form, QStringLiteral("lista-clienti-fornitori"));
            prompter().answerFile(path);
            form.GeneraLista();
            form.findChild<QPushButton *>(QStringLiteral("Esci"))->click();
        });
    ASSERT_TRUE(seen);
    // The last message's caption confirms that generating the file succeeded.
    EXPECT_EQ(prompter().last().caption, QStringLiteral("Operazione eseguita"));
    EXPECT_GT(purchaseRows, 0);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file ends with a newline, so the last piece of the split is empty and is removed.
    QList<QByteArray> records = file.readAll().split('\n');
    ASSERT_EQ(records.takeLast(), QByteArray());
    ASSERT_GE(records.size(), 5);
    std::map<QByteArray, qint64> sums;
    std::map<char, int> subjects;
    for (const QByteArray &r : records) {
        // Every record is 1799 bytes long and ends with "A" followed by a carriage return, before
        // the newline.
        ASSERT_EQ(r.size(), 1799);
        EXPECT_EQ(r.right(2), "A\r");
        // Only records of type 1 and 2 carry field blocks. Any other type is skipped.
        if (r[0] != '1' && r[0] != '2')
            continue;
        // From offset 1, each block is 24 bytes: an 8-byte code, then a 16-byte value. For
        // example, at = 1 reads the code at bytes 1–8 and the value at bytes 9–24, and the next
        // block starts at 25. The loop stops at the first code that is not eight non-blank
        // characters, or where the block would reach the final "A\r".
        for (int at = 1; at + 24 <= 1797 && r.mid(at, 8).trimmed().size() == 8; at += 24) {
            const QByteArray code = r.mid(at, 8);
            // A code ending in 001001 counts one subject for its record type. A code ending in
            // 003001 is ignored. Every other code has its value summed.
            if (code.endsWith("001001"))
                ++subjects[r[0]];
            else if (!code.endsWith("003001"))
                sums[code] += r.mid(at + 8, 16).trimmed().toLongLong();
        }
    }
    // The totals record is the second to last. It holds two 8-byte subject counts at offsets 1 and
    // 9, then 20-byte totals from offset 17, so field n starts at 17 + 20n (field 10 at 217).
    const QByteArray totals = records[records.size() - 2];
    ASSERT_EQ(totals[0], '3');
    EXPECT_EQ(totals.mid(1, 8).toInt(), subjects['1']);
    EXPECT_EQ(totals.mid(9, 8).toInt(), subjects['2']);
    const auto total = [&](int field) { return totals.mid(17 + field * 20, 20).trimmed().toLongLong(); };
    EXPECT_EQ(total(0), sums["CL004001"]);
    EXPECT_EQ(total(1), sums["CL004002"]);
    EXPECT_EQ(total(2), sums["CL005001"]);
    EXPECT_EQ(total(3), sums["CL006001"]);
    EXPECT_EQ(total(10), sums["FR004001"]);
    EXPECT_EQ(total(11), sums["FR004002"]);
    EXPECT_EQ(total(13), sums["FR006001"]);
    EXPECT_EQ(total(14), sums["FR007001"]);
    // The first total must be positive, so the sums compared above were not all zero.
    EXPECT_GT(total(0), 0);
}

} // namespace
