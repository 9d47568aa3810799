#include "app/TArrotondamentoForm.h"
#include "app/TChiediNumeroForm.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace versatio;

TEST(DialogsTest, NumberFieldDropsAnythingButDigits)
{
    app::TChiediNumeroForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Numero Documento?");
    QTest::keyClicks(dialog.Numero, "12a-b3");
    EXPECT_EQ(dialog.Numero->text(), "123");
}

TEST(DialogsTest, AmountDialogAcceptsItalianNumbersAndRefusesText)
{
    struct Case {
        const char *typed;
        bool accepted;
        const char *amount;
    };
    const Case cases[] = {{"12,50", true, "12.50"}, {"-0,56", true, "-0.56"}, {"1.234,5", true, "1234.5"},
                          {"12,5x", false, nullptr}, {"", false, nullptr}};
    for (const Case &c : cases) {
        app::TArrotondamentoForm dialog("A");
        int invalid = 0;
        dialog.showInvalid = [&] { ++invalid; };
        dialog.ArrotondamentoE->setText(QString::fromUtf8(c.typed));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
        EXPECT_EQ(invalid, c.accepted ? 0 : 1) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(dialog.amount(), Money::parse(c.amount)) << c.typed;
        }
    }
}

TEST(DialogsTest, AmountDialogCaptionFollowsItsMode)
{
    EXPECT_EQ(app::TArrotondamentoForm("A").windowTitle(), "Inserisci Arrotondamento");
    EXPECT_EQ(app::TArrotondamentoForm("S").windowTitle(), "Inserisci Sconto");
}
