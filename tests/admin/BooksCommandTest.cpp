// The year's books as PDF files, run as the real program.

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace versatio;

namespace {

// The exit code is -1 when the program did not end normally, for example after a crash.
struct BooksRun {
    int exitCode = -1;
    QString out, err;
};

BooksRun runAdmin(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VERSATIO_ADMIN_EXE), args);
    // Waits at most 120000 ms. A timeout fails the check but still returns what was read.
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Runs one SQL statement inside the caller's transaction; the caller commits.
void exec(db::Transaction &tr, const char *sql)
{
    db::Statement s(tr, QString::fromLatin1(sql));
    s.execute();
}

} // namespace

TEST(BooksCommand, WritesTheYearsBooksAndRefusesBadArguments)
{
    const QString dir = testsupport::testFolder() + QStringLiteral("/books");
    const QString pdf = testsupport::testFolder() + QStringLiteral("/books-pdf");
    QDir(dir).removeRecursively();
    // Creates an empty database to write a few 2025 entries into.
    ASSERT_EQ(runAdmin({QStringLiteral("create"), dir, QStringLiteral("--admin-password"), QStringLiteral("x")}).exitCode, 0);
    {
        db::Connection c(testsupport::settingsFor(dir + QStringLiteral("/Database/RidoDE.GDB")));
        c.open();
        db::Transaction tr(c, QStringLiteral("T"), db::Isolation::ReadCommitted);
        // A balanced journal entry of 122 on both sides, dated 2 May 2025, with a matching sales
        // VAT registration of 100 taxable and 22 VAT.
        exec(tr, "insert into GIORNALE (IDGIORNALE, NUMEROREGISTRAZIONE, DATAREGISTRAZIONE, RIGA, TIPO, TIPOINSERIMENTO, "
                 "NUMEROCAUSALE, CONTO, SOTTOCONTO, DARE) values (1, 1, '2025-05-02', 1, 'V', 'A', '100', '01', "
                 "'VRK0000000', 122)");
        exec(tr, "insert into GIORNALE (IDGIORNALE, NUMEROREGISTRAZIONE, DATAREGISTRAZIONE, RIGA, TIPO, TIPOINSERIMENTO, "
                 "NUMEROCAUSALE, CONTO, SOTTOCONTO, AVERE) values (2, 1, '2025-05-02', 2, 'V', 'A', '100', '23', '01', 122)");
        exec(tr, "insert into REGISTROIVA (IDMOVIVA, TIPOREGISTRO, DATAREG, NUMPROTOCOLLO, NUMERODOC, DATADOC, DIFFERITA, "
                 "REGISTRO) values (1, 'V', '2025-05-02', 1, 1, '2025-05-02', 'N', 'NORMALE')");
        exec(tr, "insert into ELEMENTIREGISTROIVA (IDMOVIVA, RIGA, TIPOREGISTRO, CODICEIVA, ASSOGGETTAMENTO, DIFFERITA, "
                 "IMPONIBILE, ALIQUOTA, IMPORTO, DETRAIBILE) values (1, 0, 'V', '22', 'IVA 22%', 'N', 100, 22, 22, 'S')");
        // Committed and closed before the separate program opens the same database.
        tr.commit();
        c.close();
    }

    const BooksRun r = runAdmin({QStringLiteral("books"), dir, QStringLiteral("--year"), QStringLiteral("2025"), pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A May entry falls in the second quarter, so only the T2 VAT settlement is written. Each file
    // must start with the PDF signature and be named in the output.
    for (const char *name : {"giornale-2025.pdf", "registro-vendite-2025.pdf", "liquidazione-iva-2025-T2.pdf",
                             "bilancio-2025.pdf"}) {
        SCOPED_TRACE(name);
        QFile f(pdf + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(4) == "%PDF");
        EXPECT_TRUE(r.out.contains(QLatin1String(name)));
    }
    // Books without rows are named, not written.
    EXPECT_FALSE(QFileInfo::exists(pdf + QStringLiteral("/registro-acquisti-2025.pdf")));
    EXPECT_FALSE(QFileInfo::exists(pdf + QStringLiteral("/liquidazione-iva-2025-T1.pdf")));
    // The empty purchase register is reported on standard output instead of being written as a
    // file.
    EXPECT_TRUE(r.out.contains(QStringLiteral("REGISTRO ACQUISTI: nessuna registrazione")));

    struct Case {
        QStringList args;
        int exitCode;
        const char *message;
    };
    // Missing or malformed arguments exit with 2, while a missing database or a year with no
    // entries exits with 1.
    const Case cases[] = {
        {{QStringLiteral("books"), dir, pdf}, 2, "indicare l'anno con --year AAAA"},
        {{QStringLiteral("books"), dir, QStringLiteral("--year"), QStringLiteral("25"), pdf}, 2, "anno non valido: 25"},
        {{QStringLiteral("books"), dir, QStringLiteral("--year=duemila"), pdf}, 2, "anno non valido: duemila"},
        {{QStringLiteral("books"), dir, QStringLiteral("--year"), QStringLiteral("2025")}, 2, "indicare la cartella"},
        {{QStringLiteral("books"), dir, QStringLiteral("--anno"), QStringLiteral("2025"), pdf}, 2, "opzione sconosciuta"},
        {{QStringLiteral("books"), dir + QStringLiteral("-manca"), QStringLiteral("--year"), QStringLiteral("2025"), pdf}, 1,
         "database non trovato"},
        {{QStringLiteral("books"), dir, QStringLiteral("--year"), QStringLiteral("2019"), pdf}, 1,
         "Nessuna registrazione nell'anno 2019"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const BooksRun bad = runAdmin(c.args);
        EXPECT_EQ(bad.exitCode, c.exitCode);
        EXPECT_TRUE(bad.err.contains(QString::fromUtf8(c.message))) << bad.err.toStdString();
    }
}
