/*
 * Lays out the job-order prints (job card, translator or designer order form, revenue, translator
 * and customer-period summaries) as reports::Report band definitions, and the card list as a
 * spreadsheet table. Each report sets a page header, optional title and column header bands, one
 * detail band per element, line or card, and a summary. The band lambdas hold copies of the
 * company and card data, so the Report does not refer back to the caller's arguments. Totals that
 * span rows are registered with Report::sum and read back in the summary through ctx().running.
 * jobCardsDocument runs several job-card reports and joins their pages into one document.
 */
#include "sales/jobcards/JobCardPrints.h"

#include "core/Dates.h"
#include "core/Format.h"

namespace versatio::sales {

using reports::Band;
using reports::Document;
using reports::PageSetup;
using reports::Report;
using reports::TextStyle;

namespace {

// Pattern that money() passes to formatMoney, so every amount on these prints shares one format.
constexpr const char *kCurrency = "###,###,##0.00";
// kLabel and kEnglish are built from kText, so changing its base style changes all three; English
// captions are smaller and grey so they read as subtitles under the Italian label.
const TextStyle kText = TextStyle{}.size(8);
const TextStyle kLabel = kText.bold().size(7);
const TextStyle kEnglish = kText.italic().size(6.5).colored(QColor(80, 80, 80));
// Shared by the job card and the order form, each drawing it above a rule line.
const QString kSignature = QStringLiteral("Firma/Signature _________________________");

QString money(Money m) { return formatMoney(m, kCurrency); }
// An invalid or null date prints as an empty cell.
QString date(QDate d) { return d.isValid() ? formatDate(d) : QString(); }

// Company name, address and contacts at the left, the logo at the right.
double companyBlock(Band &b, const CompanyBlock &c)
{
    // Four text lines at y 0, 6, 10 and 14, with the registry line ending at 18, which the
    // returned 21 clears.
    b.text(0, 0, 120, 6, c.ragione, kText.bold().size(11));
    // Parts are joined with no checks, so empty fields still leave their " - " and " ()"
    // separators in the line.
    b.text(0, 6, 120, 4, c.indirizzo + QStringLiteral(" - ") + c.cap + QLatin1Char(' ') + c.citta
                             + QStringLiteral(" (") + c.prov + QLatin1Char(')'), kText);
    b.text(0, 10, 140, 4, QStringLiteral("Tel: ") + c.tel + QStringLiteral("  Fax: ") + c.fax
                              + QStringLiteral("  E-mail: ") + c.email, kText);
    b.text(0, 14, 120, 4, QStringLiteral("N. Reg. Imp. ") + c.registroImprese, kText);
    // The logo is optional and is placed against the band's right edge, 45 wide and 18 tall.
    if (!c.logo.isNull())
        b.image(QRectF(b.width() - 45, 0, 45, 18), c.logo);
    // Height used by the block; the callers ignore it and reserve 22 in pageHeader.
    return 21;
}

// An Italian label over its English one, then the value beside them.
void field(Band &b, double x, double y, double labelWidth, double valueWidth, const QString &it, const QString &en,
           const QString &value)
{
    // Italian label and value share row y; the English caption goes 3.2 below and is skipped when
    // empty, so one field takes about 7 of height and callers step rows by 8.
    b.text(x, y, labelWidth, 3.5, it, kLabel);
    if (!en.isEmpty())
        b.text(x, y + 3.2, labelWidth, 3.5, en, kEnglish);
    // The value starts right after the label column, at x + labelWidth.
    b.text(x + labelWidth, y, valueWidth, 4, value, kText);
}

} // namespace

Report jobCardReport(const CompanyBlock &company, const CardPrintData &card)
{
    // The report title is what jobCardsDocument takes the pages from and what the header says the
    // PDF export proposes.
    Report r(PageSetup::a4().withMargins(12), QStringLiteral("ORDINE ") + card.numeroOrdine);
    // 22 reserved for the company block, which ends at 21.
    r.pageHeader([company](Band &b) { companyBlock(b, company); }, 22);
    // Two columns at x 0 and 95; a row steps by 8, by 9 after a long single-column field, and by 6
    // after Software, which has no English caption.
    r.titleBand([card](Band &b) {
        double y = 0;
        field(b, 0, y, 32, 60, QStringLiteral("Numero Ordine"), QStringLiteral("Order number"), card.numeroOrdine);
        field(b, 95, y, 32, 60, QStringLiteral("Data commessa"), QStringLiteral("Order date"), date(card.dataInizio));
        y += 8;
        field(b, 0, y, 32, 60, QStringLiteral("Consegna"), QStringLiteral("Delivery date:"), date(card.dataConsegna));
        field(b, 95, y, 32, 60, QStringLiteral("Project manager"), {}, card.projectManager);
        y += 8;
        field(b, 0, y, 32, 60, QStringLiteral("Numero Preventivo"), QStringLiteral("Quotation number"),
              card.codicePreventivo);
        field(b, 95, y, 32, 60, QStringLiteral("Dati contatto PM"), QStringLiteral("E-mail PM"), card.contattoPm);
        y += 8;
        field(b, 0, y, 32, 150, QStringLiteral("Descriz. Commessa"), QStringLiteral("Order description"),
              card.descrizione);
        y += 9;
        field(b, 0, y, 32, 150, QStringLiteral("Software"), {}, card.software);
        y += 6;
        field(b, 0, y, 32, 150, QStringLiteral("Istruzioni"), QStringLiteral("Instructions"), card.istruzioni);
        y += 9;
        field(b, 0, y, 32, 60, QStringLiteral("Cliente"), QStringLiteral("Customer"), card.cliente);
        // The currency is fixed text, not a card field.
        field(b, 95, y, 32, 60, QStringLiteral("Valuta"), QStringLiteral("Value"), QStringLiteral("Euro"));
        // y ends at 48 (8+8+8+9+6+9), so the band is at least 58 tall, leaving room under the
        // Cliente row.
        b.setMinHeight(y + 10);
    });
    // Column widths 15+60+60+51 add up to 186, the full width used by the detail and title bands.
    r.columnHeader([](Band &b) {
        const TextStyle h = kLabel.filled(QColor(220, 225, 240)).framed();
        b.text(0, 0, 15, 7, QStringLiteral("N."), h);
        b.text(15, 0, 60, 7, QStringLiteral("Source"), h);
        b.text(75, 0, 60, 7, QStringLiteral("Target"), h);
        b.text(135, 0, 51, 7, QStringLiteral("Totale Lavoro\nJob Total"), h.right());
    });
    // The detail band is asked for exactly elements.size() rows, so i always indexes a valid
    // element.
    r.detail(static_cast<int>(card.elements.size()), [card](Band &b, int i) {
        const CardPrintElement &e = card.elements[static_cast<size_t>(i)];
        // Only a bottom border, so the rows read as a ruled list under the framed header.
        const TextStyle cell = kText.framed(reports::Side::Bottom);
        b.text(0, 0, 15, 5, QString::number(e.numero), cell);
        b.text(15, 0, 60, 5, e.source, cell);
        b.text(75, 0, 60, 5, e.target, cell);
        b.text(135, 0, 51, 5, money(e.totale), cell.right());
    });
    // The summary prints the card's rounded total, not a sum of the element rows, so it includes
    // whatever totalCard added beyond the elements.
    r.summary([card](Band &b) {
        b.text(100, 4, 35, 4, QStringLiteral("Totale"), kLabel);
        b.text(100, 7.5, 35, 4, QStringLiteral("Total Amount"), kEnglish);
        b.text(135, 4, 51, 6, money(card.totaleArrotondato), kText.bold().size(10).right());
        // The signature is 22 below the total and the rule 12 below the signature.
        b.text(0, 22, 110, 5, kSignature, kText);
        b.line(0, 34, 110, 34);
    });
    return r;
}

// Each card's report is run on its own and its pages are moved into one Document; an empty list
// gives a document with no pages and a default setup.
Document jobCardsDocument(const CompanyBlock &company, const std::vector<CardPrintData> &cards)
{
    Document all;
    all.title = QStringLiteral("SCHEDE");
    for (const CardPrintData &c : cards) {
        Document one = jobCardReport(company, c).run();
        // Overwritten per card, so the last card's setup wins; every job card uses the same A4
        // setup with margin 12.
        all.setup = one.setup;
        for (auto &p : one.pages)
            all.pages.push_back(std::move(p));
    }
    // Each report numbers its own pages from 1, so they are renumbered 1..n over the joined
    // document; three cards of two pages each end up numbered 1 to 6.
    for (size_t i = 0; i < all.pages.size(); ++i)
        all.pages[i].number = static_cast<int>(i) + 1;
    return all;
}

// Interpreters get six numbered clauses; everyone else gets an Italian and an English introduction
// followed by seven clauses, each line Italian then English after " / ".
QStringList orderFormClauses(bool interpreter, const QString &company)
{
    if (interpreter)
        return {
            // arg replaces every %1 in a string, so clauses naming the company twice get both
            // occurrences filled.
            QStringLiteral("1. L'interprete si impegna a mantenere la massima riservatezza sull'incarico e sul materiale "
                           "preparatorio ricevuto. / The interpreter shall keep the assignment and the preparation "
                           "material strictly confidential."),
            QStringLiteral("2. L'incarico va svolto con cura, professionalità e puntualità. / The assignment shall be "
                           "carried out with care, professionalism and punctuality."),
            QStringLiteral("3. Danni derivanti da ritardi o da rinuncia tardiva senza un sostituto idoneo sono regolati "
                           "secondo il Codice Civile, con compenso nullo o ridotto. / Damages caused by delays or by late "
                           "withdrawal without a suitable substitute are settled under the Civil Code, with no or reduced "
                           "payment."),
            QStringLiteral("4. Per ogni controversia è competente il foro della sede di %1. / Any dispute falls under the "
                           "court of %1's registered office.").arg(company),
            QStringLiteral("5. Il pagamento avviene nei termini concordati con bonifico bancario, dopo l'invio della "
                           "fattura per e-mail all'amministrazione di %1. / Payment is made on the agreed terms by bank "
                           "transfer after the invoice has been sent by e-mail to %1's administration.").arg(company),
            QStringLiteral("6. L'interprete non prende contatti diretti con il cliente né accetta incarichi da esso per "
                           "dodici mesi dall'ultimo incarico svolto per %1. / The interpreter shall not contact the "
                           "customer directly nor accept assignments from it for twelve months after the last assignment "
                           "for %1.").arg(company),
        };
    return {
        QStringLiteral("Si riportano di seguito i punti che definiscono le condizioni generali di esecuzione dei servizi "
                       "linguistici:"),
        QStringLiteral("Please find below the general managing conditions of a multilingual translation service"),
        QStringLiteral("1. Il professionista segue le specifiche indicate nella cartella di lavoro o dal Project Manager. "
                       "/ The professional follows the specifications given in the job folder or by the Project "
                       "Manager."),
        QStringLiteral("2. Il professionista opera in piena autonomia, senza vincoli di orario, come lavoratore autonomo ai "
                       "sensi dell'art. 2222 e seguenti del Codice Civile; %1 non è il suo datore di lavoro. / The "
                       "professional works autonomously, without time constraints, as a self-employed worker under art. "
                       "2222 and following of the Civil Code; %1 is not the employer.").arg(company),
        QStringLiteral("3. La consegna avviene entro il termine indicato; eventuali proroghe vanno concordate con il "
                       "Project Manager. / Delivery is due within the stated time; any extension is to be agreed with "
                       "the Project Manager."),
        QStringLiteral("4. Il lavoro deve essere completo e di qualità professionale (completezza, esatta trasposizione, "
                       "terminologia e glossario coerenti, indici e titoli coerenti, ortografia, grammatica e sintassi "
                       "corrette); in caso contrario %1 può ridurre il compenso concordato. / The work must be complete "
                       "and of professional quality (completeness, exact transposition, consistent terminology and "
                       "glossary, consistent indexes and titles, correct orthography, grammar and syntax); otherwise %1 "
                       "may reduce the agreed fee.").arg(company),
        QStringLiteral("5. I dubbi vanno chiariti con il cliente o con i traduttori esperti di %1; il Project Manager "
                       "indica il referente. / Doubts are to be cleared with the customer or with %1's expert "
                       "translators; the Project Manager names the contact.").arg(company),
        QStringLiteral("6. Il professionista è tenuto al segreto professionale e alla restituzione dei testi originali e "
                       "della documentazione. / The professional is bound to professional secrecy and to return the "
                       "source texts and documentation."),
        QStringLiteral("7. Il professionista non accetta lavori, direttamente o indirettamente, dai clienti di %1 durante "
                       "la collaborazione e per tre anni dall'ultima prestazione. / The professional accepts no work, "
                       "directly or indirectly, from %1's customers during the collaboration and for three years after "
                       "the last service.").arg(company),
    };
}

Report orderFormReport(const CompanyBlock &company, const OrderFormData &form)
{
    // Designer forms get "_DTP" appended, so the translator and designer forms of one order have
    // different titles.
    Report r(PageSetup::a4().withMargins(12), QStringLiteral("Ordine - ") + form.numeroOrdine
                                                 + (form.designer ? QStringLiteral("_DTP") : QString()));
    r.pageHeader([company](Band &b) { companyBlock(b, company); }, 22);
    // Same two-column field grid as the job card, without quotation and customer, plus the
    // professional's row.
    r.titleBand([form](Band &b) {
        double y = 0;
        field(b, 0, y, 32, 60, QStringLiteral("Numero Ordine"), QStringLiteral("Order number"), form.numeroOrdine);
        field(b, 95, y, 32, 60, QStringLiteral("Data commessa"), QStringLiteral("Order date"), date(form.inizio));
        y += 8;
        field(b, 0, y, 32, 60, QStringLiteral("Consegna"), QStringLiteral("Delivery date:"), date(form.fine));
        field(b, 95, y, 32, 60, QStringLiteral("Project manager"), {}, form.projectManager);
        y += 8;
        field(b, 0, y, 32, 150, QStringLiteral("Dati contatto PM"), QStringLiteral("E-mail PM"), form.contattoPm);
        y += 8;
        field(b, 0, y, 32, 150, QStringLiteral("Descriz. Commessa"), QStringLiteral("Order description"),
              form.descrizione);
        y += 9;
        field(b, 0, y, 32, 150, QStringLiteral("Software"), {}, form.software);
        y += 6;
        field(b, 0, y, 32, 150, QStringLiteral("Istruzioni"), QStringLiteral("Instructions"), form.istruzioni);
        y += 9;
        field(b, 0, y, 32, 150, QStringLiteral("Professionista"), QStringLiteral("Translator"), form.professionista);
        y += 8;
        // The language pair is only printed on translator and interpreter forms; for a designer
        // form y ends at 56 and the band is 58 tall, otherwise 63 and 65.
        if (!form.designer) {
            field(b, 0, y, 32, 60, QStringLiteral("Source"), {}, form.source);
            field(b, 95, y, 32, 60, QStringLiteral("Target"), {}, form.target);
            y += 7;
        }
        b.setMinHeight(y + 2);
    });
    r.columnHeader([form](Band &b) {
        const TextStyle h = kLabel.filled(QColor(220, 225, 240)).framed();
        b.text(0, 0, 70, 7, QStringLiteral("Elemento"), h);
        b.text(70, 0, 38, 7, QStringLiteral("Tariffa\nTariff"), h.right());
        b.text(108, 0, 30, 7, QStringLiteral("Q.tà\nQ.ty"), h.right());
        // Only the designer form omits "IVA Escl." from the total heading.
        b.text(138, 0, 48, 7, form.designer ? QStringLiteral("Totale\nTotal Amount")
                                            : QStringLiteral("Totale IVA Escl.\nTotal Amount"),
               h.right());
    });
    r.detail(static_cast<int>(form.lines.size()), [form](Band &b, int i) {
        const OrderFormLine &l = form.lines[static_cast<size_t>(i)];
        const TextStyle cell = kText.framed(reports::Side::Bottom);
        b.text(0, 0, 70, 5, l.elemento, cell);
        b.text(70, 0, 38, 5, formatRate(l.prezzo), cell.right());
        b.text(108, 0, 30, 5, formatShortest(l.quantita), cell.right());
        b.text(138, 0, 48, 5, money(l.totale), cell.right());
    });
    // The clauses are built once, when the report is set up, and copied into the summary lambda;
    // %1 is filled with the company name.
    r.summary([form, clauses = orderFormClauses(form.interpreter, company.ragione)](Band &b) {
        b.text(100, 3, 38, 4, QStringLiteral("Totale Lavori"), kLabel);
        b.text(100, 6.5, 38, 4, QStringLiteral("Total Amount"), kEnglish);
        b.text(138, 3, 48, 6, money(form.totale), kText.bold().size(10).right());
        // The clauses start 16 down, below the total, which ends near 9.
        double y = 16;
        b.text(0, y, 186, 4, QStringLiteral("Condizioni di collaborazione"), kLabel.size(8));
        b.text(0, y + 4, 186, 4, QStringLiteral("Collaboration condition"), kEnglish);
        y += 10;
        // Each clause is laid out first in a scratch Band 186 wide with the same text and style,
        // and its height after layout sets how far y moves, so clauses that wrap over several
        // lines do not overlap the next one.
        for (const QString &c : clauses) {
            Band measure(b.ctx(), 186);
            measure.text(0, 0, 186, 3.5, c, kText.size(7));
            b.text(0, y, 186, 3.5, c, kText.size(7));
            // 1.2 of extra gap between clauses.
            y += measure.height() + 1.2;
        }
        // The signature and its rule follow the last clause, so they move down with the clause
        // lengths.
        b.text(0, y + 8, 110, 5, kSignature, kText);
        b.line(0, y + 20, 110, y + 20);
    });
    return r;
}

Report revenueSummaryReport(const CompanyBlock &company, const std::vector<CardPrintData> &cards)
{
    Report r(PageSetup::a4().withMargins(12), QStringLiteral("RIEPILOGO RICAVI"));
    // The registered sum adds each card's rounded total, gift cards included, unlike
    // customerPeriodReport.
    const reports::SumId total = r.sum([cards](int i) { return cards[static_cast<size_t>(i)].totaleArrotondato; });
    // Widths add up to 182; only IMPORTO is right-aligned.
    const reports::Columns cols{{QStringLiteral("CLIENTE"), 34},     {QStringLiteral("COMMESSA"), 42},
                                {QStringLiteral("DATA INIZIO"), 24}, {QStringLiteral("DATA CONSEGNA"), 26},
                                {QStringLiteral("IMPORTO"), 32, Qt::AlignRight}, {QStringLiteral("OMAGGIO"), 24}};
    r.pageHeader([company](Band &b) { companyBlock(b, company); }, 22);
    r.titleBand([](Band &b) { b.text(0, 0, 186, 7, QStringLiteral("RIEPILOGO RICAVI"), kText.bold().size(11)); });
    // The titles come from the same cols as the rows, so headings and values stay aligned.
    r.columnHeader([cols](Band &b) { b.titles(cols, 0, 5, kLabel.framed(reports::Side::Bottom)); });
    r.detail(static_cast<int>(cards.size()), [cards, cols](Band &b, int i) {
        const CardPrintData &c = cards[static_cast<size_t>(i)];
        // Values in column order; the customer column shows the customer code, not the name.
        b.row(cols, 0, 5, {c.codiceCliente, c.numeroOrdine, date(c.dataInizio), date(c.dataConsegna),
                           money(c.totaleArrotondato), c.omaggio ? QStringLiteral("OMAGGIO") : QString()}, kText);
    });
    r.summary([cols, total](Band &b) {
        b.hline(1);
        // Label and amount take their x and width from cols, so they line up with the detail
        // columns if the widths change.
        b.text(cols.x(3), 2, cols.width(3), 5, QStringLiteral("TOTALE"), kLabel.size(8));
        b.text(cols.x(4), 2, cols.width(4), 5, money(b.ctx().running(total)), kText.bold().right());
    });
    return r;
}

// No company header here; the page header holds the title and "Pag.: n / pages" from the page
// context.
Report worksSummaryReport(const std::vector<CardPrintData> &cards)
{
    Report r(PageSetup::a4().withMargins(12), QStringLiteral("RIEPILOGO TRADUTTORI"));
    r.pageHeader([](Band &b) {
        b.text(0, 0, 140, 7, QStringLiteral("RIEPILOGO TRADUTTORI"), kText.bold().size(11));
        b.text(140, 0, 46, 5, QStringLiteral("Pag.: %1 / %2").arg(b.ctx().number).arg(b.ctx().pages), kText.right());
    }, 9);
    r.detail(static_cast<int>(cards.size()), [cards](Band &b, int i) {
        const CardPrintData &c = cards[static_cast<size_t>(i)];
        // Every card repeats its own heading row above its values, so each card reads as a block.
        const TextStyle head = kLabel.filled(QColor(230, 230, 230));
        b.text(0, 0, 50, 4, QStringLiteral("COMMESSA"), head);
        b.text(50, 0, 35, 4, QStringLiteral("DATA INIZIO ORD."), head);
        b.text(85, 0, 35, 4, QStringLiteral("DATA CONSEGNA ORD."), head);
        b.text(120, 0, 36, 4, QStringLiteral("IMPORTO"), head.right());
        b.text(156, 0, 30, 4, QStringLiteral("OMAGGIO"), head);
        b.text(0, 4, 50, 5, c.numeroOrdine, kText.bold());
        b.text(50, 4, 35, 5, date(c.dataInizio), kText);
        b.text(85, 4, 35, 5, date(c.dataConsegna), kText);
        b.text(120, 4, 36, 5, money(c.totaleArrotondato), kText.right());
        b.text(156, 4, 30, 5, c.omaggio ? QStringLiteral("OMAGGIO") : QString(), kText);
        double y = 10;
        // Starts at Money(), used as zero throughout, and is reset for each card.
        Money translators;
        // One line per element, 4.5 apart from y 10; with two elements the lines sit at 10 and
        // 14.5, the translator total at 19 and the band is 26 tall.
        for (const CardPrintElement &e : c.elements) {
            b.text(4, y, 10, 4, QString::number(e.numero), kText);
            b.text(14, y, 56, 4, e.traduttore, kText);
            b.text(70, y, 22, 4, formatShortest(e.quantitaTraduttore), kText.right());
            b.text(94, y, 50, 4, e.source + QStringLiteral(" > ") + e.target, kText);
            b.text(144, y, 20, 4, date(e.dataConsegna), kText);
            b.text(164, y, 22, 4, money(e.totaleTraduttore), kText.right());
            translators += e.totaleTraduttore;
            y += 4.5;
        }
        b.text(120, y, 44, 4, QStringLiteral("TOTALE TRADUTTORI"), kLabel);
        b.text(164, y, 22, 4, money(translators), kText.bold().right());
        b.setMinHeight(y + 7);
    });
    return r;
}

Report customerPeriodReport(const QString &customer, QDate start, QDate end, const std::vector<CardPrintData> &cards)
{
    Report r(PageSetup::a4().withMargins(12), QStringLiteral("RIEPILOGO LAVORI CLIENTE - PERIODO"));
    // Gift cards add zero to the total, though their own amounts still print on their rows.
    const reports::SumId total = r.sum([cards](int i) {
        const CardPrintData &c = cards[static_cast<size_t>(i)];
        return c.omaggio ? Money() : c.totaleArrotondato;
    });
    // The customer, period and column headings are in the page header, so they repeat on every
    // page; 16 covers the headings, which end at 15.
    r.pageHeader([customer, start, end](Band &b) {
        b.text(0, 0, 186, 6, QStringLiteral("Cliente / Client:   ") + customer + QStringLiteral("   Periodo / Period:   ")
                                 + date(start) + QStringLiteral("  -  ") + date(end),
               kText.bold().size(9));
        const TextStyle h = kLabel.filled(QColor(220, 225, 240));
        b.text(0, 8, 40, 7, QStringLiteral("N. Ordine\nOrder number"), h);
        b.text(40, 8, 24, 7, QStringLiteral("Data Commessa\nOrder date"), h);
        b.text(64, 8, 24, 7, QStringLiteral("Data consegna\nDelivery date"), h);
        b.text(88, 8, 52, 7, QStringLiteral("Descrizione / Description"), h);
        b.text(140, 8, 26, 7, QStringLiteral("Totale\nTotal Amount"), h.right());
        b.text(166, 8, 20, 7, QStringLiteral("Omaggio\nCost free"), h);
    }, 16);
    r.detail(static_cast<int>(cards.size()), [cards](Band &b, int i) {
        const CardPrintData &c = cards[static_cast<size_t>(i)];
        b.text(0, 0, 40, 5, c.numeroOrdine, kText.bold());
        b.text(40, 0, 24, 5, date(c.dataInizio), kText);
        b.text(64, 0, 24, 5, date(c.dataConsegna), kText);
        b.text(88, 0, 52, 5, c.descrizione, kText);
        b.text(140, 0, 26, 5, money(c.totaleArrotondato), kText.right());
        b.text(166, 0, 20, 5, c.omaggio ? QStringLiteral("OMAGGIO") : QString(), kText);
        // b.height() is read after the card row is drawn, so the element lines start under the
        // tallest cell of that row.
        double y = b.height() + 1;
        for (const CardPrintElement &e : c.elements) {
            b.text(8, y, 30, 4, QStringLiteral("N. lav. / Job n. ") + QString::number(e.numero), kEnglish);
            b.text(40, y, 100, 4, QStringLiteral("Descrizione / Description: ") + e.source + QStringLiteral(" > ")
                                      + e.target, kEnglish);
            b.text(140, y, 26, 4, QStringLiteral("Tot. lav. / Job Total ") + money(e.totale), kEnglish.right());
            y += 4;
        }
        // Two below the last element line, or below the card row when there are no elements.
        b.setMinHeight(y + 2);
    });
    r.summary([total](Band &b) {
        b.hline(1);
        b.text(80, 2, 60, 5, QStringLiteral("Totale Ordini / Jobs Total:"), kLabel.size(8));
        b.text(140, 2, 26, 5, money(b.ctx().running(total)), kText.bold().right());
    });
    // Page footer with "n / pages", placed right like the header of worksSummaryReport.
    r.pageFooter([](Band &b) {
        b.text(140, 0, 46, 4, QStringLiteral("Pag.: %1 / %2").arg(b.ctx().number).arg(b.ctx().pages), kText.right());
    }, 5);
    return r;
}

reports::SheetTable cardListSheet(const std::vector<CardListRow> &rows)
{
    using reports::ColumnKind;
    // Thirteen columns, and each pushed row gives thirteen values in the same order.
    reports::SheetTable t;
    t.title = QStringLiteral("ELENCO SCHEDE");
    t.columns = {{QStringLiteral("Descrizione")},  {QStringLiteral("Cliente")},
                 {QStringLiteral("Num. Ordine")},  {QStringLiteral("Consegna"), ColumnKind::Date},
                 {QStringLiteral("Data Inizio"), ColumnKind::Date}, {QStringLiteral("Tot. Arrotond."), ColumnKind::Amount},
                 {QStringLiteral("Stato")},        {QStringLiteral("N. Fattura"), ColumnKind::Integer},
                 {QStringLiteral("Data Fatt."), ColumnKind::Date}, {QStringLiteral("Compensi")},
                 {QStringLiteral("Fatturato")},    {QStringLiteral("Cod. Prev.")},
                 {QStringLiteral("Omaggio")}};
    // A missing date becomes an empty cell instead of an invalid date value.
    auto dateValue = [](QDate d) -> reports::SheetValue {
        if (d.isValid())
            return d;
        return std::monostate{};
    };
    for (const CardListRow &r : rows) {
        // An invoice number that is not set stays an empty cell rather than 0.
        reports::SheetValue invoice = std::monostate{};
        if (r.numeroFattura)
            invoice = *r.numeroFattura;
        // Unlike the reports, the gift flag goes in as its raw text.
        t.rows.push_back({r.descrizione, r.cliente, r.numeroOrdine, dateValue(r.consegna), dateValue(r.dataInizio),
                          r.totaleArrotondato, r.stato, invoice, dateValue(r.dataFattura), r.compensi, r.fatturato,
                          r.codicePreventivo, r.omaggio});
    }
    return t;
}

} // namespace versatio::sales
