/*
 * Tests the journal's rule functions with plain values and no database. It covers the order in
 * which a row's checks refuse it, the DARE/AVERE balance, type keys and their presets, small field
 * rules, and how archive search criteria become a parameterised query or a refusal. Each test
 * calls one function and compares the result with a fixed message, field name, SQL text or
 * parameter.
 */
#include "accounting/entry/JournalArchive.h"
#include "accounting/entry/JournalRules.h"
#include "schema/TableDefinitions.h"

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::accounting;

namespace {

Money m(const char *text)
{
    return Money::parse(text);
}

// A purchase row that passes every check; each case spoils one field.
JournalRowValues goodPurchaseRow()
{
    // Only AVERE is set, at 122, and the document date is two days before the registration date.
    JournalRowValues r;
    r.dataRegistrazione = QDate(2025, 3, 10);
    r.tipo = QStringLiteral("A");
    r.causale = QStringLiteral("004");
    r.descrizione = QStringLiteral("FATT N. 12");
    r.conto = QStringLiteral("12");
    r.sottoconto = QStringLiteral("CartaSp007");
    r.dataOperazione = QDate(2025, 3, 8);
    r.avere = m("122");
    return r;
}

} // namespace

TEST(JournalRowChecks, FirstFailingCheckInTheirOrder)
{
    struct Case {
        const char *what;
        std::function<void(JournalRowValues &)> spoil;
        const char *message;
        const char *field;
    };
    // The cases that spoil two fields pin the check order: a missing type is reported before a
    // missing causal, and a missing causal before a missing account. An unknown type gets the same
    // message as a missing one.
    const std::vector<Case> cases = {
        {"no type, no causal", [](auto &r) { r.tipo.clear(); r.causale.clear(); },
         "Manca l'identificativo del tipo di registrazione!", "TIPO"},
        {"an unknown type", [](auto &r) { r.tipo = QStringLiteral("X"); },
         "Manca l'identificativo del tipo di registrazione!", "TIPO"},
        {"no causal, no account", [](auto &r) { r.causale.clear(); r.conto.clear(); },
         "Manca la causale della registrazione!", "NUMEROCAUSALE"},
        {"purchase without its number", [](auto &r) { r.descrizione = QStringLiteral("FATT N. "); },
         "Manca il numero della fattura!", "DESCRIZIONE"},
        {"no ledger account", [](auto &r) { r.conto.clear(); }, "Manca il numero di mastro della registrazione!", "CONTO"},
        {"no sub-account", [](auto &r) { r.sottoconto = QStringLiteral("  "); },
         "Manca il numero di sottoconto della registrazione!", "SOTTOCONTO"},
        {"no document date", [](auto &r) { r.dataOperazione = QDate(); },
         "Manca la data del documento / contabilità riferita alla registrazione!", "DATAOPERAZIONE"},
        {"no amount", [](auto &r) { r.avere.reset(); }, "Nessun valore per DARE e AVERE!", "DARE"},
        {"sale without protocol", [](auto &r) { r.tipo = QStringLiteral("V"); },
         "Manca il numero di protocollo!", "CODICEOPERAZIONE"},
        {"no registration date", [](auto &r) { r.dataRegistrazione = QDate(); },
         "Manca la data di registrazione!", "DATAREGISTRAZIONE"},
        {"purchase document after its registration", [](auto &r) { r.dataOperazione = QDate(2025, 3, 11); },
         "Data del documento errata!\n\nLa data del documento deve essere uguale o inferiore a quella di registrazione",
         "DATAOPERAZIONE"},
    };
    // The good row must pass first; otherwise a refusal below could come from the base row rather
    // than from the spoiled field.
    EXPECT_FALSE(validateJournalRow(goodPurchaseRow()));
    // Each case starts from a fresh good row. A bare 'FATT N. ' counts as a purchase without its
    // number, and a sub-account of spaces counts as missing. A missing amount is reported on DARE,
    // and a sale is refused because the good row has no protocol.
    for (const Case &c : cases) {
        JournalRowValues r = goodPurchaseRow();
        c.spoil(r);
        const auto problem = validateJournalRow(r);
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(problem->field, QString::fromLatin1(c.field)) << c.what;
    }
    // What is not refused: a zero amount is an amount, a sale with its protocol, a
    // description that only starts like a purchase's, the self-invoice postings' type.
    JournalRowValues r = goodPurchaseRow();
    // Money() is a zero amount, not a missing one, so it passes the amount check. Under type C,
    // the bare 'FATT N. ' description is not refused either.
    r.avere = Money();
    r.descrizione = QStringLiteral("FATT N. ");
    r.tipo = QStringLiteral("C");
    EXPECT_FALSE(validateJournalRow(r));
    // A sale passes once it has a protocol.
    r.tipo = QStringLiteral("V");
    r.protocollo = 57;
    EXPECT_FALSE(validateJournalRow(r));
    // T passes as well, still with protocol 57 set.
    r.tipo = QStringLiteral("T");
    EXPECT_FALSE(validateJournalRow(r));
}

TEST(JournalBalance, EqualToTheTenThousandth)
{
    struct Case {
        std::vector<std::pair<const char *, const char *>> rows; // dare, avere ("" empty)
        bool balanced;
    };
    // Worked through: 122 against 100 + 22 balances, but 100 + 22.0001 leaves 0.0001 over and does
    // not, so the comparison is exact to four decimals. An empty row counts as zero on both sides,
    // '1.234,5678' parses the same on both sides, and a negative debit cancels a positive one.
    const std::vector<Case> cases = {
        {{{"122", ""}, {"", "100"}, {"", "22"}}, true},
        {{{"122", ""}, {"", "100"}, {"", "22.0001"}}, false},
        {{{"0.0001", ""}}, false},
        {{{"", ""}}, true},
        {{{"1.234,5678", "1.234,5678"}}, true},
        {{{"50", ""}, {"-50", ""}}, true},
    };
    for (const Case &c : cases) {
        std::vector<JournalRowValues> rows;
        for (const auto &[dare, avere] : c.rows) {
            JournalRowValues r;
            if (*dare)
                r.dare = m(dare);
            if (*avere)
                r.avere = m(avere);
            rows.push_back(r);
        }
        EXPECT_EQ(balanceOf(rows).balanced(), c.balanced) << c.rows.size() << " rows";
    }
    EXPECT_EQ(kUnbalancedMessage, QStringLiteral("Le somme di DARE e AVERE sono sbilanciate!"));
}

TEST(JournalTypes, KeysPresetsAndSequences)
{
    // Keys are accepted in either case and give the upper-case type. t, x, a digit, a blank and an
    // accented letter give none, so type T has no key even though it has a preset below.
    for (const char *key : {"v", "A", "c", "F"})
        EXPECT_EQ(registrationTypeForKey(QChar::fromLatin1(*key)), QString::fromLatin1(key).toUpper());
    for (const char *key : {"t", "x", "1", " ", "è"})
        EXPECT_FALSE(registrationTypeForKey(QString::fromUtf8(key).at(0))) << key;

    struct Case {
        const char *type, *causale, *conto;
        bool sameDate, sequence, commitsAlone;
    };
    // For each type, the table gives the preset causal and account and whether the document date
    // equals the registration date. It also gives whether the protocol comes from a sequence and
    // whether the entry commits without a VAT registration. For example, A presets 004 and 12 with
    // a sequence protocol, V presets 100 and 01 with the protocol typed, and T presets nothing.
    for (const Case &c : {Case{"C", "", "", true, true, true}, Case{"A", "004", "12", false, true, false},
                          Case{"V", "100", "01", false, false, false}, Case{"F", "030", "14", false, true, true},
                          Case{"T", "", "", false, false, false}}) {
        const QString type = QString::fromLatin1(c.type);
        const TypePreset p = presetForType(type);
        EXPECT_EQ(p.causale, QString::fromLatin1(c.causale)) << c.type;
        EXPECT_EQ(p.conto, QString::fromLatin1(c.conto)) << c.type;
        EXPECT_EQ(p.operationDateIsRegistrationDate, c.sameDate) << c.type;
        EXPECT_EQ(protocolFromSequence(type), c.sequence) << c.type;
        EXPECT_EQ(committedWithoutRegistration(type), c.commitsAlone) << c.type;
    }
    // True for account 12 under A and account 14 under F; false for 01 under C and for 30 under A.
    EXPECT_TRUE(namesSubject(QStringLiteral("12"), QStringLiteral("A")));
    EXPECT_TRUE(namesSubject(QStringLiteral("14"), QStringLiteral("F")));
    EXPECT_FALSE(namesSubject(QStringLiteral("01"), QStringLiteral("C")));
    EXPECT_FALSE(namesSubject(QStringLiteral("30"), QStringLiteral("A")));
}

TEST(JournalFieldRules, PurchaseDescriptionDatesAmountKeysAndYears)
{
    // purchaseDescription puts 'FATT N. ' in front of the number, and purchaseNumberShown strips
    // it off again; an empty description shows an empty number.
    EXPECT_EQ(purchaseDescription(QStringLiteral("123/B")), QStringLiteral("FATT N. 123/B"));
    EXPECT_EQ(purchaseNumberShown(QStringLiteral("FATT N. 123/B")), QStringLiteral("123/B"));
    EXPECT_EQ(purchaseNumberShown(QString()), QString());

    // The purchase-date warning: a registration before the latest purchase.
    struct DateCase {
        QDate registered, latest;
        bool warned;
    };
    // Warns only when both dates are valid and the registration is strictly earlier than the
    // latest purchase; equal dates or a missing date give no warning.
    for (const DateCase &c : {DateCase{{2025, 3, 1}, {2025, 3, 2}, true}, DateCase{{2025, 3, 2}, {2025, 3, 2}, false},
                              DateCase{{2025, 3, 3}, {2025, 3, 2}, false}, DateCase{{2025, 3, 1}, {}, false},
                              DateCase{{}, {2025, 3, 2}, false}})
        EXPECT_EQ(registeredBeforeLatestPurchase(c.registered, c.latest), c.warned) << c.registered.toString().toStdString();
    // The arguments are type, registration date and document date. Only a purchase whose document
    // is dated after its registration is flagged; equal dates pass, and the sale is not flagged.
    EXPECT_TRUE(documentDateAfterRegistration(QStringLiteral("A"), {2025, 3, 1}, {2025, 3, 2}));
    EXPECT_FALSE(documentDateAfterRegistration(QStringLiteral("A"), {2025, 3, 2}, {2025, 3, 2}));
    EXPECT_FALSE(documentDateAfterRegistration(QStringLiteral("V"), {2025, 3, 1}, {2025, 3, 2}));

    // "." is the decimal comma; a second comma goes nowhere.
    EXPECT_EQ(amountKey(QStringLiteral("12"), QLatin1Char('.')), QChar(QLatin1Char(',')));
    EXPECT_EQ(amountKey(QStringLiteral("12,5"), QLatin1Char(',')), std::nullopt);
    EXPECT_EQ(amountKey(QStringLiteral("12,5"), QLatin1Char('.')), std::nullopt);
    EXPECT_EQ(amountKey(QStringLiteral("12,5"), QLatin1Char('7')), QChar(QLatin1Char('7')));

    // For 2026 the years run from 2003 to 2027, one past the given year: 2027 − 2003 + 1 = 25
    // entries.
    const QList<int> years = accountingYears(2026);
    EXPECT_EQ(years.first(), 2003);
    EXPECT_EQ(years.last(), 2027);
    EXPECT_EQ(years.size(), 25);
}

TEST(JournalArchiveQuery, EveryTypedValueIsAParameter)
{
    // Every criterion is filled at once, to check that each becomes a named parameter and none is
    // pasted into the SQL text.
    JournalArchiveCriteria c;
    c.numeroInterno = 57;
    c.annoInterno = 2024;
    c.numeroProtocollo = 9;
    c.tipoProtocollo = QStringLiteral("a");
    c.dataRegistrazione = QStringLiteral("05/03/24");
    c.annoContabile = 2024;
    const auto outcome = journalArchiveQuery(c);
    ASSERT_TRUE(std::holds_alternative<SearchQuery>(outcome));
    const auto &q = std::get<SearchQuery>(outcome);
    // The date ranges are half-open. INTFIRST and INTNEXT bound the internal number's year 2024
    // from 1 January 2024 up to, but not including, 1 January 2025; FIRST and NEXT bound the
    // accounting year the same way.
    EXPECT_EQ(q.sql, QStringLiteral(
        "select * from GIORNALE where NUMEROREGISTRAZIONE = :NUMEROREGISTRAZIONE and DATAREGISTRAZIONE >= :INTFIRST "
        "and DATAREGISTRAZIONE < :INTNEXT and DATAREGISTRAZIONE = :DATAREGISTRAZIONE and CODICEOPERAZIONE = "
        ":CODICEOPERAZIONE and TIPO = :TIPO and DATAREGISTRAZIONE >= :FIRST and DATAREGISTRAZIONE < :NEXT "
        "order by DATAREGISTRAZIONE DESC, NUMEROREGISTRAZIONE DESC, RIGA"));
    EXPECT_EQ(q.params.value("NUMEROREGISTRAZIONE").toInt(), 57);
    EXPECT_EQ(q.params.value("INTFIRST").toDate(), QDate(2024, 1, 1));
    EXPECT_EQ(q.params.value("INTNEXT").toDate(), QDate(2025, 1, 1));
    // '05/03/24' is read as day/month/two-digit year, and the protocol type 'a' is upper-cased to
    // 'A'.
    EXPECT_EQ(q.params.value("DATAREGISTRAZIONE").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(q.params.value("TIPO").toString(), QStringLiteral("A"));

    struct Refused {
        std::function<void(JournalArchiveCriteria &)> set;
        const char *message, *field;
    };
    // A number without its year is refused on the matching year field, and an impossible date such
    // as 31 February is refused on the date field.
    for (const Refused &r : {Refused{[](auto &k) { k.numeroRegistrazione = 3; },
                                     "Inserire l'anno della registrazione da cercare!", "ANNOREGISTRAZIONE"},
                             Refused{[](auto &k) { k.numeroInterno = 3; },
                                     "Inserire l'anno della registrazione da cercare!", "ANNOINTERNO"},
                             Refused{[](auto &k) { k.dataRegistrazione = QStringLiteral("31/02/25"); },
                                     "Data di registrazione non valida!", "DATAREGISTRAZIONE"}}) {
        JournalArchiveCriteria k;
        r.set(k);
        const auto out = journalArchiveQuery(k);
        ASSERT_TRUE(std::holds_alternative<SearchRefusal>(out)) << r.message;
        EXPECT_EQ(std::get<SearchRefusal>(out).message, QString::fromUtf8(r.message));
        EXPECT_EQ(std::get<SearchRefusal>(out).field, QString::fromLatin1(r.field));
    }
    // The untouched mask is no criterion: the whole year, down the archive's own index.
    JournalArchiveCriteria year;
    // The blank date mask counts as no date, so only the accounting year remains, and the query
    // ranges over the archive key column instead of DATAREGISTRAZIONE.
    year.dataRegistrazione = QStringLiteral("  /  /  ");
    year.annoContabile = 2024;
    const SearchQuery whole = std::get<SearchQuery>(journalArchiveQuery(year));
    const QString key = QString::fromLatin1(schema::journalArchiveKey);
    EXPECT_EQ(whole.sql, QStringLiteral("select * from GIORNALE where %1 >= :FIRSTKEY and %1 < :NEXTKEY order by %1 DESC")
                             .arg(key));
    // The year's first key is the key of 1 January; the key of one fixed day is also checked
    // against a literal value.
    EXPECT_EQ(whole.params.value("FIRSTKEY").toInt(), archiveKeyOfDay(QDate(2024, 1, 1)));
    EXPECT_EQ(archiveKeyOfDay(QDate(2000, 1, 2)), 10000000000000);
}
