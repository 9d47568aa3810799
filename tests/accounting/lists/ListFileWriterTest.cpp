/*
 * Tests writeListFile, which turns a year, a company, VAT categories and customer and supplier
 * rows into fixed-length text records: a header of type 0, detail records 1 and 2, a totals record
 * 3 and a trailer 9. The helpers build each expected detail field as a code followed by a
 * sixteen-character value, so expected fields can be written by hand. fieldsOf reads the fields
 * back by walking each record in kFieldWidth steps. Every test checks that the records are well
 * formed, then covers the header positions, the fields per subject, the split of fields across
 * records, and the totals checked against the detail fields.
 */
#include "accounting/lists/ListFileWriter.h"

#include <gtest/gtest.h>

namespace versatio::accounting {
namespace {

// A detail field as the file holds it: code and a 16-character value.
QString f(const char *code, const QString &value)
{
    return QString::fromLatin1(code) + value;
}
QString num(int n)
{
    // Zero-padded on the left to 16; for example, 1 becomes fifteen zeros followed by 1.
    return QString::number(n).rightJustified(16, QLatin1Char('0'));
}
QString txt(const char *text)
{
    return QString::fromLatin1(text).leftJustified(16, QLatin1Char(' '));
}
QString amt(int euros)
{
    // Whole euros padded on the left with spaces, for example 220 becomes thirteen spaces and
    // "220".
    return QString::number(euros).rightJustified(16, QLatin1Char(' '));
}

ListFileRow row(const char *subject, const char *df, const char *code, const char *taxable, const char *vat = "0")
{
    // Amounts are parsed with a comma as the decimal separator, as in "1000,50"; VAT defaults to
    // zero for codes without it.
    return {QString::fromLatin1(subject), QString::fromLatin1(df), QString::fromLatin1(code), Money::parse(taxable),
            Money::parse(vat)};
}

VatCategories categories()
{
    VatCategories c;
    c.add(QStringLiteral("22"), QStringLiteral("I"));
    c.add(QStringLiteral("10"), QStringLiteral("I"));
    c.add(QStringLiteral("NI8"), QStringLiteral("NI"));
    c.add(QStringLiteral("ES10"), QStringLiteral("E"));
    // Amounts under this code land in no detail field, as the "X" row of the category case shows.
    c.add(QStringLiteral("X"), QStringLiteral(""));   // a code of no category
    return c;
}

ListFileInput inputOf(std::vector<ListFileRow> customers, std::vector<ListFileRow> suppliers = {})
{
    ListFileInput in;
    in.year = 2023;
    // The name and city hold accented letters; the header test expects them as plain letters.
    in.company = {QStringLiteral("01234567890"), QStringLiteral("01234567890"), QStringLiteral("Agenzia Città Srl"),
                  QStringLiteral("Forlì"), QStringLiteral("FC")};
    in.categories = categories();
    in.customers = std::move(customers);
    in.suppliers = std::move(suppliers);
    return in;
}

// The fields of the detail records of one type, in order.
QStringList fieldsOf(const ListFile &file, QChar type)
{
    QStringList fields;
    for (const QString &r : file.records) {
        if (r.at(0) != type)
            continue;
        // The walk starts past the type character, stops before the closing 'A', and ends at the
        // first code that is not eight non-blank characters, so the padding after the last field
        // is never read as a field.
        for (int at = 1; at + kFieldWidth <= kRecordLength - 1 && r.mid(at, 8).trimmed().size() == 8; at += kFieldWidth)
            fields << r.mid(at, kFieldWidth);
    }
    return fields;
}

QStringList typesOf(const ListFile &file)
{
    QStringList types;
    for (const QString &r : file.records)
        types << r.left(1);
    return types;
}

void expectWellFormed(const ListFile &file)
{
    for (const QString &r : file.records) {
        // ASSERT ends this helper at the first wrong length, since every later check reads by
        // position.
        ASSERT_EQ(r.size(), kRecordLength) << r.left(20).toStdString();
        EXPECT_EQ(r.back(), QLatin1Char('A'));
    }
    const QByteArray bytes = file.bytes();
    // Each record takes two extra bytes for CRLF; with four records that is 4 × (kRecordLength +
    // 2), and exactly four CRLF pairs.
    EXPECT_EQ(bytes.size(), file.records.size() * (kRecordLength + 2));
    EXPECT_EQ(bytes.count("\r\n"), file.records.size());
}

TEST(ListFileWriterTest, TheHeaderAndTrailerPlaceTheCompanyAndTheYear)
{
    const ListFile file = writeListFile(inputOf({}));
    expectWellFormed(file);
    const QString h = file.records.front();
    struct Field {
        int from;       // 1-based, as the layout counts
        int length;
        const char *text;
    } fields[] = {
        {1, 1, "0"},
        {2, 5, "ECF00"},
        {7, 2, "38"},
        {9, 16, "01234567890     "},
        {25, 11, "01234567890"},
        {88, 8, "00000000"},
        {138, 70, "Agenzia Citta Srl"},
        {208, 40, "Forli"},
        {248, 2, "FC"},
        {266, 4, "2023"},
        {270, 8, "00000000"},
        {294, 14, "00000000000000"},
    };
    // Each checked field is blanked out in this copy, so anything left that is not a space is text
    // in a position the layout does not list.
    QString blanks = h.left(kRecordLength - 1);
    for (const Field &x : fields) {
        // from − 1 turns the layout's 1-based position into mid's 0-based index.
        EXPECT_EQ(h.mid(x.from - 1, x.length), QString::fromUtf8(x.text).leftJustified(x.length)) << x.from;
        blanks.replace(x.from - 1, x.length, QString(x.length, QLatin1Char(' ')));
    }
    EXPECT_EQ(blanks, QString(kRecordLength - 1, QLatin1Char(' '))) << "a position outside the layout is not blank";
    // The trailer repeats the header exactly except for its first character.
    EXPECT_EQ(file.records.back(), QLatin1Char('9') + h.mid(1));

    // Without a VAT number the tax code identifies the company; a 16-character one fits only the first place.
    CompanyIdentity person{QString(), QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("Mario Rossi"),
                           QStringLiteral("Roma"), QStringLiteral("RM")};
    // The returned text uses the same positions as the header record: mid(8, 16) is layout
    // position 9 and mid(265, 4) is position 266.
    const QString p = listHeaderText(person, 2007);
    EXPECT_EQ(p.size(), kHeaderTextLength);
    EXPECT_EQ(p.mid(8, 16), QStringLiteral("RSSMRA80A01H501U"));
    EXPECT_EQ(p.mid(24, 11), QString(11, QLatin1Char(' ')));
    EXPECT_EQ(p.mid(265, 4), QStringLiteral("2007"));
}

TEST(ListFileWriterTest, DetailFieldsFollowTheSubjectsAndTheirCategories)
{
    // Worked examples from these cases. Rows are rounded before they are added: 50,4 + 100,4 gives
    // 50 + 100 = 150, not 151. 1000,50 rounds to 1001 and 219,49 to 219. 0,49 rounds to 0, so ES10
    // gets no field. A supplier VAT of 6,6 becomes 7. Taxable amounts of 100 and −100 sum to 0 and
    // are left out, while VAT 22 − 10 = 12 stays.
    struct Case {
        const char *what;
        std::vector<ListFileRow> customers;
        std::vector<ListFileRow> suppliers;
        QStringList customerFields;
        QStringList supplierFields;
    } cases[] = {
        {"one customer, taxable with VAT",
         {row("C1", "01234567890", "22", "1000", "220")},
         {},
         {f("CL001001", num(1)), f("CL003001", txt("01234567890")), f("CL004001", amt(1000)), f("CL004002", amt(220))},
         {}},
        {"each row rounded to whole euros, halves away from zero",
         {row("C1", "111", "22", "1000,50", "219,49"), row("C1", "111", "NI8", "99,5"), row("C1", "111", "ES10", "0,49")},
         {},
         {f("CL001001", num(1)), f("CL003001", txt("111")), f("CL004001", amt(1001)), f("CL004002", amt(219)),
          f("CL005001", amt(100))},
         {}},
        {"two taxable codes of a subject are added up",
         {row("C1", "111", "10", "50,4", "5,04"), row("C1", "111", "22", "100,4", "22,09")},
         {},
         {f("CL001001", num(1)), f("CL003001", txt("111")), f("CL004001", amt(150)), f("CL004002", amt(27))},
         {}},
        {"a category summing to zero or less gets no field",
         {row("C1", "111", "22", "100", "22"), row("C1", "111", "10", "-100", "-10"), row("C1", "111", "ES10", "-5")},
         {},
         {f("CL001001", num(1)), f("CL003001", txt("111")), f("CL004002", amt(12))},
         {}},
        {"a code counts only in the category it belongs to: \"2\" is not \"22\"",
         {row("C1", "111", "2", "500", "110"), row("C1", "111", "X", "70")},
         {},
         {f("CL001001", num(1)), f("CL003001", txt("111"))},
         {}},
        {"a subject with a personal tax code is left out and not counted",
         {row("A1", "RSSMRA80A01H501U", "22", "300", "66"), row("B2", "22222222222", "ES10", "40")},
         {},
         {f("CL001001", num(1)), f("CL003001", txt("22222222222")), f("CL006001", amt(40))},
         {}},
        {"suppliers count again from 1 with their own codes",
         {row("C1", "111", "22", "10", "2"), row("C2", "222", "22", "20", "4")},
         {row("F1", "333", "NI8", "7"), row("F1", "333", "ES10", "8"), row("F2", "444", "22", "30", "6,6")},
         {f("CL001001", num(1)), f("CL003001", txt("111")), f("CL004001", amt(10)), f("CL004002", amt(2)),
          f("CL001001", num(2)), f("CL003001", txt("222")), f("CL004001", amt(20)), f("CL004002", amt(4))},
         {f("FR001001", num(1)), f("FR003001", txt("333")), f("FR006001", amt(7)), f("FR007001", amt(8)),
          f("FR001001", num(2)), f("FR003001", txt("444")), f("FR004001", amt(30)), f("FR004002", amt(7))}},
    };
    for (const Case &c : cases) {
        const ListFile file = writeListFile(inputOf(c.customers, c.suppliers));
        expectWellFormed(file);
        EXPECT_EQ(fieldsOf(file, QLatin1Char('1')), c.customerFields) << c.what;
        EXPECT_EQ(fieldsOf(file, QLatin1Char('2')), c.supplierFields) << c.what;
    }
}

TEST(ListFileWriterTest, TheSeventyFirstFieldStartsANewRecordAndNoRecordIsLeftEmpty)
{
    // n customers with four fields each (number, VAT number, taxable, VAT), plus `twoFieldSubjects` with two.
    const auto customers = [](int n, int twoFieldSubjects) {
        std::vector<ListFileRow> rows;
        for (int i = 0; i < n + twoFieldSubjects; ++i)
            rows.push_back(row(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData(), "111", "22",
                               i < n ? "10" : "0", i < n ? "2" : "0"));
        return rows;
    };
    struct Case {
        int fourFieldSubjects;
        int twoFieldSubjects;
        QStringList types;
        int fieldsInLastCustomerRecord;
    } cases[] = {
        {17, 0, {"0", "1", "3", "9"}, 68},           // 68 fields: one record
        {18, 0, {"0", "1", "1", "3", "9"}, 2},       // 72 fields: 70 + 2
        {17, 1, {"0", "1", "3", "9"}, 70},           // exactly 70: one record, no empty one after it
        {0, 0, {"0", "3", "9"}, 0},                  // nobody: no detail record
    };
    for (const Case &c : cases) {
        const ListFile file = writeListFile(inputOf(customers(c.fourFieldSubjects, c.twoFieldSubjects)));
        expectWellFormed(file);
        EXPECT_EQ(typesOf(file), c.types) << c.fourFieldSubjects << "+" << c.twoFieldSubjects;
        EXPECT_EQ(fieldsOf(file, QLatin1Char('1')).size(), c.fourFieldSubjects * 4 + c.twoFieldSubjects * 2);
        if (c.fieldsInLastCustomerRecord > 0) {
            // The last customer record sits just before the totals and trailer records.
            const QString last = file.records.at(file.records.size() - 3);
            ASSERT_EQ(last.at(0), QLatin1Char('1'));
            // The last expected field starts at used − kFieldWidth; from used on, the code must be
            // blank.
            const int used = 1 + c.fieldsInLastCustomerRecord * kFieldWidth;
            EXPECT_EQ(last.mid(used, 8).trimmed(), QString()) << "a field beyond the last one";
            EXPECT_NE(last.mid(used - kFieldWidth, 8).trimmed(), QString());
        }
    }
    // The second record goes on with the fields where the first stopped.
    const ListFile split = writeListFile(inputOf(customers(18, 0)));
    // The first 17 subjects fill 68 fields. The 18th subject's number is field 69 and its
    // identifier field 70, closing the first record, so the second record opens with that
    // subject's taxable amount.
    EXPECT_EQ(split.records.at(2).mid(1, kFieldWidth), f("CL004001", amt(10)));
    EXPECT_EQ(split.records.at(1).mid(1 + 69 * kFieldWidth, kFieldWidth), f("CL003001", txt("111")));
}

TEST(ListFileWriterTest, TheTotalsRecordAddsUpItsDetailRecords)
{
    const ListFile file = writeListFile(inputOf(
        {row("C1", "111", "22", "1000,5", "220,11"), row("C1", "111", "NI8", "300"), row("C2", "222", "22", "99,5", "21,89"),
         row("C3", "333", "ES10", "40"), row("C4", "RSSMRA80A01H501U", "22", "5000", "1100")},
        {row("F1", "444", "22", "200", "44"), row("F1", "444", "NI8", "10"), row("F2", "555", "ES10", "30"),
         row("F3", "666", "10", "-50", "-5")}));
    expectWellFormed(file);
    // The totals record sits just before the trailer.
    const QString t = file.records.at(file.records.size() - 2);
    ASSERT_EQ(t.at(0), QLatin1Char('3'));
    // Both counts are 3. C4 is left out for its personal code. F3 still counts, although its
    // negative sums give it no amount field.
    EXPECT_EQ(t.mid(1, 8), QStringLiteral("00000003"));
    EXPECT_EQ(t.mid(9, 8), QStringLiteral("00000003"));
    QStringList amounts;
    for (int i = 0; i < 22; ++i)
        amounts << t.mid(17 + i * 20, 20).trimmed();
    EXPECT_EQ(amounts, QStringList({"1101", "242", "300", "40", "0", "0", "0", "0", "0", "0", "200", "44", "0", "10",
                                    "30", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(t.mid(17 + 22 * 20, 1340), QString(1340, QLatin1Char(' ')));

    // The same sums, read back from the detail fields.
    const auto sumOf = [&](QChar type, const char *code) {
        qint64 sum = 0;
        for (const QString &field : fieldsOf(file, type))
            if (field.startsWith(QLatin1String(code)))
                sum += field.mid(8).trimmed().toLongLong();
        return QString::number(sum);
    };
    EXPECT_EQ(sumOf(u'1', "CL004001"), amounts[0]);
    EXPECT_EQ(sumOf(u'1', "CL004002"), amounts[1]);
    EXPECT_EQ(sumOf(u'1', "CL005001"), amounts[2]);
    EXPECT_EQ(sumOf(u'1', "CL006001"), amounts[3]);
    EXPECT_EQ(sumOf(u'2', "FR004001"), amounts[10]);
    EXPECT_EQ(sumOf(u'2', "FR004002"), amounts[11]);
    EXPECT_EQ(sumOf(u'2', "FR006001"), amounts[13]);
    EXPECT_EQ(sumOf(u'2', "FR007001"), amounts[14]);
    EXPECT_EQ(file.customers.subjects, 3);
    // F3's −50 is not subtracted from the suppliers' taxable amount.
    EXPECT_EQ(file.suppliers.taxable, Money(200));
}

} // namespace
} // namespace versatio::accounting
