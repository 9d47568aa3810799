// What a grid cell or a bound field makes of typed text, over many generated
// inputs (see TypedInputs.h): never a crash, never a value the text does not say.
#include "core/Dates.h"
#include "core/Money.h"
#include "support/TypedInputs.h"
#include "ui/FieldText.h"

#include <gtest/gtest.h>

using namespace versatio;
using db::Value;

namespace {

// Accepts, after trimming, an optional leading sign followed by ASCII digits only. For example, "
// -42 " passes, while "4 2" and "4.0" fail.
bool asciiInteger(const QString &s)
{
    const QString t = s.trimmed();
    for (int i = 0; i < t.size(); ++i)
        if (!((t[i] >= u'0' && t[i] <= u'9') || (i == 0 && (t[i] == u'+' || t[i] == u'-'))))
            return false;
    return !t.isEmpty();
}

// Money must agree with Money::tryParse on the trimmed text. A blank input gives a null value, and
// a refusal must leave a reason in why.
TEST(TypedInputFuzz, FieldTextIsReadAsItsKindOrRefusedWithAReason)
{
    test::TypedInputs inputs;
    for (int i = 0; i < inputs.count(); ++i) {
        const QString typed = inputs.next();
        const std::string shown = typed.toStdString();
        const bool blank = typed.trimmed().isEmpty();

        QString why;
        const std::optional<Value> amount = ui::parseFieldText(typed, Value::Kind::Money, false, &why);
        const std::optional<Money> expected = Money::tryParse(typed.trimmed().toStdString());
        if (blank) {
            EXPECT_TRUE(amount && amount->isNull()) << shown;
        } else if (expected) {
            ASSERT_TRUE(amount.has_value()) << shown;
            EXPECT_EQ(amount->toMoney(), *expected) << shown;
        } else {
            EXPECT_FALSE(amount.has_value()) << shown;
            EXPECT_FALSE(why.isEmpty()) << shown;
        }

        // Int is checked only where it accepts. The text must then be an ASCII integer, and the
        // value must equal toLongLong of the trimmed text. Refusals are not compared.
        const std::optional<Value> whole = ui::parseFieldText(typed, Value::Kind::Int);
        if (whole && !blank) {
            EXPECT_TRUE(asciiInteger(typed)) << "read as a number: " << shown;
            EXPECT_EQ(whole->toInt(), typed.trimmed().toLongLong()) << shown;
        }

        // For every non-blank input, Date must agree with parseItalianDate on the untrimmed text,
        // both when it accepts and when it refuses.
        const std::optional<Value> date = ui::parseFieldText(typed, Value::Kind::Date);
        if (!blank) {
            EXPECT_EQ(date.has_value() ? std::optional<QDate>(date->toDate()) : std::nullopt, parseItalianDate(typed))
                << shown;
        }

        // With the third argument true, Text must accept every input, and for any non-empty input
        // the value must be upperAscii of it.
        const std::optional<Value> text = ui::parseFieldText(typed, Value::Kind::Text, true);
        ASSERT_TRUE(text.has_value());
        if (!typed.isEmpty()) {
            EXPECT_EQ(text->toString(), ui::upperAscii(typed)) << shown;
        }
    }
}

// Walks every UTF-16 code unit, including lone surrogates. upperAscii must keep the length at 1
// and change only a to z: 'q' (0x71) becomes 'Q' (0x51), while 'é' (0xE9) stays as it is.
TEST(TypedInputFuzz, CapitalsChangeOnlyTheLettersAToZ)
{
    for (int code = 0; code <= 0xFFFF; ++code) {
        const QString c(QChar(static_cast<char16_t>(code)));
        const QString upper = ui::upperAscii(c);
        ASSERT_EQ(upper.size(), 1);
        if (code >= 'a' && code <= 'z')
            EXPECT_EQ(upper.at(0).unicode(), code - 'a' + 'A');
        else
            EXPECT_EQ(upper, c) << code;
    }
}

} // namespace
