/*
 * Sets up the database for the books tests: SetUp adds accounts 18, 30 and 48 and eight
 * sub-accounts in one committed transaction. The helpers write journal entries and VAT
 * registrations, each in its own committed transaction, so later reads see them. entry() takes its
 * registration and protocol numbers from the accounting numbering functions and its row ids from a
 * generator. vatRegistration() stores a header with the summed total and one line per VAT row, and
 * scalar() reads one value and rolls back.
 */
#pragma once

#include "accounting/journal/JournalNumbers.h"
#include "core/Money.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/DatabaseTest.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace versatio::test {

// One journal row of a fixture entry.
struct FixtureRow {
    QString conto, sottoconto;
    // entry() writes a zero amount as NULL.
    Money dare, avere;
};

// One VAT row of a fixture registration.
struct FixtureVatRow {
    QString codiceIva;
    Money imponibile, aliquota, importo;
    // Written unchanged into each ELEMENTIREGISTROIVA line; the header's DIFFERITA comes from
    // vatRegistration's own parameter.
    QString detraibile = QStringLiteral("S");
    QString differita = QStringLiteral("N");
};

// A fresh database with a small chart of accounts, and helpers that write
// balanced journal entries and VAT registrations with plain inserts, numbered
// as the entry window numbers them.
class BooksTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db::Transaction tr(connection(), QStringLiteral("ChartTR"), db::Isolation::ReadCommitted);
        for (const auto &[code, description, type] : std::vector<std::tuple<const char *, const char *, const char *>>{
                 {"18", "BANCHE E CASSA", "P"}, {"30", "COSTI PER SERVIZI", "E"}, {"48", "ERARIO C/RITENUTE", "P"}})
            exec(tr, QStringLiteral("insert into CONTI (NUMEROCONTO, DESCRIZIONE, TIPO, AP) values (:C, :D, :T, 'A')"),
                 {{"C", code}, {"D", description}, {"T", type}});
        // Eight sub-accounts, each with BILANCIO 'S' and a zero PERCINDEDUCIBILITA through
        // subAccount().
        for (const auto &[account, code, description] : std::vector<std::tuple<const char *, const char *, const char *>>{
                 {"18", "01", "BANCA C/C"},
                 {"30", "01", "COMPENSI TRADUTTORI"},
                 {"30", "02", "CONSULENZE"},
                 {"48", "01", "RITENUTE DA VERSARE"},
                 {"01", "ROSSI00001", "ROSSI SRL"},
                 {"01", "BIANCHI001", "BIANCHI SPA"},
                 {"12", "VERDI00001", "VERDI FORNITURE"},
                 {"47", "IVAA", "IVA SU ACQUISTI"}})
            subAccount(tr, account, code, description);
        // Committed before any test writes entries, which run in their own transactions.
        tr.commit();
    }

    // Binds each named parameter by its Latin-1 name and executes; the names must match the :NAME
    // placeholders in sql.
    static void exec(db::Transaction &tr, const QString &sql,
                     const std::vector<std::pair<const char *, db::Value>> &values)
    {
        db::Statement s(tr, sql);
        for (const auto &[name, value] : values)
            s.bind(QString::fromLatin1(name), value);
        s.execute();
    }

    void subAccount(db::Transaction &tr, const char *account, const char *code, const char *description,
                    const char *bilancio = "S")
    {
        exec(tr,
             QStringLiteral("insert into SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO, DESCRIZIONE, BILANCIO, "
                            "PERCINDEDUCIBILITA) values (:S, :C, :D, :B, 0)"),
             {{"S", code}, {"C", account}, {"D", description}, {"B", bilancio}});
    }

    // A balanced entry numbered as the year's next; returns the IDGIORNALE of its first row.
    std::int64_t entry(QDate date, const char *type, const char *causal, const std::vector<FixtureRow> &rows,
                       const char *mode = "M", std::optional<int> number = std::nullopt)
    {
        db::Transaction tr(connection(), QStringLiteral("EntryTR"), db::Isolation::ReadCommitted);
        // A given number replaces the year's next registration number; the protocol is always the
        // next one for the year and the entry's type.
        const int n = number.value_or(accounting::nextRegistrationNumber(tr, date.year()));
        const int protocol = accounting::nextProtocolNumber(tr, date.year(), QString::fromLatin1(type));
        std::int64_t first = 0;
        int riga = 0;
        for (const FixtureRow &r : rows) {
            const std::int64_t id = db::nextGeneratorValue(tr, QStringLiteral("GIORNALEID_GEN"));
            // 0 means no row yet; with no rows, entry() inserts nothing, still commits and returns
            // 0.
            if (first == 0)
                first = id;
            // Braced initialisers run left to right, so ++riga happens before DE reads riga: the
            // first row is RIGA 1, described as "RIGA 1 REG n". :D fills both dates, mode fills
            // TIPODOC and TIPOINSERIMENTO, and the protocol goes into CODICEOPERAZIONE.
            exec(tr,
                 QStringLiteral("insert into GIORNALE (IDGIORNALE, NUMEROREGISTRAZIONE, DATAREGISTRAZIONE, RIGA, TIPODOC, "
                                "TIPO, TIPOINSERIMENTO, NUMEROCAUSALE, DESCRIZIONECAUSALE, DESCRIZIONE, CONTO, SOTTOCONTO, "
                                "DATAOPERAZIONE, CODICEOPERAZIONE, DARE, AVERE) values (:ID, :N, :D, :R, :TD, :T, :M, "
                                ":C, :DC, :DE, :CO, :SC, :D, :P, :DA, :AV)"),
                 {{"ID", id},
                  {"N", n},
                  {"D", date},
                  {"R", ++riga},
                  {"TD", mode},
                  {"T", type},
                  {"M", mode},
                  {"C", causal},
                  {"DC", QStringLiteral("CAUSALE %1").arg(QString::fromLatin1(causal))},
                  {"DE", QStringLiteral("RIGA %1 REG %2").arg(riga).arg(n)},
                  {"CO", r.conto},
                  {"SC", r.sottoconto},
                  {"P", protocol},
                  {"DA", r.dare.isZero() ? db::Value() : db::Value(r.dare)},
                  {"AV", r.avere.isZero() ? db::Value() : db::Value(r.avere)}});
        }
        tr.commit();
        return first;
    }

    // Writes a REGISTROIVA header and one ELEMENTIREGISTROIVA line per row under the same id and
    // book; NUMERODOC repeats the protocol, DATADOC the registration date and NOMINATIVO is
    // subject plus " SRL".
    void vatRegistration(std::int64_t id, const char *book, QDate date, int protocol, const QString &subject,
                         const std::vector<FixtureVatRow> &rows, const char *registro = "NORMALE",
                         const char *differita = "N")
    {
        db::Transaction tr(connection(), QStringLiteral("VatTR"), db::Isolation::ReadCommitted);
        // TOTALE sums taxable and tax over every row, e.g. 1000 + 220 = 1220 for a single row.
        Money total;
        for (const FixtureVatRow &r : rows)
            total += r.imponibile + r.importo;
        exec(tr,
             QStringLiteral("insert into REGISTROIVA (IDMOVIVA, TIPOREGISTRO, DATAREG, TIPOMOVIMENTO, NUMPROTOCOLLO, "
                            "NUMERODOC, DATADOC, DIFFERITA, DF, CODICESOGGETTO, NOMINATIVO, NOTE, TOTALE, REGISTRO) "
                            "values (:ID, :B, :D, 'FATTURA', :P, :P, :D, :DIFF, '01234567890', :S, :NOME, 'NOTA', :TOT, :REG)"),
             {{"ID", id}, {"B", book}, {"D", date}, {"P", protocol}, {"DIFF", differita}, {"S", subject},
              {"NOME", subject + QStringLiteral(" SRL")}, {"TOT", total}, {"REG", registro}});
        // Lines here start at 0 (riga++), unlike entry()'s rows, which start at 1.
        int riga = 0;
        for (const FixtureVatRow &r : rows)
            exec(tr,
                 QStringLiteral("insert into ELEMENTIREGISTROIVA (IDMOVIVA, RIGA, TIPOREGISTRO, CODICEIVA, ASSOGGETTAMENTO, "
                                "DIFFERITA, IMPONIBILE, ALIQUOTA, IMPORTO, IMPORTOINDETRAIBILE, DETRAIBILE, "
                                "PERCINDETRAIBILE) values (:ID, :R, :B, :C, :A, :DIFF, :I, :AL, :IM, 0, :DET, 0)"),
                 {{"ID", id}, {"R", riga++}, {"B", book}, {"C", r.codiceIva},
                  {"A", QStringLiteral("ASSOGGETTAMENTO %1").arg(r.codiceIva)}, {"DIFF", r.differita},
                  {"I", r.imponibile}, {"AL", r.aliquota}, {"IM", r.importo}, {"DET", r.detraibile}});
        tr.commit();
    }

    // Reads one value in a throwaway transaction that is rolled back after the read; values bind
    // as in exec().
    db::Value scalar(const QString &sql, const std::vector<std::pair<const char *, db::Value>> &values = {})
    {
        db::Transaction tr(connection(), QStringLiteral("ReadTR"), db::Isolation::ReadCommitted);
        db::Statement s(tr, sql);
        for (const auto &[name, value] : values)
            s.bind(QString::fromLatin1(name), value);
        const db::Value v = s.scalar();
        tr.rollback();
        return v;
    }
};

// Amounts are written as text, e.g. eur("100"), and parsed by Money::parse.
inline Money eur(const char *text)
{
    return Money::parse(text);
}

} // namespace versatio::test
