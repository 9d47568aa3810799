// Fee lines generated from the job cards window's search.
#include "FeeFixture.h"

#include "fees/notes/JobCardFees.h"
#include "sales/jobcards/JobCardsController.h"

using namespace versatio;
using namespace versatio::test;

namespace {

const QDate kMonth(QDate::currentDate().year(), 3, 1);
const QDate kEnd(QDate::currentDate().year(), 3, 31);
const QDate kLineDate(QDate::currentDate().year(), 4, 6);

class FeeGenerationTest : public FeeTest {
protected:
    void SetUp() override
    {
        FeeTest::SetUp();
        // Card 1: four elements for translator 1, one also for the graphic designer.
        card(1, kMonth);
        element(1, 1, 1, 1, kMonth.addDays(5), kMonth.addDays(9)); // both kinds due
        cost(1, 1, "T-PAROLA", "1000", "0.08");
        cost(1, 1, "T-REVISIONE", "2", "25");
        cost(1, 1, "G-PAGINA", "10", "3.5", true);
        element(1, 2, 1, 0, kMonth.addDays(10), {}, "T"); // translator paid already
        cost(1, 2, "T-PAROLA", "500", "0.08");
        element(1, 3, 1, 0, kEnd.addDays(1), {}); // delivered after the interval
        cost(1, 3, "T-PAROLA", "300", "0.08");
        element(1, 4, 0, 0, kMonth.addDays(3), {}); // nobody assigned
        cost(1, 4, "T-PAROLA", "100", "0.08");
        // Card 2: translator 2, whose category is not found, and one already paid as designer work.
        card(2, kMonth);
        exec("UPDATE TRADUTTORI SET CATEGORIA = 'SCONOSCIUTA' WHERE IDTRADUTTORE = 2");
        element(2, 1, 2, 1, kMonth.addDays(2), kMonth.addDays(4), "G");
        cost(2, 1, "T-PAROLA", "250", "0.10");
    }

    void searchUnpaid(fees::PersonKind kind)
    {
        sales::JobCardCriteria c;
        c.listaCompleta = false;
        c.year = QDate::currentDate().year();
        const bool translators = kind == fees::PersonKind::Translator;
        c.feeState = translators ? QStringLiteral("TRADUTTORI SENZA COMPENSI") : QStringLiteral("GRAFICI SENZA COMPENSI");
        (translators ? c.translatorDelivery : c.designerDelivery) = sales::DateInterval{kMonth, kEnd};
        ASSERT_TRUE(controller->search(c));
    }
    std::optional<fees::GenerationResult> generate(fees::PersonKind kind, std::optional<QDate> date = kLineDate)
    {
        return fees::generateFromJobCards(*controller, kind, {[date] { return date; }, {}});
    }
};

} // namespace

TEST_F(FeeGenerationTest, TranslatorLinesForTheDueCostRowsWithTheCategoryRates)
{
    searchUnpaid(fees::PersonKind::Translator);
    prompter.answerYes();
    const auto result = generate(fees::PersonKind::Translator);
    ASSERT_TRUE(result);
    EXPECT_EQ(prompter.questions().front().text, "Generare i compensi?");
    EXPECT_EQ(prompter.questions().front().caption, "Generare?");
    EXPECT_EQ(result->written, 3);
    EXPECT_EQ(result->alreadyThere, 0);
    EXPECT_EQ(prompter.last().caption, "Generazione compensi");

    // Card 1, element 1: both cost rows; the category is "FATTURA" at 22 %.
    EXPECT_EQ(column("SELECT TARIFFACOSTO || ' ' || IMPONIBILE || ' ' || ALIQUOTA || ' ' || RIVALSAPERC || ' ' || "
                     "CODICEIVA || ' ' || TIPOCOMPENSO || ' ' || CATEGORIA || ' ' || DESCRIZIONE || ' ' || "
                     "DATACOMPENSO || ' ' || STATOGENERATO || ' ' || STATOPAGAMENTO FROM NOTECOMPENSI "
                     "WHERE IDSCHEDA = 1 ORDER BY TARIFFACOSTO"),
              (QStringList{"T-PAROLA 80.0000 22.00 0.00 22 FATTURA PROFESSIONISTA TRADUZIONE INGLESE -> ITALIANO "
                           + kLineDate.toString(Qt::ISODate) + " NO NO",
                           "T-REVISIONE 50.0000 22.00 0.00 22 FATTURA PROFESSIONISTA TRADUZIONE INGLESE -> ITALIANO "
                               + kLineDate.toString(Qt::ISODate) + " NO NO"}));
    // Card 2: a category that is not found pays at 0 and 0, and keeps the person's category.
    EXPECT_EQ(column("SELECT IMPONIBILE || ' ' || ALIQUOTA || ' ' || RIVALSAPERC || ' ' || COALESCE(TIPOCOMPENSO, '-') "
                     "|| ' ' || CATEGORIA FROM NOTECOMPENSI WHERE IDSCHEDA = 2"),
              (QStringList{"25.0000 0.00 0.00 - SCONOSCIUTA"}));
    // Generating writes lines only: the elements keep their marks.
    EXPECT_EQ(marks(1, 1), "NO");
}

TEST_F(FeeGenerationTest, ASecondRunWritesNoSecondLineForTheSameWork)
{
    searchUnpaid(fees::PersonKind::Translator);
    prompter.answerYes();
    ASSERT_TRUE(generate(fees::PersonKind::Translator));
    // A cost row added meanwhile gets its line; the others are already there.
    cost(1, 1, "T-URGENZA", "1", "30");
    prompter.answerYes();
    const auto again = generate(fees::PersonKind::Translator);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->written, 1);
    EXPECT_EQ(again->alreadyThere, 3);
    EXPECT_EQ(prompter.last().text,
              "Note compenso scritte: 1.\nCosti che avevano già la loro nota (non ripetute): 3.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTECOMPENSI").toInt(), 4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT IDSCHEDA FROM NOTECOMPENSI GROUP BY IDSCHEDA, NUMEROELEMENTO, "
                     "TARIFFACOSTO HAVING COUNT(*) > 1)")
                  .toInt(),
              0);
}

TEST_F(FeeGenerationTest, GraphicDesignerLinesAlsoForAnElementWhoseTranslatorIsPaid)
{
    exec("UPDATE ELEMENTISCHEDA SET COMPENSIGENERATI = 'T' WHERE IDSCHEDA = 1 AND NUMEROELEMENTO = 1");
    searchUnpaid(fees::PersonKind::Designer);
    prompter.answerYes();
    const auto result = generate(fees::PersonKind::Designer);
    ASSERT_TRUE(result);
    // Card 2's element is marked "G": its designer is paid already.
    EXPECT_EQ(result->written, 1);
    EXPECT_EQ(column("SELECT IDGRAFICO || ' ' || COALESCE(IDTRADUTTORE, 0) || ' ' || IMPONIBILE || ' ' || ALIQUOTA || "
                     "' ' || RIVALSAPERC || ' ' || COALESCE(CODICEIVA, '-') || ' ' || COALESCE(DESCRIZIONE, '-') "
                     "FROM NOTECOMPENSI"),
              (QStringList{"1 0 35.0000 20.00 4.00 - -"}));
}

TEST_F(FeeGenerationTest, RefusedWithoutTheFiltersDeclinedOrWithoutADate)
{
    // The whole year listed: the message, nothing asked, nothing written.
    EXPECT_FALSE(generate(fees::PersonKind::Translator));
    EXPECT_EQ(prompter.last().text, "Per generare i compensi filtrare per Int. Inizio Trad e Stato Doc. Compenso");
    EXPECT_EQ(prompter.last().caption, "Attenzione");
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Warning);
    EXPECT_TRUE(prompter.questions().empty());

    searchUnpaid(fees::PersonKind::Translator);
    prompter.answerNo();
    EXPECT_FALSE(generate(fees::PersonKind::Translator));
    prompter.answerYes();
    EXPECT_FALSE(generate(fees::PersonKind::Translator, std::nullopt)); // "Annulla" in the date dialog
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTECOMPENSI").toInt(), 0);
}
