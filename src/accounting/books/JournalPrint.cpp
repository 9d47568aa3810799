/*
 * Reads the journal (GIORNALE) of a period and lays it out as the journal book or its control
 * print. JournalRows runs one select ordered by date, entry number and row. fetch pulls rows one
 * at a time into a two-slot window, so the report sees a row and the one before it without holding
 * the whole period. journalReport builds header, detail, fill and footer bands over one set of
 * columns, with Dare and Avere sums feeding the carried and page totals. It captures the rows by
 * reference, so they must outlive the report's layout.
 */
#include "accounting/books/JournalPrint.h"

#include "core/Dates.h"
#include "core/Format.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QStringList>

namespace versatio::accounting {

using reports::Band;
using reports::Column;
using reports::Columns;
using reports::TextStyle;

namespace {

// Thirteen columns read by position in fetch (0 to 12); the control select appends the account
// description as column 13.
const QString kColumns = QStringLiteral(
    "g.IDGIORNALE, g.NUMEROREGISTRAZIONE, g.DATAREGISTRAZIONE, g.NUMEROREGISTRO, g.NUMEROCAUSALE, "
    "g.DESCRIZIONECAUSALE, g.DESCRIZIONE, g.CONTO, g.SOTTOCONTO, g.DATAOPERAZIONE, g.CODICEOPERAZIONE, g.DARE, g.AVERE");
const QString kPeriod = QStringLiteral("g.DATAREGISTRAZIONE >= :DATAINIZIO and g.DATAREGISTRAZIONE <= :DATAFINE");
const QString kOrder = QStringLiteral(" order by g.DATAREGISTRAZIONE, g.NUMEROREGISTRAZIONE, g.RIGA");

// The boxes become fixed conditions: nothing typed reaches the SQL text.
QString filterSql(const JournalFilter &f)
{
    // "tutto" drops every type and mode condition, leaving only the period.
    if (f.tutto)
        return {};
    QStringList types, modes;
    if (f.vendite)
        types << QStringLiteral("g.TIPO = 'V'");
    if (f.acquisti)
        types << QStringLiteral("g.TIPO = 'A'");
    if (f.contabilita)
        types << QStringLiteral("g.TIPO = 'C'");
    if (f.automatica)
        modes << QStringLiteral("g.TIPOINSERIMENTO = 'A'");
    if (f.manuale)
        modes << QStringLiteral("g.TIPOINSERIMENTO = 'M'");
    // The boxes of each group are joined with "or", and the two groups with "and". Sales and
    // purchases with manual mode give " and (g.TIPO = 'V' or g.TIPO = 'A') and (g.TIPOINSERIMENTO
    // = 'M')". printControl refuses the print unless each group has a ticked box.
    return QStringLiteral(" and (%1) and (%2)")
        .arg(types.join(QStringLiteral(" or ")), modes.join(QStringLiteral(" or ")));
}

std::optional<int> optionalInt(const db::Value &v)
{
    // A NULL stays empty rather than becoming 0, so rows without a register or protocol number
    // print a blank cell.
    return v.isNull() ? std::nullopt : std::optional<int>(static_cast<int>(v.toInt()));
}

std::optional<Money> optionalMoney(const db::Value &v)
{
    return v.isNull() ? std::nullopt : std::optional<Money>(v.toMoney());
}

QString amountText(const std::optional<Money> &m)
{
    // A row with no amount on that side prints blank, not "0.00".
    return m ? formatMoney(*m, "0.00") : QString();
}

} // namespace

JournalRows::JournalRows(db::Transaction &tr, QDate from, QDate to)
    : m_select(std::make_unique<db::Statement>(
          tr, QStringLiteral("select ") + kColumns + QStringLiteral(" from GIORNALE g where ") + kPeriod + kOrder))
{
    // Both constructors only bind the period; the query runs on the first fetch.
    m_select->bind(QStringLiteral("DATAINIZIO"), from).bind(QStringLiteral("DATAFINE"), to);
}

// The left join keeps journal rows even when SOTTOCONTI has no matching sub-account.
JournalRows::JournalRows(db::Transaction &tr, QDate from, QDate to, const JournalFilter &filter)
    : m_select(std::make_unique<db::Statement>(
          tr, QStringLiteral("select ") + kColumns
                  + QStringLiteral(", sc.DESCRIZIONE from GIORNALE g left join SOTTOCONTI sc on sc.NUMEROCONTO = "
                                   "g.CONTO and sc.NUMEROSOTTOCONTO = g.SOTTOCONTO where ")
                  + kPeriod + filterSql(filter) + kOrder)),
      m_withAccountNames(true)
{
    m_select->bind(QStringLiteral("DATAINIZIO"), from).bind(QStringLiteral("DATAFINE"), to);
}

JournalRows::~JournalRows() = default;

bool JournalRows::fetch(int index)
{
    // Rows come strictly in order. Any index other than the next one, or any call after the end,
    // returns false without reading.
    if (m_done || index != m_fetched)
        return false;
    // Building a JournalRows costs no query until the report asks for row 0.
    if (index == 0)
        m_select->execute();
    if (!m_select->next()) {
        m_done = true;
        return false;
    }
    const db::Statement &s = *m_select;
    // Row i goes to slot i % 2 and overwrites row i - 2. After fetch(5), only at(5) and at(4) give
    // the rows of those indexes.
    JournalRow &r = m_window[static_cast<size_t>(index) % 2];
    r.idGiornale = s.value(0).toInt();
    r.numeroRegistrazione = static_cast<int>(s.value(1).toInt());
    r.dataRegistrazione = s.value(2).toDate();
    r.numeroRegistro = optionalInt(s.value(3));
    r.causale = s.value(4).toString();
    r.descrizioneCausale = s.value(5).toString();
    r.descrizione = s.value(6).toString();
    r.conto = s.value(7).toString();
    r.sottoconto = s.value(8).toString();
    r.dataOperazione = s.value(9).toDate();
    r.codiceOperazione = optionalInt(s.value(10));
    r.dare = optionalMoney(s.value(11));
    r.avere = optionalMoney(s.value(12));
    // Column 13 exists only in the control select.
    r.descrizioneConto = m_withAccountNames ? s.value(13).toString() : QString();
    // The hook runs after the row is filled but before m_fetched moves. A hook that throws, such
    // as a cancelled progress, leaves the row uncounted.
    if (m_hook)
        m_hook(r, index);
    ++m_fetched;
    return true;
}

reports::Report journalReport(const JournalLayout &layout, JournalRows &rows)
{
    const bool control = layout.control;
    reports::Report r(reports::PageSetup::a4Landscape().withMargins(10, 8, 10, 8),
                      control ? QStringLiteral("Libro giornale - stampa di controllo")
                              : QStringLiteral("Libro giornale %1").arg(layout.year));
    if (!control)
        r.firstPageNumber(layout.firstPage);

    // Both sets of widths add up to 277 mm. The control print narrows Causale, Descrizione and the
    // amounts to widen Conto, which also carries the account name.
    const Columns cols({{QStringLiteral("N.\nRegistr."), 16, Qt::AlignRight},
                        {QStringLiteral("Data\nRegistr."), 17},
                        {QStringLiteral("Causale"), control ? 40.0 : 48.0},
                        {QStringLiteral("Descrizione"), control ? 62.0 : 77.0},
                        {QStringLiteral("Conto"), control ? 53.0 : 24.0},
                        {QStringLiteral("Data"), 17},
                        {QStringLiteral("N.\nProtoc."), 14, Qt::AlignRight},
                        {QStringLiteral("Dare"), control ? 29.0 : 32.0, Qt::AlignRight},
                        {QStringLiteral("Avere"), control ? 29.0 : 32.0, Qt::AlignRight}});
    const TextStyle cell = TextStyle{}.size(7.5);
    const TextStyle fixedCell = cell.noWrap().fixed();
    const TextStyle bold = cell.bold();
    const std::string datePattern = control ? "dd/mm/yyyy" : "dd/mm/yy";

    // Rows without an amount add zero. The header and footer bands read these ids back as carried
    // and running totals.
    const reports::SumId dare = r.sum([&rows](int i) { return rows.at(i).dare.value_or(Money()); });
    const reports::SumId avere = r.sum([&rows](int i) { return rows.at(i).avere.value_or(Money()); });

    const BooksCompany company = layout.company;
    const int year = layout.year;
    r.pageHeader([=](Band &b) {
        double y = 0;
        // Only the final print has the company block; the title and page number start below its
        // 17.5 mm.
        if (!control)
            y = drawCompanyBlock(b, company, 120);
        const QString title = control ? QStringLiteral("LIBRO GIORNALE - STAMPA DI CONTROLLO")
                                      : QStringLiteral("LIBRO GIORNALE");
        b.text(0, y, b.width(), 6, title, TextStyle{}.bold().size(12).center());
        const QString page = control ? QStringLiteral("Pag. %1").arg(b.ctx().number)
                                     : QStringLiteral("Pag. %1 / %2").arg(b.ctx().number).arg(year);
        b.text(b.width() - 50, y, 50, 6, page, TextStyle{}.bold().size(9).right());
        y += 8;
        b.hline(y, reports::Pen{0.3});
        b.titles(cols, y + 0.5, 8, bold.middle());
        b.hline(y + 9, reports::Pen{0.3});
    });
    r.columnHeader([=](Band &b) {
        // The label spans columns 0 to 6 (up to x(7)), so the carried totals line up under Dare
        // and Avere.
        b.text(0, 0, cols.x(7), 5, QStringLiteral("RIPORTO DA PAGINA PRECEDENTE   "), bold.right().noWrap());
        b.text(cols.x(7), 0, cols.width(7), 5, formatMoney(b.ctx().carried(dare), "0.00"), bold.right().noWrap());
        b.text(cols.x(8), 0, cols.width(8), 5, formatMoney(b.ctx().carried(avere), "0.00"), bold.right().noWrap());
        b.hline(5.2, reports::Pen{0.15});
    });
    // The first lambda pulls row i on demand, and its false ends the detail; the second draws the
    // row 4.2 mm tall.
    r.streamedDetail([&rows](int i) { return rows.fetch(i); },
                     [=, &rows](Band &b, int i) {
                         const JournalRow &row = rows.at(i);
                         QString account = row.conto + row.sottoconto;
                         if (control && !row.descrizioneConto.isEmpty())
                             account += QLatin1Char('\n') + row.descrizioneConto;
                         const QStringList values = {
                             row.numeroRegistro ? QString::number(*row.numeroRegistro) : QString(),
                             formatDate(row.dataRegistrazione, datePattern),
                             (row.causale + QLatin1Char(' ') + row.descrizioneCausale).trimmed(),
                             row.descrizione,
                             account,
                             formatDate(row.dataOperazione, datePattern),
                             row.codiceOperazione ? QString::number(*row.codiceOperazione) : QString(),
                             amountText(row.dare),
                             amountText(row.avere)};
                         for (int c = 0; c < cols.count(); ++c) {
                             // Causale and Descrizione may wrap. Conto wraps only in the control
                             // print, where the account name goes on a second line; every other
                             // column stays on one fixed line.
                             const bool wraps = c == 2 || c == 3 || (control && c == 4);
                             const TextStyle s = (wraps ? cell : fixedCell);
                             // The register number, the protocol number and both amounts are
                             // right-aligned.
                             b.text(cols.x(c), 0, cols.width(c), 4.2, values[c],
                                    c == 0 || c >= 6 ? s.right() : s);
                         }
                         // A thin rule above the first row of each entry.
                         if (i == 0 || !row.sameEntry(rows.at(i - 1)))
                             b.hline(0, reports::Pen{0.1, Qt::gray});
                     },
                     4.2);
    // The rest of each page is ruled off, so nothing can be added to it.
    r.fill([=](Band &b) {
        const double h = b.height();
        const reports::Pen rule{0.1, Qt::gray};
        // Vertical rules at every column edge run the full height of the unused space.
        for (double x : cols.edges())
            b.line(x, 0, x, h, rule);
        const TextStyle dashes = cell.noWrap().fixed().colored(Qt::darkGray);
        // A row of dashes every 10 mm, only where a whole 10 mm step fits. Each column gets width
        // / 1.6 dashes, for example 20 for the 32 mm Dare column.
        for (double y = 0; y + 10 <= h; y += 10)
            for (int c = 0; c < cols.count(); ++c)
                b.text(cols.x(c), y + 2.5, cols.width(c), 5, QString(static_cast<qsizetype>(cols.width(c) / 1.6), QLatin1Char('-')), dashes);
    });
    r.pageFooter(
        [=](Band &b) {
            // The 6 mm footer puts its running totals under the same Dare and Avere columns as the
            // carried line at the top of the page.
            b.hline(0, reports::Pen{0.3});
            b.text(0, 0.5, cols.x(7), 5, QStringLiteral("Totale di pagina   "), bold.right().noWrap());
            b.text(cols.x(7), 0.5, cols.width(7), 5, formatMoney(b.ctx().running(dare), "0.00"), bold.right().noWrap());
            b.text(cols.x(8), 0.5, cols.width(8), 5, formatMoney(b.ctx().running(avere), "0.00"), bold.right().noWrap());
        },
        6);
    return r;
}

} // namespace versatio::accounting
