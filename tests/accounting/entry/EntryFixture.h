/*
 * Sets up the entry-window tests. A helper writes a fixed set of parties, accounts, VAT codes and
 * payment terms through whatever executor it is handed. The EntryTest fixture writes those rows
 * into each fresh database and then builds an EntryController in Manual mode on top of them. Tests
 * drive the controller through its journal and VAT sub-controllers, using beginEntry, line and
 * vatRow to fill and save rows in the order the window would. They check results with committed
 * and count, which read in a separate transaction so only committed rows are seen.
 */
#pragma once

#include "AppFixture.h"

#include "accounting/entry/EntryController.h"
#include "accounting/entry/JournalEntryController.h"
#include "accounting/payables/PayablesDialogController.h"
#include "accounting/vat/VatRegistrationController.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

namespace versatio::test {

// Turns a test literal into Money through Money::parse, so test amounts follow the parser's own
// rules.
inline Money money(const char *text)
{
    return Money::parse(text);
}

// The parties, accounts, VAT codes and payment terms the entry tests use.
inline void writeEntryTestRows(const std::function<void(const QString &)> &exec)
{
    // Each row puts the code in NUMEROSOTTOCONTO (%1) and the ledger account in NUMEROCONTO (%2);
    // the lambda takes (conto, code) but binds code first.
    const auto subAccount = [&exec](const char *conto, const char *code, const char *description) {
        exec(QStringLiteral("INSERT INTO SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO, DESCRIZIONE, BILANCIO, "
                            "PERCINDEDUCIBILITA) VALUES ('%1', '%2', '%3', 'S', 0)")
                 .arg(QLatin1String(code), QLatin1String(conto), QLatin1String(description)));
    };
    // The rows go through exec rather than a fixed connection, so the numbering test can write the
    // same data into its shared database inside its own transaction.
    for (const char *sql : {
             "INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, PIVA, CF, SOTTOCONTO) "
             "VALUES ('ALFA', '01', 50, 'ALFA SRL', '01234567890', 'ALFCF', 'AlfaSrl050')",
             "INSERT INTO FORNITORI (IDFORNITORE, RAGIONE, PIVA, CODICEFPD, MAILLIST) "
             "VALUES (7, 'CARTA SPA', '09876543210', 'CartaSp007', 'N')",
             "INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, NOME, PIVA, CODICETPD, ATTIVO) "
             "VALUES (3, 'VERDI', 'LUCA', '11122233344', 'Verdi00003', 'SI')",
             "INSERT INTO CONTI (NUMEROCONTO, DESCRIZIONE, TIPO, AP) VALUES ('30', 'COSTI PER SERVIZI', 'E', 'A')",
             "INSERT INTO CONTI (NUMEROCONTO, DESCRIZIONE, TIPO, AP) VALUES ('18', 'BANCHE', 'P', 'A')",
             "INSERT INTO CODICIIVA (CODICEIVA, DESCRIZIONE, VALORE, IMPONIBILE, PERCINDETRAIBILE) "
             "VALUES ('10', 'IVA 10%', 10, 'S', 0)",
             "INSERT INTO CODICIIVA (CODICEIVA, DESCRIZIONE, VALORE, IMPONIBILE, PERCINDETRAIBILE) "
             "VALUES ('P40', 'IVA 22% INDETRAIBILE 40%', 22, 'S', 40)",
             "INSERT INTO PAGAMENTI (CODICEPAGAMENTO, PRIMARATA, NUMERORATE, FINEMESE, DESCRIZIONE, RIBA, BONIFICO) "
             "VALUES ('RIBA306090', 1, 3, 'S', 'RI.BA. 30-60-90', 'S', 'N')"})
        exec(QString::fromLatin1(sql));
    // The three party sub-accounts carry the same codes as the SOTTOCONTO, CODICEFPD and CODICETPD
    // columns written above, which ties each party to its sub-account row.
    subAccount("01", "AlfaSrl050", "ALFA SRL");
    subAccount("12", "CartaSp007", "CARTA SPA");
    subAccount("14", "Verdi00003", "VERDI LUCA");
    // '01' is written under both ledger accounts 30 and 18, so tests always name a sub-account by
    // ledger account and number together.
    subAccount("30", "01", "SERVIZI");
    subAccount("47", "IVAA", "IVA SU ACQUISTI");
    subAccount("18", "01", "BANCA");
}

// A fresh database with a customer, a supplier and a translator (each with
// its sub-account), a cost account, a bank account, the VAT codes 22, 10 and
// a 22 % code 40 % non-deductible, payment terms in three installments, and
// the entry window's controller in mode "M".
class EntryTest : public AppTest {
protected:
    void SetUp() override
    {
        // The base setup must run first, since exec needs its connection() and the controller its
        // data().
        AppTest::SetUp();
        writeEntryTestRows([this](const QString &sql) { exec(sql); });
        makeEntry(accounting::EntryMode::Manual);
    }
    void TearDown() override
    {
        // The controller was given data() and prompter from the base fixture, so it is destroyed
        // before the base tear-down runs.
        entry.reset();
        AppTest::TearDown();
    }

    void makeEntry(accounting::EntryMode mode)
    {
        // Resetting first destroys any previous controller before the new one is constructed, so
        // two never exist at once.
        entry.reset();
        entry = std::make_unique<accounting::EntryController>(data(), prompter, mode);
    }

    // ---- outside the window ----
    void exec(const QString &sql)
    {
        // Runs outside the controller in its own ReadCommitted transaction and commits at once, so
        // the row is visible to any later read-committed reader.
        db::Transaction tr(connection(), QStringLiteral("Setup"), db::Isolation::ReadCommitted);
        db::Statement(tr, sql).execute();
        tr.commit();
    }
    // What another workstation sees: committed rows only.
    db::Value committed(const QString &sql)
    {
        db::Transaction tr(connection(), QStringLiteral("Check"), db::Isolation::ReadCommitted);
        db::Statement s(tr, sql);
        const db::Value v = s.scalar();
        // The cursor is closed before the transaction ends; the transaction only reads, so it is
        // rolled back rather than committed.
        s.closeCursor();
        tr.rollback();
        return v;
    }
    std::int64_t count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        // Table and condition are spliced into the SQL text; the default 1=1 counts the whole
        // table.
        return committed(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }

    // ---- through the window's operations ----
    accounting::JournalEntryController &journal() { return entry->journal(); }
    accounting::VatRegistrationController &vat() { return entry->vat(); }
    db::Dataset &rows() { return entry->journal().rows(); }
    db::Dataset &registration() { return entry->vat().registrations(); }
    db::Dataset &vatRows() { return entry->vat().rows(); }
    // Writes one field of the current record in the journal rows dataset.
    void set(const char *field, const db::Value &v) { rows().setValue(QString::fromLatin1(field), v); }

    // A new entry whose first row carries the header; the type key presets it.
    void beginEntry(const QString &type, QDate date, std::optional<int> protocol = {},
                    const QString &description = {})
    {
        // The steps follow the window: new entry, registration date, type key, leaving the type
        // field, then the document date. The document date is written after the type key, so it
        // replaces anything the type preset.
        journal().newEntry();
        set("DATAREGISTRAZIONE", date);
        journal().typeKey(type);
        journal().leaveType();
        set("DATAOPERAZIONE", date);
        // The protocol and description are written only when given, leaving whatever the type
        // preset or the new entry started with.
        if (protocol)
            set("CODICEOPERAZIONE", *protocol);
        if (!description.isEmpty())
            set("DESCRIZIONE", description);
    }
    // One row, in the row being inserted or a new one; true when it was kept.
    bool line(const char *conto, const char *sottoconto, const char *dare, const char *avere)
    {
        // After beginEntry the first record is still being edited and takes the first row; once
        // saveRow has run, each further call opens a new row. An empty amount string leaves DARE
        // or AVERE null rather than zero.
        if (!rows().isEditing())
            journal().newRow();
        set("CONTO", QString::fromLatin1(conto));
        set("SOTTOCONTO", QString::fromLatin1(sottoconto));
        set("DARE", *dare ? db::Value(money(dare)) : db::Value());
        set("AVERE", *avere ? db::Value(money(avere)) : db::Value());
        return journal().saveRow();
    }
    // A cash entry of one amount, saved.
    bool cashEntry(QDate date, const char *amount = "100")
    {
        beginEntry(QStringLiteral("C"), date);
        set("NUMEROCAUSALE", QStringLiteral("004"));
        // A debit to 18/01 against a credit to 30/01 of the same amount balances; && stops at the
        // first refused row, so saveEntry runs only on a complete entry.
        return line("18", "01", amount, "") && line("30", "01", "", amount) && entry->saveEntry();
    }
    // One VAT row of the registration on screen, saved.
    bool vatRow(const char *code, const char *taxable, std::optional<const char *> nonDeductible = {})
    {
        // Each step can refuse, and a refusal returns false at once without trying the later
        // steps.
        if (!vat().newVatRow())
            return false;
        vatRows().setValue(QStringLiteral("CODICEIVA"), QString::fromLatin1(code));
        if (!vat().vatCodeLookup())
            return false;
        vatRows().setValue(QStringLiteral("IMPONIBILE"), money(taxable));
        // The non-deductible percentage, when given, is written after the code lookup and before
        // computeVatAmounts, so the computation sees it.
        if (nonDeductible)
            vatRows().setValue(QStringLiteral("PERCINDETRAIBILE"), money(*nonDeductible));
        vat().computeVatAmounts();
        return vat().saveVatRow();
    }

    // Null between TearDown and the next SetUp; makeEntry replaces it when a test needs another
    // mode.
    std::unique_ptr<accounting::EntryController> entry;
};

} // namespace versatio::test
