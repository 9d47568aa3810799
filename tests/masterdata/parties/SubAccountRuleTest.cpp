/*
 * Checks the sub-account code rule and the party search builders. The code cases expect ten
 * characters: the name with spaces dropped and apostrophes turned into dashes, then the key
 * zero-padded to at least three digits. The search cases check that typed text reaches the query
 * only as parameters, that no criterion leaves the list closed, and how wildcards are escaped.
 */
#include "db/TextSearch.h"
#include "masterdata/parties/PartySearch.h"
#include "masterdata/parties/SubAccountRule.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace versatio::masterdata;

namespace {

TEST(SubAccountRule, CodesFromNameAndKey)
{
    // Each case pairs a name and key with the exact code expected; e.g. "Xy" with 12 keeps both
    // letters and pads the key to eight digits, "Xy00000012".
    struct Case {
        const char *name;
        qint64 key;
        const char *code;
    } cases[] = {
        {"Alfa Beta S.r.l.", 7, "AlfaBet007"},
        {"Xy", 12, "Xy00000012"},
        {"D'Amico", 5, "D-Amico005"},
        {"ROSSI", 1, "ROSSI00001"},
        {"O'BRIEN & CO", 999, "O-BRIEN999"},
        {"", 3, "0000000003"},
        // Four digits and more: the name gives up the room, the code keeps 10 characters.
        {"Alfa Beta S.r.l.", 1234, "AlfaBe1234"},
        {"Alfa Beta S.r.l.", 20001, "AlfaB20001"},
        {"Xy", 12345, "Xy00012345"},
        {"Alfa", 2147483647, "2147483647"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(subAccountCode(QString::fromUtf8(c.name), c.key), QString::fromLatin1(c.code))
            << c.name << " / " << c.key;
}

// Keys that differ only in length or in repeated digits must still give ten distinct codes of ten
// characters each, so cutting the name never makes two keys collide.
TEST(SubAccountRule, LargeKeysOfOneNameNeverShareACode)
{
    QSet<QString> seen;
    for (qint64 key : {7, 70, 700, 7000, 70000, 700000, 77, 777, 7777, 77777})
        seen.insert(subAccountCode(QStringLiteral("Rossi Mario"), key));
    EXPECT_EQ(seen.size(), 10);
    for (const QString &code : seen)
        EXPECT_EQ(code.size(), 10) << code.toStdString();
}

TEST(PartySearch, TypedTextsAreParametersNeverSql)
{
    const QString evil = QStringLiteral("O'BRIEN' OR 1=1 --");
    CustomerCriteria c;
    c.fullList = false;
    c.name = evil;
    c.code = evil;
    c.vatNumber = evil;
    TranslatorCriteria t;
    t.fullList = false;
    t.surname = t.source = t.target = t.specialisation = t.city = t.sector = evil;
    DesignerCriteria d;
    d.fullList = false;
    d.surname = d.software = evil;
    for (const SearchQuery &q : {customerSearch(c), translatorSearch(t), designerSearch(d)}) {
        EXPECT_TRUE(q.open);
        EXPECT_FALSE(q.sql.contains(QStringLiteral("BRIEN"))) << q.sql.toStdString();
        EXPECT_FALSE(q.params.isEmpty());
    }
}

TEST(PartySearch, NoCriterionLeavesTheListClosed)
{
    CustomerCriteria c;
    c.fullList = false;
    EXPECT_FALSE(customerSearch(c).open);
    TranslatorCriteria t;
    t.fullList = false;
    EXPECT_FALSE(translatorSearch(t).open);
    DesignerCriteria d;
    d.fullList = false;
    EXPECT_FALSE(designerSearch(d).open);
}

TEST(PartySearch, ContainsPatternTakesWildcardsLiterally)
{
    // The pattern is wrapped in % on both sides and each %, _ and backslash gets a backslash
    // before it, so "50%_off\" matches those characters only as typed.
    EXPECT_EQ(versatio::db::containsPattern(QStringLiteral("50%_off\\")), QStringLiteral("%50\\%\\_off\\\\%"));
}

} // namespace
