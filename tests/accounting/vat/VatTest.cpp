/*
 * Checks the VAT rules as plain functions, the archive search query builder, and the VAT register
 * controller driven through the EntryTest fixture. The controller tests follow the window's order:
 * start a registration, set register type and subject, run the subject lookup, add rows, then save
 * through entry. Refusals are read back from entry->lastRefusal() or the prompter. Stored results
 * are read through committed() and count().
 */
#include "EntryFixture.h"

#include "accounting/vat/VatArchive.h"
#include "accounting/vat/VatRules.h"

using namespace versatio;
using namespace versatio::test;
using namespace versatio::accounting;

TEST(VatAmounts, DeductibleAndNonDeductibleShares)
{
    // The non-deductible figure is a percentage of the VAT, not an amount. With 100 at 22% less
    // 40, the VAT is 22, the non-deductible share is 22 × 40% = 8.80 and the deductible share is
    // 22 − 8.80 = 13.20.
    struct Case {
        const char *taxable, *rate, *nonDeductible;
        const char *vat, *deductible, *nonDeductibleVat;
    };
    for (const Case &c : {
             Case{"100", "22", "40", "22", "13.20", "8.80"},
             Case{"100", "22", "0", "22", "22", "0"},          // all of it deductible
             Case{"100", "22", "100", "22", "0", "22"},        // none of it
             Case{"40,25", "22", "50", "8,855", "4.43", "4.43"},  // each share rounded, halves away from zero
             Case{"-40,25", "22", "50", "-8,855", "-4.43", "-4.43"},
             Case{"0,01", "22", "0", "0,0022", "0", "0"},
             Case{"1.000", "10", "0", "100", "100", "0"},
             Case{"99,99", "0", "0", "0", "0", "0"},
         }) {
        const VatAmounts a = computeVatAmounts(money(c.taxable), money(c.rate), money(c.nonDeductible));
        EXPECT_EQ(a.vat, money(c.vat)) << c.taxable << " at " << c.rate;
        EXPECT_EQ(a.deductible, money(c.deductible)) << c.taxable << " at " << c.rate << " less " << c.nonDeductible;
        EXPECT_EQ(a.nonDeductible, money(c.nonDeductibleVat)) << c.taxable << " at " << c.rate << " less "
                                                             << c.nonDeductible;
    }
    // The total adds every amount of every triple, 1000 + 132 + 88 + 500 + 50 = 1770. An empty
    // Money counts as zero.
    EXPECT_EQ(registrationTotal({{money("1000"), money("132"), money("88")}, {money("500"), money("50"), Money()}}),
              money("1770"));
    // With no rows yet numbering starts at 0; otherwise it is the highest number plus one.
    EXPECT_EQ(nextVatRowNumber(std::nullopt), 0);
    EXPECT_EQ(nextVatRowNumber(3), 4);
    // A subject that was looked up and not found blocks rows even for costs without VAT. An empty
    // subject is accepted only for that kind of movement.
    EXPECT_FALSE(subjectAllowsRows(QStringLiteral("NON TROVATO"), QStringLiteral("COSTI NO IVA")));
    EXPECT_FALSE(subjectAllowsRows(QString(), QStringLiteral("FATTURA")));
    EXPECT_TRUE(subjectAllowsRows(QString(), QStringLiteral("COSTI NO IVA")));
    EXPECT_TRUE(isIntraCommunityPurchase(QStringLiteral("NOTE INTRACEE"), QStringLiteral("A")));
    // The intra-community movement only counts on the purchase register 'A', not on sales 'V'.
    EXPECT_FALSE(isIntraCommunityPurchase(QStringLiteral("FAT.P.INTRACEE"), QStringLiteral("V")));
}

TEST(VatArchiveQuery, ValuesTravelAsParameters)
{
    VatArchiveCriteria c;
    // A value built to break out of a quoted literal; it must come back unchanged as a bound
    // parameter, while the SQL text only names :CODICEFORNITORE.
    c.codiceFornitore = QStringLiteral("X' OR '1'='1");
    c.dataRegistrazione = QStringLiteral("01/03/25");
    c.dataRegistrazioneFine = QStringLiteral("31/03/25");
    c.numProtocollo = 12;
    // Dates in dd/MM/yy form are read with a 20yy century, so 31/03/25 becomes 31 March 2025.
    // Giving a supplier code fixes the register to 'A' in the SQL text, and REGISTRO is bound to
    // NORMALE although the criteria never set it.
    const SearchQuery q = std::get<SearchQuery>(vatArchiveQuery(c));
    EXPECT_EQ(q.sql, QStringLiteral("select * from REGISTROIVA where REGISTRO = :REGISTRO and CODICESOGGETTO = "
                                    ":CODICEFORNITORE and TIPOREGISTRO = 'A' and DATAREG >= :DATAREG and DATAREG <= "
                                    ":DATAREGFINE and NUMPROTOCOLLO = :NUMPROTOCOLLO order by DATAREG DESC, "
                                    "NUMPROTOCOLLO DESC"));
    EXPECT_EQ(q.params.value("CODICEFORNITORE").toString(), c.codiceFornitore);
    EXPECT_EQ(q.params.value("REGISTRO").toString(), QStringLiteral("NORMALE"));
    EXPECT_EQ(q.params.value("DATAREGFINE").toDate(), QDate(2025, 3, 31));

    VatArchiveCriteria day;
    day.dataRegistrazione = QStringLiteral("05/03/25");
    // An end date left as the blank mask turns the range into a single-day equality.
    day.dataRegistrazioneFine = QStringLiteral("  /  /  ");
    EXPECT_TRUE(std::get<SearchQuery>(vatArchiveQuery(day)).sql.contains(QStringLiteral("DATAREG = :DATAREG")));
    VatArchiveCriteria bad;
    // 30 February fails to parse, so a SearchRefusal with the user-facing message is returned
    // instead of a query.
    bad.dataDocumento = QStringLiteral("30/02/25");
    EXPECT_EQ(std::get<SearchRefusal>(vatArchiveQuery(bad)).message, QStringLiteral("Data del documento non valida!"));
}

class VatControllerTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        // Every test here works on an entry opened in VAT register mode.
        makeEntry(EntryMode::VatRegister);
    }
    // Starts a purchase registration dated today and resolves the subject, so that lookup results
    // are in place before any row is added.
    void newPurchase(const char *subject, const char *kind = "FATTURA")
    {
        vat().newRegistration(true);
        registration().setValue(QStringLiteral("TIPOREGISTRO"), QStringLiteral("A"));
        registration().setValue(QStringLiteral("CODICESOGGETTO"), QString::fromLatin1(subject));
        registration().setValue(QStringLiteral("TIPOMOVIMENTO"), QString::fromLatin1(kind));
        registration().setValue(QStringLiteral("DATADOC"), QDate::currentDate());
        vat().subjectLookup();
    }
};

TEST_F(VatControllerTest, SubjectsByRegister)
{
    struct Case {
        const char *book, *code, *name, *taxId;
    };
    // The same code resolves differently by register: 'V' looks among customers and 'A' among
    // suppliers. A miss writes NON TROVATO as the name and leaves the tax id empty.
    for (const Case &c : {Case{"V", "AlfaSrl050", "ALFA SRL", "01234567890"},
                          Case{"V", "CartaSp007", "NON TROVATO", ""},
                          Case{"A", "CartaSp007", "CARTA SPA", "09876543210"},
                          Case{"A", "Verdi00003", "VERDI LUCA", "11122233344"},
                          Case{"A", "AlfaSrl050", "NON TROVATO", ""}}) {
        vat().newRegistration();
        registration().setValue(QStringLiteral("TIPOREGISTRO"), QString::fromLatin1(c.book));
        registration().setValue(QStringLiteral("CODICESOGGETTO"), QString::fromLatin1(c.code));
        vat().subjectLookup();
        EXPECT_EQ(registration().value(QStringLiteral("NOMINATIVO")).toString(), QString::fromLatin1(c.name)) << c.code;
        EXPECT_EQ(registration().value(QStringLiteral("DF")).toString(), QString::fromLatin1(c.taxId)) << c.code;
    }
    // The last lookup in the loop missed, so no translator is found.
    EXPECT_TRUE(vat().foundSupplier().idTraduttore == std::nullopt);
    newPurchase("Verdi00003");
    // Verdi00003 is found as a translator (3) and not as a supplier.
    EXPECT_EQ(vat().foundSupplier().idTraduttore, 3);
    EXPECT_FALSE(vat().foundSupplier().idFornitore);
}

TEST_F(VatControllerTest, RowsNeedASubjectAndAreNumberedFromZero)
{
    newPurchase("NESSUNO");
    // NESSUNO is not a known subject, so adding a row is refused and nothing is appended.
    EXPECT_FALSE(vat().newVatRow());
    EXPECT_EQ(entry->lastRefusal(), QStringLiteral("Codice Soggetto sbagliato o assente!"));
    EXPECT_TRUE(vatRows().isEmpty());

    // Costs without VAT need no subject.
    newPurchase("", "COSTI NO IVA");
    EXPECT_TRUE(vat().newVatRow());
    vat().cancelVatRow();

    newPurchase("CartaSp007");
    for (const char *taxable : {"100", "200", "300"})
        ASSERT_TRUE(vatRow("22", taxable));
    // Three rows at 22% on 600 in all give 600 + 132 = 732.
    EXPECT_EQ(registration().value(QStringLiteral("TOTALE")).toMoney(), money("732"));
    prompter.answerYes();
    // Deleting RIGA 2 removes 300 + 66. Adding 50 at 10% (55) then gives 366 + 55 = 421, and the
    // new row takes number 2 again, one above the highest left.
    ASSERT_TRUE(vat().deleteVatRow());  // the last one, RIGA 2
    ASSERT_TRUE(vatRow("10", "50"));
    EXPECT_EQ(vatRows().value(QStringLiteral("RIGA")).toInt(), 2);
    EXPECT_EQ(registration().value(QStringLiteral("TOTALE")).toMoney(), money("421"));

    // An unknown VAT code, a row without code, a registration without date.
    ASSERT_TRUE(vat().newVatRow());
    vatRows().setValue(QStringLiteral("CODICEIVA"), QStringLiteral("ZZ"));
    EXPECT_FALSE(vat().vatCodeLookup());
    EXPECT_EQ(entry->lastRefusal(), QStringLiteral("Codice IVA non trovato!"));
    vatRows().setValue(QStringLiteral("CODICEIVA"), db::Value());
    EXPECT_FALSE(vat().saveVatRow());
    EXPECT_EQ(entry->lastRefusal(), QStringLiteral("Manca il codice IVA della registrazione!"));
    // The pending row without a code also blocks saving the whole registration.
    EXPECT_FALSE(entry->saveRegistration(true));
    vat().cancelVatRow();
    registration().setValue(QStringLiteral("DATAREG"), db::Value());
    // A missing registration date is refused with nothing written, as the zero count of
    // REGISTROIVA confirms.
    EXPECT_FALSE(entry->saveRegistration(true));
    EXPECT_EQ(entry->lastRefusal(), QStringLiteral("Manca la data della registrazione!"));
    EXPECT_EQ(count("REGISTROIVA"), 0);

    // Saved directly, it gets an identifier of its own.
    registration().setValue(QStringLiteral("DATAREG"), QDate::currentDate());
    registration().setValue(QStringLiteral("NUMPROTOCOLLO"), 8);
    ASSERT_TRUE(entry->saveRegistration(true)) << entry->lastRefusal().toStdString();
    EXPECT_GE(registration().value(QStringLiteral("IDMOVIVA")).toInt(), 1000000000);
    // Rows reach the database numbered from zero, with no gap left by the deletion.
    EXPECT_EQ(committed("SELECT LIST(RIGA, ',') FROM (SELECT RIGA FROM ELEMENTIREGISTROIVA ORDER BY RIGA)").toString(),
              QStringLiteral("0,1,2"));
    EXPECT_EQ(committed("SELECT TOTALE FROM REGISTROIVA").toMoney(), money("421"));
    EXPECT_EQ(committed("SELECT REGISTRO FROM REGISTROIVA").toString(), QStringLiteral("NORMALE"));
}

TEST_F(VatControllerTest, PurchaseDocumentAfterItsRegistrationIsRefused)
{
    newPurchase("CartaSp007");
    registration().setValue(QStringLiteral("DATAREG"), QDate(2025, 3, 1));
    registration().setValue(QStringLiteral("DATADOC"), QDate(2025, 3, 2));
    // A purchase document dated 2 March after its registration on 1 March is refused. The document
    // date is cleared and the user is warned.
    EXPECT_FALSE(vat().checkDocumentDate());
    EXPECT_TRUE(registration().value(QStringLiteral("DATADOC")).isNull());
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("Data del documento errata!")));
}

TEST_F(VatControllerTest, IntraCommunityPurchaseCreatesItsSalesRegistration)
{
    // The supplier is a customer too, under the same code.
    exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, PIVA, SOTTOCONTO) "
         "VALUES ('CARTA', '01', 51, 'CARTA SPA', 'DE123', 'CartaSp007')");
    newPurchase("CartaSp007", "FAT.P.INTRACEE");
    registration().setValue(QStringLiteral("NUMPROTOCOLLO"), 12);
    registration().setValue(QStringLiteral("NUMERODOC"), 345);
    // P40 adds 200 taxable and 44 VAT, so the total is 1000 + 220 + 200 + 44 = 1464.
    ASSERT_TRUE(vatRow("22", "1000"));
    ASSERT_TRUE(vatRow("P40", "200"));
    ASSERT_TRUE(entry->saveRegistration(true)) << entry->lastRefusal().toStdString();
    EXPECT_EQ(prompter.last().text, QStringLiteral("Protocollo\n12"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Numero di protocollo"));
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Information);

    // Both registrations share protocol, document number and total. The purchase keeps the
    // supplier's tax id, while the sales copy takes the customer's PIVA under the same code.
    EXPECT_EQ(committed("SELECT LIST(TIPOREGISTRO || ' ' || NUMPROTOCOLLO || ' ' || NUMERODOC || ' ' || TOTALE || ' ' || "
                        "NOMINATIVO || ' ' || DF || ' ' || REGISTRO, ', ') FROM (SELECT * FROM REGISTROIVA ORDER BY "
                        "TIPOREGISTRO)").toString(),
              QStringLiteral("A 12 345 1464.0000 CARTA SPA 09876543210 NORMALE, V 12 345 1464.0000 CARTA SPA DE123 NORMALE"));
    // Only the P40 row has a non-deductible part, 40% of 44 = 17.6, and it is carried onto the
    // sales copy.
    EXPECT_EQ(count("ELEMENTIREGISTROIVA", "TIPOREGISTRO = 'V' AND IMPORTOINDETRAIBILE = 17.6"), 1);
    EXPECT_NE(committed("SELECT IDMOVIVA FROM REGISTROIVA WHERE TIPOREGISTRO = 'V'"),
              committed("SELECT IDMOVIVA FROM REGISTROIVA WHERE TIPOREGISTRO = 'A'"));
    // The window still shows the purchase.
    EXPECT_EQ(registration().value(QStringLiteral("TIPOREGISTRO")).toString(), QStringLiteral("A"));
}

TEST_F(VatControllerTest, ArchiveSearchShowsAndDeletes)
{
    for (int protocol : {1, 2}) {
        newPurchase("CartaSp007");
        registration().setValue(QStringLiteral("NUMPROTOCOLLO"), protocol);
        ASSERT_TRUE(vatRow("22", "100"));
        ASSERT_TRUE(entry->saveRegistration(true));
    }
    VatArchiveCriteria c;
    c.codiceFornitore = QStringLiteral("CartaSp007");
    ASSERT_TRUE(vat().search(c));
    registration().fetchAll();
    ASSERT_EQ(registration().rowCount(), 2);
    // Both share today's date, so the NUMPROTOCOLLO DESC ordering puts protocol 2 first.
    EXPECT_EQ(registration().value(0, QStringLiteral("NUMPROTOCOLLO")).toInt(), 2);  // newest first
    // Only the rows of the current registration are loaded.
    EXPECT_EQ(vatRows().rowCount(), 1);
    c.codiceFornitore.clear();
    c.codiceCliente = QStringLiteral("CartaSp007");  // a customer's code looks in the sales register
    ASSERT_TRUE(vat().search(c));
    EXPECT_TRUE(registration().isEmpty());

    // Criteria are reset so that only the protocol filters the search.
    c = {};
    c.numProtocollo = 1;
    ASSERT_TRUE(vat().search(c));
    prompter.answerYes();
    // The deletion asks for confirmation first, which is why a yes answer is queued.
    ASSERT_TRUE(entry->deleteRegistration());
    EXPECT_EQ(count("REGISTROIVA"), 1);
    EXPECT_EQ(count("ELEMENTIREGISTROIVA"), 1) << "its rows went with it";
}
