// How long the registers' searches and the delete check take on a demo
// database (work on a COPY: the first connection adds missing indexes):
//   bench_register_searches DIR [RUNS]
// Times the connection with its upgrade, each search of the customers',
// translators' and designers' windows as typed in lower case (up to the first
// rows a list shows), and the count of what refers to the busiest customer
// before "Elimina" may ask its question; the median of RUNS (default 5), the
// rows found and the engine's plan.
#include "BenchSupport.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "masterdata/parties/PartyDeletion.h"
#include "masterdata/parties/PartySearch.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

using namespace versatio;
using namespace versatio::masterdata;

namespace {

// Opens the search as a window does and reads its first screenful.
struct Found {
    int rows = 0;
    QString plan;
};

Found openSearch(db::Transaction &tr, const SearchQuery &q)
{
    db::Statement st(tr, q.sql);
    st.bind(q.params);
    st.execute();
    Found f;
    while (f.rows < 100 && st.next())
        ++f.rows;
    f.plan = st.plan();
    st.closeCursor();
    return f;
}

template <class Criteria> Criteria ticked(std::function<void(Criteria &)> tick)
{
    Criteria c;
    c.fullList = false;
    tick(c);
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const auto settings = bench::demoDatabase(args, "CARTELLA [PROVE]");
    if (!settings)
        return 2;
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;

    QElapsedTimer first;
    first.start();
    app::TData data(*settings);
    data.connectDatabase();
    std::printf("Database: %s\nPrima connessione (con gli indici aggiunti): %.0f ms\n", qPrintable(settings->database),
                bench::millisecondsSince(first));

    db::Transaction tr(data.database(), QStringLiteral("Bench"), db::Isolation::ReadCommitted);
    const struct {
        const char *what;
        SearchQuery query;
    } searches[] = {
        {"Clienti: Rag. Sociale \"acc\"",
         customerSearch(ticked<CustomerCriteria>([](auto &c) { c.name = QStringLiteral("acc"); }))},
        {"Clienti: Rag. Sociale \"rossi\"",
         customerSearch(ticked<CustomerCriteria>([](auto &c) { c.name = QStringLiteral("rossi"); }))},
        {"Clienti: Codice Cliente \"accber\"",
         customerSearch(ticked<CustomerCriteria>([](auto &c) { c.code = QStringLiteral("accber"); }))},
        {"Clienti: Partita IVA \"01\"",
         customerSearch(ticked<CustomerCriteria>([](auto &c) { c.vatNumber = QStringLiteral("01"); }))},
        {"Clienti: Lista Completa", customerSearch(CustomerCriteria{})},
        {"Traduttori: Cognome \"ro\"",
         translatorSearch(ticked<TranslatorCriteria>([](auto &c) { c.surname = QStringLiteral("ro"); }))},
        {"Traduttori: inglese > italiano", translatorSearch(ticked<TranslatorCriteria>([](auto &c) {
             c.source = QStringLiteral("inglese");
             c.target = QStringLiteral("italiano");
         }))},
        {"Traduttori: Settore \"legale\"",
         translatorSearch(ticked<TranslatorCriteria>([](auto &c) { c.sector = QStringLiteral("legale"); }))},
        {"Traduttori: Citta \"citta\" (contiene)",
         translatorSearch(ticked<TranslatorCriteria>([](auto &c) { c.city = QStringLiteral("citta"); }))},
        {"Grafici: Software \"indesign\" (contiene)",
         designerSearch(ticked<DesignerCriteria>([](auto &c) { c.software = QStringLiteral("indesign"); }))},
    };
    for (const auto &s : searches) {
        QString plan;
        bench::print(QString::fromUtf8(s.what), bench::measure(runs, [&] {
                         const Found found = openSearch(tr, s.query);
                         plan = found.plan;
                         return found.rows;
                     }));
        std::printf("    %s\n", qPrintable(plan));
    }

    // The busiest customer: the most job cards.
    db::Dataset busiest(tr, QStringLiteral("Busiest"));
    busiest.setSelectSql(QStringLiteral(
        "SELECT C.* FROM CLIENTI C WHERE C.IDCLIENTE = (SELECT FIRST 1 IDCLIENTE FROM SCHEDE "
        "GROUP BY IDCLIENTE ORDER BY COUNT(*) DESC)"));
    busiest.open();
    if (!busiest.isEmpty()) {
        QString refusal;
        bench::print(QStringLiteral("Elimina: cosa tiene il cliente piu' usato"), bench::measure(runs, [&] {
                         refusal = deletionRefusal(PartyType::Customer, referencesTo(tr, PartyType::Customer, busiest));
                         return 1;
                     }));
        std::printf("    %s\n", qPrintable(refusal));
    }
    busiest.close();
    tr.rollback();
    return 0;
}
