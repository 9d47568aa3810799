/*
 * Reads the VAT registers and the periodic settlement from the database and lays them out as
 * landscape A4 reports. For a register, readVatRegister fills a VatRegister with the book's rows,
 * then the deferred-VAT payment rows and the totals per rate, and vatRegisterReport draws that
 * struct with document headers, a payments group and grand totals. For the settlement,
 * readVatSettlement groups the period's rows, sums the deductible ones, adds the receipts typed by
 * the user and calls settle, and vatSettlementReport prints the lines and the result. Every query
 * is built on the same join and bound to the period through bindPeriod.
 */
#include "accounting/books/VatPrints.h"

#include "core/Dates.h"
#include "core/Format.h"
#include "db/Statement.h"

namespace versatio::accounting {

using reports::Band;
using reports::Columns;
using reports::TextStyle;

namespace {

// Every query starts from this join: rows of ELEMENTIREGISTROIVA matched to their registration on
// both IDMOVIVA and TIPOREGISTRO, kept when the registration date falls in the period, both ends
// included. Callers append further conditions beginning with " and ".
const QString kJoin = QStringLiteral(" from ELEMENTIREGISTROIVA er join REGISTROIVA r on er.IDMOVIVA = r.IDMOVIVA and "
                                     "er.TIPOREGISTRO = r.TIPOREGISTRO where r.DATAREG >= :DATAINIZIALE and "
                                     "r.DATAREG <= :DATAFINALE");
// Narrows the join to one book; the :TIPOREGISTRO and :REGISTRO parameters are bound from a
// VatBook.
const QString kBook = QStringLiteral(" and er.TIPOREGISTRO = :TIPOREGISTRO and r.REGISTRO = :REGISTRO");

// A null column gives no value rather than zero, so an unnumbered document or protocol prints as
// an empty cell.
std::optional<int> optionalInt(const db::Value &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(static_cast<int>(v.toInt()));
}

// Binds the period's two dates to the named parameters of kJoin; each statement built on kJoin
// needs this before execute.
void bindPeriod(db::Statement &s, const Period &p)
{
    s.bind(QStringLiteral("DATAINIZIALE"), p.from).bind(QStringLiteral("DATAFINALE"), p.to);
}

// Appends to out rather than replacing it, so payment rows land after the register rows in one
// vector. With payments false every row of the book is read, ordered by registration date and
// protocol; with payments true only rows with DIFFERITA 'P' are read, ordered by registration date
// and document number, and each is flagged as a payment. Within one registration the rows keep
// their RIGA order.
void readLines(db::Transaction &tr, const VatBook &book, const Period &p, bool payments, std::vector<VatLine> &out,
               const RowTick &tick)
{
    // Each row of each registration once, whatever its values: two equal rows
    // of one invoice are two lines of the register.
    db::Statement s(tr, QStringLiteral("select r.DATAREG, r.NUMERODOC, r.DATADOC, er.CODICEIVA, er.ASSOGGETTAMENTO, "
                                       "er.IMPONIBILE, er.ALIQUOTA, er.IMPORTO, er.DETRAIBILE, er.DIFFERITA, r.DF, "
                                       "r.CODICESOGGETTO, r.NOTE, r.NOMINATIVO, r.NUMPROTOCOLLO, r.IDMOVIVA")
                            + kJoin + kBook
                            + (payments ? QStringLiteral(" and er.DIFFERITA = 'P' order by r.DATAREG, r.NUMERODOC, "
                                                         "r.IDMOVIVA, er.RIGA")
                                        : QStringLiteral(" order by r.DATAREG, r.NUMPROTOCOLLO, r.IDMOVIVA, er.RIGA")));
    bindPeriod(s, p);
    s.bind(QStringLiteral("TIPOREGISTRO"), book.tipoRegistro).bind(QStringLiteral("REGISTRO"), book.registro);
    s.execute();
    while (s.next()) {
        VatLine l;
        l.payment = payments;
        l.dataReg = s.value(0).toDate();
        l.numeroDoc = optionalInt(s.value(1));
        l.dataDoc = s.value(2).toDate();
        l.codiceIva = s.value(3).toString();
        l.assoggettamento = s.value(4).toString();
        l.imponibile = s.value(5).toMoney();
        l.aliquota = s.value(6).toMoney();
        l.importo = s.value(7).toMoney();
        l.detraibile = s.value(8).toString();
        l.differita = s.value(9).toString();
        l.df = s.value(10).toString();
        l.codiceSoggetto = s.value(11).toString();
        l.note = s.value(12).toString();
        l.nominativo = s.value(13).toString();
        l.numProtocollo = optionalInt(s.value(14));
        l.idMovIva = s.value(15).toInt();
        out.push_back(std::move(l));
        // The count passed is the vector's size, so on the second call it carries on from the
        // first: 40 register lines followed by 3 payments tick 1 to 43.
        if (tick)
            tick(static_cast<std::int64_t>(out.size()));
    }
}

// Totals of one book per VAT code, treatment and rate. When deferred is false only rows with
// DIFFERITA 'N' count and the deferral column is the literal 'N'; when true the rows not 'N' are
// summed apart, one total per deferral kind. Ordered by rate, then code.
std::vector<VatTotal> readTotals(db::Transaction &tr, const VatBook &book, const Period &p, bool deferred)
{
    db::Statement s(tr, QStringLiteral("select er.CODICEIVA, er.ASSOGGETTAMENTO, er.ALIQUOTA, %1 sum(er.IMPONIBILE), "
                                       "sum(er.IMPORTO)")
                                .arg(deferred ? QStringLiteral("er.DIFFERITA,") : QStringLiteral("'N',"))
                            + kJoin + kBook
                            + (deferred ? QStringLiteral(" and er.DIFFERITA <> 'N' group by er.CODICEIVA, "
                                                         "er.ASSOGGETTAMENTO, er.ALIQUOTA, r.REGISTRO, er.DIFFERITA")
                                        : QStringLiteral(" and er.DIFFERITA = 'N' group by er.CODICEIVA, "
                                                         "er.ASSOGGETTAMENTO, er.ALIQUOTA, r.REGISTRO"))
                            + QStringLiteral(" order by 3, 1"));
    bindPeriod(s, p);
    s.bind(QStringLiteral("TIPOREGISTRO"), book.tipoRegistro).bind(QStringLiteral("REGISTRO"), book.registro);
    s.execute();
    std::vector<VatTotal> out;
    // Column 3 is the deferral, so it is taken before the rate at column 2, following the field
    // order of VatTotal.
    while (s.next())
        out.push_back({s.value(0).toString(), s.value(1).toString(), s.value(3).toString(), s.value(2).toMoney(),
                       s.value(4).toMoney(), s.value(5).toMoney()});
    return out;
}

// Sum of IMPORTO over the whole period across all books; condition is inserted verbatim after "
// and ", so it must be a complete SQL predicate on the er and r columns.
Money sumOf(db::Transaction &tr, const Period &p, const QString &condition)
{
    db::Statement s(tr, QStringLiteral("select sum(er.IMPORTO)") + kJoin + QStringLiteral(" and ") + condition);
    bindPeriod(s, p);
    return s.scalar().toMoney();
}

// Grouped thousands and two decimals, used for every amount cell of both reports.
QString amount(Money m)
{
    return formatMoney(m, "###,###,###,##0.00");
}

// Rate written with the pattern 0.##, used for the rate cells and the deferred-VAT captions.
QString rateText(Money m)
{
    return formatMoney(m, "0.##");
}

} // namespace

// Kept in the order of VatPrintChoice's enumerators, so a choice's position in this list is its
// enumerator.
QStringList vatPrintChoices()
{
    return {QStringLiteral("REGISTRO VENDITE"), QStringLiteral("REGISTRO ACQUISTI"),
            QStringLiteral("REGISTRO AUTOFATTURE VENDITE"), QStringLiteral("REGISTRO AUTOFATTURE ACQUISTI"),
            QStringLiteral("DICHIARAZIONE IVA PERIODICA")};
}

// Dichiarazione has no book of its own and falls into the default, the normal sales book, as
// Vendite does.
VatBook vatBookOf(VatPrintChoice c)
{
    switch (c) {
    case VatPrintChoice::Acquisti:
        return {QStringLiteral("A"), QStringLiteral("NORMALE")};
    case VatPrintChoice::AutofattureVendite:
        return {QStringLiteral("V"), QStringLiteral("AUTOFATTURE")};
    case VatPrintChoice::AutofattureAcquisti:
        return {QStringLiteral("A"), QStringLiteral("AUTOFATTURE")};
    default:
        return {QStringLiteral("V"), QStringLiteral("NORMALE")};
    }
}

// Fills the title dates from the period, then reads the book. When the period has no register rows
// the payments and both totals are skipped, so an empty register comes back with empty vectors and
// the report has no detail lines and zero grand totals.
VatRegister readVatRegister(db::Transaction &tr, const VatBook &book, const Period &period, const RowTick &tick)
{
    VatRegister r;
    r.book = book;
    r.fromText = formatDate(period.from);
    r.toText = formatDate(period.to);
    readLines(tr, book, period, false, r.lines, tick);
    if (!r.lines.empty()) {
        readLines(tr, book, period, true, r.lines, tick);
        r.totals = readTotals(tr, book, period, false);
        r.deferredTotals = readTotals(tr, book, period, true);
    }
    return r;
}

// Sales and purchases differ in the title, in an extra protocol column and a narrower name column
// for purchases, and in what the remark shows. The first line of each document carries its dates,
// numbers, name and remark; later lines of the same document show only the treatment and amounts.
reports::Report vatRegisterReport(const BooksCompany &company, const VatRegister &reg, const RowTick &tick)
{
    const bool sales = reg.book.sales();
    const bool normal = reg.book.registro == QLatin1String("NORMALE");
    const QString title = (sales ? (normal ? QStringLiteral("Registro delle Vendite dal ")
                                           : QStringLiteral("Registro delle Vendite Autofatture dal "))
                                 : (normal ? QStringLiteral("Registro degli Acquisti dal ")
                                           : QStringLiteral("Registro degli Acquisti Autofatture dal ")))
                          + reg.fromText + QStringLiteral(" AL ") + reg.toText;
    reports::Report r(reports::PageSetup::a4Landscape().withMargins(10, 8, 10, 8), title);

    std::vector<reports::Column> c = {{QStringLiteral("Data Reg."), 19}};
    if (!sales)
        c.push_back({QStringLiteral("Num. Prot."), 15, Qt::AlignRight});
    c.insert(c.end(), {{QStringLiteral("Numero"), 16, Qt::AlignRight},
                       {QStringLiteral("Data"), 19},
                       {QStringLiteral("Nominativo"), sales ? 85.0 : 75.0},
                       {QStringLiteral("Assoggettamento"), 60},
                       {QStringLiteral("Imponibile"), 25, Qt::AlignRight},
                       {QStringLiteral("C. Al."), 13, Qt::AlignRight},
                       {QStringLiteral("Importo"), 25, Qt::AlignRight}});
    const Columns cols(c);
    const int off = sales ? 0 : 1; // columns after the protocol shift by one in the purchase register
    // Indexes after the optional protocol column: for sales cNum is 1 and cVat 7, for purchases
    // cNum is 2 and cVat 8.
    const int cNum = 1 + off, cData = 2 + off, cName = 3 + off, cTreat = 4 + off, cTax = 5 + off, cRate = 6 + off,
              cVat = 7 + off;
    const TextStyle cell = TextStyle{}.size(7.5);
    const TextStyle bold = cell.bold();

    // A line opens a document when it is the first, or when it differs from the previous one in
    // the payment flag, registration id, either date, document number or DF; the flag keeps a
    // payment from merging with a register line of the same registration.
    const auto firstOfDocument = [&reg](int i) {
        if (i == 0)
            return true;
        const VatLine &a = reg.lines[static_cast<size_t>(i)];
        const VatLine &b = reg.lines[static_cast<size_t>(i - 1)];
        return a.payment != b.payment || a.idMovIva != b.idMovIva || a.dataReg != b.dataReg
               || a.numeroDoc != b.numeroDoc || a.dataDoc != b.dataDoc || a.df != b.df;
    };
    // The grand totals add the ordinary and the deferred totals alike, so deferred VAT issued and
    // paid both count here.
    Money totalTaxable, totalVat;
    for (const VatTotal &t : reg.totals) {
        totalTaxable += t.imponibile;
        totalVat += t.importo;
    }
    for (const VatTotal &t : reg.deferredTotals) {
        totalTaxable += t.imponibile;
        totalVat += t.importo;
    }
    // Drawn at the end of the summary and again at the foot of the last page.
    const auto totalsLine = [=](Band &b, double y) {
        b.text(cols.x(cTreat), y, cols.width(cTreat), 5, QStringLiteral(" TOTALI GENERALI"), bold.noWrap());
        b.text(cols.x(cTax), y, cols.width(cTax), 5, amount(totalTaxable), bold.right().noWrap());
        b.text(cols.x(cVat), y, cols.width(cVat), 5, amount(totalVat), bold.right().noWrap());
    };

    r.pageHeader([=](Band &b) {
        const double y = drawCompanyBlock(b, company, 120);
        b.text(0, y, b.width() - 40, 6, title, TextStyle{}.bold().size(11));
        b.text(b.width() - 40, y, 40, 6, QStringLiteral("Pag.  %1").arg(b.ctx().number), TextStyle{}.bold().right());
        const double t = y + 7;
        b.hline(t, reports::Pen{0.3});
        b.text(cols.x(cNum), t + 0.5, cols.right(cData) - cols.x(cNum), 4, QStringLiteral("Documento"), bold.center());
        b.titles(cols, t + 4.5, 4.5, bold);
        b.hline(t + 9.5, reports::Pen{0.3});
    });
    // Lines are grouped by the payment flag, "L" for register lines and "P" for payments; since
    // payments follow every register line the key changes at most once, and only the payment group
    // gets a heading.
    r.group([&reg](int i) { return reg.lines[static_cast<size_t>(i)].payment ? QStringLiteral("P") : QStringLiteral("L"); },
            [&reg, bold](Band &b, int i) {
                if (reg.lines[static_cast<size_t>(i)].payment)
                    b.text(0, 2, b.width(), 5, QStringLiteral("PAGAMENTI DI IVA DIFFERITA"), bold.size(9));
            });
    r.detail(static_cast<int>(reg.lines.size()), [=, &reg](Band &b, int i) {
        // Counts laid-out lines from 1, as readVatRegister counts the lines read.
        if (tick)
            tick(i + 1);
        const VatLine &l = reg.lines[static_cast<size_t>(i)];
        double y = 0;
        const bool first = firstOfDocument(i);
        // First line of a document: a gray rule and its header fields on the top row, the DF under
        // the name on the second row with that line's amounts; later lines of the document print
        // their amounts on the top row.
        if (first) {
            b.hline(0, reports::Pen{0.1, Qt::gray});
            b.text(cols.x(0), 0, cols.width(0), 4, formatDate(l.dataReg), cell.noWrap());
            if (!sales)
                b.text(cols.x(1), 0, cols.width(1), 4, l.numProtocollo ? QString::number(*l.numProtocollo) : QString(),
                       cell.right().noWrap());
            b.text(cols.x(cNum), 0, cols.width(cNum), 4, l.numeroDoc ? QString::number(*l.numeroDoc) : QString(),
                   cell.right().noWrap());
            b.text(cols.x(cData), 0, cols.width(cData), 4, formatDate(l.dataDoc), cell.noWrap());
            b.text(cols.x(cName), 0, cols.width(cName), 4, l.nominativo, cell.noWrap().fixed());
            // Purchases show the registration note; sales show a deferred-VAT remark for DIFFERITA
            // 'E' or 'P' and nothing otherwise. The remark spans from the treatment column to the
            // end of the VAT column.
            QString remark;
            if (!sales)
                remark = l.note;
            else if (l.differita == QLatin1String("E"))
                remark = QStringLiteral("Iva a es. differita");
            else if (l.differita == QLatin1String("P"))
                remark = QStringLiteral("Pag. da IVA differita");
            b.text(cols.x(cTreat), 0, cols.right(cVat) - cols.x(cTreat), 4, remark, cell.italic().noWrap().fixed());
            y = 4;
            b.text(cols.x(cName), y, cols.width(cName), 4, l.df, cell.noWrap());
        }
        b.text(cols.x(cTreat), y, cols.width(cTreat), 4, l.assoggettamento, cell.noWrap().fixed());
        b.text(cols.x(cTax), y, cols.width(cTax), 4, amount(l.imponibile), cell.right().noWrap());
        b.text(cols.x(cRate), y, cols.width(cRate), 4, rateText(l.aliquota), cell.right().noWrap());
        b.text(cols.x(cVat), y, cols.width(cVat), 4, amount(l.importo), cell.right().noWrap());
    });
    // Totals per rate: first the ordinary ones captioned by treatment, then the deferred ones
    // captioned by kind and rate, where any DIFFERITA other than 'E' reads as paid; captions start
    // 40 units left of the treatment column to fit the longer text.
    r.summary([=, &reg](Band &b) {
        double y = 4;
        b.text(0, y, 100, 5, QStringLiteral("TOTALE PER ALIQUOTA"), bold.size(9));
        y += 6;
        const auto line = [&](const QString &caption, const VatTotal &t) {
            b.text(cols.x(cTreat) - 40, y, cols.width(cTreat) + 40, 4, caption, cell.noWrap());
            b.text(cols.x(cTax), y, cols.width(cTax), 4, amount(t.imponibile), cell.right().noWrap());
            b.text(cols.x(cRate), y, cols.width(cRate), 4, rateText(t.aliquota), cell.right().noWrap());
            b.text(cols.x(cVat), y, cols.width(cVat), 4, amount(t.importo), cell.right().noWrap());
            y += 4;
        };
        for (const VatTotal &t : reg.totals)
            line(t.assoggettamento, t);
        for (const VatTotal &t : reg.deferredTotals)
            line(QStringLiteral("IVA DIFFERITA ")
                     + (t.differita == QLatin1String("E") ? QStringLiteral("EMESSA") : QStringLiteral("PAGATA"))
                     + QLatin1Char(' ') + rateText(t.aliquota) + QLatin1Char('%'),
                 t);
        b.hline(y + 1, reports::Pen{0.3});
        totalsLine(b, y + 1.5);
    });
    // Only the last page draws the grand totals; the footer of the other pages stays blank.
    r.pageFooter([=](Band &b) {
        if (b.ctx().isLast()) {
            b.hline(0, reports::Pen{0.3});
            totalsLine(b, 0.5);
        }
    },
                 6);
    return r;
}

// Reads the settlement across all books. The first query groups every row, deductible or not, by
// code, treatment, rate, register type and deferral for the detail lines; if it finds none, sums
// and result stay at their defaults and the other four queries are not run. Otherwise four sums
// over deductible rows go to settle together with the receipts and the previous period.
VatSettlementData readVatSettlement(db::Transaction &tr, const Period &period, const Receipts &receipts,
                                    const RowTick &tick)
{
    // queryDone passes a running count, so tick sees 1 after the grouping and 5 after the last
    // sum, matching kSettlementQueries; an empty period only ever ticks 1.
    int queries = 0;
    const auto queryDone = [&] {
        if (tick)
            tick(++queries);
    };
    VatSettlementData d;
    d.fromText = formatDate(period.from);
    d.toText = formatDate(period.to);
    d.receipts = receipts;
    db::Statement s(tr, QStringLiteral("select er.CODICEIVA, er.ASSOGGETTAMENTO, er.ALIQUOTA, er.TIPOREGISTRO, "
                                       "er.DIFFERITA, sum(er.IMPONIBILE), sum(er.IMPORTO)")
                            + kJoin
                            + QStringLiteral(" group by er.CODICEIVA, er.ASSOGGETTAMENTO, er.ALIQUOTA, er.TIPOREGISTRO, "
                                             "er.DIFFERITA order by er.ALIQUOTA, er.TIPOREGISTRO, er.CODICEIVA"));
    bindPeriod(s, period);
    s.execute();
    while (s.next())
        d.lines.push_back({s.value(0).toString(), s.value(1).toString(), s.value(3).toString(), s.value(4).toString(),
                           s.value(2).toMoney(), s.value(5).toMoney(), s.value(6).toMoney()});
    queryDone();
    if (d.lines.empty())
        return d;
    const QString deductible = QStringLiteral("er.DETRAIBILE = 'S' and ");
    // Only deductible rows enter the sums: sales and purchase VAT without deferral, plus the
    // sales-side deferred VAT issued ('E') and paid ('P'), each summed apart.
    d.sums.salesVat = sumOf(tr, period, deductible + QStringLiteral("er.DIFFERITA = 'N' and er.TIPOREGISTRO = 'V' and "
                                                                    "r.TIPOREGISTRO = 'V'"));
    queryDone();
    d.sums.deferredIssued =
        sumOf(tr, period, deductible + QStringLiteral("er.DIFFERITA = 'E' and er.TIPOREGISTRO = 'V'"));
    queryDone();
    d.sums.deferredPaid = sumOf(tr, period, deductible + QStringLiteral("er.DIFFERITA = 'P' and er.TIPOREGISTRO = 'V'"));
    queryDone();
    d.sums.purchaseVat = sumOf(tr, period, deductible + QStringLiteral("er.DIFFERITA = 'N' and er.TIPOREGISTRO = 'A' "
                                                                       "and r.TIPOREGISTRO = 'A'"));
    queryDone();
    // The receipts' VAT and the previous period's credit or debt come from the dialog, not from
    // the database.
    d.sums.receiptsVat = receipts.iva;
    d.sums.previousSide = receipts.previousSide;
    d.sums.previousAmount = receipts.previous;
    d.result = settle(d.sums);
    return d;
}

// The header repeats the receipts line on every page, each grouped line goes in the sales or the
// purchases pair of columns by its register type, and the summary shows the sums and the result of
// settle.
reports::Report vatSettlementReport(const BooksCompany &company, const VatSettlementData &d)
{
    const QString title = QStringLiteral("DICHIARAZIONE IVA PERIODICA DAL ") + d.fromText + QStringLiteral(" AL ") + d.toText;
    reports::Report r(reports::PageSetup::a4Landscape().withMargins(10, 8, 10, 8), title);
    const Columns cols({{QStringLiteral("Cod. IVA"), 20},
                        {QStringLiteral("DESCRIZIONE"), 97},
                        {QStringLiteral("IMPONIBILE"), 32, Qt::AlignRight},
                        {QStringLiteral("IMPOSTA"), 32, Qt::AlignRight},
                        {QStringLiteral("IMPONIBILE"), 32, Qt::AlignRight},
                        {QStringLiteral("IMPOSTA"), 32, Qt::AlignRight},
                        {QStringLiteral("SALDO"), 32, Qt::AlignRight}});
    const TextStyle cell = TextStyle{}.size(8);
    const TextStyle bold = cell.bold();
    r.pageHeader([=](Band &b) {
        double y = drawCompanyBlock(b, company, 120);
        b.text(0, y, b.width() - 40, 6, title, TextStyle{}.bold().size(11));
        b.text(b.width() - 40, y, 40, 6, QStringLiteral("Pag.  %1").arg(b.ctx().number), TextStyle{}.bold().right());
        y += 7;
        b.text(0, y, cols.right(1), 5, QStringLiteral("Corrispettivi al ") + d.receipts.aliquota, cell);
        b.text(cols.x(2), y, cols.width(2), 5, amount(d.receipts.imponibile), cell.right());
        b.text(cols.x(3), y, cols.width(3), 5, amount(d.receipts.iva), cell.right());
        y += 6;
        b.hline(y, reports::Pen{0.3});
        b.text(cols.x(2), y + 0.5, cols.width(2) + cols.width(3), 4, QStringLiteral("VENDITE"), bold.center());
        b.text(cols.x(4), y + 0.5, cols.width(4) + cols.width(5), 4, QStringLiteral("ACQUISTI"), bold.center());
        b.titles(cols, y + 4.5, 4.5, bold);
        b.hline(y + 9.5, reports::Pen{0.3});
    });
    r.detail(static_cast<int>(d.lines.size()), [=](Band &b, int i) {
        const SettlementLine &l = d.lines[static_cast<size_t>(i)];
        QString description = l.assoggettamento;
        if (l.differita == QLatin1String("E"))
            description += QStringLiteral(" DIFFERITA EMESSA");
        else if (l.differita == QLatin1String("P"))
            description += QStringLiteral(" DIFFERITA PAGATA");
        const bool sales = l.tipoRegistro == QLatin1String("V");
        b.text(cols.x(0), 0, cols.width(0), 4.5, l.codiceIva, cell.noWrap());
        b.text(cols.x(1), 0, cols.width(1), 4.5, description, cell.noWrap().fixed());
        b.text(cols.x(sales ? 2 : 4), 0, cols.width(2), 4.5, amount(l.imponibile), cell.right().noWrap());
        b.text(cols.x(sales ? 3 : 5), 0, cols.width(3), 4.5, amount(l.importo), cell.right().noWrap());
    });
    r.summary([=](Band &b) {
        double y = 4;
        // Each summary row has its caption across columns 1 to 4, a mark in column 5 and the value
        // in the balance column, and moves y down by 5.5.
        const auto line = [&](const QString &caption, const QString &mark, Money value, bool strong = false) {
            const TextStyle s = strong ? bold : cell;
            b.text(cols.x(1), y, cols.width(1) + cols.width(2) + cols.width(3) + cols.width(4), 5, caption, s.noWrap());
            b.text(cols.x(5), y, cols.width(5), 5, mark, s.center());
            b.text(cols.x(6), y, cols.width(6), 5, amount(value), s.right().noWrap());
            y += 5.5;
        };
        const Settlement &s = d.result;
        // The rows marked A add up to the settlement's sales (sales VAT with receipts, plus
        // deferred VAT paid) and the row marked D is the purchases; deferred VAT issued carries no
        // mark because settle does not count it.
        line(QStringLiteral("    I. V. A. VENDITE"), QStringLiteral("A"), d.sums.salesVat + d.sums.receiptsVat);
        line(QStringLiteral("    I. V. A. DIFFERITA EMESSA"), {}, d.sums.deferredIssued);
        line(QStringLiteral("    I. V. A. DIFFERITA PAGATA"), QStringLiteral("A"), d.sums.deferredPaid);
        line(QStringLiteral("    I. V. A. ACQUISTI"), QStringLiteral("D"), s.purchases);
        b.hline(y, reports::Pen{0.3});
        y += 0.5;
        // A zero balance reads as debit, since settle gives it the debit side.
        line(s.balanceSide == VatSide::Debit ? QStringLiteral("I . V. A. A DEBITO") : QStringLiteral("I . V. A. A CREDITO"),
             {}, s.balanceAmount, true);
        line(QStringLiteral("    IVA Periodo Precedente") + vatSideText(d.receipts.previousSide), {}, d.receipts.previous);
        line(QStringLiteral("    IVA per il Periodo") + vatSideText(s.finalSide), {}, s.finalAmount, true);
    });
    return r;
}

} // namespace versatio::accounting
