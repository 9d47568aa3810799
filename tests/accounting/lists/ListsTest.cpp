/*
 * Tests the customer and supplier list. readListRows, readVatCategories and readCompanyIdentity
 * are checked against the fixture's database. TListaClientiFornitoriForm is driven through a
 * scripted prompter: answerFile supplies the path the form will use, and messages records what the
 * form shows. The form writes a file of fixed-length records for the chosen year and fills a grid
 * with that year's supplier rows.
 */
#include "ListsFixture.h"

#include "accounting/lists/ListFileData.h"
#include "accounting/lists/ListaClientiFornitoriController.h"
#include "accounting/lists/TListaClientiFornitoriForm.h"
#include "db/Dataset.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

namespace versatio::accounting {
namespace {

// Renders each row as five space-separated fields: subject code, df, VAT code, taxable total and
// VAT total. A register then compares as one list, e.g. "C1 01111111111 22 1500.0000 330.0000".
QStringList described(const std::vector<ListFileRow> &rows)
{
    QStringList out;
    for (const ListFileRow &r : rows)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r.codiceSoggetto, r.df, r.codiceIva, QString::fromStdString(r.totImponibile.toPlainString()),
                        QString::fromStdString(r.totIva.toPlainString()));
    return out;
}

TEST_F(ListsTest, TheRegisterQueriesSumTheYearsRowsThatCount)
{
    // One snapshot transaction makes every read below see the same state. It is rolled back at the
    // end because the test only reads.
    db::Transaction tr(data().database(), QStringLiteral("T"), db::Isolation::Snapshot);
    // A missing deferral flag counts as not deferred; the VAT is deductible plus non-deductible.
    EXPECT_EQ(described(readListRows(tr, ListRegister::Customers, 2023)),
              QStringList({"C1 01111111111 22 1500.0000 330.0000", "C1 01111111111 NI8 300.0000 0.0000"}));
    // The purchase row sharing identifier 1 with a sale stays with its own register.
    EXPECT_EQ(described(readListRows(tr, ListRegister::Suppliers, 2023)),
              QStringList({"F1 04444444444 22 200.0000 44.0000", "F2 05555555555 22 50.0000 11.0000"}));
    // The 2022 row is kept apart from the 2023 rows, so the query filters by year as well as by
    // register.
    EXPECT_EQ(described(readListRows(tr, ListRegister::Customers, 2022)),
              QStringList({"C1 01111111111 22 999.0000 1.0000"}));
    // 2007 is the form's default year (see the next test), and its supplier register has no rows.
    EXPECT_TRUE(readListRows(tr, ListRegister::Suppliers, 2007).empty());

    // "ESCL" shares a prefix with "ES10", and "2" is a prefix of "22", yet both give None. A code
    // is therefore matched whole, not by prefix.
    const VatCategories categories = readVatCategories(tr);
    EXPECT_EQ(categories.of(QStringLiteral("22")), ListCategory::Taxable);
    EXPECT_EQ(categories.of(QStringLiteral("NI8")), ListCategory::NonTaxable);
    EXPECT_EQ(categories.of(QStringLiteral("ES10")), ListCategory::Exempt);
    EXPECT_EQ(categories.of(QStringLiteral("ESCL")), ListCategory::None);
    EXPECT_EQ(categories.of(QStringLiteral("2")), ListCategory::None);
    // The company identity comes from the same transaction, which is why it is read before the
    // rollback.
    const CompanyIdentity company = readCompanyIdentity(tr);
    EXPECT_EQ(company.partitaIva, QStringLiteral("01234567890"));
    EXPECT_EQ(company.provincia, QStringLiteral("BO"));
    tr.rollback();
}

TEST_F(ListsTest, TheWindowWritesTheFileOfTheChosenYearWhole)
{
    TListaClientiFornitoriForm form(data(), prompter);
    // The year box starts at 2007, and the button caption follows the box's value each time it
    // changes.
    EXPECT_EQ(form.yearBox()->value(), 2007);
    EXPECT_EQ(form.generateButton()->text(), QStringLiteral("Genera Lista Clienti Fornitori 2007"));
    form.yearBox()->setValue(2023);
    EXPECT_EQ(form.generateButton()->text(), QStringLiteral("Genera Lista Clienti Fornitori 2023"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista2023"));
    // The prompter hands this path to the form, which adds ".ecf" itself, as the file opened below
    // shows.
    prompter.answerFile(path);
    form.GeneraLista();
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Operazione eseguita"));
    QFile file(path + QStringLiteral(".ecf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The bytes on disk equal the controller's in-memory list file, so the form writes it out
    // whole.
    EXPECT_EQ(bytes, form.controller().listFile().bytes());
    const QList<QByteArray> lines = bytes.split('\n');
    // Five records, each ending in a line break, split into six pieces; the last piece is empty.
    ASSERT_EQ(lines.size(), 6);   // header, customers, suppliers, totals, trailer and the end after the last break
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[i].size(), kRecordLength + 1) << i;   // the record and its CR
    // The header carries the chosen year as four characters at offset 265.
    EXPECT_TRUE(lines[0].mid(265, 4) == "2023");
    EXPECT_TRUE(lines[1].startsWith("1CL001001"));
    EXPECT_TRUE(lines[2].startsWith("2FR001001"));
    // The totals record holds the 1500 taxable in a padded field of 20 characters starting at
    // offset 17.
    EXPECT_EQ(lines[3].mid(17, 20).trimmed(), "1500");

    // Cancelled: nothing written. A folder that cannot be made: a message and no file.
    prompter.clear();
    // An empty answer counts as a cancel: nothing is written and no message is shown.
    prompter.answerFile(QString());
    form.GeneraLista();
    EXPECT_TRUE(prompter.messages().empty());
    // A plain file named "occupato" makes the folder "occupato/" impossible to create, so the
    // write must fail.
    QFile blocker(dir.filePath(QStringLiteral("occupato")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompter.answerFile(dir.filePath(QStringLiteral("occupato/lista.ecf")));
    form.GeneraLista();
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("lista.ecf")));
    // Only the 2023 list and the blocker exist, so the failed write left no partial file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);   // the list and the blocker
}

TEST_F(ListsTest, ThePurchaseListShowsTheSupplierRowsOfTheYear)
{
    TListaClientiFornitoriForm form(data(), prompter);
    // With the default year of 2007 there are no supplier rows: the grid is empty and the empty
    // label is visible.
    form.GeneraListaAcquisto();   // 2007: nothing
    EXPECT_EQ(form.grid()->model()->rowCount(), 0);
    EXPECT_FALSE(form.emptyLabel()->isHidden());
    form.yearBox()->setValue(2023);
    form.GeneraListaAcquisto();
    QAbstractItemModel *m = form.grid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("F1"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("04444444444"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("22"));
    // Amounts are shown with a comma and two decimals, so 200.0000 becomes "200,00".
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("200,00"));
    EXPECT_EQ(m->index(1, 4).data().toString(), QStringLiteral("11,00"));
    EXPECT_TRUE(form.emptyLabel()->isHidden());
    // Neither fill of the grid prompts the user.
    EXPECT_TRUE(prompter.empty());
}

} // namespace
} // namespace versatio::accounting
