/*
 * Provides a gtest fixture for job card tests on top of AppTest. SetUp inserts customers 42 and
 * 43, translator 1 with one language pair and graphic designer 1. It then builds a
 * JobCardsController over data() and the scripted prompter and opens it on the current year. exec
 * and scalar each run one statement in a transaction of their own and commit it, so fixture rows
 * are visible to the controller and reads show only committed state. saveNewCard drives the
 * controller's new, fill and save path. TearDown destroys the controller before the base fixture
 * is torn down.
 */
#pragma once

#include "AppFixture.h"

#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sales/jobcards/JobCardsController.h"

#include <QDate>

namespace versatio::test {

// A database with two customers, a translator and a graphic designer with
// rates, and the job cards controller over the data module.
class JobCardTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, NOME, EMAIL, "
             "REFERENTEAMMINISTRATIVO) VALUES ('ROSSI', '05', 42, 'ROSSI SPA', 'MARIO', 'info@rossi.it', 'ANNA')");
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, NOME) "
             "VALUES ('BIANCHI', '01', 43, 'BIANCHI SRL', '')");
        exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, NOME, EMAIL, ATTIVO) "
             "VALUES (1, 'VERDI', 'LUCA', 'luca@verdi.it', 'SI')");
        exec("INSERT INTO LINGUETRADUTTORI (IDTRADUTTORE, LINGUAS, LINGUAT) VALUES (1, 'INGLESE', 'ITALIANO')");
        exec("INSERT INTO GRAFICI (IDGRAFICO, COGNOME, NOME, EMAIL) VALUES (1, 'NERI', 'ADA', 'ada@neri.it')");
        controller = std::make_unique<sales::JobCardsController>(data(), prompter);
        // Opened on the current year, which is the default DATAINIZIO of saveNewCard.
        controller->open(QDate::currentDate().year());
    }
    void TearDown() override
    {
        // The controller goes first, while the data module and the prompter it was built with
        // still exist.
        controller.reset();
        AppTest::TearDown();
    }

    void exec(const QString &sql)
    {
        // Commits at once under ReadCommitted, so the rows written here are visible to the
        // controller's own transactions.
        db::Transaction tr(connection(), QStringLiteral("Fixture"), db::Isolation::ReadCommitted);
        db::Statement(tr, sql).execute();
        tr.commit();
    }
    db::Value scalar(const QString &sql)
    {
        // A fresh transaction sees only what others have committed. Tests use this to prove that a
        // save really reached the database.
        db::Transaction tr(connection(), QStringLiteral("Read"), db::Isolation::ReadCommitted);
        db::Statement s(tr, sql);
        const db::Value v = s.scalar();
        tr.commit();
        return v;
    }

    // A new card for the customer, saved; true when the save succeeded.
    bool saveNewCard(int idCliente, QDate start = QDate::currentDate())
    {
        controller->newCard();
        cards().setValue(QStringLiteral("IDCLIENTE"), idCliente);
        cards().setValue(QStringLiteral("DATAINIZIO"), start);
        return controller->save();
    }

    db::Dataset &cards() { return controller->cards(); }
    db::Dataset &elements() { return controller->elements(); }

    std::unique_ptr<sales::JobCardsController> controller;
};

// Parses amounts written with a decimal comma, as in "0,10".
inline Money money(const char *text)
{
    return Money::parse(text);
}

} // namespace versatio::test
