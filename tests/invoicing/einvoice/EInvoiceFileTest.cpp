// The electronic invoice built from hand-made documents: every case validates
// against the official schema and passes the exchange system's arithmetic;
// documents with missing or wrong data are refused with one message per
// datum; files whose figures do not add up are caught by the checks.
#include "EInvoiceSamples.h"

#include "invoicing/einvoice/EInvoiceBuilder.h"
#include "invoicing/einvoice/EInvoiceChecks.h"
#include "reports/XmlSchema.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

using namespace versatio;
using namespace versatio::invoicing;
using versatio::test::sampleInvoice;
using versatio::test::sampleLine;

namespace {

// Joins a problem list with " | " so a failure shows every problem on one line.
std::string joined(const QStringList &l)
{
    return l.join(QStringLiteral(" | ")).toStdString();
}

// One hand-made case: make changes the sample invoice, then every expected fragment must appear in
// the whitespace-stripped file and no notExpected fragment may.
struct HandMade {
    const char *name;
    std::function<void(EInvoiceDocument &)> make;
    QStringList expected;     // fragments the file must hold
    QStringList notExpected;  // fragments it must not hold
};

} // namespace

TEST(EInvoiceFile, HandMadeDocumentsValidateAndAddUp)
{
    // The unchanged sample: 1250 × 0.0825 = 103.125 is written as 103.13, plus 150.00 gives
    // 253.13, 22 % of that is 55.6886 written as 55.69, and the document total is 308.82.
    const std::vector<HandMade> cases = {
        {"due righe al 22% con il bonifico",
         [](EInvoiceDocument &) {},
         {"versione=\"FPR12\"", "<CodiceDestinatario>M5UXCR1</CodiceDestinatario>", "<TipoDocumento>TD01</TipoDocumento>",
          "<PrezzoUnitario>0.0825</PrezzoUnitario>", "<PrezzoTotale>103.13</PrezzoTotale>",
          "<ImponibileImporto>253.13</ImponibileImporto>", "<Imposta>55.69</Imposta>",
          "<ImportoTotaleDocumento>308.82</ImportoTotaleDocumento>", "<CondizioniPagamento>TP02</CondizioniPagamento>",
          "<ModalitaPagamento>MP05</ModalitaPagamento>", "<IBAN>IT60X0542811101000000123456</IBAN>",
          "<RegimeFiscale>RF01</RegimeFiscale>"},
         {"<Natura>", "PECDestinatario"}},
        {"sconto di riga",
         [](EInvoiceDocument &d) {
             // 10 % off 103.13 is 10.31, which leaves 92.82 and shows up as an SC discount at
             // 10.00 percent.
             d.lines[0].percSconto = Percent(10);
             test::computeTotals(d);
             // Once the totals are recomputed, the single installment is set to the new total so
             // the payment matches the document.
             d.installments = {{QDate(2025, 4, 30), d.totale}};
         },
         {"<Tipo>SC</Tipo>", "<Percentuale>10.00</Percentuale>", "<PrezzoTotale>92.82</PrezzoTotale>"},
         {}},
        {"codice IVA 0% con la natura e la frase in fattura",
         [](EInvoiceDocument &d) {
             // A 0 % code needs a nature. Its description is written as RiferimentoNormativo, the
             // tax is 0.00 and no EsigibilitaIVA appears.
             d.codiceIva = QStringLiteral("NI7TER");
             d.aliquota = Percent();
             d.isImponibile = QStringLiteral("N");
             d.natura = QStringLiteral("N2.1");
             d.descCodiceIva = QStringLiteral("Operazione non imponibile ai sensi dell'art. 7-ter DPR 633/72");
             test::computeTotals(d);
             d.installments.clear();
         },
         {"<AliquotaIVA>0.00</AliquotaIVA>", "<Natura>N2.1</Natura>",
          "<RiferimentoNormativo>Operazione non imponibile ai sensi dell'art. 7-ter DPR 633/72</RiferimentoNormativo>",
          "<Imposta>0.00</Imposta>"},
         {"<EsigibilitaIVA>"}},
        {"righe di intestazione senza importo",
         [](EInvoiceDocument &d) {
             // A line with zero quantity and zero price at the front is still written, with unit
             // price and total of 0.00.
             d.lines.insert(d.lines.begin(), sampleLine(QStringLiteral("Commessa 2025/0042 - manuali"), Money(), Money()));
             test::computeTotals(d);
         },
         {"<Descrizione>Commessa 2025/0042 - manuali</Descrizione><PrezzoUnitario>0.00</PrezzoUnitario>"
          "<PrezzoTotale>0.00</PrezzoTotale>"},
         {}},
        {"spese e arrotondamento della testata",
         [](EInvoiceDocument &d) {
             // The rules' example: nets 92.82 and 150.00, rounding 2.82, expenses 10.00.
             d.lines = {sampleLine(QStringLiteral("Traduzione"), Money(1250), Money::fromRaw(825), Percent(10)),
                        sampleLine(QStringLiteral("Impaginazione"), Money(1), Money(150))};
             // Expenses become an AC line of 10.00 and the header rounding a negative SC line:
             // 92.82 + 150.00 + 10.00 − 2.82 = 250.00, 22 % of that is 55.00, and the total is
             // 305.00.
             d.spese = Money(10);
             d.totSconto = Money::fromParts(2, 8200);
             test::computeTotals(d);
             d.installments = {{QDate(2025, 4, 30), d.totale}};
         },
         {"<TipoCessionePrestazione>AC</TipoCessionePrestazione>", "<Descrizione>Spese</Descrizione>",
          "<TipoCessionePrestazione>SC</TipoCessionePrestazione>", "<PrezzoTotale>-2.82</PrezzoTotale>",
          "<ImponibileImporto>250.00</ImponibileImporto>", "<Imposta>55.00</Imposta>",
          "<ImportoTotaleDocumento>305.00</ImportoTotaleDocumento>"},
         {}},
        {"cliente estero senza CAP italiano",
         [](EInvoiceDocument &d) {
             // A foreign customer. The country name maps to DE, the VAT prefix becomes IdPaese,
             // the postcode is written as 00000, the province is left out and the all-zero
             // recipient code is written as XXXXXXX.
             d.customer.nazione = QStringLiteral("Germania");
             d.customer.partitaIva = QStringLiteral("DE123456789");
             d.customer.codiceFiscale.clear();
             d.customer.cap = QStringLiteral("D-10115");
             d.customer.provincia = QStringLiteral("Berlin");
             d.codiceDestinatario = QStringLiteral("0000000");
         },
         {"<CodiceDestinatario>XXXXXXX</CodiceDestinatario>", "<IdPaese>DE</IdPaese><IdCodice>123456789</IdCodice>",
          "<CAP>00000</CAP>", "<Nazione>DE</Nazione>"},
         {"<Provincia>Berlin</Provincia>"}},
        {"privato con il solo codice fiscale e la PEC",
         [](EInvoiceDocument &d) {
             // A private person with only a tax code. First name and surname are written
             // separately, and the tax code loses its spaces and is upper-cased. An empty
             // recipient code becomes 0000000 next to the PEC.
             d.customer.ragione = QStringLiteral("Bianchi");
             d.customer.nome = QStringLiteral("Giulia");
             d.customer.partitaIva.clear();
             d.customer.codiceFiscale = QStringLiteral("bnc gli 80a41 a944i");
             d.codiceDestinatario.clear();
             d.pec = QStringLiteral("giulia.bianchi@pec.it");
         },
         {"<Nome>Giulia</Nome>", "<Cognome>Bianchi</Cognome>", "<CodiceFiscale>BNCGLI80A41A944I</CodiceFiscale>",
          "<CodiceDestinatario>0000000</CodiceDestinatario>", "<PECDestinatario>giulia.bianchi@pec.it</PECDestinatario>"},
         {}},
        {"due aliquote",
         [](EInvoiceDocument &d) {
             d.lines[1].aliquota = Percent(10);
             test::computeTotals(d);
             // 103.13 at 22 % and 150.00 at 10 %.
             d.imponibile = Money::fromParts(253, 1300);
             d.totIva = Money::fromParts(22, 6900) + Money(15);
             d.totale = d.imponibile + d.totIva;
             d.installments = {{QDate(2025, 4, 30), d.totale}};
         },
         {"<AliquotaIVA>10.00</AliquotaIVA><ImponibileImporto>150.00</ImponibileImporto><Imposta>15.00</Imposta>",
          "<AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>103.13</ImponibileImporto><Imposta>22.69</Imposta>"},
         {}},
        {"nota di accredito",
         [](EInvoiceDocument &d) {
             // Credit note: TD04, and since the installments are cleared, no payment section.
             d.tipo = QStringLiteral("N");
             d.tipoDocumento = QStringLiteral("TD04");
             d.installments.clear();
         },
         {"<TipoDocumento>TD04</TipoDocumento>"},
         {"<DatiPagamento>"}},
        {"autofattura per servizi dall'estero",
         [](EInvoiceDocument &d) {
             d.tipo = QStringLiteral("U");
             d.tipoDocumento = QStringLiteral("TD17");
             // The agency becomes the customer and the German firm the supplier. Ü, ü and ß are
             // Latin-1 and are kept, and the file carries RF18.
             d.customer = d.company.party;
             EInvoiceParty s;
             s.ragione = QStringLiteral("Übersetzungsbüro Müller GmbH");
             s.partitaIva = QStringLiteral("DE811234567");
             s.nazione = QStringLiteral("DE");
             s.indirizzo = QStringLiteral("Hauptstraße 1");
             s.cap = QStringLiteral("10115");
             s.citta = QStringLiteral("Berlin");
             d.supplier = s;
         },
         {"<TipoDocumento>TD17</TipoDocumento>", "<Denominazione>Übersetzungsbüro Müller GmbH</Denominazione>",
          "<RegimeFiscale>RF18</RegimeFiscale>"},
         {}},
        {"pubblica amministrazione",
         [](EInvoiceDocument &d) { d.codiceDestinatario = QStringLiteral("UF1234"); },
         {"versione=\"FPA12\"", "<FormatoTrasmissione>FPA12</FormatoTrasmissione>"},
         {}},
        {"quantità negativa: il segno passa al prezzo",
         [](EInvoiceDocument &d) {
             // Quantity −100 at 0.0825: the file writes a quantity of 100.00 and moves the sign to
             // the price, for a total of −8.25.
             d.lines.push_back(sampleLine(QStringLiteral("Storno parole ripetute"), Money(-100), Money::fromRaw(825)));
             test::computeTotals(d);
             d.installments = {{QDate(2025, 4, 30), d.totale}};
         },
         {"<Quantita>100.00</Quantita>", "<PrezzoUnitario>-0.0825</PrezzoUnitario>", "<PrezzoTotale>-8.25</PrezzoTotale>"},
         {}},
        {"descrizione lunga con caratteri fuori Latin-1",
         [](EInvoiceDocument &d) {
             // Curly quotes become escaped straight quotes, the en dash a hyphen and € the letters
             // EUR. With the 2100 x's added, the file must carry NumeroLinea 4 but not 5, and none
             // of the non-Latin-1 characters.
             d.lines[1].descrizione = QStringLiteral("Revisione “finale” – costo 5 €\n") + QString(2100, QLatin1Char('x'));
         },
         {"<Descrizione>Revisione &quot;finale&quot; - costo 5 EUR xxx", "<NumeroLinea>4</NumeroLinea>"},
         {"<NumeroLinea>5</NumeroLinea>", "€", "–"}},
        {"ricevuta bancaria in due rate",
         [](EInvoiceDocument &d) {
             d.modalitaPagamento = QStringLiteral("MP12");
             // The first half is rounded to cents and the second is the remainder, so the two
             // installments add up to the total exactly. The terms become TP01, and this method
             // carries no IBAN.
             const Money half = Money::fromRaw(d.totale.raw() / 2).roundedToCents();
             d.installments = {{QDate(2025, 4, 30), half}, {QDate(2025, 5, 31), d.totale - half}};
         },
         {"<CondizioniPagamento>TP01</CondizioniPagamento>", "<DataScadenzaPagamento>2025-05-31</DataScadenzaPagamento>"},
         {"<IBAN>"}},
    };
    for (const HandMade &c : cases) {
        SCOPED_TRACE(c.name);
        EInvoiceDocument d = sampleInvoice();
        c.make(d);
        // A case whose data is refused stops the whole test here, because ASSERT returns from the
        // test body; the file is only built from data that passes.
        ASSERT_EQ(eInvoiceDataProblems(d), QStringList()) << joined(eInvoiceDataProblems(d));
        // Each file must pass both the schema and the arithmetic checks before its fragments are
        // compared.
        const QByteArray xml = fatturaPaXml(d, QStringLiteral("00001"));
        EXPECT_EQ(eInvoiceFileProblems(xml), QStringList()) << joined(eInvoiceFileProblems(xml)) << "\n" << xml.toStdString();
        // Compared without the indentation between elements.
        const QString text = QString::fromUtf8(xml).replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
        for (const QString &f : c.expected)
            EXPECT_TRUE(text.contains(f)) << f.toStdString() << "\n" << text.toStdString();
        for (const QString &f : c.notExpected)
            EXPECT_FALSE(text.contains(f)) << f.toStdString();
    }
}

TEST(EInvoiceFile, RefusedDocumentsNameEachMissingOrWrongDatum)
{
    // Each spoil breaks one datum of the sample, and its message must be among the problems
    // returned, whatever others come with it.
    const struct {
        std::function<void(EInvoiceDocument &)> spoil;
        QString message;
    } cases[] = {
        {[](EInvoiceDocument &d) { d.customer.partitaIva.clear(); d.customer.codiceFiscale.clear(); },
         QStringLiteral("Manca la partita IVA o il codice fiscale del cliente")},
        {[](EInvoiceDocument &d) {
             // A 0 % code with no nature is refused and named by its code; the next case reaches
             // the same message through a non-taxable flag on code 22.
             d.codiceIva = QStringLiteral("ES10");
             d.aliquota = Percent();
         },
         QStringLiteral("Codice IVA 0% senza natura (ES10)")},
        {[](EInvoiceDocument &d) { d.isImponibile = QStringLiteral("N"); },
         QStringLiteral("Codice IVA 0% senza natura (22)")},
        {[](EInvoiceDocument &d) { d.natura = QStringLiteral("N4"); },
         QStringLiteral("Il codice IVA 22 applica l'IVA ma ha la natura N4")},
        {[](EInvoiceDocument &d) {
             // A 0 % rate with nature N2 on code 22 is named as an invalid nature, quoting the
             // value.
             d.aliquota = Percent();
             d.natura = QStringLiteral("N2");
         },
         QStringLiteral("Natura non valida nel codice IVA 22: \"N2\"")},
        {[](EInvoiceDocument &d) { d.customer.partitaIva = QStringLiteral("01234567890"); },
         QStringLiteral("Partita IVA del cliente non valida: \"01234567890\"")},
        {[](EInvoiceDocument &d) { d.customer.codiceFiscale = QStringLiteral("RSS-123"); },
         QStringLiteral("Codice fiscale del cliente non valido: \"RSS-123\"")},
        {[](EInvoiceDocument &d) { d.customer.nazione = QStringLiteral("Atlantide"); },
         QStringLiteral("Nazione del cliente non riconosciuta: \"Atlantide\" (scrivere il codice di due lettere, per "
                        "esempio DE)")},
        {[](EInvoiceDocument &d) { d.customer.cap = QStringLiteral("2012"); },
         QStringLiteral("CAP del cliente non valido: \"2012\"")},
        {[](EInvoiceDocument &d) { d.customer.indirizzo.clear(); }, QStringLiteral("Manca l'indirizzo del cliente")},
        {[](EInvoiceDocument &d) { d.customer.provincia = QStringLiteral("Milano"); },
         QStringLiteral("Provincia del cliente non valida: \"Milano\" (sigla di due lettere)")},
        {[](EInvoiceDocument &d) { d.codiceDestinatario = QStringLiteral("ABC"); },
         QStringLiteral("Codice destinatario del cliente non valido: \"ABC\" (7 caratteri, 6 per la pubblica "
                        "amministrazione)")},
        {[](EInvoiceDocument &d) { d.pec = QStringLiteral("pec.rossi.it"); },
         QStringLiteral("PEC del cliente non valida: \"pec.rossi.it\"")},
        {[](EInvoiceDocument &d) { d.company.party.partitaIva.clear(); },
         QStringLiteral("Manca la partita IVA dell'agenzia (Impostazioni)")},
        {[](EInvoiceDocument &d) { d.company.regimeFiscale = QStringLiteral("RF03"); },
         QStringLiteral("Regime fiscale dell'agenzia non valido: \"RF03\"")},
        {[](EInvoiceDocument &d) { d.tipoDocumento.clear(); }, QStringLiteral("Manca il tipo documento dell'autofattura")},
        {[](EInvoiceDocument &d) { d.tipoDocumento = QStringLiteral("TD17"); },
         QStringLiteral("Autofattura TD17: manca il fornitore della fattura d'acquisto")},
        {[](EInvoiceDocument &d) { d.lines.clear(); }, QStringLiteral("Il documento non ha righe")},
        {[](EInvoiceDocument &d) { d.lines[1].descrizione = QStringLiteral("  \n "); },
         QStringLiteral("Riga 2 senza descrizione")},
        {[](EInvoiceDocument &d) { d.modalitaPagamento = QStringLiteral("MP99"); },
         QStringLiteral("Modalità di pagamento non valida: \"MP99\"")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EInvoiceDocument d = sampleInvoice();
        c.spoil(d);
        EXPECT_TRUE(eInvoiceDataProblems(d).contains(c.message)) << joined(eInvoiceDataProblems(d));
    }
    // Several wrong data are all named at once.
    EInvoiceDocument d = sampleInvoice();
    d.customer.indirizzo.clear();
    d.customer.citta.clear();
    // All problems come back together as one list, the address before the city, with nothing else.
    EXPECT_EQ(eInvoiceDataProblems(d),
              QStringList({QStringLiteral("Manca l'indirizzo del cliente"), QStringLiteral("Manca la città del cliente")}));
}

TEST(EInvoiceFile, FiguresThatDoNotAddUpAreCaught)
{
    // Each spoil changes one figure after the totals are built, and the checks read the XML made
    // from it. fromRaw(200) adds 0.02 and fromRaw(500) adds 0.05, as 150,02, 253,15 and 55,74 in
    // the messages show.
    const struct {
        std::function<void(EInvoiceDocument &)> spoil;
        QString message;
    } cases[] = {
        {[](EInvoiceDocument &d) { d.lines[1].prezzoNetto += Money::fromRaw(200); },
         QStringLiteral("Riga 2: il totale 150,02 non è prezzo × quantità meno gli sconti (150,00)")},
        {[](EInvoiceDocument &d) { d.imponibile += Money::fromRaw(200); },
         QStringLiteral("Aliquota 22,00%: l'imponibile 253,15 non è la somma delle righe (253,13)")},
        {[](EInvoiceDocument &d) { d.totIva += Money::fromRaw(500); },
         QStringLiteral("Aliquota 22,00%: l'imposta 55,74 non è l'imponibile per l'aliquota (55,69)")},
        {[](EInvoiceDocument &d) { d.totale += Money(1); },
         QStringLiteral("Il totale del documento 309,82 non è imponibile più imposta (308,82)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EInvoiceDocument d = sampleInvoice();
        c.spoil(d);
        const QStringList problems = eInvoiceArithmeticProblems(fatturaPaXml(d, QStringLiteral("00001")));
        EXPECT_TRUE(problems.contains(c.message)) << joined(problems);
    }
    // A cent of rounding is within the checks: 0.0825 × 1250 is 103.125, written 103.13.
    EXPECT_EQ(eInvoiceArithmeticProblems(fatturaPaXml(sampleInvoice(), QStringLiteral("00001"))), QStringList());

    // What the schema refuses, libxml2 names, and the file is refused too.
    QByteArray broken = fatturaPaXml(sampleInvoice(), QStringLiteral("00001"));
    // Without the Divisa element the file fails the FatturaPA schema. The first libxml2 message
    // must mention Data, and the general file checks must refuse it too.
    broken.replace("<Divisa>EUR</Divisa>", "");
    const QStringList schema = reports::schemaProblems(broken, reports::XmlSchema::FatturaPA);
    ASSERT_FALSE(schema.isEmpty());
    EXPECT_TRUE(schema.first().contains(QStringLiteral("Data"))) << joined(schema);
    EXPECT_FALSE(eInvoiceFileProblems(broken).isEmpty());
}

TEST(EInvoiceText, NamesAndTextsAsTheFormatTakesThem)
{
    const struct {
        QString typed, code;
    } countries[] = {{"", "IT"}, {"Italia", "IT"}, {" germania ", "DE"}, {"U.S.A.", "US"}, {"fr", "FR"},
                     {"Atlantide", ""}};
    // Names are matched ignoring case, surrounding spaces and the dots of U.S.A.; two-letter codes
    // pass through, an empty name means IT and an unknown one gives an empty code.
    for (const auto &c : countries)
        EXPECT_EQ(countryCode(c.typed), c.code) << c.typed.toStdString();

    // latinText trims the text, turns each run of spaces, tabs and line breaks into one space, and
    // replaces typographic quotes, the dash, the euro sign and the ellipsis with plain ASCII.
    EXPECT_EQ(latinText(QStringLiteral("  l’“offerta”\t–\r\n 10 €… ok  "), 100), QStringLiteral("l'\"offerta\" - 10 EUR... ok"));
    // "ó" is Latin-1 and stays, "ź" keeps its base letter, "Ł" has none.
    EXPECT_EQ(latinText(QStringLiteral("Łódź 東京"), 100), QStringLiteral("?ódz ??"));
    // The second argument caps the length, so "abcdef" with 3 keeps "abc".
    EXPECT_EQ(latinText(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));

    // Progressives are five digits with leading zeros; 100000 does not fit and gives an empty
    // string.
    EXPECT_EQ(eInvoiceProgressive(42), QStringLiteral("00042"));
    EXPECT_EQ(eInvoiceProgressive(100000), QString());
    EXPECT_EQ(eInvoiceFileName(QStringLiteral("IT01234567897"), QStringLiteral("00042")),
              QStringLiteral("IT01234567897_00042.xml"));
    // An explicit method wins, upper-cased. Otherwise S as the second flag gives MP05, S as the
    // third gives MP12, and N for both gives no method.
    EXPECT_EQ(paymentMethod(QString(), QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("MP05"));
    EXPECT_EQ(paymentMethod(QString(), QStringLiteral("N"), QStringLiteral("S")), QStringLiteral("MP12"));
    EXPECT_EQ(paymentMethod(QStringLiteral("mp08"), QStringLiteral("S"), QString()), QStringLiteral("MP08"));
    EXPECT_EQ(paymentMethod(QString(), QStringLiteral("N"), QStringLiteral("N")), QString());
}
