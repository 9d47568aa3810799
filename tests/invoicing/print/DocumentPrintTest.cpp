/*
 * Tests the invoice print and mail. sample fills a DocumentPrintData with header text, named
 * amounts, a date, company fields and a chosen number of near-identical lines. documentReport lays
 * that data out as pages whose texts and rectangles the tests search. The tests cover titles by
 * document kind, every box and figure on one page, pagination with totals only on the last page,
 * the tax id box and PDF file names. They then run MailDocument on an invoice saved in the
 * database and check the print question dialog's results.
 */
#include "../documents/DocumentFixture.h"

#include "invoicing/print/DocumentPrint.h"
#include "invoicing/print/DocumentPrinting.h"
#include "reports/Output.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::invoicing;

namespace {

Money m(const char *text)
{
    // Reads comma decimals, as in "1234,5".
    return Money::parse(text);
}

DocumentPrintData sample(int lines)
{
    DocumentPrintData d;
    d.header = {{"TIPO", "I"},
                {"ESTERA", "NO"},
                {"NUMERO", "12"},
                {"RAGIONE", "ROSSI SPA"},
                {"INDIRIZZO", "VIA ROMA 1"},
                {"CAP", "40100"},
                {"CITTA", "BOLOGNA"},
                {"PROVINCIA", "BO"},
                {"PIVA", "01234567897"},
                {"CF", "RSSMRA80A01A944I"},
                {"DESCPAGAMENTO", "RI.BA. 30-60-90 GG D.F.F.M."},
                {"BANCA", "BANCA DI BOLOGNA"},
                {"IBAN", "IT60X0542811101000000123456"},
                {"DESCCODICEIVA", "Operazione non imponibile art. 7-ter DPR 633/72"}};
    // Amounts go in as values and the report formats them: 1234,5 is expected as "1.234,50 €", 22
    // as "22,00 %".
    d.amounts = {{"TOTPROD", m("1234,5")}, {"TOTSCONTOELEMENTI", m("0")}, {"NETTO", m("1234,5")},
                 {"TOTSCONTO", m("0,5")},  {"SPESE", m("10")},            {"IMPONIBILE", m("1244")},
                 {"ALIQUOTAIVA", m("22")}, {"TOTIVA", m("273,68")},       {"TOTALE", m("1517,68")}};
    d.dataFat = QDate(2026, 4, 7);
    d.company = {{"RAGIONE", "AGENZIA DI TRADUZIONI"}, {"PIVA", "09876543210"}, {"TEL", "051 123456"}};
    // Lines differ only by the index in code and description, so a test can find one line by
    // "ITALIANO" and its index.
    for (int i = 0; i < lines; ++i)
        d.lines.push_back({QStringLiteral("CL01_1_%1-1").arg(i), QStringLiteral("TARIFFA PIENA INGLESE -> ITALIANO %1").arg(i),
                           QStringLiteral("PAROLA"), m("1250"), m("0,0825"), m("10"), m("92,82")});
    return d;
}

TEST(DocumentPrint, TitlesOfEveryKind)
{
    struct Case {
        const char *tipo, *estera, *title;
    };
    const Case cases[] = {{"I", "NO", "FATTURA"},
                          {"I", "SI", "LISTA VALORIZZATA"},
                          {"N", "NO", "NOTA DI ACCREDITO"},
                          {"N", "SI", "NOTA DI ACCREDITO"},
                          {"U", "SI", "AUTOFATTURA"},
                          {"D", "NO", "FATTURA"}};
    for (const Case &c : cases)
        EXPECT_EQ(documentTitle(QString::fromLatin1(c.tipo), QString::fromLatin1(c.estera)), c.title) << c.tipo << c.estera;
    // A credit note's print carries its own title and total label.
    DocumentPrintData note = sample(1);
    // Changing TIPO to N alone switches both the title and the grand total label.
    note.header["TIPO"] = "N";
    const reports::Document doc = documentReport(note);
    EXPECT_TRUE(doc.pages.front().text("NOTA DI ACCREDITO"));
    EXPECT_TRUE(doc.pages.front().text("TOTALE NOTA ACCREDITO"));
    EXPECT_FALSE(doc.pages.front().text("TOTALE FATTURA"));
}

TEST(DocumentPrint, OnePageWithEveryBoxAndEveryFigure)
{
    const reports::Document doc = documentReport(sample(2));
    ASSERT_EQ(doc.pages.size(), 1u);
    const reports::Page &p = doc.pages.front();
    for (const char *text : {"FATTURA", "NUMERO DOCUMENTO", "12", "DATA DOCUMENTO", "07/04/2026", "PAGINA", "1/1",
                             "PARTITA IVA / COD. FISCALE", "01234567897 / RSSMRA80A01A944I", "PAGAMENTO",
                             "RI.BA. 30-60-90 GG D.F.F.M.", "CLIENTE", "AGENZIA DI TRADUZIONI", "Tel: 051 123456  Fax: ",
                             "P.IVA: 09876543210  C.F.: ", "N. ORDINE", "DESCRIZIONE", "U.M.", "Q.TA", "PREZZO U.",
                             "SC. %", "IMPORTO", "CL01_1_0-1", "PAROLA", "1.250", "0,0825", "92,82",
                             "1.234,50 \u20AC", "0,50 \u20AC", "10,00 \u20AC", "1.244,00 \u20AC", "22,00 %",
                             "273,68 \u20AC", "1.517,68 \u20AC", "TOTALE FATTURA"})
        EXPECT_TRUE(p.text(QString::fromUtf8(text))) << text;
    // The customer block joins its lines with newlines, puts " - " between postcode and city, and
    // the province in brackets.
    EXPECT_TRUE(p.contains("Spett.le \nROSSI SPA\nVIA ROMA 1\n40100 - BOLOGNA  (BO)\n"));
    EXPECT_TRUE(p.contains("BANCA DI BOLOGNA\nIBAN: IT60X0542811101000000123456"));
    // The VAT wording follows the last line.
    const auto *wording = p.textsContaining("Operazione non imponibile").front();
    // The VAT wording opens with "--" and a blank line and sits below the last line.
    EXPECT_TRUE(wording->text.startsWith(QLatin1String("--\n\n")));
    EXPECT_GT(wording->rect.top(), p.textsContaining("ITALIANO 1").front()->rect.top());
}

TEST(DocumentPrint, TotalsOnTheLastPageExpensesOnEveryOne)
{
    DocumentPrintData d = sample(100);
    d.lines[5].nomeP = QStringLiteral("Una descrizione\nsu piu' righe\nche fa crescere\nla sua riga");
    // Without a VAT wording, no "--" text appears on any page.
    d.header.remove("DESCCODICEIVA");
    const reports::Document doc = documentReport(d);
    // When VERSATIO_SCREENSHOTS names a folder, each page is saved there as an image; the checks
    // don't depend on it.
    if (qEnvironmentVariableIsSet("VERSATIO_SCREENSHOTS"))
        for (size_t i = 0; i < doc.pages.size(); ++i)
            reports::renderPage(doc, static_cast<int>(i), 90)
                .save(qEnvironmentVariable("VERSATIO_SCREENSHOTS") + QStringLiteral("/documento-%1.png").arg(i + 1));
    ASSERT_EQ(doc.pages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const reports::Page &p = doc.pages[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(p.text(QStringLiteral("%1/3").arg(i + 1)));
        EXPECT_TRUE(p.text("TOTALE MERCI"));
        EXPECT_TRUE(p.text("SPESE VARIE"));
        // The goods and expenses captions and the 10,00 € expenses appear on every page; the grand
        // total and the goods figure appear only on page 3.
        EXPECT_TRUE(p.text("10,00 \u20AC"));
        EXPECT_EQ(p.text("1.517,68 \u20AC") != nullptr, i == 2);
        EXPECT_EQ(p.text("1.234,50 \u20AC") != nullptr, i == 2);
        EXPECT_FALSE(p.contains("--"));
    }
    // A description of four lines makes its band taller than the others.
    const auto *tall = doc.pages[0].textsContaining("Una descrizione").front();
    const auto *plain = doc.pages[0].textsContaining("ITALIANO 4").front();
    EXPECT_EQ(tall->lines.size(), 4);
    // The four-line description makes its text more than three times as tall as a one-line text.
    EXPECT_GT(tall->rect.height(), plain->rect.height() * 3);
}

TEST(DocumentPrint, TaxIdsAndFileNames)
{
    struct Case {
        const char *piva, *cf, *box;
    };
    // The box shows the VAT number when only it is set, the tax code when only that is set, and
    // nothing when both are empty.
    const Case cases[] = {{"", "", ""}, {"", "RSSMRA80A01A944I", "RSSMRA80A01A944I"}, {"01234567897", "", "01234567897"}};
    for (const Case &c : cases) {
        DocumentPrintData d = sample(1);
        d.header["PIVA"] = QString::fromLatin1(c.piva);
        d.header["CF"] = QString::fromLatin1(c.cf);
        const reports::Page &p = documentReport(d).pages.front();
        const auto *caption = p.text("PARTITA IVA / COD. FISCALE");
        ASSERT_TRUE(caption);
        // The value sits in the same box, under its caption.
        QString shown;
        // Takes the text left-aligned with the caption that starts less than 5 units below the
        // caption's top.
        for (const auto *t : p.texts())
            if (t->rect.left() == caption->rect.left() && t->rect.top() > caption->rect.top()
                && t->rect.top() < caption->rect.top() + 5)
                shown = t->text;
        EXPECT_EQ(shown, QString::fromLatin1(c.box));
    }

    DocumentPrintData d = sample(1);
    // The name joins the kind, a year, the number, the date with dashes and the company name.
    EXPECT_EQ(documentFileName(d), "Fattura_2026_12_07-04-2026_ROSSI SPA.pdf");
    d.header["RAGIONE"] = QStringLiteral("A/B: \"C\" <D>|E*?\\F.");
    const QString name = documentFileName(d);
    EXPECT_EQ(name, "Fattura_2026_12_07-04-2026_A_B_ _C_ _D__E___F.pdf");
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(name);
    // The cleaned name gives a writable path; a file over 1000 bytes shows that the pages were
    // written.
    ASSERT_TRUE(reports::writePdf(documentReport(d), path));
    EXPECT_TRUE(QFileInfo(path).size() > 1000);
}

// A saved invoice, read back from the database, printed and mailed.
class DocumentMailTest : public test::DocumentTest {};

TEST_F(DocumentMailTest, MailDocumentWritesThePdfAndHandsItOver)
{
    // One invoice saved for customer 42 with number 7; its id is read back as the only FATTURE
    // row.
    ASSERT_TRUE(saveInvoice(42, "100", QStringLiteral("7"), QDate(2026, 5, 4)));
    const int id = static_cast<int>(scalar("SELECT IDFATTURA FROM FATTURE").toInt());
    QString recipient, attachment, subject, body;
    // Records the four arguments handed over and returns true, so MailDocument goes on as if the
    // hand-over succeeded.
    const auto handOff = [&](const QString &r, const QString &a, const QString &s, const QString &b) {
        recipient = r;
        attachment = a;
        subject = s;
        body = b;
        return true;
    };
    ASSERT_TRUE(MailDocument(data(), prompter, id, handOff));
    EXPECT_EQ(recipient, "amministrazione@rossi.it");
    // The PDF is written to the data's start folder under the name documentFileName's pattern
    // gives, and is deleted after each check.
    EXPECT_EQ(attachment, QDir(data().startFolder()).filePath("Fattura_2026_7_04-05-2026_ROSSI SPA.pdf"));
    EXPECT_TRUE(QFileInfo::exists(attachment));
    QFile::remove(attachment);
    EXPECT_EQ(subject, "Fattura");
    EXPECT_TRUE(body.startsWith(QLatin1String("Spett.le Ufficio Amministrazione,\n\nSi inviano in allegato")));
    EXPECT_TRUE(body.endsWith(QLatin1String("Distinti saluti\n\nUfficio Amministrazione\nAGENZIA DI TRADUZIONI")));

    // A customer without a mail address: prepared all the same, without recipient.
    exec("UPDATE CLIENTI SET EMAIL = NULL WHERE IDCLIENTE = 42");
    // With EMAIL null the message is still prepared, with an empty recipient.
    ASSERT_TRUE(MailDocument(data(), prompter, id, handOff));
    EXPECT_EQ(recipient, "");
    QFile::remove(attachment);

    // A missing invoice id, and a customer id with no row, each make MailDocument return false
    // after a message through the prompter.
    EXPECT_FALSE(MailDocument(data(), prompter, 999999, handOff));
    EXPECT_EQ(prompter.last().text, "Errore nella ricera della fattura!");
    exec(QStringLiteral("UPDATE FATTURE SET IDCLIENTE = 4242 WHERE IDFATTURA = %1").arg(id));
    EXPECT_FALSE(MailDocument(data(), prompter, id, handOff));
    EXPECT_EQ(prompter.last().text, "Errore nella ricera del cliente!");
    EXPECT_EQ(prompter.last().caption, "Manca un valore");
}

TEST_F(DocumentMailTest, ThePrintQuestionOffersPreviewAndPrint)
{
    for (const auto &[button, choice] :
         {std::pair{"Anteprima", int(TStampaForm::Preview)}, std::pair{"Stampa", int(TStampaForm::Print)}}) {
        TStampaForm question;
        EXPECT_EQ(question.windowTitle(), "Stampare?");
        // The zero-delay timer fires once exec's event loop runs and clicks the named button, so
        // exec returns that button's choice.
        QTimer::singleShot(0, &question, [&question, name = button] {
            question.findChild<QPushButton *>(QString::fromLatin1(name))->click();
        });
        EXPECT_EQ(question.exec(), choice);
    }
    TStampaForm dismissed;
    // Rejecting the dialog makes exec return None.
    QTimer::singleShot(0, &dismissed, [&dismissed] { dismissed.reject(); });
    EXPECT_EQ(dismissed.exec(), int(TStampaForm::None));
}

} // namespace
