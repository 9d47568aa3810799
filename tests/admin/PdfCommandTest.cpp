// "versatio-admin pdf": every document of a period as a PDF of its own, run
// as the real program.

#include "AdminRun.h"
#include "db/Connection.h"
#include "db/ConnectionSettings.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace versatio;

namespace {

// A working folder whose database holds an invoice and a credit note of the
// same number, day and customer in March, a self-invoice in April and an
// invoice in May.
class PdfCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is rebuilt for every test from the template. Invoices 1 and 2 share number 3,
        // date and name, and only invoice 1 gets a line. The pdf folder is not created here.
        folder = testsupport::testFolder() + QStringLiteral("/pdf-command");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Database")));
        ASSERT_TRUE(QFile::copy(testsupport::templateDatabasePath(), folder + QStringLiteral("/Database/RidoDE.GDB")));
        db::Connection c(testsupport::settingsFor(folder + QStringLiteral("/Database/RidoDE.GDB")));
        c.open();
        db::Transaction tr(c, QStringLiteral("Fixture"), db::Isolation::ReadCommitted);
        // Each row string fills the first five columns; ESTERA 'NO' and TOTALE 100 come from the
        // INSERT text.
        for (const char *row : {"1, 'I', 3, '2026-03-10', 'ROSSI S/A'", "2, 'N', 3, '2026-03-10', 'ROSSI S/A'",
                                "3, 'U', 1, '2026-04-30', 'AGENZIA'", "4, 'I', 4, '2026-05-02', 'BIANCHI'"})
            db::Statement(tr, QStringLiteral("INSERT INTO FATTURE (IDFATTURA, TIPO, NUMERO, DATAFAT, RAGIONE, ESTERA, "
                                             "TOTALE) VALUES (%1, 'NO', 100)")
                                  .arg(QString::fromLatin1(row)))
                .execute();
        db::Statement(tr, QStringLiteral("INSERT INTO FATPROD (IDFATTURA, LINEA, NOMEP, QTI, PREZZO, PREZZONETTO) "
                                         "VALUES (1, 0, 'Traduzione', 1, 100, 100)"))
            .execute();
        tr.commit();
        c.close();
        out = folder + QStringLiteral("/pdf");
    }
    QString folder, out;
};

TEST_F(PdfCommand, EveryDocumentOfThePeriodInAFileOfItsOwn)
{
    // Dates are day/month/year. The range covers March and April, so the May invoice is excluded,
    // leaving 3 documents.
    const test::AdminRun r = test::runAdmin({"pdf", folder, "--from", "01/03/2026", "--to", "30/04/2026", out,
                                             "--db-password", db::administratorPassword()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Documenti scritti: 3"))) << r.out.toStdString();
    QStringList files = QDir(out).entryList(QDir::Files);
    files.sort();
    // Names follow type_year_number_date_name. The '/' in the customer name becomes '_', and the
    // second document with the same name gets " (2)".
    EXPECT_EQ(files, (QStringList{"Fattura_2026_1_30-04-2026_AGENZIA.pdf", "Fattura_2026_3_10-03-2026_ROSSI S_A (2).pdf",
                                  "Fattura_2026_3_10-03-2026_ROSSI S_A.pdf"}));
    for (const QString &f : files)
        EXPECT_GT(QFileInfo(QDir(out).filePath(f)).size(), 1000) << f.toStdString();
}

TEST_F(PdfCommand, BadDatesAndUnwritableFoldersAreRefused)
{
    struct Case {
        const char *name;
        QStringList args;
        int exitCode;
        const char *message;
    };
    // A plain file used as a folder name makes the output path unwritable.
    QFile blocker(folder + QStringLiteral("/un-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Case cases[] = {
        {"a day that does not exist", {"pdf", folder, "--from", "31/02/2026", "--to", "30/04/2026", out}, 2,
         "data non valida: 31/02/2026"},
        {"not a date", {"pdf", folder, "--from", "marzo", "--to", "30/04/2026", out}, 2, "data non valida: marzo"},
        {"the end before the start", {"pdf", folder, "--from", "30/04/2026", "--to", "01/03/2026", out}, 2,
         "precede"},
        {"a folder inside a file", {"pdf", folder, "--from", "01/03/2026", "--to", "30/04/2026", blocker.fileName() + "/pdf"},
         1, "impossibile scrivere nella cartella"},
        {"no database", {"pdf", folder + "/altrove", "--from", "01/03/2026", "--to", "30/04/2026", out}, 1,
         "database non trovato"},
        {"missing the period", {"pdf", folder, out}, 2, "--from"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const test::AdminRun r = test::runAdmin(c.args);
        // Exit 2 for argument errors, 1 for a missing database or an unwritable folder.
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // No case may leave any file in the output folder.
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    }
}

} // namespace
