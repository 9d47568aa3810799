/*
 * Builds a database of payment terms, VAT codes, two customers and the agency's bank on top of the
 * application fixture, then drives a document controller the way its window would. SetUp fills the
 * tables, reopens the shared lists so the new rows are seen, and only then makes an invoice
 * controller. useKind swaps in a controller of another kind and wires its view callbacks to fields
 * the tests read back. typeLine and saveInvoice replay user input through the controller, queuing
 * the number answer before save asks for it.
 */
#pragma once

#include "AppFixture.h"

#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/documents/DocumentController.h"

#include <QDate>

namespace versatio::test {

// Amounts are written as text and parsed, so a test can write a price as "100" or a rate as "22".
inline Money money(const char *text)
{
    return Money::parse(text);
}

// A database with two customers (one paying by bank receipt at its own bank
// with a VAT code of its own, one by bank transfer), payment terms of each
// kind, the agency's bank, and an invoice controller over the data module.
class DocumentTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Five payment terms with installment counts 3, 1, 1, NULL and 6. SENZARATE's NULL count
        // gives tests a term with no number of installments at all.
        exec("INSERT INTO PAGAMENTI (CODICEPAGAMENTO, PRIMARATA, NUMERORATE, FINEMESE, DESCRIZIONE, RIBA, BONIFICO) "
             "VALUES ('RIBA3', 1, 3, 'S', 'RI.BA. 30-60-90 GG D.F.F.M.', 'S', 'N')");
        exec("INSERT INTO PAGAMENTI (CODICEPAGAMENTO, PRIMARATA, NUMERORATE, FINEMESE, DESCRIZIONE, RIBA, BONIFICO) "
             "VALUES ('BB30', 1, 1, 'N', 'BONIFICO 30 GG', 'N', 'S')");
        exec("INSERT INTO PAGAMENTI (CODICEPAGAMENTO, PRIMARATA, NUMERORATE, FINEMESE, DESCRIZIONE, RIBA, BONIFICO) "
             "VALUES ('RD', 0, 1, 'N', 'RIMESSA DIRETTA', 'N', 'N')");
        exec("INSERT INTO PAGAMENTI (CODICEPAGAMENTO, PRIMARATA, NUMERORATE, FINEMESE, DESCRIZIONE, RIBA, BONIFICO) "
             "VALUES ('SENZARATE', 0, NULL, 'N', 'SENZA NUMERO DI RATE', 'N', 'N')");
        exec("INSERT INTO PAGAMENTI (CODICEPAGAMENTO, PRIMARATA, NUMERORATE, FINEMESE, DESCRIZIONE, RIBA, BONIFICO) "
             "VALUES ('SEI', 0, 6, 'N', 'SEI RATE MENSILI', 'N', 'N')");
        // Two VAT codes: '10' is taxable at 10 and is ROSSI's code; 'NI7TER' is at 0 with
        // IMPONIBILE 'N'.
        exec("INSERT INTO CODICIIVA (CODICEIVA, DESCRIZIONE, DESCFATTURA, VALORE, IMPONIBILE, PREDEFINITO) "
             "VALUES ('10', 'IVA RIDOTTA 10%', '', 10, 'S', '0')");
        exec("INSERT INTO CODICIIVA (CODICEIVA, DESCRIZIONE, DESCFATTURA, VALORE, IMPONIBILE, PREDEFINITO) "
             "VALUES ('NI7TER', 'NON IMPONIBILE', 'Operazione non imponibile art. 7-ter DPR 633/72', 0, 'N', '0')");
        // ROSSI (id 42) fills every bank and tax field and has VAT code '10'. BIANCHI (id 43) gets
        // only the columns its insert names, so no CODICEIVA is given for it.
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, NOME, INDIRIZZO, CITTA, PROV, "
             "CAP, CF, PIVA, CODICEPAGAMENTO, CODICEIVA, SOTTOCONTO, NOMEBANCA, CC, ABI, CAB, CIN, EMAIL) VALUES "
             "('ROSSI', '05', 42, 'ROSSI SPA', 'MARIO', 'VIA ROMA 1', 'BOLOGNA', 'BO', '40100', 'RSSMRA80A01A944I', "
             "'01234567897', 'RIBA3', '10', 'ROS0000042', 'BANCA DI BOLOGNA', '123456789012345678901234567890', "
             "'05387', '02400', 'X', 'amministrazione@rossi.it')");
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, CITTA, CODICEPAGAMENTO, "
             "SOTTOCONTO) VALUES ('BIANCHI', '01', 43, 'BIANCHI SRL', 'MODENA', 'BB30', 'BIA0000043')");
        // With no WHERE clause, every PRIVATO row gets these bank details.
        exec("UPDATE PRIVATO SET BANCA = 'BANCA AGENZIA', AGENZIA = 'FILIALE 3', CONTO = '000111', ABI = '01005', "
             "CAB = '02400', CIN = 'K', IBAN = 'IT60X0542811101000000123456'");
        // Reopened after all the inserts and the update so the shared lists hold the new rows; the
        // controller is made only afterwards.
        data().reopenSharedLists();
        useKind(invoicing::invoiceKind());
    }
    // A controller of that kind of document in place of the one in use.
    void useKind(invoicing::DocumentKind kind)
    {
        // Replaces any previous controller. The callbacks below record what the window would be
        // told (focus, page, title, print question, closing) into this fixture's fields.
        controller = std::make_unique<invoicing::DocumentController>(data(), prompter, std::move(kind));
        invoicing::DocumentView view;
        view.focusField = [this](const QString &f) { focused = f; };
        view.showPage = [this](invoicing::DocumentPage p) { page = p; };
        view.setTitle = [this](const QString &t) { title = t; };
        view.printQuestion = [this](int id) { printedId = id; };
        // Counts closings rather than flagging one, so a test can tell a single close from two.
        view.closeWindow = [this] { ++closed; };
        controller->setView(view);
    }
    void TearDown() override
    {
        // The controller was built over data(), so it is destroyed before the base fixture tears
        // that down.
        controller.reset();
        AppTest::TearDown();
    }

    // Shortcuts to the controller's datasets; valid only while controller is set.
    db::Dataset &header() { return controller->header(); }
    db::Dataset &lines() { return controller->lines(); }
    db::Dataset &installments() { return controller->installments(); }
    db::Value field(const char *name) { return header().value(QString::fromLatin1(name)); }

    // A line as the user types it.
    void typeLine(const char *code, const char *description, const char *price, const char *qty,
                  const char *discount = "0")
    {
        // An ASSERT failing here returns from this helper only: the test is marked failed but its
        // body goes on.
        ASSERT_TRUE(controller->newLine());
        lines().setValue("CODICEP", code);
        lines().setValue("NOMEP", description);
        lines().setValue("PREZZO", money(price));
        lines().setValue("QTI", money(qty));
        lines().setValue("PERCSCONTO", money(discount));
        ASSERT_TRUE(controller->saveLine());
    }
    // A new invoice for `idCliente` with one line of `amount`, saved as `number`.
    bool saveInvoice(int idCliente, const char *amount, const QString &number, QDate date = QDate::currentDate())
    {
        // The customer is chosen first, then the date and line. The number answer is queued before
        // save, which is where the number prompt comes.
        controller->openNew();
        controller->chooseCustomer(idCliente);
        header().setValue("DATAFAT", date);
        typeLine("A", "Traduzione", amount, "1");
        prompter.answerNumber(number);
        return controller->save();
    }

    // Recreated by each useKind call.
    std::unique_ptr<invoicing::DocumentController> controller;
    QString focused, title;
    // Stay empty until the controller shows a page or asks the print question.
    std::optional<invoicing::DocumentPage> page;
    std::optional<int> printedId;
    int closed = 0;
};

} // namespace versatio::test
