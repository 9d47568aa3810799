/*
 * Checks the SQL text and named parameters that buildJobCardSearch builds from job card criteria.
 * It covers the year range alone, card and element conditions joined with DISTINCT, a translator
 * filter through a subquery, a date interval with no start refused with a message, and an empty
 * statement when nothing is chosen and no full list is asked for.
 */
#include "sales/jobcards/JobCardSearch.h"

#include <gtest/gtest.h>

using namespace versatio::sales;

TEST(JobCardSearch, ConditionsAndParameters)
{
    JobCardCriteria c;
    c.year = 2024;
    // The year alone gives a half-open range, from 1 January up to but not including 1 January of
    // the next year.
    auto q = buildJobCardSearch(c);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->sql, "SELECT * FROM SCHEDE WHERE DATAINIZIO >= :PRIMO AND DATAINIZIO < :PROSSIMO ORDER BY "
                      "CODICECLIENTE, CODICENUMERICO, TIPOOPERAZIONE, PROGRESSIVO");
    EXPECT_EQ(q->params.value("PRIMO").toDate(), QDate(2024, 1, 1));
    EXPECT_EQ(q->params.value("PROSSIMO").toDate(), QDate(2025, 1, 1));

    c.listaCompleta = false;
    c.idCliente = 42;
    c.orderDates = DateInterval{QDate(2024, 1, 1), QDate(2024, 6, 30)};
    // With only a start given, the delivery condition compares the element date for equality with
    // that start.
    c.translatorDelivery = DateInterval{QDate(2024, 2, 1), {}};
    c.fatturato = "NO";
    // This fee state becomes the two COMPENSIGENERATI values 'G' and 'NO', combined with OR inside
    // parentheses so they don't break the AND chain.
    c.feeState = "TRADUTTORI SENZA COMPENSI";
    q = buildJobCardSearch(c);
    ASSERT_TRUE(q);
    // Element conditions no index serves: the year's cards joined to their elements, once each.
    EXPECT_EQ(q->sql,
              "SELECT DISTINCT S.* FROM SCHEDE S JOIN ELEMENTISCHEDA ES ON S.IDSCHEDA = ES.IDSCHEDA WHERE "
              "S.IDCLIENTE = :IDCLIENTE and S.DATAINIZIO >= :ORDINEINIZIO and S.DATACONSEGNA <= :ORDINEFINE and "
              "S.FATTURATO = 'NO' and (ES.COMPENSIGENERATI = 'G' OR ES.COMPENSIGENERATI = 'NO') and "
              "ES.FINETRADUTTORE = :TRADINIZIO and S.DATAINIZIO >= :PRIMO AND S.DATAINIZIO < :PROSSIMO ORDER BY "
              "S.CODICECLIENTE, S.CODICENUMERICO, S.TIPOOPERAZIONE, S.PROGRESSIVO");
    EXPECT_EQ(q->params.value("ORDINEFINE").toDate(), QDate(2024, 6, 30));
    EXPECT_EQ(q->params.value("TRADINIZIO").toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(q->params.value("IDCLIENTE").toInt(), 42);

    // A translator: the cards of his elements, gathered through their index.
    JobCardCriteria byTranslator;
    byTranslator.listaCompleta = false;
    byTranslator.year = 2024;
    byTranslator.idTraduttore = 7;
    byTranslator.stato = "CHIUSO";
    // The translator's elements are reduced to distinct card ids in a subquery, so the outer query
    // needs no DISTINCT. The state is bound as :STATO rather than written into the text.
    const auto t = buildJobCardSearch(byTranslator);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->sql, "SELECT S.* FROM SCHEDE S JOIN (SELECT DISTINCT ES.IDSCHEDA FROM ELEMENTISCHEDA ES WHERE "
                      "ES.IDTRADUTTORE = :IDTRADUTTORE) E ON E.IDSCHEDA = S.IDSCHEDA WHERE S.STATO = :STATO and "
                      "S.DATAINIZIO >= :PRIMO AND S.DATAINIZIO < :PROSSIMO ORDER BY S.CODICECLIENTE, "
                      "S.CODICENUMERICO, S.TIPOOPERAZIONE, S.PROGRESSIVO");

    // A date criterion without its start: nothing is searched.
    c.designerDelivery = DateInterval{{}, QDate(2024, 3, 1)};
    QString error;
    // Refusal returns an empty result and fills error with the message shown to the user.
    EXPECT_FALSE(buildJobCardSearch(c, &error));
    EXPECT_EQ(error, "Inserire almeno una data!");

    // Nothing ticked and no full list: no statement.
    JobCardCriteria none;
    none.listaCompleta = false;
    q = buildJobCardSearch(none);
    ASSERT_TRUE(q);
    // A result is still returned, but with empty SQL, so the caller can tell "nothing to search"
    // from a refusal.
    EXPECT_TRUE(q->sql.isEmpty());
}
