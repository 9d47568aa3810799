/*
 * Reads the period's debit and credit totals per sub-account, and turns a built trial balance and
 * balance sheet into reports laid out into a PrintOutput. printBalance adds the trial balance
 * first, then four sheet sections. Each is a separate report whose page numbering continues from
 * the pages already in the output. A single tick callback follows the rows across all five
 * reports, with the count running on from one report to the next so that it ends at
 * BalanceContents::rows().
 */
#include "accounting/books/BalancePrint.h"

#include "accounting/books/PrintOutput.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "db/Statement.h"
#include "reports/Report.h"

namespace versatio::accounting {

using reports::Band;
using reports::Columns;
using reports::TextStyle;

std::vector<AccountBalance> readBalances(db::Transaction &tr, const Period &period, const RowTick &tick)
{
    // Summed per sub-account first, then named: the chart is read once per
    // sub-account, not once per journal row.
    db::Statement s(tr, QStringLiteral(
                            "select a.CONTO, a.SOTTOCONTO, sc.DESCRIZIONE, c.DESCRIZIONE, c.TIPO, sc.BILANCIO, a.SUMDARE, "
                            "a.SUMAVERE from (select g.CONTO, g.SOTTOCONTO, sum(g.DARE) as SUMDARE, sum(g.AVERE) as "
                            "SUMAVERE from GIORNALE g where g.DATAREGISTRAZIONE >= :DATAINIZIO and g.DATAREGISTRAZIONE "
                            "<= :DATAFINE group by g.CONTO, g.SOTTOCONTO) a left join SOTTOCONTI sc on sc.NUMEROCONTO = "
                            "a.CONTO and sc.NUMEROSOTTOCONTO = a.SOTTOCONTO left join CONTI c on c.NUMEROCONTO = a.CONTO "
                            "order by a.CONTO, a.SOTTOCONTO"));
    // Both dates are inclusive: rows registered on period.from and on period.to are both summed.
    s.bind(QStringLiteral("DATAINIZIO"), period.from).bind(QStringLiteral("DATAFINE"), period.to);
    s.execute();
    std::vector<AccountBalance> out;
    while (s.next()) {
        AccountBalance a;
        a.conto = s.value(0).toString();
        a.sottoconto = s.value(1).toString();
        a.descrizione = s.value(2).toString();
        a.nomeConto = s.value(3).toString();
        a.tipo = s.value(4).toString();
        // Only an exact "S" marks a sub-account for the balance sheet. Any other value, including
        // the null of a sub-account missing from the chart, gives false.
        a.bilancio = s.value(5).toString() == QLatin1String("S");
        a.dare = s.value(6).toMoney();
        a.avere = s.value(7).toMoney();
        out.push_back(std::move(a));
        // The tick gets the count of rows read so far, starting at 1.
        if (tick)
            tick(static_cast<std::int64_t>(out.size()));
    }
    return out;
}

namespace {

QString amount(Money m)
{
    return formatAmount(m);
}

const TextStyle kCell = TextStyle{}.size(8).noWrap();

// Company name and page number over the section title and its column titles.
void sectionHeader(Band &b, const BooksCompany &company, const QString &title, const QStringList &titles,
                   const Columns &cols)
{
    // The company name stops 40 units short of the right edge to leave room for the page number,
    // which is taken from the band's context. The section title goes below, and the column titles
    // sit between the rules at 13 and 19.
    b.text(0, 0, b.width() - 40, 5, company.ragione, TextStyle{}.bold().size(10));
    b.text(b.width() - 40, 0, 40, 5, QStringLiteral("Pag. %1").arg(b.ctx().number), TextStyle{}.bold().right());
    b.text(0, 6, b.width(), 6, title, TextStyle{}.bold().size(11).center());
    b.hline(13, reports::Pen{0.3});
    b.row(cols, 13.5, 5, titles, kCell.bold());
    b.hline(19, reports::Pen{0.3});
}

struct TotalLine {
    QString caption;
    Money value;
};

reports::Report sheetSection(const BooksCompany &company, const QString &title, const QString &side,
                             const BalanceSection &section, bool withExcess, std::vector<TotalLine> totals,
                             int firstPage, const RowTick &tick, std::int64_t rowsBefore)
{
    // Landscape like the trial balance: the sections of one print share the paper.
    reports::Report r(reports::PageSetup::a4Landscape().withMargins(10, 10, 10, 10), title);
    // Numbering starts at the page the caller passes, so a section carries on the numbering of the
    // reports added before it.
    r.firstPageNumber(firstPage);
    // The fourth column holds the excess, which is filled only on ledger lines of sections
    // withExcess; its title stays empty here and is set in the page header.
    const Columns cols({{QString(), 14}, {QString(), 26}, {side, 150}, {QString(), 42, Qt::AlignRight},
                        {QStringLiteral("IMPORTO"), 45, Qt::AlignRight}});
    r.pageHeader([=](Band &b) {
        sectionHeader(b, company, title, {QStringLiteral("Conto"), QStringLiteral("Sottoconto"), side,
                                          withExcess ? QStringLiteral("Eccedenza") : QString(), QStringLiteral("IMPORTO")},
                      cols);
    });
    // section is captured by reference, so it must outlive the report's layout. The tick is offset
    // by rowsBefore: with 40 trial rows before it, the first asset row reports 41.
    r.detail(static_cast<int>(section.lines.size()), [=, &section](Band &b, int i) {
        if (tick)
            tick(rowsBefore + i + 1);
        const BalanceLine &l = section.lines[static_cast<size_t>(i)];
        const TextStyle s = l.ledger ? kCell.bold() : kCell;
        // Ledger lines are bold, then followed by a thin grey rule and a minimum height of 6.5,
        // which sets each ledger account apart from the next one.
        if (l.ledger) {
            b.row(cols, 0, 4.5, {l.conto, QString(), l.descrizione, withExcess ? amount(l.excess) : QString(), amount(l.amount)}, s);
            b.hline(5, reports::Pen{0.1, Qt::gray});
            b.setMinHeight(6.5);
        } else {
            b.row(cols, 0, 4.5, {l.conto, l.sottoconto, l.descrizione, QString(), amount(l.amount)}, s);
        }
    });
    r.summary([=](Band &b) {
        // Each total gets its own line, 6 apart starting at y = 3. The caption spans the side and
        // excess columns, and the value sits under IMPORTO.
        double y = 3;
        for (const TotalLine &t : totals) {
            b.text(cols.x(2), y, cols.width(2) + cols.width(3), 5, t.caption, kCell.bold());
            b.text(cols.x(4), y, cols.width(4), 5, amount(t.value), kCell.bold().right());
            y += 6;
        }
    });
    return r;
}

reports::Report trialSection(const BooksCompany &company, const QString &title, const TrialBalance &t,
                             const RowTick &tick)
{
    reports::Report r(reports::PageSetup::a4Landscape().withMargins(10, 10, 10, 10), title);
    const Columns cols({{QStringLiteral("Conto"), 14},
                        {QStringLiteral("Sottoconto"), 24},
                        {QStringLiteral("Descrizione"), 95},
                        {QStringLiteral("DARE"), 36, Qt::AlignRight},
                        {QStringLiteral("AVERE"), 36, Qt::AlignRight},
                        {QStringLiteral("SALDO DARE"), 36, Qt::AlignRight},
                        {QStringLiteral("SALDO AVERE"), 36, Qt::AlignRight}});
    r.pageHeader([=](Band &b) {
        QStringList titles;
        // The header titles are read back from the columns, so renaming a column changes both.
        for (int c = 0; c < cols.count(); ++c)
            titles << cols[c].title;
        sectionHeader(b, company, title, titles, cols);
    });
    r.detail(static_cast<int>(t.lines.size()), [=, &t](Band &b, int i) {
        // The trial balance is laid out first, so its ticks start from 1 with no offset.
        if (tick)
            tick(i + 1);
        const TrialLine &l = t.lines[static_cast<size_t>(i)];
        b.row(cols, 0, 4.5,
              {l.conto, l.sottoconto, l.descrizione, amount(l.dare), amount(l.avere), amount(l.saldoDare),
               amount(l.saldoAvere)},
              l.ledger ? kCell.bold() : kCell);
        if (l.ledger) {
            b.hline(5, reports::Pen{0.1, Qt::gray});
            b.setMinHeight(6.5);
        }
    });
    r.summary([=, &t](Band &b) {
        b.hline(2, reports::Pen{0.3});
        b.row(cols, 3, 5,
              {QString(), QString(), QStringLiteral("TOTALI"), amount(t.dare), amount(t.avere), amount(t.saldoDare),
               amount(t.saldoAvere)},
              kCell.bold());
    });
    return r;
}

} // namespace

std::int64_t BalanceContents::rows() const
{
    // This must count exactly the rows the five reports tick, or the bar stops short of its total
    // or runs past it.
    return static_cast<std::int64_t>(trial.lines.size() + sheet.assets.lines.size() + sheet.liabilities.lines.size()
                                     + sheet.costs.lines.size() + sheet.revenues.lines.size());
}

BalanceContents balanceContents(const std::vector<AccountBalance> &balances, const BalanceOptions &options)
{
    // Both are built from the same rows and options. The final-positions flag only decides which
    // totals the liability and revenue sections show.
    return {buildTrialBalance(balances, options), buildBalanceSheet(balances, options), options.situazioniFinali};
}

void printBalance(PrintOutput &output, const BooksCompany &company, const Period &period,
                  const BalanceContents &contents, const RowTick &tick)
{
    const QString from = formatDate(period.from);
    const QString to = formatDate(period.to);
    const TrialBalance &trial = contents.trial;
    output.add(trialSection(company, QStringLiteral("BILANCIO DI VERIFICA DAL ") + from + QStringLiteral("    AL ") + to,
                            trial, tick));

    const BalanceSheet &s = contents.sheet;
    const QString patrimonial = QStringLiteral("STATO PATRIMONIALE DAL ") + from + QStringLiteral("    AL ") + to;
    const QString economic = QStringLiteral("CONTO ECONOMICO DAL ") + from + QStringLiteral("    AL ") + to;
    const bool finals = contents.finalPositions;
    // Liabilities always show their own total and the excess total, and revenues their own total.
    // With Situazioni Finali, both also show the period result and the balancing total.
    std::vector<TotalLine> liabilities{{QStringLiteral("TOTALE PASSIVITA'"), s.liabilities.total},
                                       {QStringLiteral("TOTALE ECCEDENZE"), s.excessTotal}};
    if (finals) {
        liabilities.push_back({QStringLiteral("UTILE / PERDITA' DEL PERIODO"), s.patrimonialResult});
        liabilities.push_back({QStringLiteral("TOTALE A PAREGGIO"), s.patrimonialBalancing});
    }
    std::vector<TotalLine> revenues{{QStringLiteral("TOTALE RICAVI"), s.revenues.total}};
    if (finals) {
        revenues.push_back({QStringLiteral("UTILE / PERDITA' DEL PERIODO"), s.economicResult});
        revenues.push_back({QStringLiteral("TOTALE A PAREGGIO"), s.economicBalancing});
    }
    // Each section goes on from the trial balance's pages and rows.
    std::int64_t rowsBefore = static_cast<std::int64_t>(trial.lines.size());
    const auto section = [&](const QString &title, const QString &side, const BalanceSection &lines, bool withExcess,
                             std::vector<TotalLine> totals) {
        // output.pageCount() + 1 is read as each section is added, so the calls must stay in this
        // order: for example, a three-page trial balance makes the assets start at page 4.
        output.add(sheetSection(company, title, side, lines, withExcess, std::move(totals), output.pageCount() + 1,
                                tick, rowsBefore));
        rowsBefore += static_cast<std::int64_t>(lines.lines.size());
    };
    section(patrimonial, QStringLiteral("ATTIVITA'"), s.assets, true, {{QStringLiteral("TOTALE ATTIVITA'"), s.assets.total}});
    section(patrimonial, QStringLiteral("PASSIVITA'"), s.liabilities, true, liabilities);
    section(economic, QStringLiteral("COSTI"), s.costs, false, {{QStringLiteral("TOTALE COSTI"), s.costs.total}});
    section(economic, QStringLiteral("RICAVI"), s.revenues, false, revenues);
}

} // namespace versatio::accounting
