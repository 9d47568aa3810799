// The amount and date parsers over many generated inputs (see TypedInputs.h):
// no input crashes them or throws anything but their own refusal, and what
// they accept is a value that reads back the same once displayed.
#include "core/Dates.h"
#include "core/Format.h"
#include "core/Money.h"
#include "support/TypedInputs.h"

#include <gtest/gtest.h>

using namespace versatio;

namespace {

// Digits, dot, comma, signs and the four kinds of blank are the only characters an accepted amount
// may hold; an empty string also passes.
bool onlyAmountCharacters(const QString &s)
{
    for (const QChar c : s)
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'+' || c == u'-' || c == u' '
              || c == u'\t' || c == u'\n' || c == u'\r'))
            return false;
    return true;
}

TEST(TypedInputFuzz, AmountsAreReadOrRefusedNeverMisread)
{
    test::TypedInputs inputs;
    int accepted = 0;
    for (int i = 0; i < inputs.count(); ++i) {
        const QString typed = inputs.next();
        const std::string bytes = typed.toStdString();
        std::optional<Money> value;
        try {
            // tryParse must refuse by returning empty, not by throwing. A throw is reported with
            // the generator's seed so the run can be repeated, and the input is skipped.
            value = Money::tryParse(bytes);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "tryParse threw " << e.what() << " on \"" << bytes << "\" (seed " << inputs.seed() << ")";
            continue;
        }
        bool refused = false;
        try {
            const Money parsed = Money::parse(bytes);
            EXPECT_EQ(value, parsed) << bytes;
        } catch (const MoneyParseError &) {
            refused = true;
        }
        // parse throws exactly when tryParse is empty, and otherwise gives the same value.
        EXPECT_EQ(refused, !value.has_value()) << bytes;
        if (!value)
            continue;
        ++accepted;
        ASSERT_TRUE(onlyAmountCharacters(typed)) << "accepted \"" << bytes << "\"";
        // Four decimals show the whole raw value, so reading the text back must give the same
        // Money.
        EXPECT_EQ(Money::parse(formatMoney(*value, "0.0000").toStdString()), *value) << bytes;
        const std::int64_t bound = std::int64_t{1} << 60;   // rounding to cents stays in range
        if (value->raw() > -bound && value->raw() < bound) {
            // formatAmount shows two decimals, so the text reads back as the value rounded to
            // cents.
            EXPECT_EQ(Money::parse(formatAmount(*value).toStdString()), value->roundedToCents()) << bytes;
        }
    }
    RecordProperty("inputs", inputs.count());
    RecordProperty("accepted", accepted);
    // With inputs.count() at 1000, more than 20 inputs must be accepted.
    EXPECT_GT(accepted, inputs.count() / 50);   // the generator reaches the parser's accepting paths
}

TEST(TypedInputFuzz, DatesAreReadOrRefusedNeverMisread)
{
    test::TypedInputs inputs;
    int accepted = 0;
    for (int i = 0; i < inputs.count(); ++i) {
        const QString typed = inputs.next();
        // Refused dates need no further check; an accepted one must be valid and survive the
        // default format.
        const std::optional<QDate> date = parseItalianDate(typed);
        if (!date)
            continue;
        ++accepted;
        ASSERT_TRUE(date->isValid()) << typed.toStdString();
        // Optionals are compared, so a refusal on the second parse also fails.
        EXPECT_EQ(parseItalianDate(formatDate(*date)), date) << typed.toStdString();
    }
    RecordProperty("inputs", inputs.count());
    RecordProperty("accepted", accepted);
    EXPECT_GT(accepted, inputs.count() / 50);
}

} // namespace
