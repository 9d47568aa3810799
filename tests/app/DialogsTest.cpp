/*
 * Widget tests of the document-number dialog, the rounding/discount dialog and the message box,
 * with no database. The number field must keep only ASCII digits. The amount dialog accepts
 * Italian-formatted amounts; on anything else it calls its showInvalid hook and stays open.
 * WidgetPrompter turns a database key-violation text into an Italian sentence and keeps the raw
 * text as details. A generated-input test checks every outcome against the field's validator and
 * Money::tryParse.
 */
#include "app/TArrotondamentoForm.h"
#include "app/TChiediNumeroForm.h"
#include "app/WidgetPrompter.h"
#include "db/FieldCaptions.h"
#include "support/TypedInputs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <QValidator>
#include <gtest/gtest.h>

using namespace versatio;

TEST(DialogsTest, NumberFieldDropsAnythingButDigits)
{
    app::TChiediNumeroForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Numero Documento?");
    // keyClicks sends one key at a time, so the validator drops each letter and '-' on its own and
    // the digits around them stay.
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
    // Worked case: in "1.234,5" the dot separates thousands and the comma marks decimals, giving
    // 1234.5. A trailing letter or an empty field is refused.
    const Case cases[] = {{"12,50", true, "12.50"}, {"-0,56", true, "-0.56"}, {"1.234,5", true, "1234.5"},
                          {"12,5x", false, nullptr}, {"", false, nullptr}};
    for (const Case &c : cases) {
        // A new dialog for each case, so both its result and the invalid counter start afresh.
        app::TArrotondamentoForm dialog("A");
        int invalid = 0;
        // Replacing showInvalid counts refusals and keeps a real message box from blocking the
        // test.
        dialog.showInvalid = [&] { ++invalid; };
        dialog.ArrotondamentoE->setText(QString::fromUtf8(c.typed));
        // accept() is called directly. On bad text the result must not become Accepted and
        // showInvalid must run once.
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

// Generated text pasted into the two dialogs (see TypedInputs.h): the number
// keeps only ASCII digits, the amount dialog closes only on an amount.
TEST(DialogsTest, TypedInputFuzzThroughTheNumberAndAmountDialogs)
{
    test::TypedInputs inputs;
    app::TChiediNumeroForm number;
    // The validator is used directly so each generated string is judged whole, not key by key.
    const QValidator *digitsOnly = number.Numero->validator();
    ASSERT_NE(digitsOnly, nullptr);
    app::TArrotondamentoForm amount("S");
    int invalid = 0;
    amount.showInvalid = [&] { ++invalid; };
    for (int i = 0; i < inputs.count(); ++i) {
        QString typed = inputs.next();
        // validate() may move the cursor position, so it needs a writable int.
        int at = 0;
        bool ascii = true;
        // Only '0' to '9' make a string acceptable; digits of other scripts must be refused.
        for (const QChar c : typed)
            ascii = ascii && c >= u'0' && c <= u'9';
        EXPECT_EQ(digitsOnly->validate(typed, at) == QValidator::Acceptable, ascii) << typed.toStdString();

        // The same dialog is reused, so its result is reset; an earlier Accepted would otherwise
        // hide a refusal.
        amount.setResult(QDialog::Rejected);
        const int before = invalid;
        amount.ArrotondamentoE->setText(typed);
        amount.accept();
        // The expectation parses the text read back from the field, so it matches exactly what the
        // dialog sees.
        const auto expected = Money::tryParse(amount.ArrotondamentoE->text().toStdString());
        EXPECT_EQ(amount.result() == QDialog::Accepted, expected.has_value()) << typed.toStdString();
        EXPECT_EQ(invalid - before, expected ? 0 : 1);
        if (expected) {
            EXPECT_EQ(amount.amount(), *expected);
        }
    }
}

// A database's own text passed to the message box reads as an Italian
// sentence, the original kept under "Dettagli"; other texts are shown as they are.
TEST(DialogsTest, MessageBoxExplainsDatabaseTextsAndKeepsThemAsDetails)
{
    struct Seen {
        QString text, details, title;
        bool wideAsTheCaption = false;
    };
    // message() runs a modal box. The zero-delay timer fires inside that box's event loop, records
    // what the box shows and closes it, so message() returns and `seen` holds the recording.
    auto show = [](const QString &text, const QString &caption) {
        Seen seen;
        QTimer::singleShot(0, [&seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = {box->text(), box->detailedText(), box->windowTitle(),
                    box->width() > box->fontMetrics().horizontalAdvance(box->windowTitle()) + 100};
            box->done(QMessageBox::Ok);
        });
        app::WidgetPrompter prompter;
        prompter.message(text, caption, ui::MessageIcon::None);
        return seen;
    };
    // Registering "Lingua" as the caption of LINGUE.LINGUA lets the rewritten sentence name the
    // field by its caption rather than its column.
    db::FieldCaptions::set(QStringLiteral("LINGUE"), QStringLiteral("LINGUA"), QStringLiteral("Lingua"));
    const QString raw = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_LINGUE\" on table \"LINGUE\"\n"
                                       "-Problematic key value is (\"LINGUA\" = 'INGLESE')");
    // With an empty caption the box title defaults to "Errore".
    const Seen duplicate = show(raw, {});
    EXPECT_EQ(duplicate.text, QStringLiteral("Esiste già una riga con Lingua «INGLESE»: non sono ammessi doppioni."));
    EXPECT_EQ(duplicate.details, raw);
    EXPECT_EQ(duplicate.title, QStringLiteral("Errore"));

    // Text that is not a database error passes through unchanged, with no details, and the given
    // caption becomes the title.
    const Seen plain = show(QStringLiteral("Manca la lingua"), QStringLiteral("Manca un valore"));
    EXPECT_EQ(plain.text, QStringLiteral("Manca la lingua"));
    EXPECT_TRUE(plain.details.isEmpty());
    EXPECT_EQ(plain.title, QStringLiteral("Manca un valore"));

    // A short text under a long caption: the box is wide enough for the caption.
    const Seen wide = show(QStringLiteral("Sì?"), QStringLiteral("Stai modificando dell'impostazioni, cambiare pagina comunque"));
    EXPECT_TRUE(wide.wideAsTheCaption);
}
