// The common refusals of the database, provoked for real, read as Italian
// sentences that name the fields by their captions.
#include "ScratchDatabase.h"

#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/FieldCaptions.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

#include <functional>

using namespace versatio;
using namespace versatio::db;

namespace {

class ErrorTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Adds a table with a three-column primary key and a foreign key from DETAILS to MASTERS,
        // so both kinds of refusal can be provoked.
        database.connection().executeImmediate(QStringLiteral(
            "CREATE TABLE PAIRS (ID INTEGER NOT NULL, S VARCHAR(20) NOT NULL, T VARCHAR(20) NOT NULL, "
            "CONSTRAINT PK_PAIRS PRIMARY KEY (ID, S, T))"));
        database.connection().executeImmediate(QStringLiteral(
            "ALTER TABLE DETAILS ADD CONSTRAINT FK_DETAILS_MASTERS FOREIGN KEY (IDMASTER) REFERENCES MASTERS"));
        // Captions are keyed by table and column; the trailing colon of "Codice:" is dropped in
        // the message, which reads "Codice «EN»".
        FieldCaptions::set(QStringLiteral("KINDS"), QStringLiteral("CODE"), QStringLiteral("Codice:"));
        FieldCaptions::set(QStringLiteral("ITEMS"), QStringLiteral("NAME"), QStringLiteral("Nome"));
        FieldCaptions::set(QStringLiteral("PAIRS"), QStringLiteral("S"), QStringLiteral("Source"));
        FieldCaptions::set(QStringLiteral("PAIRS"), QStringLiteral("T"), QStringLiteral("Target"));
        FieldCaptions::set(QStringLiteral("DETAILS"), QStringLiteral("IDMASTER"), QStringLiteral("Fascicolo"));
        // Seed rows, each committed on its own, that the cases below collide with or depend on.
        run("INSERT INTO KINDS (CODE) VALUES ('EN')");
        run("INSERT INTO PAIRS VALUES (1, 'INGLESE', 'ITALIANO')");
        run("INSERT INTO MASTERS (IDMASTER) VALUES (1)");
        run("INSERT INTO DETAILS (IDDETAIL, IDMASTER) VALUES (1, 1)");
        run("INSERT INTO ITEMS (ID, NAME) VALUES (1, 'UNO')");
    }

    // Runs `sql` in its own transaction; the database's text when it refuses.
    QString run(const char *sql, Connection *connection = nullptr)
    {
        Transaction tr(connection ? *connection : database.connection(), QStringLiteral("T"),
                       Isolation::ReadCommitted);
        try {
            // A statement the database accepts is committed, and run returns an empty string.
            Statement(tr, QString::fromUtf8(sql)).execute();
            tr.commit();
            return {};
        } catch (const DatabaseError &e) {
            // Rolled back so a refused statement leaves nothing behind for the next case.
            tr.rollback();
            return e.message();
        }
    }

    // Built with the fixture, before SetUp runs against its connection.
    test::ScratchDatabase database;
};

TEST_F(ErrorTextTest, CommonRefusalsReadAsItalianSentencesWithTheDatabaseTextAsDetails)
{
    // Each statement breaks one rule: a duplicate key, a duplicate three-column key, a missing NOT
    // NULL NAME, a master still referenced by detail 1, an absent master 99, seven characters in
    // VARCHAR(5), and 100000 in a SMALLINT.
    const struct {
        const char *sql;
        const char *text;
    } cases[] = {
        {"INSERT INTO KINDS (CODE) VALUES ('EN')", "Esiste già una riga con Codice «EN»: non sono ammessi doppioni."},
        {"INSERT INTO PAIRS VALUES (1, 'INGLESE', 'ITALIANO')",
         "Esiste già una riga con Source «INGLESE» e Target «ITALIANO»: non sono ammessi doppioni."},
        {"INSERT INTO ITEMS (ID) VALUES (2)", "Manca un valore: il campo «Nome» deve essere compilato."},
        {"DELETE FROM MASTERS WHERE IDMASTER = 1",
         "Impossibile eliminare o cambiare questa riga: altri dati vi fanno ancora riferimento."},
        {"INSERT INTO DETAILS (IDDETAIL, IDMASTER) VALUES (2, 99)",
         "Fascicolo «99» non esiste: scegliere un valore presente in elenco."},
        {"INSERT INTO KINDS (CODE) VALUES ('ABCDEFG')",
         "Un testo è troppo lungo: il campo ne accetta al massimo 5 caratteri."},
        {"UPDATE ITEMS SET QTY = 100000", "Un numero è troppo grande per il suo campo."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString raw = run(c.sql);
        ASSERT_FALSE(raw.isEmpty()) << "the database accepted it";
        // The database text is turned into a sentence, and the text itself is kept, trimmed, as
        // the details.
        const auto explained = explainDatabaseText(raw);
        ASSERT_TRUE(explained.has_value()) << raw.toStdString();
        EXPECT_EQ(explained->text.toStdString(), c.text);
        EXPECT_EQ(explained->details, raw.trimmed());
    }
}

TEST_F(ErrorTextTest, ARowAnotherUserIsChangingIsSaidSo)
{
    auto other = database.openAnother();
    // Their uncommitted update of row 1 makes our update of the same row conflict.
    Transaction theirs(*other, QStringLiteral("Theirs"), Isolation::ReadCommitted);
    Statement(theirs, QStringLiteral("UPDATE ITEMS SET NAME = 'LORO' WHERE ID = 1")).execute();
    const QString raw = run("UPDATE ITEMS SET NAME = 'NOSTRO' WHERE ID = 1");
    // Rolled back only after our attempt, so the conflict was in place while we ran.
    theirs.rollback();
    const auto explained = explainDatabaseText(raw);
    ASSERT_TRUE(explained.has_value()) << raw.toStdString();
    EXPECT_EQ(explained->text,
              QStringLiteral("Un altro utente ha modificato questi dati o li sta modificando: annullare, aggiornare "
                             "e riprovare."));
}

TEST_F(ErrorTextTest, OtherTextsAndOtherFailuresAreShownAsTheyAre)
{
    // Text that does not come from the database, and database errors not among the known kinds,
    // give no explanation.
    EXPECT_FALSE(explainDatabaseText(QStringLiteral("Manca il codice del cliente")).has_value());
    EXPECT_FALSE(explainDatabaseText(QStringLiteral("Dynamic SQL Error\n-SQL error code = -104")).has_value());
    // For a failure other than a database error the message is what() unchanged.
    EXPECT_EQ(userMessage(std::runtime_error("Valore non valido: 12,5x")), QStringLiteral("Valore non valido: 12,5x"));
    // For a database error the message is the explained sentence, here for the missing NAME.
    EXPECT_EQ(userMessage(DatabaseError(run("INSERT INTO ITEMS (ID) VALUES (3)"))),
              QStringLiteral("Manca un valore: il campo «Nome» deve essere compilato."));
}

TEST_F(ErrorTextTest, ADatasetNamesAMissingRequiredFieldByItsCaption)
{
    Transaction tr(database.connection(), QStringLiteral("T"), Isolation::ReadCommitted);
    Dataset items(tr, QStringLiteral("Items"));
    items.setSelectSql(QStringLiteral("SELECT * FROM ITEMS ORDER BY ID"));
    items.setUpdateTable(QStringLiteral("ITEMS"), {QStringLiteral("ID")});
    // The Dataset checks this before any SQL is sent, and words the error with the column's
    // caption.
    items.setRequired(QStringLiteral("NAME"));
    items.open();
    items.append();
    items.setValue(QStringLiteral("ID"), Value(std::int64_t{9}));
    try {
        items.post();
        FAIL() << "posted without a name";
    } catch (const RequiredFieldError &e) {
        EXPECT_STREQ(e.what(), "Manca un valore: il campo «Nome» deve essere compilato.");
    }
    // Leaves the unposted insert so nothing remains open in editing.
    items.cancel();
}

} // namespace
