/*
 * Checks the company settings: the free functions that filter keystrokes and judge field lengths,
 * a controller that edits the single PRIVATO row page by page, and the window built on that
 * controller. The controller works on the shared "Privato" dataset and the "PrivatoTR"
 * transaction, and asks its questions through a ScriptedPrompter whose queued answers and log the
 * tests read. A page must be put in modify state before OK can commit, and changing page or
 * closing while it is edited asks first. Results are counted in committed rows seen through a
 * separate attachment.
 */
#include "CodesFixture.h"

#include "db/Dataset.h"
#include "masterdata/codes/CompanySettings.h"
#include "masterdata/codes/TImpostazioniForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace versatio;
using namespace versatio::masterdata;
using Page = CompanySettingsController::Page;
using test::ScriptedPrompter;

namespace {

// Every character there is, typed into the filtered fields: digits of other
// scripts are not digits of a VAT number or a postcode, and a province code is
// two of the letters A to Z.
TEST(CompanySettingsRules, KeyFiltersOverEveryCharacter)
{
    // Covers every 16-bit code unit, surrogate halves included. Only ASCII 0-9 count as digits, so
    // digits of other scripts are refused for PIVA and CAP.
    for (int code = 0; code <= 0xFFFF; ++code) {
        const QChar c(static_cast<char16_t>(code));
        // Code 0 and the control category pass every filter, so keys such as backspace keep
        // working in filtered fields.
        const bool control = code == 0 || c.category() == QChar::Other_Control;
        const bool digit = code >= '0' && code <= '9';
        const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
        EXPECT_EQ(keyAllowed(QStringLiteral("PIVA"), c), control || digit) << code;
        EXPECT_EQ(keyAllowed(QStringLiteral("CAP"), c), control || digit) << code;
        EXPECT_EQ(keyAllowed(QStringLiteral("PROV"), c), control || letter) << code;
        // CITTA has no filter and accepts every character.
        EXPECT_TRUE(keyAllowed(QStringLiteral("CITTA"), c)) << code;
    }
}

TEST(CompanySettingsRules, KeysAndLengths)
{
    struct Key {
        const char *column;
        QChar typed;
        bool allowed;
    };
    // Lower-case "m" is allowed for PROV because the filter only checks the letter; upper-casing
    // is left to the window, as the window test shows with "t1o".
    const Key keys[] = {
        {"PIVA", '7', true},  {"PIVA", 'a', false}, {"CAP", ' ', false},  {"CAP", '0', true},
        {"PROV", 'm', true},  {"PROV", '1', false}, {"PROV", '\b', true}, {"CAP", '\b', true},
        {"CITTA", '1', true}, {"RAGIONE", '&', true},
    };
    for (const Key &k : keys)
        EXPECT_EQ(keyAllowed(k.column, k.typed), k.allowed) << k.column << " " << int(k.typed.unicode());

    struct Length {
        const char *column, *text, *message;
    };
    // An empty PIVA passes, and only a wrong length is reported. PIVA needs 11 characters, CAP 5
    // and PROV 2, while CITTA has no length rule.
    const Length lengths[] = {
        {"PIVA", "", nullptr},
        {"PIVA", "01234567890", nullptr},
        {"PIVA", "0123456789", "ATTENZIONE: Partita I.V.A. errata."},
        {"CAP", "20100", nullptr},
        {"CAP", "201", "ATTENZIONE: il C.A.P. è sbagliato."},
        {"PROV", "MI", nullptr},
        {"PROV", "MIL", "ATTENZIONE: la sigla della Provincia è sbagliata."},
        {"CITTA", "X", nullptr},
    };
    for (const Length &l : lengths) {
        const auto problem = lengthProblem(l.column, QString::fromUtf8(l.text));
        if (!l.message)
            EXPECT_FALSE(problem) << l.column << " " << l.text;
        else {
            ASSERT_TRUE(problem) << l.column;
            EXPECT_EQ(problem->message, QString::fromUtf8(l.message));
            // CAP is the only column whose problem carries the "Manca un valore" caption; every
            // other column gets "Errore in un inserimento".
            EXPECT_EQ(problem->caption, QString::fromLatin1(l.column) == "CAP" ? "Manca un valore"
                                                                              : "Errore in un inserimento");
        }
    }
}

class CompanySettingsTest : public test::CodesTest {
protected:
    db::Dataset &privato() { return data().dataset("Privato"); }
    // Waits until the window is active so that focus moves and key clicks reach its widgets. A
    // failed ASSERT in this helper ends only the helper, not the test.
    static void showActive(QWidget *w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

TEST_F(CompanySettingsTest, OkComesAfterAKeyAndChecksInOrder)
{
    ScriptedPrompter p;
    CompanySettingsController c(privato(), data().transaction("PrivatoTR"), p);
    QString focused;
    // The view's first callback is how the controller moves focus; recording the column lets the
    // test see which field each failed check points to.
    c.setView({[&](const QString &column) { focused = column; }, {}});
    c.open();
    ASSERT_TRUE(c.modify(Page::Generali));
    EXPECT_TRUE(c.groupsEnabled());
    // Entering modify enables the groups, but OK stays disabled and refused until keyReleased
    // reports a keystroke on the page.
    EXPECT_FALSE(c.okEnabled(Page::Generali));
    EXPECT_FALSE(c.modifyEnabled(Page::Generali));
    EXPECT_FALSE(c.ok(Page::Generali));
    c.keyReleased(Page::Generali);
    EXPECT_TRUE(c.okEnabled(Page::Generali));

    // With the name missing and a 10-character VAT number, the name is reported first. Each fix
    // then brings up the next check, always leaving the dataset in editing.
    privato().setValue("RAGIONE", QString());
    privato().setValue("PIVA", "0123456789");
    EXPECT_FALSE(c.ok(Page::Generali));
    EXPECT_EQ(p.last().text, "Manca il Cognome / Ragione del cliente.");
    EXPECT_EQ(focused, "RAGIONE");
    privato().setValue("RAGIONE", "AGENZIA SRL");
    EXPECT_FALSE(c.ok(Page::Generali));
    EXPECT_EQ(p.last().text, "ATTENZIONE: Partita I.V.A. errata.");
    EXPECT_EQ(focused, "PIVA");
    EXPECT_TRUE(privato().isEditing());
    privato().setValue("PIVA", QString());
    privato().setValue("CAP", "201");
    EXPECT_FALSE(c.ok(Page::Generali));
    // A 3-character CAP is refused with its own caption before the commit.
    EXPECT_EQ(p.last().caption, "Manca un valore");
    privato().setValue("CAP", "20100");
    ASSERT_TRUE(c.ok(Page::Generali));
    EXPECT_FALSE(c.editingPage());
    // The committed row has the name, the CAP and an empty or null PIVA, and leaving editingPage
    // false shows that OK ended the edit.
    EXPECT_EQ(committed("PRIVATO", "RAGIONE = 'AGENZIA SRL' AND CAP = '20100' AND COALESCE(PIVA, '') = ''"), 1);
}

TEST_F(CompanySettingsTest, EmptyCompanyTableGetsItsRow)
{
    // With no row in PRIVATO, modify opens an insert instead of an edit, and OK commits that new
    // row.
    exec("DELETE FROM PRIVATO");
    ScriptedPrompter p;
    CompanySettingsController c(privato(), data().transaction("PrivatoTR"), p);
    c.open();
    ASSERT_TRUE(c.modify(Page::Generali));
    EXPECT_EQ(privato().state(), db::Dataset::State::Insert);
    c.keyReleased(Page::Generali);
    privato().setValue("RAGIONE", "NUOVA AGENZIA");
    ASSERT_TRUE(c.ok(Page::Generali));
    EXPECT_EQ(committed("PRIVATO"), 1);
}

TEST_F(CompanySettingsTest, LeavingAnEditedPageAsksFirst)
{
    ScriptedPrompter p;
    CompanySettingsController c(privato(), data().transaction("PrivatoTR"), p);
    c.open();
    ASSERT_TRUE(c.modify(Page::Generali));
    privato().setValue("CITTA", "TORINO");
    // The scripted "no" must come before the question: it keeps the page and the edit open, and
    // the following "yes" discards the edit without committing CITTA.
    p.answerNo();
    EXPECT_FALSE(c.mayChangePage());
    EXPECT_EQ(p.last().text, "Stai modificando dell'impostazioni, cambiare pagina comunque?");
    EXPECT_EQ(p.last().caption, "Cambiare pagina?");
    EXPECT_TRUE(privato().isEditing());
    p.answerYes();
    EXPECT_TRUE(c.mayChangePage());
    EXPECT_FALSE(privato().isEditing());
    EXPECT_EQ(committed("PRIVATO", "CITTA = 'TORINO'"), 0);

    ASSERT_TRUE(c.modify(Page::Mail));
    // The Mail page enables OK as soon as it is in modify state, unlike Generali, which waits for
    // a key.
    EXPECT_TRUE(c.okEnabled(Page::Mail));
    p.answerNo();
    EXPECT_FALSE(c.mayClose());
    EXPECT_EQ(p.last().text, "Stai modificando dell'impostazioni, vuoi uscire comunque?");
    EXPECT_EQ(p.last().caption, "Uscire?");
    EXPECT_TRUE(c.ok(Page::Mail));
    // An OK with no changes still ends the edit, so closing asks nothing.
    EXPECT_TRUE(c.mayClose()); // nothing edited: no question
    EXPECT_EQ(CompanySettingsController::captionFor(1), "Impostazioni - Programma");
}

TEST_F(CompanySettingsTest, WindowFiltersKeysAndKeepsMailSettingsAndMailboxes)
{
    ScriptedPrompter p;
    TImpostazioniForm form(data(), p);
    showActive(&form);
    EXPECT_EQ(form.windowTitle(), "Impostazioni - Ditta");
    EXPECT_FALSE(form.headingGroup()->isEnabled());
    EXPECT_FALSE(form.button(Page::Generali, TImpostazioniForm::Ok)->isEnabled());
    form.button(Page::Generali, TImpostazioniForm::Modifica)->click();
    EXPECT_TRUE(form.headingGroup()->isEnabled());
    EXPECT_FALSE(form.button(Page::Generali, TImpostazioniForm::Ok)->isEnabled());

    QLineEdit *cap = form.field("CAP");
    cap->clear();
    // Letters are dropped as they are typed, so "2a0b1c00" leaves "20100", and that first accepted
    // key also enables OK.
    QTest::keyClicks(cap, "2a0b1c00");
    EXPECT_EQ(cap->text(), "20100");
    EXPECT_TRUE(form.button(Page::Generali, TImpostazioniForm::Ok)->isEnabled());
    QLineEdit *prov = form.field("PROV");
    prov->clear();
    QTest::keyClicks(prov, "t1o");
    EXPECT_EQ(prov->text(), "TO");
    // Leaving a wrong VAT number brings the focus back to it.
    QLineEdit *piva = form.field("PIVA");
    piva->setFocus();
    piva->clear();
    QTest::keyClicks(piva, "123");
    form.field("CITTA")->setFocus();
    EXPECT_EQ(p.last().text, "ATTENZIONE: Partita I.V.A. errata.");
    EXPECT_EQ(QApplication::focusWidget(), piva);
    piva->selectAll();
    // Clearing the field by backspace leaves it empty, and OK then stores PIVA as NULL rather than
    // an empty string.
    QTest::keyClick(piva, Qt::Key_Backspace);
    form.button(Page::Generali, TImpostazioniForm::Ok)->click();
    EXPECT_EQ(committed("PRIVATO", "CAP = '20100' AND PROV = 'TO' AND PIVA IS NULL"), 1);
    EXPECT_FALSE(form.headingGroup()->isEnabled());

    form.pages()->setCurrentIndex(1);
    EXPECT_EQ(form.windowTitle(), "Impostazioni - Programma");
    EXPECT_EQ(form.field("PASSWORDSMTP")->echoMode(), QLineEdit::Password);
    // Fields that ignore typing do not look open to it.
    EXPECT_FALSE(form.field("SERVERSMTP")->isEnabled());
    form.button(Page::Mail, TImpostazioniForm::Modifica)->click();
    EXPECT_TRUE(form.field("SERVERSMTP")->isEnabled());
    QTest::keyClicks(form.field("PASSWORDSMTP"), "segreta");
    QTest::keyClicks(form.field("MAILINTERPRETARIATO"), "interpreti@agenzia.it");
    QTest::keyClicks(form.field("MAILAMMINISTRAZIONE"), "amministrazione@agenzia.it");
    if (qEnvironmentVariableIsSet("VERSATIO_SCREENSHOTS"))
        form.grab().save(qEnvironmentVariable("VERSATIO_SCREENSHOTS") + "/TImpostazioniForm-mail.png");
    form.button(Page::Mail, TImpostazioniForm::Ok)->click();
    EXPECT_FALSE(form.field("SERVERSMTP")->isEnabled());
    EXPECT_EQ(committed("PRIVATO", "PASSWORDSMTP = 'segreta' AND MAILINTERPRETARIATO = 'interpreti@agenzia.it' "
                                   "AND MAILAMMINISTRAZIONE = 'amministrazione@agenzia.it'"),
              1);
    // No prompt text ever contains the typed password.
    for (const auto &entry : p.log())
        EXPECT_FALSE(entry.text.contains("segreta"));

    // Closing while a page is edited asks; "no" keeps the window.
    form.pages()->setCurrentIndex(0);
    form.button(Page::Generali, TImpostazioniForm::Modifica)->click();
    // With "no" queued, Esci leaves the window open in editing; with "yes" it closes it and ends
    // the edit on the dataset.
    p.answerNo();
    form.button(Page::Generali, TImpostazioniForm::Esci)->click();
    EXPECT_TRUE(form.isVisible());
    if (qEnvironmentVariableIsSet("VERSATIO_SCREENSHOTS"))
        form.grab().save(qEnvironmentVariable("VERSATIO_SCREENSHOTS") + "/TImpostazioniForm.png");
    p.answerYes();
    form.button(Page::Generali, TImpostazioniForm::Esci)->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(privato().isEditing());
}

} // namespace
