/*
 * Fixture for fee tests. On top of JobCardTest's data, SetUp adds a zero-rate VAT code, two fiscal
 * categories, a second translator and the designer's category, then builds a FeesController whose
 * view callbacks record the page shown and pass line edits to the test's lineEdit. The row helpers
 * insert job cards, elements, cost rows and fee lines straight into the tables with SQL. Elements
 * and cost rows copy their key columns from an earlier row, so a card must exist before its
 * elements and an element before its costs. The search and save helpers then drive the controller
 * as the fees window would.
 */
#pragma once

#include "JobCardFixture.h"

#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "fees/notes/FeesController.h"

#include <QDate>
#include <QStringList>

namespace versatio::test {

// The job cards' customers and people in two fiscal categories, a second
// translator, job cards written row by row, and the fees controller.
//   PROFESSIONISTA: "FATTURA", VAT code 22 (22 %), withholding 20 %, recharge 4 %
//   RITENUTA:       "RITENUTA ACCONTO", VAT code FC (0 %), withholding 20 %, recharge 4 %
// Translator 1 VERDI LUCA (PROFESSIONISTA), translator 2 BIANCHI ANNA
// (RITENUTA), graphic designer 1 NERI ADA (RITENUTA).
class FeeTest : public JobCardTest {
protected:
    void SetUp() override
    {
        JobCardTest::SetUp();
        exec("INSERT INTO CODICIIVA (CODICEIVA, DESCRIZIONE, DESCFATTURA, VALORE) VALUES ('FC', 'FUORI CAMPO', "
             "'Operazione fuori campo IVA ai sensi dell''art. 5 DPR 633/72', 0)");
        exec("UPDATE CODICIIVA SET DESCFATTURA = 'IVA 22%' WHERE CODICEIVA = '22'");
        exec("INSERT INTO CATEGORIEFISCALI (CATEGORIA, CODICEIVA, ALIQUOTAINPS, TIPO, RIVALSA) "
             "VALUES ('PROFESSIONISTA', '22', 20, 'FATTURA', 4)");
        exec("INSERT INTO CATEGORIEFISCALI (CATEGORIA, CODICEIVA, ALIQUOTAINPS, TIPO, RIVALSA) "
             "VALUES ('RITENUTA', 'FC', 20, 'RITENUTA ACCONTO', 4)");
        // Translator 1 gets a full address and tax codes along with the PROFESSIONISTA category,
        // while the new translator 2 has only a name, a category and ATTIVO set.
        exec("UPDATE TRADUTTORI SET CATEGORIA = 'PROFESSIONISTA', INDIRIZZO = 'Via Roma 1', CITTA = 'Bologna', "
             "CAP = '40121', PROV = 'BO', NAZIONE = 'ITALIA', CF = 'VRDLCU70A01A944X', PIVA = '01234567890' "
             "WHERE IDTRADUTTORE = 1");
        exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, CATEGORIA, COGNOME, NOME, ATTIVO) "
             "VALUES (2, 'RITENUTA', 'BIANCHI', 'ANNA', 'SI')");
        exec("UPDATE GRAFICI SET CATEGORIA = 'RITENUTA' WHERE IDGRAFICO = 1");
        fees = std::make_unique<fees::FeesController>(data(), prompter);
        // The page callback only records the page. The line-edit callback returns false while
        // lineEdit is empty; otherwise it lets lineEdit change the line and returns true.
        fees->setView({[this](fees::FeesController::Page p) { shownPage = p; },
                       [this](fees::LineEdit &line) {
                           if (!lineEdit)
                               return false;
                           lineEdit(line);
                           return true;
                       }});
    }
    void TearDown() override
    {
        // The controller is destroyed before the base TearDown runs, so it is gone before anything
        // the base class tears down.
        fees.reset();
        JobCardTest::TearDown();
    }

    QStringList column(const QString &sql)
    {
        // Reads in its own read-committed transaction and commits it; the first column of every
        // row comes back as a string, and the list is empty when nothing matches.
        db::Transaction tr(connection(), QStringLiteral("Read"), db::Isolation::ReadCommitted);
        db::Statement s(tr, sql);
        s.execute();
        QStringList values;
        while (s.next())
            values << s.value(0).toString();
        tr.commit();
        return values;
    }

    // A closed card of customer 42 begun on `start`.
    void card(int id, QDate start)
    {
        // With id 7 the card gets PROGRESSIVO and IDSCHEDA 7 (both taken from %1) and order number
        // CL00004205_1_0007, with the id padded to four digits.
        exec(QStringLiteral("INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
                            "DATAINIZIO, IDSCHEDA, NUMEROORDINE, STATO, FATTURATO, COMPENSIGENERATI) VALUES ('ROSSI', "
                            "'05', 42, 1, %1, '%2', %1, 'CL00004205_1_%3', 'CHIUSO', 'NO', 'NO')")
                 .arg(id)
                 .arg(start.toString(Qt::ISODate))
                 .arg(id, 4, 10, QLatin1Char('0')));
    }
    // An element of `cardId` with its assignees (0 = none), delivery dates and marks.
    void element(int cardId, int number, int translator, int designer, QDate translatorEnd, QDate designerEnd,
                 const QString &marks = QStringLiteral("NO"))
    {
        // A zero id or an invalid date becomes SQL NULL, so an element can have no translator, no
        // designer or no delivery date.
        auto id = [](int v) { return v ? QString::number(v) : QStringLiteral("NULL"); };
        auto day = [](QDate d) { return d.isValid() ? QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'')
                                                    : QStringLiteral("NULL"); };
        // The key columns are copied from the SCHEDE row; when no card has id cardId the SELECT
        // finds nothing and no element is written.
        exec(QStringLiteral("INSERT INTO ELEMENTISCHEDA (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, "
                            "PROGRESSIVO, DATAINIZIO, NUMEROELEMENTO, IDSCHEDA, IDTRADUTTORE, IDGRAFICO, LINGUASOURCE, "
                            "LINGUATARGET, FINETRADUTTORE, FINEGRAFICO, COMPENSIGENERATI) SELECT CODICECLIENTE, "
                            "CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, DATAINIZIO, %2, IDSCHEDA, %3, %4, "
                            "'INGLESE', 'ITALIANO', %5, %6, '%7' FROM SCHEDE WHERE IDSCHEDA = %1")
                 .arg(cardId)
                 .arg(number)
                 .arg(id(translator), id(designer), day(translatorEnd), day(designerEnd), marks));
    }
    // A cost row of an element; `designer` picks the graphic designer's table.
    void cost(int cardId, int number, const QString &rate, const char *quantity, const char *price, bool designer = false)
    {
        // TOTALE is computed here as quantity times price with Money, so "1000" and "0.08" give
        // 80, written in Money's plain-string form.
        const Money total = Money::parse(quantity) * Money::parse(price);
        // The first .arg call fills %1 to %6, and cardId and number then fill %7 and %8; when no
        // element matches, nothing is inserted.
        exec(QStringLiteral("INSERT INTO %1 (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
                            "DATAINIZIO, NUMEROELEMENTO, %2, IDSCHEDA, QUANTITA, ELEMENTO, PREZZO, TOTALE) SELECT "
                            "CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, DATAINIZIO, "
                            "NUMEROELEMENTO, '%3', IDSCHEDA, %4, 'PAROLA', %5, %6 FROM ELEMENTISCHEDA WHERE IDSCHEDA = %7 "
                            "AND NUMEROELEMENTO = %8")
                 .arg(designer ? QStringLiteral("TARIFFEGRAFICIELEMENTO") : QStringLiteral("TARIFFETRADUTTORIELEMENTO"),
                      designer ? QStringLiteral("TARIFFAGRAFICO") : QStringLiteral("TARIFFATRADUTTORE"), rate,
                      QString::fromLatin1(quantity), QString::fromLatin1(price),
                      QString::fromStdString(total.toPlainString()))
                 .arg(cardId)
                 .arg(number));
    }
    // A fee line not yet gathered, as generation writes it.
    void feeLine(int id, int cardId, int number, int translator, int designer, const char *taxable, QDate date,
                 const QString &category = QStringLiteral("RITENUTA"))
    {
        // The taxable amount fills both IMPONIBILE and PREZZO with QUANTITA 1, and STATOGENERATO
        // and STATOPAGAMENTO both start at 'NO'.
        exec(QStringLiteral("INSERT INTO NOTECOMPENSI (IDNOTA, IDSCHEDA, NUMEROELEMENTO, IDTRADUTTORE, IDGRAFICO, "
                            "IMPONIBILE, QUANTITA, PREZZO, ELEMENTOUM, DATACOMPENSO, CATEGORIA, STATOGENERATO, "
                            "STATOPAGAMENTO) VALUES (%1, %2, %3, %4, %5, %6, 1, %6, 'NR', '%7', '%8', 'NO', 'NO')")
                 .arg(id)
                 .arg(cardId)
                 .arg(number)
                 .arg(translator ? QString::number(translator) : QStringLiteral("NULL"),
                      designer ? QString::number(designer) : QStringLiteral("NULL"), QString::fromLatin1(taxable),
                      date.toString(Qt::ISODate), category));
    }
    QString marks(int cardId, int number)
    {
        // Reads one element's COMPENSIGENERATI mark as a string.
        return scalar(QStringLiteral("SELECT COMPENSIGENERATI FROM ELEMENTISCHEDA WHERE IDSCHEDA = %1 AND "
                                     "NUMEROELEMENTO = %2")
                          .arg(cardId)
                          .arg(number))
            .toString();
    }

    // The lines of one person in `year`, listed on the lines page.
    bool searchLinesOf(int translator, int designer, int year = QDate::currentDate().year(),
                       const QString &state = QStringLiteral("COMPENSI SENZA DOCUMENTO"))
    {
        fees::FeeLineCriteria c;
        // listaCompleta is false, and a zero id leaves that person's criterion unset rather than
        // filtering on 0.
        c.listaCompleta = false;
        c.year = year;
        c.state = state;
        if (translator)
            c.idTraduttore = translator;
        if (designer)
            c.idGrafico = designer;
        return fees->searchLines(c);
    }
    // Gathers the person's lines and saves the document as number `number`.
    bool saveDocumentOf(int translator, int designer, const QString &number, QDate date = QDate::currentDate())
    {
        // The search uses the year of the document date, and a failed search or gather returns
        // false before any value is set or anything is saved.
        if (!searchLinesOf(translator, designer, date.year()) || !fees->gatherDocument())
            return false;
        fees->documents().setValue(QStringLiteral("DATACOMPENSO"), date);
        // The number is queued as the scripted prompter's answer before save runs.
        prompter.answerNumber(number);
        return fees->save();
    }

    db::Dataset &documents() { return fees->documents(); }

    std::unique_ptr<fees::FeesController> fees;
    // Stays empty until the controller shows a page through the view.
    std::optional<fees::FeesController::Page> shownPage;
    // Tests set this to change a line the controller hands over; while it is empty, the view turns
    // line edits down by returning false.
    std::function<void(fees::LineEdit &)> lineEdit;
};

} // namespace versatio::test
