// How long the statistics take on a demo database, beside isql:
//   bench_statistics DIR [RUNS]
// DIR holds Database/RidoDE.GDB (a copy: the first connection adds missing
// indexes). For every year of the invoices, and for the customer with the
// most invoices, times the statistics search as the window runs it (query,
// rows, totals) and the same statement run by isql-fb, each the median of
// RUNS runs (default 5) after one warm-up, and their ratio; then the time from
// "Cerca" to the chart drawn in the window.
#include "BenchSupport.h"
#include "app/TData.h"
#include "db/ConnectionSettings.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "statistics/turnover/StatisticheController.h"
#include "statistics/turnover/TStatisticheForm.h"
#include "statistics/turnover/TurnoverChartView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace versatio;

namespace {

// Takes the times by value so sorting leaves the caller's vector alone; for an even count it
// returns the upper of the two middle values (times 3, 1, 4, 2 sort to 1, 2, 3, 4 and give 3), and
// an empty vector gives 0.
double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double msSince(const QElapsedTimer &t)
{
    // Nanoseconds over 1e6 keep the fractions of a millisecond: 1234567 ns give 1.234567 ms.
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The statement as isql runs it: the parameters written as literals.
QString literalSql(const statistics::StatisticsCriteria &c)
{
    // Builds the same statement the window binds, so isql and the program run identical SQL and
    // differ only in how the values arrive.
    const statistics::StatisticsQuery q = statistics::statisticsQuery(c);
    QString sql = q.sql;
    for (auto it = q.params.begin(); it != q.params.end(); ++it) {
        const db::Value &v = it.value();
        // Dates become SQL date literals in ISO form, since the script has no way to bind them;
        // any other value, such as a customer id of 42, is written as its plain text.
        const QString literal = v.kind() == db::Value::Kind::Date
                                    ? QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate))
                                    : v.toString();
        // The word boundary after the key stops one parameter from matching the start of a longer
        // parameter name.
        sql.replace(QRegularExpression(QStringLiteral(":%1\\b").arg(it.key())), literal);
    }
    return sql;
}

// Each statement run `runs` + 1 times by isql-fb (the first is a warm-up);
// the median of the elapsed times isql reports, in ms.
std::vector<double> isqlMedians(const QString &database, const std::vector<QString> &statements, int runs)
{
    // The script is flushed but kept open, so isql-fb reads it whole while the temporary file
    // still exists; it goes away when the function returns.
    QTemporaryFile script;
    script.open();
    // With statistics on, isql prints an "Elapsed time = ... sec" line after each statement; those
    // lines are the only timings parsed below.
    script.write("SET STATS ON;\n");
    // Each statement is written runs + 1 times in a row, so the timings come back in consecutive
    // blocks, one block per statement.
    for (const QString &sql : statements)
        for (int i = 0; i <= runs; ++i)
            script.write((sql + QStringLiteral(";\n")).toUtf8());
    script.flush();
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-i"),
                                           script.fileName(), database});
    // Waits with no timeout, so a hanging isql-fb hangs the whole bench.
    isql.waitForFinished(-1);
    // Both streams are joined so that the timing lines are found whichever of them carries them.
    const QString out = QString::fromUtf8(isql.readAllStandardOutput()) + QString::fromUtf8(isql.readAllStandardError());
    std::vector<double> elapsed;
    const QRegularExpression re(QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+) sec"));
    for (auto m = re.globalMatch(out); m.hasNext();)
        elapsed.push_back(m.next().captured(1).toDouble() * 1000.0);
    std::vector<double> medians;
    for (size_t s = 0; s < statements.size(); ++s) {
        // With runs = 5 each block holds 6 timings; statement 1 starts at index 6, skips its
        // warm-up and uses indexes 7 to 11.
        const size_t first = s * static_cast<size_t>(runs + 1) + 1;   // after the warm-up
        // Too few timings (isql failed, or a statement gave an error) prints the start of the
        // output and returns nothing, so the table then shows 0 and no ratio for every case.
        if (first + static_cast<size_t>(runs) > elapsed.size()) {
            std::fprintf(stderr, "isql-fb non ha dato i tempi attesi:\n%s\n", qPrintable(out.left(2000)));
            return {};
        }
        medians.push_back(medianOf({elapsed.begin() + static_cast<long>(first),
                                    elapsed.begin() + static_cast<long>(first + static_cast<size_t>(runs))}));
    }
    return medians;
}

// One row of the table: the window's input, the matching criteria for isql, and the program's
// median time with the months it found.
struct Case {
    QString name;
    statistics::StatisticsInput input;
    statistics::StatisticsCriteria criteria;
    double programMs = 0;
    size_t months = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the form be created and painted without a display, unless the
    // caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const std::optional<db::ConnectionSettings> database = bench::demoDatabase(args, "CARTELLA [PROVE]");
    if (!database)
        return 2;
    const db::ConnectionSettings &settings = *database;
    // A non-numeric RUNS reads as 0 and is raised to 1.
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;
    // The prompter counts every message the controller or form would show; any at all fails the
    // run.
    bench::ConsolePrompter prompter;

    std::vector<Case> cases;
    {
        // The block scope ends this connection before isql-fb opens the same file.
        QElapsedTimer connecting;
        connecting.start();
        app::TData data(settings);
        data.connectDatabase();
        std::printf("Database: %s\nConnessione (con gli indici mancanti): %.0f ms\n", qPrintable(settings.database),
                    msSince(connecting));
        db::Transaction tr(data.database(), QStringLiteral("BenchTR"), db::Isolation::ReadCommitted);
        // Years run from the first to the last invoice year, both included, so a year with no
        // invoices still gets its case.
        db::Statement years(tr, QStringLiteral("SELECT MIN(EXTRACT(YEAR FROM DATAFAT)), MAX(EXTRACT(YEAR FROM DATAFAT)) FROM FATTURE"));
        years.execute();
        years.next();
        const int first = static_cast<int>(years.value(0).toInt());
        const int last = static_cast<int>(years.value(1).toInt());
        years.closeCursor();
        // The customer with the most invoices, used for the single by-customer case.
        db::Statement best(tr, QStringLiteral("SELECT FIRST 1 IDCLIENTE, COUNT(*) FROM FATTURE GROUP BY IDCLIENTE ORDER BY 2 DESC"));
        best.execute();
        best.next();
        const std::int64_t customer = best.value(0).toInt();
        const std::int64_t invoices = best.value(1).toInt();
        best.closeCursor();
        tr.rollback();

        for (int y = first; y <= last; ++y) {
            Case c;
            c.name = QStringLiteral("anno %1").arg(y);
            c.input.byDates = true;
            // The input is text in the window's dd/mm/yyyy form, while the criteria carry real
            // dates for the isql statement.
            c.input.dataIniziale = QStringLiteral("01/01/%1").arg(y);
            c.input.dataFinale = QStringLiteral("31/12/%1").arg(y);
            c.criteria = {QDate(y, 1, 1), QDate(y, 12, 31), std::nullopt};
            cases.push_back(c);
        }
        Case one;
        one.name = QStringLiteral("cliente %1 (%2 fatture)").arg(customer).arg(invoices);
        one.input.byCustomer = true;
        one.input.idCliente = customer;
        one.criteria = {std::nullopt, std::nullopt, customer};
        cases.push_back(one);

        statistics::StatisticheController controller(data, prompter);
        for (Case &c : cases) {
            std::vector<double> t;
            // The first search of each case is a warm-up and is not timed.
            for (int i = 0; i <= runs; ++i) {
                QElapsedTimer timer;
                timer.start();
                controller.search(c.input);
                if (i > 0)
                    t.push_back(msSince(timer));
            }
            c.programMs = medianOf(t);
            // The month count comes from the last of the timed searches.
            c.months = controller.months().size();
        }
    }

    // isql opens the file in its own engine once the program has let it go.
    std::vector<QString> statements;
    for (const Case &c : cases)
        statements.push_back(literalSql(c.criteria));
    // Medians come back in the order of the cases, one per statement, or none at all.
    const std::vector<double> isql = isqlMedians(settings.database, statements, runs);

    std::printf("\n%-34s %6s %12s %12s %8s\n", "Statistiche", "mesi", "programma", "isql-fb", "rapporto");
    for (size_t i = 0; i < cases.size(); ++i) {
        // A missing isql time prints 0 and a ratio of 0 rather than dividing by zero.
        const double other = i < isql.size() ? isql[i] : 0.0;
        std::printf("%-34s %6zu %9.1f ms %9.1f ms %8.2f\n", qPrintable(cases[i].name), cases[i].months,
                    cases[i].programMs, other, other > 0 ? cases[i].programMs / other : 0.0);
    }

    // From "Cerca" to the chart drawn: the search, the chart built and painted.
    app::TData data(settings);
    data.connectDatabase();
    statistics::TStatisticheForm form(data, prompter);
    form.resize(1600, 950);
    form.show();
    // Lets the shown form lay itself out before anything is timed.
    QApplication::processEvents();
    std::printf("\n%-34s %12s\n", "Dal Cerca al grafico disegnato", "mediana");
    // The first year, the last year (the case just before the customer case) and the customer
    // case.
    for (const Case &c : {cases.front(), cases.at(cases.size() - 2), cases.back()}) {
        form.dateCriterion()->setChecked(c.input.byDates);
        form.customerCriterion()->setChecked(false);
        form.updateCriteria();
        // The form takes a two-digit year, so dd/mm/yyyy becomes dd/mm/yy: the first six
        // characters plus the last two.
        form.dataIniziale()->setText(c.input.dataIniziale.left(6) + c.input.dataIniziale.right(2));
        form.dataFinale()->setText(c.input.dataFinale.left(6) + c.input.dataFinale.right(2));
        std::vector<double> t;
        for (int i = 0; i <= runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            // With the customer box left unticked, the customer case goes straight to the form's
            // controller.
            if (c.input.byCustomer)
                form.controller().search(c.input);
            else
                form.searchStatistics();
            QApplication::processEvents();
            // Grabbing the chart forces a full paint, so the time covers drawing as well as the
            // search.
            form.chartView()->grab();   // the whole chart painted
            if (i > 0)
                t.push_back(msSince(timer));
        }
        std::printf("%-34s %9.1f ms   (%d barre)\n", qPrintable(c.name), medianOf(t), form.chartView()->barCount());
    }
    if (prompter.shown > 0)
        std::printf("ATTENZIONE: %d messaggi mostrati\n", prompter.shown);
    // Exits with 1 when any message was shown, so a run that put up a message counts as a failure.
    return prompter.shown > 0 ? 1 : 0;
}
