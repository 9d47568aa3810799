// Ledger sub-account codes of parties, VAT numbers and tax codes.

#include "core/PartyCodes.h"

#include <gtest/gtest.h>

using namespace versatio;

TEST(SubAccountCode, FollowsTheRuleAndKeepsTenCharacters)
{
    struct Case {
        const char *name;
        qint64 key;
        const char *code;
    };
    const Case cases[] = {
        {"Alfa Beta S.r.l.", 7, "AlfaBet007"},
        {"Xy", 12, "Xy00000012"},
        {"D'Amico", 5, "D-Amico005"},      // the apostrophe counts, then becomes "-"
        {"De Luca Mario", 999, "DeLucaM999"},
        {"  Studio   Tecnico  ", 1, "StudioT001"},
        {"", 3, "0000000003"},
        // Wider keys shorten the name so that the code still fits 10 characters.
        {"Alfa Beta S.r.l.", 1000, "AlfaBe1000"},
        {"Alfa Beta S.r.l.", 20001, "AlfaB20001"},
        {"Xy", 4321, "Xy00004321"},
    };
    for (const Case &c : cases) {
        const QString code = subAccountCode(QString::fromUtf8(c.name), c.key);
        EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.name << " / " << c.key;
        EXPECT_EQ(code.size(), 10) << c.name;
    }
}

TEST(SubAccountCode, DifferentKeysNeverShareACode)
{
    // Same name, keys of every width: the numeric tail tells them apart.
    QStringList seen;
    for (qint64 key : {1, 10, 100, 1000, 10000, 100000, 11, 110, 1100})
        seen << subAccountCode(QStringLiteral("Rossi Impianti S.r.l."), key);
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 9);
}

TEST(VatNumber, CheckDigitCatchesEverySingleDigitChange)
{
    const QString valid = QStringLiteral("01234567897");
    ASSERT_TRUE(isValidVatNumber(valid));
    EXPECT_EQ(vatNumberCheckDigit(valid.left(10)), 7);
    for (int pos = 0; pos < 11; ++pos) {
        QString wrong = valid;
        wrong[pos] = QChar(u'0' + (valid.at(pos).digitValue() + 1) % 10);
        EXPECT_FALSE(isValidVatNumber(wrong)) << wrong.toStdString();
    }
    EXPECT_FALSE(isValidVatNumber(QStringLiteral("0123456789")));
    EXPECT_FALSE(isValidVatNumber(QStringLiteral("0123456789A")));
}

TEST(FiscalCode, BuildsTheKnownCodeAndItsCheckLetter)
{
    EXPECT_EQ(fiscalCode(QStringLiteral("Rossi"), QStringLiteral("Mario"), QDate(1985, 12, 10), false,
                         QStringLiteral("A562")),
              QStringLiteral("RSSMRA85T10A562S"));
    // Short surname padded with X; a first name with four consonants takes the 1st, 3rd and 4th;
    // women add 40 to the day.
    const QString code = fiscalCode(QStringLiteral("Fo"), QStringLiteral("Gianfranca"), QDate(2001, 2, 3), true,
                                    QStringLiteral("F205"));
    EXPECT_TRUE(code.startsWith(QStringLiteral("FOXGFR01B43F205"))) << code.toStdString();
    EXPECT_TRUE(isValidFiscalCode(code));
    // Apostrophes and blanks are not letters of the surname.
    EXPECT_TRUE(fiscalCode(QStringLiteral("D'Amico"), QStringLiteral("Anna"), QDate(1970, 7, 1), true,
                           QStringLiteral("H501"))
                    .startsWith(QStringLiteral("DMCNNA70L41H501")));

    EXPECT_FALSE(isValidFiscalCode(QStringLiteral("RSSMRA85T10A562T")));
    EXPECT_FALSE(isValidFiscalCode(QStringLiteral("RSSMRA85T10A562")));
}
