/*
 * Seeds the database for the archive tests with six documents of three kinds, two lines and one
 * installment of invoice 1, and four job cards, on top of DocumentTest. SetUp drops the inherited
 * controller and writes every row through exec with plain SQL, so each test starts from the table
 * described above the class. The helpers splice their arguments into the SQL text, so callers pass
 * literals from the test code. jobCardState and listed turn committed rows and a dataset's
 * contents into short strings that tests compare whole.
 */
#pragma once

#include "DocumentFixture.h"

#include "db/Dataset.h"

#include <QStringList>

namespace versatio::test {

// Saved documents of the three kinds for ROSSI (42) and BIANCHI (43):
//   id  kind  number  date        customer
//   1   I     1       2026-01-10  ROSSI     bills job cards 101 and 102, two lines, an installment
//   2   I     2       2026-01-10  BIANCHI   bills job card 103
//   3   I     3       2026-02-03  ROSSI
//   4   I     1       2025-12-30  BIANCHI
//   5   U     1       2026-01-10  ROSSI
//   6   N     1       2026-01-20  ROSSI
// and job card 104, not invoiced.
class ArchiveTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        controller.reset();
        document(1, "I", 1, "2026-01-10", 42, "1000", "220", "1220");
        document(2, "I", 2, "2026-01-10", 43, "500", "110", "610");
        // These amounts have more than two decimals and reach the spreadsheet rounded to the cent:
        // 100.005 becomes 100.01, 22.0011 becomes 22.00 and 122.0061 becomes 122.01.
        document(3, "I", 3, "2026-02-03", 42, "100.005", "22.0011", "122.0061");
        document(4, "I", 1, "2025-12-30", 43, "200", "44", "244");
        document(5, "U", 1, "2026-01-10", 42, "50", "11", "61");
        document(6, "N", 1, "2026-01-20", 42, "50", "11", "61");
        // Two lines of 500 each for invoice 1, which add up to its taxable 1000.
        for (int line : {1, 2})
            exec(QStringLiteral("INSERT INTO FATPROD (IDFATTURA, LINEA, NOMEP, PREZZONETTO) VALUES (1, %1, 'Traduzione', 500)")
                     .arg(line));
        // A single installment covering invoice 1's whole total of 1220.
        exec("INSERT INTO RATESCADENZA (IDRATA, IDFATTURA, NUMRATA, DATARATA, VALORERATA, PAGATA) "
             "VALUES (1, 1, 1, '2026-02-28', 1220, 'N')");
        jobCard(101, 1);
        jobCard(102, 1);
        jobCard(103, 2);
        jobCard(104, 0);
    }

    // Imponibile, VAT and total at 22%.
    void document(int id, const char *tipo, int numero, const char *date, int customer, const char *imponibile,
                  const char *iva, const char *totale)
    {
        // RAGIONE is copied from the customer's row, so an id missing from CLIENTI inserts nothing
        // and raises no error. Each chained arg() fills the lowest placeholders left: id, tipo and
        // numero, then the date and the three amounts in one call as %4 to %7, then the customer
        // as %8.
        exec(QStringLiteral("INSERT INTO FATTURE (IDFATTURA, TIPO, ESTERA, NUMERO, DATAFAT, IDCLIENTE, RAGIONE, "
                            "IMPONIBILE, TOTIVA, TOTALE, PAGATO) SELECT %1, '%2', 'NO', %3, '%4', IDCLIENTE, RAGIONE, "
                            "%5, %6, %7, 'NO' FROM CLIENTI WHERE IDCLIENTE = %8")
                 .arg(id)
                 .arg(QString::fromLatin1(tipo))
                 .arg(numero)
                 .arg(QString::fromLatin1(date), QString::fromLatin1(imponibile), QString::fromLatin1(iva),
                      QString::fromLatin1(totale))
                 .arg(customer));
    }
    // A job card of ROSSI, billed by `invoice` (0: not invoiced).
    void jobCard(int id, int invoice)
    {
        // The id fills every %1, so PROGRESSIVO, IDSCHEDA and ORD<id> all carry it; jobCard(104,
        // 0) gives FATTURATO 'NO' and an unquoted NULL invoice.
        exec(QStringLiteral("INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
                            "DATAINIZIO, IDSCHEDA, NUMEROORDINE, STATO, FATTURATO, IDFATTURACLIENTE) VALUES ('ROSSI', "
                            "'05', 42, 1, %1, CURRENT_DATE, %1, 'ORD%1', 'CHIUSO', '%2', %3)")
                 .arg(id)
                 .arg(invoice ? QStringLiteral("SI") : QStringLiteral("NO"),
                      invoice ? QString::number(invoice) : QStringLiteral("NULL")));
    }
    // The journal row a posting writes for a document.
    void journalRow(int id, const char *tipo, const char *causale, int numero, const char *date)
    {
        // The causale is quoted, so "012" keeps its leading zero, while the number goes unquoted
        // into CODICEOPERAZIONE; registration number, row and the debit of 100 are the same for
        // every call.
        exec(QStringLiteral("INSERT INTO GIORNALE (IDGIORNALE, NUMEROREGISTRAZIONE, DATAREGISTRAZIONE, RIGA, TIPO, "
                            "NUMEROCAUSALE, CODICEOPERAZIONE, DARE, AVERE) VALUES (%1, 1, '%2', 1, '%3', '%4', %5, 100, 0)")
                 .arg(id)
                 .arg(QString::fromLatin1(date), QString::fromLatin1(tipo), QString::fromLatin1(causale))
                 .arg(numero));
    }
    // The job cards billed by `invoice`, and those marked invoiced, as "ids/ids".
    QString jobCardState()
    {
        // Uses a transaction of its own, committed at the end, so only what other transactions
        // have committed is seen.
        db::Transaction tr(connection(), QStringLiteral("Read"), db::Isolation::ReadCommitted);
        db::Statement s(tr, QStringLiteral("SELECT IDSCHEDA, FATTURATO, IDFATTURACLIENTE FROM SCHEDE ORDER BY IDSCHEDA"));
        s.execute();
        QStringList cards;
        // Each card becomes id:FATTURATO:invoice, with "-" when the invoice is NULL, and the cards
        // are joined by spaces in IDSCHEDA order, for example "104:NO:-".
        while (s.next())
            cards << s.value(0).toString() + QLatin1Char(':') + s.value(1).toString() + QLatin1Char(':')
                         + (s.value(2).isNull() ? QStringLiteral("-") : s.value(2).toString());
        s.closeCursor();
        tr.commit();
        return cards.join(QLatin1Char(' '));
    }
    // Returns the IDFATTURA of each row in the dataset's order, joined by commas, for example
    // "3,2,1,4"; an empty dataset gives an empty string.
    static QString listed(db::Dataset &list)
    {
        list.fetchAll();
        QStringList ids;
        for (int r = 0; r < list.rowCount(); ++r)
            ids << list.value(r, "IDFATTURA").toString();
        return ids.join(QLatin1Char(','));
    }
};

} // namespace versatio::test
