/*
 * Turns one stored document into its printed form. readDocumentPrintData copies the FATTURE row,
 * its FATPROD lines and the first PRIVATO row into a DocumentPrintData. It splits the header
 * columns by value kind, so the footer reads amounts as Money and everything else as text.
 * documentReport registers bands on a reports::Report: page header, column titles, one detail band
 * per line, an optional summary, an overlay of column frames and the totals footer. The band
 * callbacks read a shared copy of the data, and run() lays them out. documentTitle and
 * documentFileName derive the title and the PDF name from the same header texts.
 */
#include "invoicing/print/DocumentPrint.h"

#include "core/Dates.h"
#include "core/Format.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "reports/Report.h"

#include <memory>

namespace versatio::invoicing {

using reports::Band;
using reports::TextStyle;

namespace {

// The printable width of the page: A4 less the margins.
constexpr double kWidth = 210.0 - 7.94 - 10.58;

// These are const, so every variant the bands ask for (bold, size, alignment) is a new style built
// from them.
const TextStyle kCaption = TextStyle{}.size(6.5).bold();
const TextStyle kValue = TextStyle{}.size(9);
const TextStyle kLine = TextStyle{}.size(8);

// The columns of the lines, left to right.
const reports::Columns &lineColumns()
{
    // The description column gets whatever the six fixed widths leave of kWidth: 191.48 - 117 =
    // 74.48. The seven widths therefore add up to the printable width exactly, and a change to any
    // fixed width only resizes the description. The static is built once, and the header, detail,
    // summary and overlay all share it.
    static const reports::Columns columns({{QStringLiteral("N. ORDINE"), 35},
                                           {QStringLiteral("DESCRIZIONE"), kWidth - 35 - 17 - 17 - 19 - 10 - 19},
                                           {QStringLiteral("U.M."), 17, Qt::AlignHCenter},
                                           {QStringLiteral("Q.TA"), 17, Qt::AlignRight},
                                           {QStringLiteral("PREZZO U."), 19, Qt::AlignRight},
                                           {QStringLiteral("SC. %"), 10, Qt::AlignRight},
                                           {QStringLiteral("IMPORTO"), 19, Qt::AlignRight}});
    return columns;
}

// A framed box with a small caption over its value.
void box(Band &b, double x, double y, double w, double h, const QString &caption, const QString &value,
         const TextStyle &valueStyle = kValue)
{
    // The caption takes the top 3.5 of the box and does not wrap. The value starts 0.1 below the
    // caption and fills the rest, so a 12-high box leaves 8.4 for the value.
    b.rect(QRectF(x, y, w, h));
    b.text(x, y, w, 3.5, caption, kCaption.fixed().noWrap());
    b.text(x, y + 3.6, w, h - 3.6, value, valueStyle.fixed());
}

// euro and euroWide differ only in how many digit groups their patterns hold.
QString euro(Money m)
{
    return formatMoney(m, "###,##0.00 \u20AC");
}

QString euroWide(Money m)
{
    return formatMoney(m, "###,###,##0.00 \u20AC");
}

// With both codes the result is "PIVA / CF". With one code it is that code alone. With neither it
// is empty text.
QString partyTaxIds(const QString &piva, const QString &cf)
{
    if (!piva.isEmpty() && !cf.isEmpty())
        return piva + QStringLiteral(" / ") + cf;
    return piva.isEmpty() ? cf : piva;
}

// A name like "Rossi/Bianchi S.r.l." becomes "Rossi_Bianchi S.r.l": the slash is replaced and the
// trailing dot is dropped. Trimming runs before the dot removal, so a name ending in ". " loses
// both. The 120-character cut comes last.
QString fileNamePart(QString text)
{
    // Characters no file system takes, and path separators, become "_".
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : text)
        if (forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    text = text.trimmed();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.left(120);
}

} // namespace

// TIPO "N" and "U" always get their own titles, whatever ESTERA holds. ESTERA is only looked at
// for other types and must be exactly "SI".
QString documentTitle(const QString &tipo, const QString &estera)
{
    if (tipo == QLatin1String("N"))
        return QStringLiteral("NOTA DI ACCREDITO");
    if (tipo == QLatin1String("U"))
        return QStringLiteral("AUTOFATTURA");
    return estera == QLatin1String("SI") ? QStringLiteral("LISTA VALORIZZATA") : QStringLiteral("FATTURA");
}

// When DATAFAT is invalid the year part is empty, giving "Fattura__" followed by the number. Only
// the customer name goes through fileNamePart; NUMERO is inserted as stored.
QString documentFileName(const DocumentPrintData &d)
{
    return QStringLiteral("Fattura_%1_%2_%3_%4.pdf")
        .arg(d.dataFat.isValid() ? QString::number(d.dataFat.year()) : QString(), d.header.value(QStringLiteral("NUMERO")),
             formatDate(d.dataFat, "dd-mm-yyyy"), fileNamePart(d.header.value(QStringLiteral("RAGIONE"))));
}

// Returns nullopt only when no FATTURE row has the id. A document without lines gives an empty
// lines vector, and an empty PRIVATO leaves company empty. The caller's transaction is neither
// committed nor rolled back here.
std::optional<DocumentPrintData> readDocumentPrintData(db::Transaction &tr, int idFattura)
{
    DocumentPrintData d;
    {
        db::Statement header(tr, QStringLiteral("SELECT * FROM FATTURE WHERE IDFATTURA = :ID"));
        header.bind(QStringLiteral("ID"), idFattura);
        header.execute();
        if (!header.next())
            return std::nullopt;
        // Each column lands in exactly one map. A lookup in the other map yields QHash's default
        // value, not an error.
        for (size_t i = 0; i < header.columns().size(); ++i) {
            const db::Value v = header.value(static_cast<int>(i));
            const QString name = header.columns()[i].name;
            if (v.kind() == db::Value::Kind::Money)
                d.amounts.insert(name, v.toMoney());
            else
                d.header.insert(name, v.toString());
        }
        d.dataFat = header.value(QStringLiteral("DATAFAT")).toDate();
        header.closeCursor();
    }
    {
        db::Statement lines(tr, QStringLiteral("SELECT CODICEP, NOMEP, UM, QTI, PREZZO, PERCSCONTO, PREZZONETTO FROM "
                                               "FATPROD WHERE IDFATTURA = :ID ORDER BY LINEA"));
        lines.bind(QStringLiteral("ID"), idFattura);
        lines.execute();
        // Indexes 0 to 6 follow the SELECT list, which matches the order of the Line fields.
        // Adding a column means changing both.
        while (lines.next())
            d.lines.push_back({lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toString(),
                               lines.value(3).toMoney(), lines.value(4).toMoney(), lines.value(5).toMoney(),
                               lines.value(6).toMoney()});
    }
    {
        db::Statement company(tr, QStringLiteral("SELECT * FROM PRIVATO"));
        company.execute();
        // Only the first PRIVATO row is read.
        if (company.next())
            for (size_t i = 0; i < company.columns().size(); ++i)
                d.company.insert(company.columns()[i].name, company.value(static_cast<int>(i)).toString());
        company.closeCursor();
    }
    return d;
}

reports::Document documentReport(const DocumentPrintData &data)
{
    // The report keeps its bands after this call (a preview lays it out again).
    const auto d = std::make_shared<const DocumentPrintData>(data);
    // h and a give an empty string or a default Money for a missing field, so absent columns print
    // blank instead of failing.
    const auto h = [d](const char *f) { return d->header.value(QString::fromLatin1(f)); };
    const auto a = [d](const char *f) { return d->amounts.value(QString::fromLatin1(f)); };
    const QString tipo = h("TIPO");
    const QString title = documentTitle(tipo, h("ESTERA"));
    reports::Report r(reports::PageSetup::a4().withMargins(7.94, 7.94, 10.58, 14.55),
                      title + QStringLiteral(" N. ") + h("NUMERO"));

    r.pageHeader([d, h, title](Band &b) {
        // The logo's place is left empty, above the agency.
        const auto c = [d](const char *f) { return d->company.value(QString::fromLatin1(f)); };
        const QStringList agency = {
            c("RAGIONE"),
            c("INDIRIZZO"),
            QStringList{c("CAP"), c("CITTA"), c("PROV")}.join(QLatin1Char(' ')).trimmed(),
            QStringLiteral("Tel: ") + c("TEL") + QStringLiteral("  Fax: ") + c("FAX"),
            QStringLiteral("E-mail: ") + c("EMAIL"),
            QStringLiteral("N. Reg. Imp. ") + c("REGISTROIMPRESE"),
            QStringLiteral("P.IVA: ") + c("PIVA") + QStringLiteral("  C.F.: ") + c("CF"),
        };
        for (int i = 0; i < agency.size(); ++i)
            b.text(0, 18 + i * 4.0, 100, 4, agency[i], TextStyle{}.bold().size(8.5).noWrap().fixed());

        // The province is added in brackets only when present. Without it, the text ends after the
        // city with no newline.
        QString addressee = QStringLiteral("Spett.le \n") + h("RAGIONE") + QLatin1Char('\n') + h("INDIRIZZO")
                            + QLatin1Char('\n') + h("CAP") + QStringLiteral(" - ") + h("CITTA");
        if (!h("PROVINCIA").isEmpty())
            addressee += QStringLiteral("  (") + h("PROVINCIA") + QStringLiteral(")\n");
        b.text(108, 12, 40, 5, QStringLiteral("CLIENTE"), TextStyle{}.bold().size(8));
        b.rect(QRectF(108, 17, kWidth - 108, 29));
        b.text(110, 18.5, kWidth - 112, 26, addressee, TextStyle{}.size(9.5).fixed());

        const double y = 50;
        const double rowHeight = 12;
        b.rect(QRectF(0, y, 48, rowHeight));
        // Titles longer than 12 characters drop to size 11 to fit the 48-wide box. "NOTA DI
        // ACCREDITO" (17 characters) gets 11, "FATTURA" gets 14.
        b.text(0, y, 48, rowHeight, title, TextStyle{}.bold().size(title.size() > 12 ? 11 : 14).center().middle().fixed());
        box(b, 48, y, 29, rowHeight, QStringLiteral("NUMERO DOCUMENTO"), h("NUMERO"), kValue.bold().center());
        box(b, 77, y, 29, rowHeight, QStringLiteral("DATA DOCUMENTO"), formatDate(d->dataFat), kValue.bold().center());
        box(b, 106, y, 64, rowHeight, QStringLiteral("PARTITA IVA / COD. FISCALE"), partyTaxIds(h("PIVA"), h("CF")),
            kValue.size(8.5).center());
        // The page box takes what is left after 170, a width of 21.48. Number and total come from
        // the layout context of the band.
        box(b, 170, y, kWidth - 170, rowHeight, QStringLiteral("PAGINA"),
            QStringLiteral("%1/%2").arg(b.ctx().number).arg(b.ctx().pages), kValue.center());

        // 50 + 12 + 1.5 = 63.5. The boxes of this row end at 78.5, and the minimum height of 80.5
        // keeps 2 below them.
        const double y2 = y + rowHeight + 1.5;
        box(b, 0, y2, 70, 15, QStringLiteral("PAGAMENTO"), h("DESCPAGAMENTO"));
        QStringList bank;
        for (const QString &part : {h("BANCA"), h("AGENZIA")})
            if (!part.isEmpty())
                bank << part;
        // The IBAN line is always added, so an empty IBAN still prints "IBAN: ". Bank and agency
        // appear only when non-empty.
        bank << QStringLiteral("IBAN: ") + h("IBAN");
        box(b, 70, y2, kWidth - 70, 15, QStringLiteral("BANCA"), bank.join(QLatin1Char('\n')), kValue.size(8.5));
        b.setMinHeight(y2 + 15 + 2);
    });

    r.columnHeader([](Band &b) {
        // The overlay subtracts this same 5.5 from bodyTop to place its frames, so the two values
        // must change together.
        b.titles(lineColumns(), 0, 5.5,
                 TextStyle{}.size(7.5).bold().framed().filled(QColor(225, 225, 225)).middle().noWrap().fixed());
    });

    r.detail(static_cast<int>(d->lines.size()), [d](Band &b, int i) {
        const DocumentPrintData::Line &l = d->lines[static_cast<size_t>(i)];
        // The seven values follow lineColumns' order; a column added there needs its value here.
        b.row(lineColumns(), 0, 4.2,
              {l.codiceP, l.nomeP, l.um, formatMoney(l.qti, "###,##0.####"), formatMoney(l.prezzo, "###,##0.0000"),
               formatMoney(l.percSconto, "##0.##"), formatMoney(l.prezzoNetto, "###,##0.00")},
              kLine.padded(0.6));
    });

    // The legal wording of the VAT code, after the last line.
    if (!h("DESCCODICEIVA").trimmed().isEmpty())
        r.summary([h](Band &b) {
            const reports::Columns &cols = lineColumns();
            // The wording starts at the description column's x (35) and uses its width, preceded
            // by "--" and an empty line.
            b.text(cols.x(1), 1, cols.width(1), 4.6, QStringLiteral("--\n\n") + h("DESCCODICEIVA"), kLine.padded(0.8));
        });

    // The column frames run from the titles down to the foot.
    r.overlay([](Band &b) {
        const reports::Columns &cols = lineColumns();
        // The frames stop 1 above bodyBottom, where the closing horizontal line spans the full
        // width.
        const double top = b.ctx().bodyTop - 5.5;
        const double bottom = b.ctx().bodyBottom - 1;
        for (double x : cols.edges())
            b.line(x, top, x, bottom);
        b.line(0, bottom, kWidth, bottom);
    });

    // Only TIPO "N" changes the label, so self-invoices and price lists show "TOTALE FATTURA".
    const QString totalLabel = tipo == QLatin1String("N") ? QStringLiteral("TOTALE NOTA ACCREDITO")
                                                          : QStringLiteral("TOTALE FATTURA");
    r.pageFooter([a, totalLabel](Band &b) {
        // The labels on every page; the figures on the last one, "SPESE VARIE" on each.
        const bool last = b.ctx().isLast();
        // Everything passed through figure is blank except on the last page. SPESE skips it, so
        // that amount repeats on every page.
        const auto figure = [last](const QString &text) { return last ? text : QString(); };
        // The first row holds five boxes of 191.48 / 5 = 38.296, each 10 high.
        const double w = kWidth / 5;
        const QString first[5][2] = {{QStringLiteral("TOTALE MERCI"), figure(euro(a("TOTPROD")))},
                                     {QStringLiteral("SCONTO"), figure(euroWide(a("TOTSCONTOELEMENTI")))},
                                     {QStringLiteral("TOTALE NETTO"), figure(euroWide(a("NETTO")))},
                                     {QStringLiteral("ARROTONDAMENTO"), figure(euroWide(a("TOTSCONTO")))},
                                     {QStringLiteral("SPESE VARIE"), euro(a("SPESE"))}};
        for (int i = 0; i < 5; ++i)
            box(b, i * w, 0, w, 10, first[i][0], first[i][1], kValue.right());
        // The second row holds four boxes of 47.87 between y 10 and 21. Three come from the array,
        // and the total fills the fourth slot in a larger bold style. A minimum height of 22
        // leaves 1 below the boxes.
        const double w2 = kWidth / 4;
        const QString second[3][2] = {{QStringLiteral("IMPONIBILE I.V.A."), figure(euro(a("IMPONIBILE")))},
                                      {QStringLiteral("ALIQUOTA"), figure(formatMoney(a("ALIQUOTAIVA"), "%2.2f %%"))},
                                      {QStringLiteral("IMPORTO I.V.A."), figure(euro(a("TOTIVA")))}};
        for (int i = 0; i < 3; ++i)
            box(b, i * w2, 10, w2, 11, second[i][0], second[i][1], kValue.right());
        box(b, 3 * w2, 10, w2, 11, totalLabel, figure(euro(a("TOTALE"))), kValue.size(11).bold().right());
        b.setMinHeight(22);
    });
    return r.run();
}

} // namespace versatio::invoicing
