// The document archive on a small demo database, as the accountant opens it
// from the main window: one customer's invoices of a day found, one of them
// deleted (its job cards become invoiceable again), another opened for editing.
#include "DemoDesk.h"

#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/archive/TArchivioDocForm.h"
#include "invoicing/documents/TDocumentForm.h"
#include "ui/SearchPicker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace versatio;

namespace {

// Each call opens its own read-committed transaction, so it sees whatever the program's windows
// have committed up to that moment. The query's :ID parameter is bound to `id`, and the single
// value it returns is read as an integer.
std::int64_t count(app::TData &data, const QString &sql, std::int64_t id)
{
    db::Transaction tr(data.database(), QStringLiteral("ArchiveFlowReadTR"), db::Isolation::ReadCommitted);
    db::Statement s(tr, sql);
    s.bind(QStringLiteral("ID"), id);
    return s.scalar().toInt();
}

TEST(DocumentArchiveFlow, AnAccountantDeletesAnInvoiceAndItsJobCardsAreInvoiceableAgain)
{
    // This suite has its own folder, so its demo database is separate from the ones other suites
    // make and change.
    const QString folder = testsupport::testFolder() + QStringLiteral("/archiveflow");
    const test::DemoDatabase demo(folder);
    ASSERT_TRUE(demo.failure.isEmpty()) << demo.failure.toStdString();
    // The demo users are keyed by type. A demo that printed no accountant fails here, before a
    // desk is started.
    ASSERT_TRUE(demo.users.count(QStringLiteral("CONTABILITA'"))) << "no accountant among the demo users";
    test::Desk desk(demo.path, folder, demo.users.at(QStringLiteral("CONTABILITA'")));
    ASSERT_TRUE(desk.login->isLoggedIn());
    QAction *command = desk.main->command(QStringLiteral("Archivio Documenti"));
    // The command must be both visible and enabled for the accountant, because the test starts the
    // archive from it.
    ASSERT_TRUE(command && command->isVisible() && command->isEnabled());

    // An invoice that billed job cards: its day and customer.
    db::Transaction pickTr(desk.data->database(), QStringLiteral("ArchiveFlowPickTR"), db::Isolation::ReadCommitted);
    // Picks the most recent type 'I' invoice that has at least one job card pointing at it through
    // IDFATTURACLIENTE, so that the deletion has cards to give back.
    db::Statement pick(pickTr, QStringLiteral("SELECT FIRST 1 F.IDFATTURA, F.DATAFAT, F.IDCLIENTE FROM FATTURE F WHERE "
                                              "F.TIPO = 'I' AND EXISTS (SELECT 1 FROM SCHEDE S WHERE "
                                              "S.IDFATTURACLIENTE = F.IDFATTURA) ORDER BY F.DATAFAT DESC"));
    pick.execute();
    ASSERT_TRUE(pick.next()) << "no demo invoice billed a job card";
    const std::int64_t id = pick.value(0).toInt();
    const QDate day = pick.value(1).toDate();
    const db::Value customer = pick.value(2);
    // The pick only reads, so its cursor is closed and its transaction rolled back before the
    // archive window starts changing the same rows.
    pick.closeCursor();
    pickTr.rollback();
    const QString cardsOfIt = QStringLiteral("SELECT COUNT(*) FROM SCHEDE WHERE IDFATTURACLIENTE = :ID");
    // Counted before the deletion; the later check that `cards` is above zero shows the invoice
    // really billed cards whose link was then cleared.
    const std::int64_t cards = count(*desk.data, cardsOfIt, id);
    // The demo's invoices are in the books: the journal rows of its number and date.
    const QString entriesOfIt = QStringLiteral("SELECT COUNT(*) FROM GIORNALE G JOIN FATTURE F ON G.CODICEOPERAZIONE "
                                               "= F.NUMERO AND G.DATAREGISTRAZIONE = F.DATAFAT WHERE F.IDFATTURA = :ID "
                                               "AND G.TIPO = 'V' AND G.NUMEROCAUSALE = '100'");
    // This count decides which confirmation text is expected: the question mentions the accounting
    // entries only when this invoice has journal rows of type 'V' and cause '100'.
    const std::int64_t entries = count(*desk.data, entriesOfIt, id);
    // The count helper always binds :ID, so -1 is bound to count every journal row; the total is
    // compared after the deletion to show no entry was removed.
    const std::int64_t journal = count(*desk.data, QStringLiteral("SELECT COUNT(*) FROM GIORNALE WHERE IDGIORNALE <> :ID"), -1);

    command->trigger();
    auto *archive = qobject_cast<invoicing::TArchivioDocForm *>(desk.main->documentWindow(QStringLiteral("ArchivioDocumenti")));
    ASSERT_NE(archive, nullptr);
    archive->dateCriterion()->click();
    // The date is typed in the field's dd/MM/yy form; for example, the fifth of March of a year
    // ending in 26 becomes "05/03/26".
    archive->DataIniziale()->setText(day.toString(QStringLiteral("dd/MM/yy")));
    archive->customerCriterion()->click();
    archive->ragioneFattureCB()->setCurrentKey(customer);
    archive->button(QStringLiteral("Cerca"))->click();
    db::Dataset &list = archive->controller().list();
    // Every row is fetched first, so rowCount and the loop below cover all the rows the search
    // matched.
    list.fetchAll();
    ASSERT_GE(list.rowCount(), 1);
    // Every row must match both criteria, which shows the search applied the date and the customer
    // together.
    for (int r = 0; r < list.rowCount(); ++r) {
        EXPECT_EQ(list.value(r, QStringLiteral("DATAFAT")).toDate(), day);
        EXPECT_EQ(list.value(r, QStringLiteral("IDCLIENTE")), customer);
    }
    // locate makes the picked invoice the current row. The grid's current index is then set to
    // that same row, so the delete button acts on it.
    ASSERT_TRUE(list.locate(QStringLiteral("IDFATTURA"), id));
    archive->grid()->setCurrentIndex(archive->grid()->model()->index(list.currentRow(), 0));

    // The answer is queued before the click because the confirmation is asked while the click is
    // handled; a yes lets the deletion go ahead.
    desk.prompter.answerYes();
    archive->button(QStringLiteral("Elimina"))->click();
    ASSERT_FALSE(desk.prompter.questions().empty());
    const QString question = desk.prompter.questions().back().text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("ELIMINARE DOCUMENTO N. "))) << question.toStdString();
    // The accounting warning must appear exactly when the invoice has journal entries, and be
    // absent when it has none.
    EXPECT_EQ(question.contains(QStringLiteral("già registrato in contabilità")), entries > 0) << question.toStdString();
    EXPECT_EQ(count(*desk.data, QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE IDFATTURA = :ID"), id), 0);
    // The invoice row is gone, and no job card still points at it, so the cards can be invoiced
    // again.
    EXPECT_EQ(count(*desk.data, cardsOfIt, id), 0);
    EXPECT_GT(cards, 0);
    // Its entries stay where they were.
    EXPECT_EQ(count(*desk.data, QStringLiteral("SELECT COUNT(*) FROM GIORNALE WHERE IDGIORNALE <> :ID"), -1), journal);

    // Another invoice of the list opened for editing: the archive gives way to the invoice window.
    archive->allDocuments()->click();
    archive->button(QStringLiteral("Cerca"))->click();
    ASSERT_FALSE(list.isEmpty());
    // The current row after the new search is the one the "Modifica" button opens.
    const std::int64_t other = list.value(QStringLiteral("IDFATTURA")).toInt();
    archive->button(QStringLiteral("Modifica"))->click();
    // Closed windows are deleted through deferred-delete events. Sending those events now lets
    // documentWindow see the archive gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(desk.main->documentWindow(QStringLiteral("ArchivioDocumenti")), nullptr);
    // The editing window is looked up by the name "Fatture" and must hold the same invoice as the
    // archive's current row.
    auto *invoice = qobject_cast<invoicing::TFatturaImmediataForm *>(desk.main->documentWindow(QStringLiteral("Fatture")));
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->controller().header().value(QStringLiteral("IDFATTURA")).toInt(), other);
    desk.prompter.answerYes();   // left without saving
    // The invoice form lives inside an MDI subwindow, so the subwindow is closed; the queued yes
    // answers the question about leaving without saving.
    qobject_cast<QMdiSubWindow *>(invoice->parentWidget())->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(desk.main->documentWindow(QStringLiteral("Fatture")), nullptr);
}

} // namespace
