// How long the accountant waits for the archives of the entry window on a
// demo database, against the same query run by isql:
//   bench_accounting_archive DIR [RUNS]
// DIR holds Database/RidoDE.GDB (a copy: the first connection adds the
// window's indexes). For the journal archive's search of a registration
// number and of a day, and the VAT archive's search of a month, it times the
// controller's search up to the first rows shown and up to every row, each
// the median of RUNS searches (default 5), and runs the same statement, with
// the same values written in, through isql-fb with SET STATS (its "Elapsed
// time": execution and fetching of every row on the engine's side).
#include "BenchSupport.h"
#include "accounting/entry/EntryController.h"
#include "accounting/entry/JournalArchive.h"
#include "accounting/entry/JournalEntryController.h"
#include "accounting/vat/VatArchive.h"
#include "accounting/vat/VatRegistrationController.h"
#include "app/TData.h"
#include "core/Dates.h"
#include "db/ConnectionSettings.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace versatio;
using bench::ConsolePrompter;
using namespace versatio::accounting;

namespace {


double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double msSince(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The statement with its values written in, for isql.
QString literalSql(const SearchQuery &q)
{
    QString sql = q.sql;
    QStringList names = q.params.keys();
    // Longer names first, so that :DATAREGFINE is not taken for :DATAREG.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &name : names) {
        const db::Value v = q.params.value(name);
        QString literal;
        if (v.kind() == db::Value::Kind::Date)
            literal = QStringLiteral("'%1'").arg(v.toDate().toString(Qt::ISODate));
        else if (v.kind() == db::Value::Kind::Text)
            literal = QStringLiteral("'%1'").arg(v.toString().replace(QLatin1Char('\''), QStringLiteral("''")));
        else
            literal = v.toString();
        sql.replace(QLatin1Char(':') + name, literal, Qt::CaseInsensitive);
    }
    return sql;
}

// isql's own elapsed time for the statement, the median of `runs`.
double isqlMs(const QString &database, const QString &sql, int runs)
{
    QTemporaryFile script;
    script.open();
    script.write(QStringLiteral("SET STATS ON;\nSET HEADING OFF;\n%1;\n").arg(sql).toUtf8());
    script.close();
    static const QRegularExpression elapsed(QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+)"));
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QProcess isql;
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-q"),
                                               QStringLiteral("-i"), script.fileName(), database});
        if (!isql.waitForFinished(600000))
            return -1;
        const auto m = elapsed.match(QString::fromUtf8(isql.readAllStandardOutput() + isql.readAllStandardError()));
        if (!m.hasMatch())
            return -1;
        t.push_back(m.captured(1).toDouble() * 1000.0);
    }
    return median(t);
}

struct Result {
    double firstMs = 0, allMs = 0, isqlMs = 0;
    int rows = 0;
};

void print(const char *what, const Result &r)
{
    std::printf("%-42s prime righe %7.1f ms   tutte (%5d) %7.1f ms   isql %7.1f ms   rapporto %5.2f / %5.2f\n", what,
                r.firstMs, r.rows, r.allMs, r.isqlMs, r.isqlMs > 0 ? r.firstMs / r.isqlMs : 0.0,
                r.isqlMs > 0 ? r.allMs / r.isqlMs : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "Uso: %s CARTELLA [PROVE]\n", argv[0]);
        return 2;
    }
    const QString path = QFileInfo(QDir(args.at(1)).filePath(QStringLiteral("Database/RidoDE.GDB"))).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Database non trovato: %s\n", qPrintable(path));
        return 1;
    }
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;
    db::ConnectionSettings settings;
    settings.database = path;
    settings.embedded = true;
    settings.password = db::administratorPassword();
    ConsolePrompter prompter;

    QElapsedTimer first;
    first.start();
    app::TData data(settings);
    data.connectDatabase();
    std::printf("Database: %s\nPrima connessione (con gli indici nuovi): %.1f s\n", qPrintable(path), msSince(first) / 1000.0);

    // What to look for: the latest year, an entry in its middle, its busiest day, a month of registrations.
    db::Transaction pick(data.database(), QStringLiteral("BenchPickTR"), db::Isolation::ReadCommitted);
    const int year = static_cast<int>(db::Statement(pick, QStringLiteral("SELECT EXTRACT(YEAR FROM MAX(DATAREGISTRAZIONE)) "
                                                                         "FROM GIORNALE")).scalar().toInt());
    db::Statement middle(pick, QStringLiteral("SELECT MAX(NUMEROREGISTRAZIONE) / 2 FROM GIORNALE WHERE DATAREGISTRAZIONE "
                                              ">= :F AND DATAREGISTRAZIONE < :N"));
    middle.bind(QStringLiteral("F"), yearRange(year).first).bind(QStringLiteral("N"), yearRange(year).next);
    const int number = static_cast<int>(middle.scalar().toInt());
    db::Statement day(pick, QStringLiteral("SELECT FIRST 1 DATAREGISTRAZIONE FROM GIORNALE WHERE DATAREGISTRAZIONE >= :F "
                                           "AND DATAREGISTRAZIONE < :N GROUP BY DATAREGISTRAZIONE ORDER BY COUNT(*) DESC"));
    day.bind(QStringLiteral("F"), yearRange(year).first).bind(QStringLiteral("N"), yearRange(year).next);
    const QDate busiest = day.scalar().toDate();
    const QDate month(year, busiest.month(), 1);
    pick.rollback();
    std::printf("Anno %d, registrazione %d, giorno %s, mese %s\n\n", year, number, qPrintable(formatDate(busiest)),
                qPrintable(formatDate(month, "mm/yyyy")));

    EntryController entry(data, prompter, EntryMode::Manual);
    const auto timeSearch = [&](const std::function<bool()> &search, db::Dataset &rows, const SearchQuery &query) {
        Result r;
        std::vector<double> firstRows, allRows;
        for (int i = 0; i < runs; ++i) {
            // The rows of the run before go first: freeing them is not the search's time.
            rows.close();
            QElapsedTimer t;
            t.start();
            search();  // opens the list: its first rows are read and shown
            firstRows.push_back(msSince(t));
            rows.fetchAll();
            allRows.push_back(msSince(t));
            r.rows = rows.rowCount();
        }
        r.firstMs = median(firstRows);
        r.allMs = median(allRows);
        r.isqlMs = isqlMs(path, literalSql(query), runs);
        return r;
    };

    JournalArchiveCriteria byNumber;
    byNumber.numeroInterno = number;
    byNumber.annoInterno = year;
    byNumber.annoContabile = year;
    print("Archivio movimenti: numero registrazione",
          timeSearch([&] { return entry.journal().search(byNumber); }, entry.journal().archive(),
                     std::get<SearchQuery>(journalArchiveQuery(byNumber))));

    JournalArchiveCriteria byDay;
    byDay.dataRegistrazione = formatDate(busiest, "dd/mm/yy");
    byDay.annoContabile = year;
    print("Archivio movimenti: un giorno",
          timeSearch([&] { return entry.journal().search(byDay); }, entry.journal().archive(),
                     std::get<SearchQuery>(journalArchiveQuery(byDay))));

    JournalArchiveCriteria wholeYear;
    wholeYear.annoContabile = year;
    print("Archivio movimenti: tutto l'anno",
          timeSearch([&] { return entry.journal().search(wholeYear); }, entry.journal().archive(),
                     std::get<SearchQuery>(journalArchiveQuery(wholeYear))));

    VatArchiveCriteria byMonth;
    byMonth.dataRegistrazione = formatDate(month, "dd/mm/yy");
    byMonth.dataRegistrazioneFine = formatDate(month.addMonths(1).addDays(-1), "dd/mm/yy");
    print("Archivio IVA: un mese",
          timeSearch([&] { return entry.vat().search(byMonth); }, entry.vat().registrations(),
                     std::get<SearchQuery>(vatArchiveQuery(byMonth))));

    if (prompter.shown > 0)
        std::printf("ATTENZIONE: %d messaggi mostrati\n", prompter.shown);
    return prompter.shown > 0 ? 1 : 0;
}
