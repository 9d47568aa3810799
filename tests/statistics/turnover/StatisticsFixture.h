/*
 * A test fixture that writes a fixed set of customers, invoices and job cards through the
 * ClientiTR transaction and commits them before each test. Every insert goes through run, which
 * binds named parameters. The helpers addCustomer, invoice and card only fill in the columns the
 * statistics read and set the rest to fixed values.
 */
#pragma once

#include "AppFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>

namespace versatio::statistics {

// Two years of invoices, credit notes, a self-invoice and job cards of three
// customers, chosen so that every rule of the statistics shows in the sums.
class StatisticsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The codes "ACME" and "ACMD" and the accented "Àcme" serve the customer search test. Both
        // names match "acm", while "Beta Lavori" does not.
        addCustomer(1, "ACME", "Àcme Traduzioni Srl");
        addCustomer(2, "ACMD", "Acme Due Spa");
        addCustomer(3, "BETA", "Beta Lavori");
        // Kinds used: "I" is an invoice, "N" a credit note and "U" a self-invoice. Amounts are
        // parsed with a decimal comma, so "500,50" is 500.50.
        invoice(1, "I", QDate(2011, 3, 5), "1000", 1);
        invoice(2, "I", QDate(2011, 3, 20), "500,50", 2);
        invoice(3, "N", QDate(2011, 3, 25), "100", 1);
        invoice(4, "I", QDate(2011, 4, 10), "2000", 1);
        invoice(5, "N", QDate(2011, 5, 2), "300", 1);     // a month without invoices
        invoice(6, "U", QDate(2011, 4, 15), "999", 1);    // self-invoices count nowhere
        invoice(7, "I", QDate(2012, 3, 5), "700", 2);
        // Four decimals are kept: they show as 50,1234 in a tooltip and as 50,12 in a mark.
        invoice(8, "I", QDate(2012, 1, 15), "50,1234", 1);
        card(1, QDate(2011, 3, 10), "400", "SI", 1);
        card(2, QDate(2011, 3, 11), "50", "NO", 1);       // delivered, not invoiced
        card(3, QDate(2011, 5, 15), "80", "SI", 1);       // a month without invoices
        card(4, QDate(2011, 4, 30), "250,25", "SI", 2);
        // Card 5 is delivered on the same day as invoice 1, which gives the start-date-only search
        // its 30 of costs.
        card(5, QDate(2011, 3, 5), "30", "SI", 2);
        // The inserts are committed before any test reads them.
        data().transaction(QStringLiteral("ClientiTR")).commitRetaining();
    }

    void run(const QString &sql, const QHash<QString, db::Value> &params = {})
    {
        // The parameter names in the hash have no colon, while the SQL text uses ":NAME".
        db::Statement st(data().transaction(QStringLiteral("ClientiTR")), sql);
        st.bind(params);
        st.execute();
    }
    void addCustomer(int id, const char *code, const char *name)
    {
        // Every customer has CODICENUMERICO '01' and town 'Bologna'. The form test reads the town
        // back from the picker.
        run(QStringLiteral("INSERT INTO CLIENTI (IDCLIENTE, CODICECLIENTE, CODICENUMERICO, RAGIONE, CITTA) "
                           "VALUES (:ID, :CODICE, '01', :RAGIONE, 'Bologna')"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("CODICE"), code}, {QStringLiteral("RAGIONE"), QString::fromUtf8(name)}});
    }
    void invoice(int id, const char *kind, QDate date, const char *taxable, int idCliente)
    {
        // :ID fills both IDFATTURA and NUMERO, and ESTERA is always 'NO'.
        run(QStringLiteral("INSERT INTO FATTURE (IDFATTURA, TIPO, ESTERA, NUMERO, DATAFAT, IMPONIBILE, IDCLIENTE) "
                           "VALUES (:ID, :TIPO, 'NO', :ID, :DATA, :IMPONIBILE, :CLIENTE)"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("TIPO"), kind}, {QStringLiteral("DATA"), date},
             {QStringLiteral("IMPONIBILE"), Money::parse(taxable)}, {QStringLiteral("CLIENTE"), idCliente}});
    }
    void card(int id, QDate delivered, const char *costs, const char *invoiced, int idCliente)
    {
        // The delivery date is also the start date, and :ID fills both PROGRESSIVO and IDSCHEDA.
        // CODICECLIENTE is always 'X', so only IDCLIENTE links a card to its customer.
        run(QStringLiteral("INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
                           "DATAINIZIO, IDSCHEDA, DATACONSEGNA, TOTALECOSTI, FATTURATO) "
                           "VALUES ('X', '01', :CLIENTE, 1, :ID, :DATA, :ID, :DATA, :COSTI, :FATTURATO)"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("DATA"), delivered}, {QStringLiteral("COSTI"), Money::parse(costs)},
             {QStringLiteral("FATTURATO"), invoiced}, {QStringLiteral("CLIENTE"), idCliente}});
    }
};

} // namespace versatio::statistics
