/*
 * Fills the application database for the list tests: the company data, three extra VAT codes and
 * nine VAT registrations, each with its VAT lines, all written through the ClientiTR transaction.
 * run binds named parameters to one statement. vatCode and registration build their inserts on top
 * of run. SetUp commits the rows while keeping the transaction open, so each test starts from the
 * same data.
 */
#pragma once

#include "AppFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>

namespace versatio::accounting {

// VAT registrations of 2022 to 2024 in both registers, chosen so that every
// rule of the list queries shows: the year by document date, registrations
// deferred to payment, excluded VAT codes, the "CARBURANTI" sub-account, sums
// of zero, and a sales and a purchase registration sharing one identifier.
class ListsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, because it provides data() and its transactions.
        AppTest::SetUp();
        run(QStringLiteral("UPDATE PRIVATO SET PIVA = '01234567890', RAGIONE = 'Agenzia Prova Srl', CITTA = 'Bologna', "
                           "PROV = 'BO'"));
        // The second argument is the ESCLUDILISTACF flag and the third the TIPOLISTACF kind; ESCL
        // is marked excluded although its kind is I.
        vatCode("NI8", "NO", "NI");
        vatCode("ES10", "NO", "E");
        vatCode("ESCL", "SI", "I");
        // The book is "V" or "A"; the deferred flag is "N", "P" or null (nullptr in registration
        // 2). The 2022 and 2024 dates fall just outside 2023.
        registration(1, "V", QDate(2023, 2, 1), "N", "01111111111", "C1", {{"22", "1000", "220"}, {"NI8", "300", "0"}});
        registration(2, "V", QDate(2023, 6, 30), nullptr, "01111111111", "C1", {{"22", "500", "100", "10"}});
        registration(3, "V", QDate(2023, 3, 1), "P", "02222222222", "C2", {{"22", "700", "154"}});
        registration(4, "V", QDate(2022, 12, 31), "N", "01111111111", "C1", {{"22", "999", "1"}});
        registration(5, "V", QDate(2024, 1, 1), "N", "01111111111", "C1", {{"22", "888", "1"}});
        // An excluded code beside a zero 22 line, so this subject's sums come to nothing.
        registration(8, "V", QDate(2023, 8, 8), "N", "03333333333", "C3", {{"ESCL", "100", "22"}, {"22", "0", "0"}});
        registration(6, "A", QDate(2023, 5, 5), "N", "04444444444", "F1", {{"22", "200", "44"}});
        registration(1, "A", QDate(2023, 5, 5), "N", "05555555555", "F2", {{"22", "50", "11"}});
        registration(7, "A", QDate(2023, 7, 7), "N", "06666666666", "CARBURANTI", {{"22", "80", "17,6"}});
        // commitRetaining makes the rows permanent while the same transaction stays usable by the
        // tests.
        data().transaction(QStringLiteral("ClientiTR")).commitRetaining();
    }

    struct VatRow {
        const char *code;
        const char *taxable;
        const char *vat;
        // Defaults to zero, so most rows leave it out.
        const char *nonDeductible = "0";
    };

    void run(const QString &sql, const QHash<QString, db::Value> &params = {})
    {
        db::Statement st(data().transaction(QStringLiteral("ClientiTR")), sql);
        st.bind(params);
        st.execute();
    }
    void vatCode(const char *code, const char *excluded, const char *kind)
    {
        run(QStringLiteral("INSERT INTO CODICIIVA (CODICEIVA, DESCRIZIONE, VALORE, IMPONIBILE, ESCLUDILISTACF, TIPOLISTACF) "
                           "VALUES (:C, :C, 0, 'N', :E, :K)"),
            {{QStringLiteral("C"), code}, {QStringLiteral("E"), excluded}, {QStringLiteral("K"), kind}});
    }
    void registration(int id, const char *book, QDate documentDate, const char *deferred, const char *df,
                      const char *subject, std::initializer_list<VatRow> rows)
    {
        // :D fills both DATAREG and DATADOC, so each registration's registration date equals its
        // document date; a null deferred pointer stores SQL null.
        run(QStringLiteral("INSERT INTO REGISTROIVA (IDMOVIVA, TIPOREGISTRO, DATAREG, TIPOMOVIMENTO, DATADOC, DIFFERITA, "
                           "DF, CODICESOGGETTO, REGISTRO) VALUES (:ID, :B, :D, 'FATTURA', :D, :DIFF, :DF, :S, 'NORMALE')"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("B"), book}, {QStringLiteral("D"), documentDate},
             {QStringLiteral("DIFF"), deferred ? db::Value(deferred) : db::Value()}, {QStringLiteral("DF"), df},
             {QStringLiteral("S"), subject}});
        // Lines are numbered from 0 in the order given, each with the header's id and book.
        int line = 0;
        for (const VatRow &r : rows)
            run(QStringLiteral("INSERT INTO ELEMENTIREGISTROIVA (IDMOVIVA, RIGA, TIPOREGISTRO, CODICEIVA, IMPONIBILE, "
                               "IMPORTO, IMPORTOINDETRAIBILE) VALUES (:ID, :R, :B, :C, :I, :V, :N)"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("R"), line++}, {QStringLiteral("B"), book},
                 {QStringLiteral("C"), r.code}, {QStringLiteral("I"), Money::parse(r.taxable)},
                 {QStringLiteral("V"), Money::parse(r.vat)}, {QStringLiteral("N"), Money::parse(r.nonDeductible)}});
    }
};

} // namespace versatio::accounting
