// The books over a demo database, side by side with the same work as raw SQL
// in isql-fb: bench_books DIR YEAR [journal|balance|settlement] [QUARTER] [START]
//  - journal: the final journal of the year (or of QUARTER 1-4) numbered and
//    laid out, then printed again as PDF (its numbers unchanged), against one
//    UPDATE per row in isql on a copy of the same database; START (default 1)
//    is the first entry number, so that a year already numbered can be
//    numbered again with every row moving;
//  - balance: the trial balance and balance sheet of the year laid out,
//    against the balance query in isql;
//  - settlement: the VAT settlement of QUARTER (default 1) laid out, against
//    its queries in isql.
// Run it on a copy of the database (the journal print numbers the entries),
// under /usr/bin/time -v for the peak memory.

#include "accounting/books/BalancePrint.h"
#include "accounting/books/JournalPrintController.h"
#include "accounting/books/PrintOutput.h"
#include "accounting/books/VatPrints.h"
#include "reports/PageSpool.h"
#include "db/Connection.h"
#include "db/ConnectionSettings.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace versatio;
using namespace versatio::accounting;

namespace {

class PrintingPrompter : public ui::Prompter {
public:
    void message(const QString &text, const QString &, ui::MessageIcon) override
    {
        std::fprintf(stderr, "messaggio: %s\n", qPrintable(text));
    }
    bool question(const QString &, const QString &) override { return false; }
    std::optional<QString> askNumber(const QString &, const QString &) override { return std::nullopt; }
    std::optional<Money> askAmount(const QString &, Money) override { return std::nullopt; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// Says how long each phase of the work took.
class TimingProgress : public ui::NoProgress {
public:
    void start(const QString &text, std::int64_t, CancelMode) override
    {
        close();
        m_text = text;
        m_timer.start();
    }
    void finish() override { close(); }

private:
    void close()
    {
        if (!m_text.isEmpty())
            std::printf("    %-60s %8.2f s\n", qPrintable(m_text), m_timer.nsecsElapsed() / 1e9);
        m_text.clear();
    }
    QString m_text;
    QElapsedTimer m_timer;
};

// Processor seconds used so far by this process or by its finished children.
double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The last isql run's processor time (the embedded engine runs inside isql-fb).
double g_isqlCpu = 0;

// Runs `sql` through isql-fb on the database file; returns the seconds it took.
double isql(const QString &database, const QString &sql)
{
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    const QString script = QDir::temp().filePath(QStringLiteral("bench-books.sql"));
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    f.write(sql.toUtf8());
    f.close();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-i"), script, database});
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    g_isqlCpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    if (p.exitCode() != 0)
        std::fprintf(stderr, "isql-fb: %s\n", p.readAllStandardError().constData());
    QFile::remove(script);
    return s;
}

QString date(QDate d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

void report(const char *what, double ours, double raw)
{
    std::printf("%-48s programma %8.2f s   isql %8.2f s   rapporto %.2f\n", what, ours, raw, ours / raw);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: bench_books DIR ANNO [journal|balance|settlement] [TRIMESTRE] [NUMERO_INIZIALE]\n");
        return 2;
    }
    const QString database = QDir(args.at(1)).filePath(QStringLiteral("Database/RidoDE.GDB"));
    const int year = args.at(2).toInt();
    const QString mode = args.size() > 3 ? args.at(3) : QStringLiteral("all");
    const int quarter = args.size() > 4 ? args.at(4).toInt() : 0;
    const QString firstNumber = args.size() > 5 ? args.at(5) : QStringLiteral("1");
    db::ConnectionSettings settings;
    settings.database = database;
    settings.password = db::administratorPassword();
    db::Connection connection(settings);
    connection.open();
    PrintingPrompter prompter;
    TimingProgress progress;

    Period period{QDate(year, 1, 1), QDate(year, 12, 31)};
    if (quarter >= 1 && quarter <= 4)
        period = {QDate(year, 3 * quarter - 2, 1), QDate(year, 3 * quarter, 1).addMonths(1).addDays(-1)};

    if (mode == QLatin1String("journal") || mode == QLatin1String("all")) {
        // The same rows numbered one UPDATE at a time in isql.
        QString script = QStringLiteral("SET AUTODDL OFF;\n");
        std::int64_t rows = 0;
        {
            db::Transaction tr(connection, QStringLiteral("ScriptTR"), db::Isolation::ReadCommitted);
            db::Statement s(tr, QStringLiteral("select IDGIORNALE from GIORNALE where DATAREGISTRAZIONE >= :F and "
                                               "DATAREGISTRAZIONE <= :T order by DATAREGISTRAZIONE, NUMEROREGISTRAZIONE, RIGA"));
            s.bind(QStringLiteral("F"), period.from).bind(QStringLiteral("T"), period.to);
            s.execute();
            while (s.next())
                script += QStringLiteral("UPDATE GIORNALE SET NUMEROREGISTRO = %1 WHERE IDGIORNALE = %2;\n")
                              .arg(++rows)
                              .arg(s.value(0).toInt());
            tr.rollback();
        }
        script += QStringLiteral("COMMIT;\n");
        // isql numbers its own copy, so that both start from the same rows (a
        // row rewritten twice pays for its first back version).
        connection.close();
        const QString isqlCopy = database + QStringLiteral(".isql");
        QFile::remove(isqlCopy);
        if (!QFile::copy(database, isqlCopy)) {
            std::fprintf(stderr, "copia non riuscita: %s\n", qPrintable(isqlCopy));
            return 1;
        }
        const double raw = isql(isqlCopy, script);
        QFile::remove(isqlCopy);
        connection.open();
        // What the window does (numbering, then the pages spooled behind the
        // preview), then the same print written as PDF (the archive).
        struct Spooled : PrintOutput {
            reports::PageSpool spool;
            void add(const reports::Report &r) override { r.run([this](reports::Page &&p) { spool.append(p); }); }
            int pageCount() const override { return spool.count(); }
            bool deliver(QString *) override { return true; }
        };
        const QString pdf = QDir::temp().filePath(QStringLiteral("bench-giornale.pdf"));
        const FinalJournalFields fields{period.from.toString(QStringLiteral("dd/MM/yy")),
                                        period.to.toString(QStringLiteral("dd/MM/yy")), firstNumber,
                                        QStringLiteral("1")};
        const double rawCpu = g_isqlCpu;
        for (const bool toPdf : {false, true}) {
            QElapsedTimer t;
            t.start();
            const double cpuBefore = cpuSeconds(RUSAGE_SELF);
            JournalPrintController c(connection, prompter, progress);
            Spooled spooled;
            PdfOutput pdfOut(pdf);
            PrintOutput &out = toPdf ? static_cast<PrintOutput &>(pdfOut) : spooled;
            const bool ok = c.printFinal(fields, out);
            const double ours = t.nsecsElapsed() / 1e9;
            std::printf("giornale: %lld righe, %d pagine, %s\n", static_cast<long long>(rows), out.pageCount(),
                        ok ? "stampato" : "NON stampato");
            report(toPdf ? "di nuovo, in PDF (numeri invariati) / UPDATE per riga"
                         : "giornale numerato (anteprima) / UPDATE per riga",
                   ours, raw);
            report("  tempo di processore", cpuSeconds(RUSAGE_SELF) - cpuBefore, rawCpu);
        }
        QFile::remove(pdf);
    }

    if (mode == QLatin1String("balance") || mode == QLatin1String("all")) {
        const QString sql = QStringLiteral(
                                "select g.conto, g.sottoconto, sc.descrizione, sum(g.dare) as SUMDARE, sum(g.avere) AS "
                                "SUMAVERE, c.descrizione as nomeconto from giornale g, sottoconti sc, conti c where "
                                "g.conto = sc.numeroconto and g.sottoconto = sc.numerosottoconto and sc.bilancio = 'S' "
                                "and g.dataregistrazione >= '%1' and g.dataregistrazione <= '%2' and g.conto = "
                                "c.numeroconto group by g.conto, g.sottoconto, sc.descrizione, c.descrizione order by "
                                "g.conto, g.sottoconto;\n")
                                .arg(date(period.from), date(period.to));
        double raw = 1e9, ours = 1e9;
        std::size_t accounts = 0;
        int pages = 0;
        // The machine is shared: alternate the two and keep the best of three.
        for (int round = 0; round < 3; ++round) {
            connection.close();
            raw = std::min(raw, isql(database, sql));
            connection.open();
            QElapsedTimer t;
            t.start();
            db::Transaction tr(connection, QStringLiteral("BilancioTR"), db::Isolation::ReadCommitted);
            // With the window's progress hook, which costs a call per row.
            const RowTick step = stepsOf(progress);
            const auto balances = readBalances(tr, period, step);
            DocumentOutput out;
            printBalance(out, loadBooksCompany(tr), period, balanceContents(balances, {}), step);
            tr.rollback();
            ours = std::min(ours, t.nsecsElapsed() / 1e9);
            accounts = balances.size();
            pages = out.pageCount();
        }
        std::printf("bilancio: %zu sottoconti, %d pagine\n", accounts, pages);
        report("bilancio dell'anno (impaginato) / query aggregata", ours, raw);
    }

    if (mode == QLatin1String("settlement") || mode == QLatin1String("all")) {
        const Period q = quarter ? period : Period{QDate(year, 1, 1), QDate(year, 3, 31)};
        const QString join = QStringLiteral(" from ElementiRegistroIva er, RegistroIva r where er.idmoviva = r.idmoviva "
                                            "and er.tiporegistro = r.tiporegistro and r.datareg >= '%1' and r.datareg <= "
                                            "'%2'")
                                 .arg(date(q.from), date(q.to));
        QString sql = QStringLiteral("select er.codiceiva, er.assoggettamento, er.aliquota, er.tiporegistro, "
                                     "er.differita, sum(er.imponibile), sum(er.importo)")
                      + join
                      + QStringLiteral(" group by er.codiceiva, er.assoggettamento, er.aliquota, er.tiporegistro, "
                                       "er.differita order by er.aliquota, er.tiporegistro;\n");
        for (const char *cond : {"er.differita = 'N' and er.detraibile = 'S' and er.tiporegistro = 'V' and r.tiporegistro = 'V'",
                                 "er.differita = 'E' and er.detraibile = 'S' and er.tiporegistro = 'V'",
                                 "er.differita = 'P' and er.detraibile = 'S' and er.tiporegistro = 'V'",
                                 "er.differita = 'N' and er.detraibile = 'S' and er.tiporegistro = 'A' and r.tiporegistro = 'A'"})
            sql += QStringLiteral("select sum(er.importo)") + join + QStringLiteral(" and ") + QString::fromLatin1(cond)
                   + QStringLiteral(";\n");
        double raw = 1e9, ours = 1e9;
        VatSettlementData data;
        for (int round = 0; round < 3; ++round) {
            connection.close();
            raw = std::min(raw, isql(database, sql));
            connection.open();
            QElapsedTimer t;
            t.start();
            db::Transaction tr(connection, QStringLiteral("IvaTR"), db::Isolation::ReadCommitted);
            data = readVatSettlement(tr, q, {}, stepsOf(progress));
            DocumentOutput out;
            out.add(vatSettlementReport(loadBooksCompany(tr), data));
            tr.rollback();
            ours = std::min(ours, t.nsecsElapsed() / 1e9);
        }
        std::printf("liquidazione: %zu righe, %s IVA per il periodo %s\n", data.lines.size(),
                    qPrintable(vatSideText(data.result.finalSide)), data.result.finalAmount.toPlainString().c_str());
        report("liquidazione IVA del trimestre / query in isql", ours, raw);
    }
    connection.close();
    return 0;
}
