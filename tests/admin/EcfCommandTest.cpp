// The list file from the command line: the same bytes as the window writes,
// a clear message and a non-zero exit on bad arguments, no file left behind.

#include "AdminRun.h"
#include "accounting/lists/ListFileData.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace versatio;

namespace {

test::AdminRun ecf(const QStringList &args)
{
    // Every call runs the real admin program with "ecf" placed before the given arguments.
    return test::runAdmin(QStringList{QStringLiteral("ecf")} + args);
}

// A working folder whose database holds one sale and one purchase of 2023.
QString workingFolder()
{
    // The folder is removed and rebuilt on each call, so every test starts with only the template
    // copy and nothing else.
    const QString dir = testsupport::testFolder() + QStringLiteral("/ecf");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/Database"));
    const QString path = dir + QStringLiteral("/Database/RidoDE.GDB");
    QFile::copy(testsupport::copyTemplateDatabase(), path);
    db::Connection c(testsupport::settingsFor(path));
    c.open();
    db::Transaction tr(c, QStringLiteral("T"), db::Isolation::ReadCommitted);
    const auto run = [&tr](const char *sql) { db::Statement(tr, QString::fromUtf8(sql)).execute(); };
    // One sale register row ('V', 1000 taxable + 220 VAT) and one purchase row ('A', 300 + 66),
    // both dated 2023.
    run("UPDATE PRIVATO SET PIVA = '01234567890', CITTA = 'Bologna', PROV = 'BO'");
    run("INSERT INTO REGISTROIVA (IDMOVIVA, TIPOREGISTRO, DATADOC, DIFFERITA, DF, CODICESOGGETTO) "
        "VALUES (1, 'V', '2023-04-01', 'N', '01111111111', 'C1')");
    run("INSERT INTO ELEMENTIREGISTROIVA (IDMOVIVA, RIGA, TIPOREGISTRO, CODICEIVA, IMPONIBILE, IMPORTO, IMPORTOINDETRAIBILE) "
        "VALUES (1, 0, 'V', '22', 1000, 220, 0)");
    run("INSERT INTO REGISTROIVA (IDMOVIVA, TIPOREGISTRO, DATADOC, DIFFERITA, DF, CODICESOGGETTO) "
        "VALUES (2, 'A', '2023-05-01', 'N', '02222222222', 'F1')");
    run("INSERT INTO ELEMENTIREGISTROIVA (IDMOVIVA, RIGA, TIPOREGISTRO, CODICEIVA, IMPONIBILE, IMPORTO, IMPORTOINDETRAIBILE) "
        "VALUES (2, 0, 'A', '22', 300, 66, 0)");
    // Committed so the admin program, run as a separate process, sees the rows.
    tr.commit();
    c.close();
    return dir;
}

} // namespace

TEST(EcfCommand, WritesTheSameFileAsTheWindow)
{
    const QString dir = workingFolder();
    const QString target = dir + QStringLiteral("/lista.ecf");
    // Argument order: folder, --year with its value, then the target file.
    const test::AdminRun r = ecf({dir, QStringLiteral("--year"), QStringLiteral("2023"), target});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 clienti, 1 fornitori"))) << r.out.toStdString();

    db::Connection c(testsupport::settingsFor(dir + QStringLiteral("/Database/RidoDE.GDB")));
    c.open();
    db::Transaction tr(c, QStringLiteral("T"), db::Isolation::Snapshot);
    // The expected bytes come from the same reader and writer the window uses, fed from the same
    // database.
    const QByteArray expected = accounting::writeListFile(accounting::readListFileInput(tr, 2023)).bytes();
    tr.rollback();
    c.close();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);
    // The file size is fixed at 5 × 1800 = 9000 bytes.
    EXPECT_EQ(expected.size(), 5 * 1800);
}

TEST(EcfCommand, BadArgumentsAreRefusedWithAMessageAndNoFile)
{
    const QString dir = workingFolder();
    const QString target = dir + QStringLiteral("/lista.ecf");
    struct Case {
        QStringList args;
        int exitCode;
        const char *says;
    } cases[] = {
        {{}, 2, "manca la cartella"},
        {{dir, target}, 2, "manca l'anno"},
        {{dir, QStringLiteral("--year")}, 2, "manca il valore"},
        {{dir, QStringLiteral("--year"), QStringLiteral("20x3"), target}, 2, "anno non valido"},
        {{dir, QStringLiteral("--year=23"), target}, 2, "anno non valido"},
        {{dir, QStringLiteral("--year"), QStringLiteral("2023")}, 2, "manca il file"},
        {{dir, QStringLiteral("--anno"), QStringLiteral("2023"), target}, 2, "opzione sconosciuta"},
        {{dir, QStringLiteral("--year"), QStringLiteral("2023"), target, QStringLiteral("altro")}, 2, "argomento inatteso"},
        {{dir + QStringLiteral("/manca"), QStringLiteral("--year"), QStringLiteral("2023"), target}, 1,
         "database non trovato"},
        {{dir, QStringLiteral("--year"), QStringLiteral("2023"), dir + QStringLiteral("/manca/lista.ecf")}, 1,
         "la cartella del file non esiste"},
        // A folder name taken by a file: the writing itself fails.
        {{dir, QStringLiteral("--year"), QStringLiteral("2023"), dir + QStringLiteral("/Database")}, 1,
         "Impossibile scrivere"},
    };
    // Exit 2 marks argument errors; exit 1 marks failures after parsing (no database, missing
    // folder, failed write). All cases share one folder.
    for (const Case &c : cases) {
        const test::AdminRun r = ecf(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    }
    // After all cases neither the target nor any other file, hidden ones included, lies in the
    // folder's top level.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
}
