/*
 * Builds the printable offer for the quote at the header's current row. quotePrintData collects
 * the data. Header fields go in as money amounts or as text, together with each line and its cost
 * text, the company row of "Privato" and the creator's signature image path. quoteDocument turns
 * this into an A4 report. Its page-header band holds the company block, logo and offer reference
 * box, and it has one detail band per Entry from offerEntries. The entries run in order: cover
 * letter, delivery data, per-document and per-line rates, totals, approval signature box and
 * general terms of supply.
 */
#include "sales/quotes/QuotePrint.h"

#include "app/TData.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "reports/Report.h"
#include "sales/quotes/QuoteDataRules.h"
#include "sales/quotes/RtfText.h"

#include <QFileInfo>

namespace versatio::sales {

namespace {

using reports::Band;
using reports::TextStyle;

QString euro(Money m)
{
    // Euro sign, two spaces, then the amount with grouping and two decimals.
    return QStringLiteral("\u20AC  ") + formatMoney(m, "###,###,##0.00");
}

QString onePlace(Money m)
{
    // One decimal, used for the discount and urgency percentages.
    return formatMoney(m, "0.0");
}

// One row of the offer page: a label on the left and its value on the right.
struct Entry {
    // Letter is the cover page, Pair a label with its value, Heading a grey-labelled document
    // heading, Terms the general conditions text.
    enum Kind { Letter, Pair, Heading, Terms } kind = Pair;
    QString label;
    QString value;
    bool boldValue = false;
    bool pageBreakAfter = false;
    // Minimum band height, in the same units as the band coordinates; only Pair entries apply it.
    double minHeight = 5.0;
};

QString termsText(const QString &company, const QString &court)
{
    // The company name appears in three clauses and the court in the last one. Paragraphs are
    // separated by blank lines.
    return QStringLiteral("Oggetto\n")
           + QStringLiteral("Le presenti condizioni regolano la fornitura dei servizi di traduzione, interpretariato "
                            "e impaginazione da parte di %1.\n\n").arg(company)
           + QStringLiteral("Preventivo\n")
           + QStringLiteral("Il preventivo \u00E8 redatto entro 48 ore dal ricevimento dei documenti da tradurre, "
                            "sulla base dei testi e delle informazioni forniti dal Cliente.\n\n")
           + QStringLiteral("Validita' del preventivo\n")
           + QStringLiteral("Il preventivo \u00E8 valido per il periodo indicato nell'offerta; trascorso tale "
                            "termine %1 si riserva di confermarlo o modificarlo.\n\n").arg(company)
           + QStringLiteral("Decorrenza/consegna\n")
           + QStringLiteral("I termini di consegna decorrono dall'accettazione dell'offerta; la consegna avviene "
                            "entro le ore 18:00 dell'ultimo giorno lavorativo indicato.\n\n")
           + QStringLiteral("Minima competenza\n")
           + QStringLiteral("Una traduzione non viene in nessun caso fatturata per meno di 25 righe o 250 parole per "
                            "ciascuna lingua.\n\n")
           + QStringLiteral("Segnalazione degli errori\n")
           + QStringLiteral("Eventuali errori devono essere segnalati per iscritto entro 10 giorni dalla consegna; "
                            "trascorso tale termine il lavoro si intende accettato.\n\n")
           + QStringLiteral("Riservatezza\n")
           + QStringLiteral("%1 si impegna a mantenere riservati i testi e le informazioni ricevuti dal Cliente e a "
                            "farli mantenere riservati dai propri collaboratori.\n\n").arg(company)
           + QStringLiteral("Legge applicabile -Foro competente\n")
           + QStringLiteral("Il contratto \u00E8 regolato dalla legge italiana. Per ogni controversia \u00E8 "
                            "competente in via esclusiva il Foro di %1.").arg(court);
}

std::vector<Entry> offerEntries(const QuotePrintData &d)
{
    const auto q = [&](const char *f) { return d.quote.value(QString::fromLatin1(f)); };
    const auto a = [&](const char *f) { return d.amounts.value(QString::fromLatin1(f)); };
    std::vector<Entry> e;
    // The cover letter; its band always ends the page, as drawn in the Letter case below.
    e.push_back({Entry::Letter, {}, {}, false, true});
    e.push_back({Entry::Pair, QStringLiteral("Fornitura:"), q("FORNITURA")});
    e.push_back({Entry::Pair, QStringLiteral("Resp. commessa:"), q("RESPONSABILECOMMESSA")});
    e.push_back({Entry::Pair, QStringLiteral("Consegna:"), q("CONSEGNA"), true});
    e.push_back({Entry::Pair, QStringLiteral("Modalit\u00E0 consegna:"), q("MODALITACONSEGNA")});
    e.push_back({Entry::Pair, QStringLiteral("Descrizione consegna:"), q("DESCRIZIONECONSEGNA")});

    QString lastDoc, lastPair;
    bool first = true;
    for (const QuotePrintData::Line &l : d.lines) {
        // A heading is emitted whenever the document reference changes. Clearing lastPair makes
        // the first translation line under it show its language pair again.
        if (first || l.line.riferimentoDoc != lastDoc) {
            e.push_back({Entry::Heading, QStringLiteral("Denominazione Documento"), l.line.riferimentoDoc});
            lastPair.clear();
        }
        // The language pair is repeated only when it differs from the previous line's or a new
        // document starts. For example, three translation lines with the same pair under one
        // document print it once.
        if (l.line.tipo == QLatin1String("Traduzione") && (first || l.line.descTariffa != lastPair || l.line.riferimentoDoc != lastDoc))
            e.push_back({Entry::Pair, QStringLiteral("Combinaz. Linguistica:"), l.line.descTariffa, true});
        first = false;
        lastDoc = l.line.riferimentoDoc;
        lastPair = l.line.descTariffa;
        // "ZZ" lines print nothing but still update lastDoc and lastPair, so they can open a
        // heading and affect whether the next pair repeats.
        if (l.line.tipo == QLatin1String("ZZ"))
            continue;
        // "Z" lines are layout rows: the optional layout phrase followed by the line's layout
        // total.
        if (l.line.tipo == QLatin1String("Z")) {
            const QString total = QStringLiteral("Totale: \u20AC  ") + formatMoney(l.line.totaleImpaginazione, "###,###,##0.00");
            e.push_back({Entry::Pair, QStringLiteral("Impaginazione:"),
                         l.line.fraseImpaginazione.isEmpty() ? total
                                                             : l.line.fraseImpaginazione + QStringLiteral("  ") + total});
            continue;
        }
        // A minimum-charge line has a single price, so its label omits the quantity/cost row.
        const bool minimum = l.line.tipoTariffa == QLatin1String("COMPETENZAMINIMA");
        e.push_back({Entry::Pair,
                     minimum ? QStringLiteral("Tariffa:") : QStringLiteral("Tariffa:\nQuantit\u00E0 / Costo:"),
                     rtfToPlainText(withoutLanguagePairHeading(l.costi))});
    }

    QString works = euro(a("TOTALELAVORI"));
    // With a works discount the value reads total, "- Sconto", percentage, "%", then "=" and the
    // total minus the discount amount.
    if (!a("SCONTOLAVORI").isZero())
        works += QStringLiteral(" - Sconto ") + onePlace(a("SCONTOLAVORI")) + QStringLiteral(" %") + QStringLiteral(" = ")
                 + euro(a("TOTALELAVORI") - a("TOTALESCONTOLAVORI"));
    e.push_back({Entry::Pair, QStringLiteral("Totale costi traduzione:"), works});
    // The layout, sworn-translation and shipping totals appear only when non-zero.
    if (!a("TOTALEIMPAGINAZIONE").isZero()) {
        const QString total = QStringLiteral("Totale: \u20AC  ") + formatMoney(a("TOTALEIMPAGINAZIONE"), "###,###,##0.00");
        e.push_back({Entry::Pair, QStringLiteral("Totale costi impaginazione:"),
                     q("FRASEIMPAGINAZIONE").isEmpty() ? total : q("FRASEIMPAGINAZIONE") + QStringLiteral("  ") + total});
    }
    if (!a("TOTALEASSEVERAZIONE").isZero())
        e.push_back({Entry::Pair, QStringLiteral("Totale costi di asseverazione:"), euro(a("TOTALEASSEVERAZIONE"))});
    if (!a("TOTALESPEDIZIONE").isZero())
        e.push_back({Entry::Pair, QStringLiteral("Totale costi di spedizione:"), euro(a("TOTALESPEDIZIONE"))});
    // The bold offer total text is built by offerTotalText.
    e.push_back({Entry::Pair, QStringLiteral("TOTALE OFFERTA:"), offerTotalText(d), true});
    e.push_back({Entry::Pair, QStringLiteral("Fatturazione:"), q("FATTURAZIONE")});
    e.push_back({Entry::Pair, QStringLiteral("Pagamento:"), q("PAGAMENTO")});
    e.push_back({Entry::Pair, QStringLiteral("Validit\u00E0:"), q("VALIDITA")});
    e.push_back({Entry::Pair, QStringLiteral("Condizioni generali di fornitura:"),
                 QStringLiteral("Con l'accettazione della presente offerta si intendono viste e approvate le "
                                "condizioni generali di fornitura riportate in calce.")});
    // Fifth field true forces a page break, so the terms start on a new page. The 25 height leaves
    // room for the 20-high signature rectangle drawn in the Pair case.
    Entry sign{Entry::Pair, QStringLiteral("Firma per approvazione:"), QString(), false, true, 25.0};
    e.push_back(sign);
    e.push_back({Entry::Terms, {}, {}});
    return e;
}

void companyBlock(Band &b, const QHash<QString, QString> &c, bool small)
{
    // Pages after the first use a smaller row height and font for the company block.
    const double h = small ? 3.6 : 4.5;
    const TextStyle st = TextStyle{}.bold().size(small ? 7 : 9);
    const QStringList lines = {
        c.value(QStringLiteral("RAGIONE")),
        c.value(QStringLiteral("INDIRIZZO")),
        c.value(QStringLiteral("CAP")) + QLatin1Char(' ') + c.value(QStringLiteral("CITTA")) + QLatin1Char(' ')
            + c.value(QStringLiteral("PROV")),
        QStringLiteral("Tel: ") + c.value(QStringLiteral("TEL")) + QStringLiteral("  Fax: ") + c.value(QStringLiteral("FAX")),
        QStringLiteral("E-mail: ") + c.value(QStringLiteral("EMAIL")),
        QStringLiteral("N. Reg. Imp. ") + c.value(QStringLiteral("REGISTROIMPRESE")),
        QStringLiteral("P.IVA: ") + c.value(QStringLiteral("PIVA")) + QStringLiteral("  C.F.: ") + c.value(QStringLiteral("CF")),
    };
    // Seven lines stacked at fixed spacing, each 110 wide at the left edge.
    for (int i = 0; i < lines.size(); ++i)
        b.text(0, i * h, 110, h, lines[i], st);
}

} // namespace

// Four cases. Without discount or urgency it is just the total. With urgency only it is the
// urgency text then the total. With a discount only it is the DTP total, "- Sconto", the
// percentage, "=" and the total. With both, the discounted part is followed by "+", the urgency
// text and the total.
QString offerTotalText(const QuotePrintData &d)
{
    const Money scontoTotale = d.amounts.value(QStringLiteral("SCONTOTOTALE"));
    const bool urgency = d.quote.value(QStringLiteral("URGENZA")) == QLatin1String("SI");
    const QString total = euro(d.amounts.value(QStringLiteral("TOTALE")));
    const QString urgencyText = QStringLiteral("Urgenza ") + onePlace(d.amounts.value(QStringLiteral("PERCENTUALEURGENZA")))
                                + QStringLiteral("% + Costi di asseverazione e spedizione = ");
    if (scontoTotale.isZero())
        return urgency ? urgencyText + total : total;
    const QString discounted = euro(d.amounts.value(QStringLiteral("TOTALELAVORIDTP"))) + QStringLiteral(" - Sconto ")
                               + onePlace(scontoTotale);
    if (!urgency)
        return discounted + QStringLiteral(" = ") + total;
    return discounted + QStringLiteral(" + ") + urgencyText + total;
}

// An empty image name gives an empty path, and an empty server returns the name unchanged.
// Otherwise backslashes become slashes and a network path is built. For example, server
// "srv\share" and file "sig\a.png" give "//srv/share/sig/a.png".
QString signaturePath(const QString &serverImmagine, const QString &immagineFirma)
{
    if (immagineFirma.trimmed().isEmpty())
        return {};
    if (serverImmagine.trimmed().isEmpty())
        return immagineFirma;
    QString server = serverImmagine;
    server.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString file = immagineFirma;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("//") + server + QLatin1Char('/') + file;
}

reports::Document quoteDocument(const QuotePrintData &d)
{
    const auto q = [&](const char *f) { return d.quote.value(QString::fromLatin1(f)); };
    const std::vector<Entry> entries = offerEntries(d);
    // A4 with 15 margins; the report title carries the quote code.
    reports::Report r(reports::PageSetup::a4().withMargins(15), QStringLiteral("Preventivo ") + q("CODICEPREV"));

    r.pageHeader([&d, q](Band &b) {
        // The full-size company block and higher reference box are used on the first page only.
        const bool small = !b.ctx().isFirst();
        companyBlock(b, d.company, small);
        // The logo is drawn only if its path is set and the file exists at print time.
        if (!d.logoImage.isEmpty() && QFileInfo::exists(d.logoImage))
            b.image(QRectF(130, 0, 50, small ? 18 : 25), d.logoImage);
        const double y = small ? 28 : 36;
        const TextStyle box = TextStyle{}.framed().size(8).padded(0.8);
        b.text(0, y, 40, 5, QStringLiteral("Rif. Offerta"), box.bold());
        b.text(40, y, 30, 5, QStringLiteral("Data"), box.bold());
        b.text(70, y, 25, 5, QStringLiteral("Pagina"), box.bold());
        b.text(0, y + 5, 40, 5, q("CODICEPREV"), box);
        b.text(40, y + 5, 30, 5, formatDate(d.dataPrev), box);
        // Current page over total pages, from the report context.
        b.text(70, y + 5, 25, 5, QStringLiteral("%1 / %2").arg(b.ctx().number).arg(b.ctx().pages), box);
        // Keeps the band at least 14 below the box's top, so the detail does not overlap it.
        b.setMinHeight(y + 14);
    });

    // The lambdas capture `entries` and `d` by reference; both live until run() returns below.
    r.detail(static_cast<int>(entries.size()), [&entries, &d, q](Band &b, int i) {
        const Entry &e = entries[static_cast<size_t>(i)];
        const TextStyle label = TextStyle{}.bold().size(9);
        const TextStyle value = TextStyle{}.size(9);
        switch (e.kind) {
        case Entry::Letter: {
            double y = 0;
            const QStringList labels = {QStringLiteral("Da:"), QStringLiteral("A:"), QStringLiteral("C. a.:"),
                                        QStringLiteral("Vs. Rif.:"), QStringLiteral("Oggetto:")};
            const QStringList values = {q("CREATORE"), q("DATICLIENTE"), q("REFERENTI"), q("RIFCLIENTE"), q("OGGETTO")};
            for (int k = 0; k < labels.size(); ++k) {
                // An empty customer reference drops its label and value but still advances y, so
                // the subject line stays in the same place.
                if (k == 3 && values[k].isEmpty()) {
                    y += 6;
                    continue;  // no reference: no label
                }
                b.text(0, y, 25, 6, labels[k], label);
                b.text(25, y, 155, 6, values[k], value);
                y += 6;
            }
            b.text(0, y + 8, 180, 6, q("FRASEPRESENTAZIONE"), value.size(10));
            // The closing block is placed 10 below whatever height the band has reached after the
            // presentation text.
            const double sy = b.height() + 10;
            b.text(110, sy, 70, 6, QStringLiteral("Cordiali saluti"), value.size(10));
            b.text(110, sy + 18, 70, 6, q("CREATORE"), value.size(10));
            // The signature image is drawn only if its path resolves to an existing file.
            if (!d.signatureImage.isEmpty() && QFileInfo::exists(d.signatureImage))
                b.image(QRectF(110, sy + 24, 50, 20), d.signatureImage);
            b.breakAfter();
            return;
        }
        case Entry::Heading:
            b.text(0, 1, 45, 5, e.label, label.filled(QColor(230, 230, 230)));
            b.text(45, 1, 135, 5, e.value, label);
            return;
        case Entry::Pair:
            b.text(0, 0.5, 45, 5, e.label, label);
            b.text(45, 0.5, 135, 5, e.value, e.boldValue ? label : value);
            // The approval box is found by the label text, so renaming that label would drop the
            // box.
            if (e.label == QLatin1String("Firma per approvazione:"))
                b.rect(QRectF(45, 1, 80, 20));
            b.setMinHeight(e.minHeight);
            if (e.pageBreakAfter)
                b.breakAfter();
            return;
        // The terms text goes in one band, below a centred title.
        case Entry::Terms:
            b.text(0, 0, 180, 8, QStringLiteral("CONDIZIONI GENERALI DI FORNITURA"), label.size(12).center());
            b.text(0, 10, 180, 5,
                   termsText(d.company.value(QStringLiteral("RAGIONE")), d.company.value(QStringLiteral("FOROCOMPETENTE"))),
                   value.size(8.5));
            return;
        }
    });
    return r.run();
}

QuotePrintData quotePrintData(app::TData &data)
{
    QuotePrintData p;
    // Reads the header's current row; the caller positions the dataset on the quote to print.
    db::Dataset &h = data.dataset(QStringLiteral("Preventivi"));
    db::Dataset &lines = data.dataset(QStringLiteral("PrevProd"));
    for (const QString &f : h.fieldNames()) {
        const db::Value v = h.value(f);
        // Money fields go to amounts and every other field to quote as text, so offerEntries looks
        // up each field in the right map.
        if (v.kind() == db::Value::Kind::Money)
            p.amounts.insert(f, v.toMoney());
        else
            p.quote.insert(f, v.toString());
    }
    // When no stored code exists, the calculated code from QuoteDataRules is used.
    if (p.quote.value(QStringLiteral("CODICEPREV")).isEmpty())
        p.quote.insert(QStringLiteral("CODICEPREV"), h.value(QStringLiteral("CODICEPREVCALC")).toString());
    p.dataPrev = h.value(QStringLiteral("DATAPREV")).toDate();
    // Lines are included only if the line dataset is open, and all of them are fetched first.
    if (lines.isOpen()) {
        lines.fetchAll();
        for (int r = 0; r < lines.rowCount(); ++r) {
            const QuoteLine line = QuoteDataRules::lineAt(lines, r);
            // A priced line is described afresh, so that a quote saved when
            // rates were written with two decimals prints them with their own.
            p.lines.push_back({line, line.tipoTariffa.isEmpty()
                                         ? toWindows1252(lines.value(r, QStringLiteral("COSTI")).toString())
                                         : QuoteRules::describeLineCost(line)});
        }
    }
    db::Dataset &privato = data.dataset(QStringLiteral("Privato"));
    // Company data comes from the first row of "Privato", with every field as text; otherwise the
    // company map stays empty.
    if (privato.isOpen() && !privato.isEmpty())
        for (const QString &f : privato.fieldNames())
            p.company.insert(f, privato.value(0, f).toString());
    // The logo path is the company's LOGO field; its existence is checked only when drawing.
    p.logoImage = p.company.value(QStringLiteral("LOGO"));
    // The creator's signature location is read from UTENTI through the "ClientiTR" transaction.
    // Only the first matching row is used, and no match means no signature.
    db::Statement author(data.transaction(QStringLiteral("ClientiTR")),
                         QStringLiteral("SELECT SERVERIMMAGINE, IMMAGINEFIRMA FROM UTENTI WHERE CODICEUTENTE = :C"));
    author.bind(QStringLiteral("C"), h.value(QStringLiteral("CODICECREATORE")));
    author.execute();
    if (author.next())
        p.signatureImage = signaturePath(author.value(0).toString(), author.value(1).toString());
    author.closeCursor();
    return p;
}

} // namespace versatio::sales
