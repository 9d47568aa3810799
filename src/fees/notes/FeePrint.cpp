/*
 * Builds the printed fee document and the spreadsheet form of the documents list. loadFeeCompany
 * joins the job-order company block with the VAT number and tax code read from PRIVATO.
 * feeDocumentReport lays out, from that company and one FeePrintData, a page header (company,
 * date, number and page boxes, the person as "FORNITORE", the "COMPENSO" heading), a column
 * header, one detail row per line and a totals summary. Each band lambda captures company and data
 * by value, so it holds its own copies. feeListSheet turns each FeeListRow into a sheet row and
 * leaves invalid dates and missing numbers as empty cells.
 */
#include "fees/notes/FeePrint.h"

#include "app/TData.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "fees/notes/FeeRules.h"
#include "sales/jobcards/JobCardPrintData.h"

namespace versatio::fees {

using reports::Band;
using reports::PageSetup;
using reports::Report;
using reports::TextStyle;

namespace {

// The base style. The others derive from it, so a change here reaches them all except where they
// set their own size.
const TextStyle kText = TextStyle{}.size(8);
const TextStyle kLabel = kText.bold().size(7);
// The pale fill used here is repeated in the column header and the total row, so it has to be
// changed in all three places.
const TextStyle kBoxTitle = kLabel.filled(QColor(220, 225, 240)).framed().center();
const TextStyle kBoxValue = kText.size(9).framed().center();
const QColor kHeading(0, 0, 128);

// Every amount on the document prints through this function, with two decimals and the euro sign.
QString euro(Money m)
{
    return formatMoney(m, "###,##0.00 \u20AC");
}

// An invalid date prints as an empty cell instead of being passed to formatDate.
QString date(QDate d)
{
    return d.isValid() ? formatDate(d) : QString();
}

// Trims each part and drops the blank ones, so missing parts leave no doubled separator: {"00100",
// "  ", "RM"} joined with " " gives "00100 RM".
QString joined(const QStringList &parts, const QString &separator)
{
    QStringList present;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty())
            present << p.trimmed();
    return present.join(separator);
}

// Draws the name at 6 units high and then four 4-unit lines below it. The logo is drawn only when
// there is one, 45×20 against the band's right edge. The function returns 24, the height used, so
// the caller can place what follows beneath the block.
double companyBlock(Band &b, const FeeCompany &company)
{
    const sales::CompanyBlock &c = company.block;
    b.text(0, 0, 130, 6, c.ragione, kText.bold().size(11));
    b.text(0, 6, 130, 4, c.indirizzo, kText);
    b.text(0, 10, 130, 4, joined({c.cap, c.citta, c.prov}, QStringLiteral(" ")), kText);
    b.text(0, 14, 140, 4, QStringLiteral("Tel: ") + c.tel + QStringLiteral("   Fax: ") + c.fax
                              + QStringLiteral("   E-mail: ") + c.email, kText);
    b.text(0, 18, 140, 4, QStringLiteral("N. Reg. Imp. ") + c.registroImprese + QStringLiteral("   P.IVA: ")
                              + company.vatNumber + QStringLiteral("   C.F.: ") + company.taxCode, kText);
    if (!c.logo.isNull())
        b.image(QRectF(b.width() - 45, 0, 45, 20), c.logo);
    return 24;
}

// A 5-unit title strip above a 7-unit value cell, 12 units in all.
void box(Band &b, double x, double y, double w, const QString &title, const QString &value)
{
    b.text(x, y, w, 5, title, kBoxTitle.fixed());
    b.text(x, y + 5, w, 7, value, kBoxValue.middle().fixed());
}

} // namespace

// Reads only the first PRIVATO row. With no row, the VAT number and tax code stay empty and the
// block is still returned.
FeeCompany loadFeeCompany(app::TData &data)
{
    FeeCompany company{sales::loadCompanyBlock(data), {}, {}};
    db::Statement s(data.transaction(QStringLiteral("PrivatoTR")), QStringLiteral("SELECT PIVA, CF FROM PRIVATO"));
    s.execute();
    if (s.next()) {
        company.vatNumber = s.value(0).toString();
        company.taxCode = s.value(1).toString();
        s.closeCursor();
    }
    return company;
}

Report feeDocumentReport(const FeeCompany &company, const FeePrintData &d)
{
    // An unnumbered document gets an empty number, so the title reads "COMPENSO " and the number
    // box is blank.
    const QString number = d.number ? QString::number(*d.number) : QString();
    Report r(PageSetup::a4().withMargins(12), QStringLiteral("COMPENSO ") + number);
    // The widths add up to 186, the same right edge reached by the FORNITORE box (106 + 80) and
    // the totals (106 + 50 + 30). A change to one of them should keep that sum.
    const reports::Columns cols{{QStringLiteral("N. ORDINE"), 36},
                                {QStringLiteral("DESCRIZIONE"), 68},
                                {QStringLiteral("U.M."), 16, Qt::AlignHCenter},
                                {QStringLiteral("Q.TA"), 18, Qt::AlignRight},
                                {QStringLiteral("PREZZO U."), 22, Qt::AlignRight},
                                {QStringLiteral("IMPORTO"), 26, Qt::AlignRight}};
    r.pageHeader(
        [company, d, number](Band &b) {
            // With the 24-unit company block, top is 26, so the three boxes span 26 to 38.
            const double top = companyBlock(b, company) + 2;
            box(b, 0, top, 36, QStringLiteral("DATA DOCUMENTO"), date(d.date));
            box(b, 36, top, 38, QStringLiteral("NUMERO DOCUMENTO"), number);
            // When the total page count is known, the box shows "n / total"; otherwise it shows
            // only the current page.
            box(b, 74, top, 24, QStringLiteral("PAGINA"),
                b.ctx().pages > 0 ? QStringLiteral("%1 / %2").arg(b.ctx().number).arg(b.ctx().pages)
                                  : QString::number(b.ctx().number));
            // The person paid, as the supplier of the work.
            const double x = 106, w = 80;
            b.text(x, top, w, 5, QStringLiteral("FORNITORE"), kBoxTitle.fixed());
            const QStringList person = {
                displayName(d.surname, d.name),
                d.address,
                joined({d.cap, d.city, d.province.isEmpty() ? QString() : QLatin1Char('(') + d.province + QLatin1Char(')')},
                       QStringLiteral(" ")),
                d.country,
                QStringLiteral("CF: ") + d.taxCode + QStringLiteral("  P.IVA: ") + d.vatNumber,
            };
            // The frame runs from top+5 to top+30. The lines below start at top+5.5 and advance 5
            // after the name and 4.4 after each other line, so the fifth line starts at top+23.7
            // and ends at top+28.2, inside the frame.
            b.rect(QRectF(x, top + 5, w, 25));
            double y = top + 5.5;
            for (int i = 0; i < person.size(); ++i) {
                b.text(x + 1, y, w - 2, 4.5, person[i], i == 0 ? kText.bold().size(9).fixed() : kText.fixed());
                y += i == 0 ? 5 : 4.4;
            }
            // The heading sits at top+20, below the boxes (which end at top+12) and left of the
            // person box (98 < 106).
            b.text(0, top + 20, 98, 9, QStringLiteral("COMPENSO"), kText.bold().size(15).colored(kHeading));
            // 33 leaves 3 units below the person frame, which ends at top+30.
            b.setMinHeight(top + 33);
        },
        60);
    r.columnHeader([cols](Band &b) {
        b.titles(cols, 0, 6, kLabel.filled(QColor(220, 225, 240)).framed().middle());
    });
    // The count is taken from lines, so the index i is always within d.lines.
    r.detail(static_cast<int>(d.lines.size()), [cols, d](Band &b, int i) {
        const FeePrintLine &l = d.lines[static_cast<size_t>(i)];
        // Quantity prints with up to two decimals, the unit price with four, and the amount in
        // euro.
        b.row(cols, 0, 5,
              {l.numeroOrdine, l.descrizione, l.unit, formatMoney(l.quantity, "###,##0.##"),
               formatMoney(l.price, "###,##0.0000"), euro(l.taxable)},
              kText.framed(reports::Side::Bottom));
    });
    r.summary([d](Band &b) {
        const double x = 106, labelWidth = 50, valueWidth = 30, rowHeight = 5.5;
        // The "RITENUTA D'ACCONTO" row shows the inps amount, the withholding tax.
        const std::pair<QString, Money> rows[] = {
            {QStringLiteral("TOTALE LAVORI"), d.totaleLavori},
            {QStringLiteral("CONTRIB. PREVIDENZIALI"), d.rivalsa},
            {QStringLiteral("IMPONIBILE"), d.imponibile},
            {QStringLiteral("I.V.A. ") + formatShortest(d.aliquotaIva) + QLatin1Char('%'), d.iva},
            {QStringLiteral("RITENUTA D'ACCONTO"), d.inps},
        };
        // Five rows from y=4 in 5.5 steps put the total row at 31.5. That row is 6.5 high, and the
        // minimum height 31.5 + 5.5 + 3 = 40 leaves room beneath it.
        double y = 4;
        for (const auto &[label, amount] : rows) {
            b.text(x, y, labelWidth, rowHeight, label, kLabel.size(8).framed().middle().fixed());
            b.text(x + labelWidth, y, valueWidth, rowHeight, euro(amount), kText.framed().right().middle().fixed());
            y += rowHeight;
        }
        const TextStyle total = kText.bold().size(9).framed().middle().fixed().filled(QColor(220, 225, 240));
        b.text(x, y, labelWidth, rowHeight + 1, QStringLiteral("TOTALE COMPENSO"), total);
        b.text(x + labelWidth, y, valueWidth, rowHeight + 1, euro(d.totale), total.right());
        // The VAT wording goes at the band's left, level with the first totals row.
        b.text(0, 4, 100, 5, d.vatWording, kText.italic());
        b.setMinHeight(y + rowHeight + 3);
    });
    return r;
}

reports::SheetTable feeListSheet(const std::vector<FeeListRow> &rows)
{
    using reports::ColumnKind;
    reports::SheetTable t;
    t.title = QStringLiteral("LISTA COMPENSI");
    t.columns = {{QStringLiteral("N. Fatt. Sogg.")},
                 {QStringLiteral("Data.Fat. Sog."), ColumnKind::Date},
                 {QStringLiteral("Data Comp."), ColumnKind::Date},
                 {QStringLiteral("Cogn. Nome")},
                 {QStringLiteral("Num. Comp."), ColumnKind::Integer},
                 {QStringLiteral("Tipo Sogg.")},
                 {QStringLiteral("Totale Lav."), ColumnKind::Amount},
                 {QStringLiteral("Rivalsa"), ColumnKind::Amount},
                 {QStringLiteral("Imponibile"), ColumnKind::Amount},
                 {QStringLiteral("IVA"), ColumnKind::Amount},
                 {QStringLiteral("INPS"), ColumnKind::Amount},
                 {QStringLiteral("Totale"), ColumnKind::Amount},
                 {QStringLiteral("Tipo Comp.")},
                 {QStringLiteral("Stato Pag.")},
                 {QStringLiteral("Pag. il"), ColumnKind::Date}};
    // Invalid dates become empty cells instead of a date value.
    auto dateValue = [](QDate d) -> reports::SheetValue {
        if (d.isValid())
            return d;
        return std::monostate{};
    };
    for (const FeeListRow &r : rows) {
        reports::SheetValue number = std::monostate{};
        if (r.number)
            number = *r.number;
        // The fifteen values must stay in the same order as the fifteen columns above.
        t.rows.push_back({r.supplierInvoice, dateValue(r.supplierInvoiceDate), dateValue(r.date), r.person, number,
                          r.personKind, r.totaleLavori, r.rivalsa, r.imponibile, r.iva, r.inps, r.totale,
                          r.compensationKind, r.paid, dateValue(r.paidOn)});
    }
    return t;
}

} // namespace versatio::fees
