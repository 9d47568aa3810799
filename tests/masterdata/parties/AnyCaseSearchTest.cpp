// The registers' searches find mixed-case and accented data whatever the user
// types, and the prefix and "=" searches are served by an index.
#include "PartiesFixture.h"

#include "masterdata/parties/PartySearch.h"

#include <functional>

using namespace versatio;
using namespace versatio::masterdata;

namespace {

// Seeds customers, translators and a designer whose names, codes and language pairs mix upper
// case, lower case and accents. The searches must then find them whatever case the user types.
class AnyCaseSearchTest : public test::PartiesTest {
protected:
    void SetUp() override
    {
        PartiesTest::SetUp();
        // 'Acc1' and 'acc2' differ only in case, and both names start with "Acc" in different
        // cases.
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, PIVA) "
             "VALUES ('Acc1', '01', 2001, 'Acciai Rossi S.r.l.', '01234567890')");
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE) "
             "VALUES ('acc2', '01', 2002, 'ACCADEMIA LINGUE')");
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, PIVA) "
             "VALUES ('SOC', '01', 2003, 'Società Cafè', 'IT0999')");
        exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, NOME, ATTIVO, CITTA, SPECIALIZZAZIONE) "
             "VALUES (1, 'Müller', 'Anna', 'SI', 'Forlì', 'Diritto Societario')");
        exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, NOME, ATTIVO) VALUES (2, 'ROSSI', 'B', 'SI')");
        // Pairs and sectors typed in lower case before the grids offered only the tables' values.
        exec("INSERT INTO LINGUETRADUTTORI VALUES (1, 'inglese', 'italiano')");
        exec("INSERT INTO LINGUETRADUTTORI VALUES (2, 'INGLESE', 'TEDESCO')");
        exec("INSERT INTO TRADUTTORISETTORI VALUES (1, 'legale')");
        exec("INSERT INTO GRAFICI (IDGRAFICO, COGNOME, SOFTWARE) VALUES (1, 'Crème', 'InDesign CS6')");
    }

    // The names the search finds and the engine's plan for it.
    std::pair<QStringList, QString> run(const SearchQuery &q, const QString &nameColumn)
    {
        // Each query runs in its own read-committed transaction. Nothing is written, so it is
        // rolled back.
        db::Transaction tr(connection(), QStringLiteral("Search"), db::Isolation::ReadCommitted);
        db::Statement st(tr, q.sql);
        st.bind(q.params);
        st.execute();
        QStringList names;
        while (st.next())
            names << st.value(nameColumn).toString();
        // The plan is read while the statement is still open, before its cursor is closed.
        const QString plan = st.plan();
        st.closeCursor();
        tr.rollback();
        return {names, plan};
    }
};

// fullList is turned off so only the criteria that tick sets filter the query. Each case then sets
// exactly one field or one pair.
CustomerCriteria customers(std::function<void(CustomerCriteria &)> tick)
{
    CustomerCriteria c;
    c.fullList = false;
    tick(c);
    return c;
}

// Same pattern for translators: one lambda sets the surname, the pair, the sector, the town or the
// specialisation.
TranslatorCriteria translators(std::function<void(TranslatorCriteria &)> tick)
{
    TranslatorCriteria c;
    c.fullList = false;
    tick(c);
    return c;
}

// Same pattern for designers: one lambda sets the surname or the software.
DesignerCriteria designers(std::function<void(DesignerCriteria &)> tick)
{
    DesignerCriteria c;
    c.fullList = false;
    tick(c);
    return c;
}

TEST_F(AnyCaseSearchTest, FindsWhateverCaseAndAccentsAreTypedThroughTheIndex)
{
    // Both names start with "acc" in any case. The expected order is ACCADEMIA LINGUE before
    // Acciai Rossi S.r.l.
    const QStringList acc{"ACCADEMIA LINGUE", "Acciai Rossi S.r.l."};
    const struct {
        const char *what;
        SearchQuery query;
        const char *nameColumn;
        QStringList found;
        const char *index;   // the index the plan must name, or nullptr for a "contains" search
    } cases[] = {
        {"name acc", customerSearch(customers([](auto &c) { c.name = QStringLiteral("acc"); })), "RAGIONE", acc,
         "IX_CLIENTI_RAGIONE_AI"},
        {"name ACC", customerSearch(customers([](auto &c) { c.name = QStringLiteral("ACC"); })), "RAGIONE", acc,
         "IX_CLIENTI_RAGIONE_AI"},
        {"name Acc", customerSearch(customers([](auto &c) { c.name = QStringLiteral("Acc"); })), "RAGIONE", acc,
         "IX_CLIENTI_RAGIONE_AI"},
        {"name without accents", customerSearch(customers([](auto &c) { c.name = QStringLiteral("societa cafe"); })),
         "RAGIONE", {"Società Cafè"}, "IX_CLIENTI_RAGIONE_AI"},
        {"whole code in capitals", customerSearch(customers([](auto &c) { c.code = QStringLiteral("ACC2"); })),
         "RAGIONE", {"ACCADEMIA LINGUE"}, "IX_CLIENTI_CODICE_AI"},
        {"code is not a prefix", customerSearch(customers([](auto &c) { c.code = QStringLiteral("ACC"); })), "RAGIONE",
         {}, "IX_CLIENTI_CODICE_AI"},
        {"VAT number", customerSearch(customers([](auto &c) { c.vatNumber = QStringLiteral("it09"); })), "RAGIONE",
         {"Società Cafè"}, "IX_CLIENTI_PIVA_AI"},
        {"surname", translatorSearch(translators([](auto &c) { c.surname = QStringLiteral("MULLER"); })), "COGNOME",
         {"Müller"}, "IX_TRADUTTORI_COGNOME_AI"},
        {"pair typed in lower case", translatorSearch(translators([](auto &c) {
             // Typed in capitals, the pair must still match translator 1's lower-case 'inglese' →
             // 'italiano' row, and not translator 2's INGLESE → TEDESCO.
             c.source = QStringLiteral("INGLESE");
             c.target = QStringLiteral("ITALIANO");
         })),
         "COGNOME", {"Müller"}, "IX_LINGUETRADUTTORI_S_AI"},
        {"source language", translatorSearch(translators([](auto &c) { c.source = QStringLiteral("Inglese"); })),
         "COGNOME", {"Müller", "ROSSI"}, "IX_LINGUETRADUTTORI_S_AI"},
        {"sector", translatorSearch(translators([](auto &c) { c.sector = QStringLiteral("LEGALE"); })), "COGNOME",
         {"Müller"}, "IX_TRADUTTORISETTORI_SET_AI"},
        {"town", translatorSearch(translators([](auto &c) { c.city = QStringLiteral("FORLI"); })), "COGNOME",
         {"Müller"}, nullptr},
        {"specialisation", translatorSearch(translators([](auto &c) { c.specialisation = QStringLiteral("SOCIETARIO"); })),
         "COGNOME", {"Müller"}, nullptr},
        {"designer", designerSearch(designers([](auto &c) { c.surname = QStringLiteral("creme"); })), "COGNOME",
         {"Crème"}, "IX_GRAFICI_COGNOME_AI"},
        {"software", designerSearch(designers([](auto &c) { c.software = QStringLiteral("indesign"); })), "COGNOME",
         {"Crème"}, nullptr},
    };
    // Runs every search and compares the names it finds with the expected list. Where a case names
    // an index, the plan must name it too.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto [names, plan] = run(c.query, QString::fromLatin1(c.nameColumn));
        // Joined strings compare the names in order and print both lists readably on failure. For
        // example, the code "ACC" must find nothing, because code search matches the whole code,
        // as "ACC2" finding 'acc2' shows.
        EXPECT_EQ(names.join(QStringLiteral(" | ")).toStdString(), c.found.join(QStringLiteral(" | ")).toStdString());
        // Only prefix and "=" searches name an index. Town, specialisation and software are
        // "contains" searches, so no plan is checked for them.
        if (c.index) {
            EXPECT_TRUE(plan.contains(QLatin1String(c.index))) << plan.toStdString();
        }
    }
}

} // namespace
