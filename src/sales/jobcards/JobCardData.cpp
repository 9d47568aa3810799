/*
 * Attaches job-card behaviour to the data module's shared datasets. This covers calculated fields,
 * lookups of invoice and quote by key, defaults for new rows, and handlers that copy data whenever
 * a key field changes. One JobCardData lives as a named child of each TData, so of() finds it
 * again and install() runs only once. Each cost row recomputes its TOTALE whenever quantity or
 * price changes. After each post or delete of a cost row, costRowsChanged writes the summed total
 * back into the current element.
 */
#include "sales/jobcards/JobCardData.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/KeyedLookup.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sales/jobcards/JobCardRules.h"

#include <QDate>

namespace versatio::sales {

using db::Dataset;
using db::Value;

// A NULL value gives nothing rather than zero, so callers can tell a missing amount from 0.
std::optional<Money> optionalMoney(const Value &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toMoney();
}

// Same rule for integers; a NULL PROGRESSIVO, for example, reaches orderNumber as nullopt.
std::optional<std::int64_t> optionalInt(const Value &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

JobCardData &JobCardData::of(app::TData &data)
{
    // Searches direct children by the object name the constructor sets, so later calls return the
    // first instance. Installing a second time would register every handler twice.
    if (auto *existing = data.findChild<JobCardData *>(QStringLiteral("JobCardData"), Qt::FindDirectChildrenOnly))
        return *existing;
    // Parented to `data`, so Qt deletes it together with the data module.
    auto *made = new JobCardData(data);
    made->install();
    return *made;
}

JobCardData::JobCardData(app::TData &data) : QObject(&data), m_data(data)
{
    setObjectName(QStringLiteral("JobCardData"));
}

JobCardData::~JobCardData() = default;

Dataset &JobCardData::cards() const { return m_data.dataset(QStringLiteral("Schede")); }
Dataset &JobCardData::elements() const { return m_data.dataset(QStringLiteral("ElementiScheda")); }
Dataset &JobCardData::translatorCosts() const { return m_data.dataset(QStringLiteral("TTE")); }
Dataset &JobCardData::designerCosts() const { return m_data.dataset(QStringLiteral("TGE")); }

void JobCardData::install()
{
    db::Transaction &schedeTR = m_data.transaction(QStringLiteral("SchedeTR"));
    // Both lookups read through SchedeTR; each is keyed by its id column and fetches only the two
    // listed columns.
    m_invoices = std::make_unique<db::KeyedLookup>(schedeTR, QStringLiteral("FATTURE"), QStringLiteral("IDFATTURA"),
                                                   QStringList{QStringLiteral("NUMERO"), QStringLiteral("DATAFAT")});
    m_quotes = std::make_unique<db::KeyedLookup>(schedeTR, QStringLiteral("PREVENTIVI"), QStringLiteral("IDPREVENTIVO"),
                                                 QStringList{QStringLiteral("CODICEPREV"), QStringLiteral("DATAPREV")});

    Dataset &schede = cards();
    // A card without a customer shows an empty order number. Otherwise the number is built from
    // the customer id, CODICENUMERICO and PROGRESSIVO.
    schede.addCalculatedField(QStringLiteral("NUMEROORDINECAL"), [](const Dataset &d, int row) {
        if (d.value(row, QStringLiteral("IDCLIENTE")).isNull())
            return Value(QString());
        return Value(orderNumber(d.value(row, QStringLiteral("IDCLIENTE")).toInt(),
                                 d.value(row, QStringLiteral("CODICENUMERICO")).toString(),
                                 optionalInt(d.value(row, QStringLiteral("PROGRESSIVO")))));
    });
    schede.addCalculatedField(QStringLiteral("OMAGGIOCALC"), [](const Dataset &d, int row) {
        return Value(omaggioText(d.value(row, QStringLiteral("OMAGGIO")).toString()));
    });
    // The card's IDFATTURACLIENTE is matched against the lookup's IDFATTURA key. Both invoice
    // fields share one lookup, and the two quote fields share the other.
    schede.addLookupField(QStringLiteral("NUMEROFATTURA"), QStringLiteral("IDFATTURACLIENTE"), m_invoices.get(),
                          QStringLiteral("NUMERO"));
    schede.addLookupField(QStringLiteral("DATAFATTURA"), QStringLiteral("IDFATTURACLIENTE"), m_invoices.get(),
                          QStringLiteral("DATAFAT"));
    schede.addLookupField(QStringLiteral("CODICEPREVENTIVO"), QStringLiteral("IDPREVENTIVO"), m_quotes.get(),
                          QStringLiteral("CODICEPREV"));
    schede.addLookupField(QStringLiteral("DATAPREVENTIVO"), QStringLiteral("IDPREVENTIVO"), m_quotes.get(),
                          QStringLiteral("DATAPREV"));

    // newCardDefaults (the key comes from SCHEDAID_GEN through the dataset).
    schede.onNewRecord([](Dataset &d) {
        // Starts at 1, the same value createFromQuote uses when a quote has no TIPOPREVENTIVO.
        d.setValue(QStringLiteral("TIPOOPERAZIONE"), 1);
        d.setValue(QStringLiteral("STATO"), "APERTO");
        d.setValue(QStringLiteral("FATTURATO"), "NO");
        d.setValue(QStringLiteral("COMPENSIGENERATI"), "NO");
        d.setValue(QStringLiteral("DATAINIZIO"), QDate::currentDate());
        d.setValue(QStringLiteral("OMAGGIO"), "NO");
    });

    // copyCustomer, copyProjectManager and the contact's mail, while the card is edited.
    schede.onFieldChange(QStringLiteral("IDCLIENTE"), [this](Dataset &d) {
        db::Statement q(m_data.transaction(QStringLiteral("ClientiTR")),
                        QStringLiteral("SELECT CODICECLIENTE, CODICENUMERICO, EMAIL, RAGIONE, NOME, "
                                       "REFERENTEAMMINISTRATIVO FROM CLIENTI WHERE IDCLIENTE = :id"));
        q.bind(QStringLiteral("id"), d.value(QStringLiteral("IDCLIENTE"))).execute();
        // When the customer is not found, the fields copied earlier are left as they were.
        if (!q.next())
            return;
        d.setValue(QStringLiteral("CODICECLIENTE"), q.value(0));
        d.setValue(QStringLiteral("CODICENUMERICO"), q.value(1));
        // REFERENTE receives the customer's EMAIL here; a later IDREFERENTE change replaces it
        // with the contact's own address.
        d.setValue(QStringLiteral("REFERENTE"), q.value(2));
        d.setValue(QStringLiteral("RAGIONECLIENTE"), q.value(3));
        d.setValue(QStringLiteral("NOMECLIENTE"), q.value(4));
        d.setValue(QStringLiteral("REFERENTEAMMINISTRATIVO"), q.value(5));
        q.closeCursor();
    });
    schede.onFieldChange(QStringLiteral("PM"), [this](Dataset &d) {
        db::Statement q(m_data.transaction(QStringLiteral("ClientiTR")),
                        QStringLiteral("SELECT EMAIL FROM UTENTI WHERE CODICEUTENTE = :pm"));
        q.bind(QStringLiteral("pm"), d.value(QStringLiteral("PM")));
        d.setValue(QStringLiteral("CONTATTOPM"), q.scalar());
    });
    schede.onFieldChange(QStringLiteral("IDREFERENTE"), [this](Dataset &d) {
        // Clearing the contact keeps whatever address REFERENTE already holds, such as the
        // customer's.
        if (d.value(QStringLiteral("IDREFERENTE")).isNull())
            return;
        db::Statement q(m_data.transaction(QStringLiteral("ClientiTR")),
                        QStringLiteral("SELECT EMAIL FROM REFERENTI WHERE IDREFERENTE = :id"));
        q.bind(QStringLiteral("id"), d.value(QStringLiteral("IDREFERENTE")));
        d.setValue(QStringLiteral("REFERENTE"), q.scalar());
    });

    Dataset &elementi = elements();
    elementi.addCalculatedField(QStringLiteral("OMAGGIOCALC"), [](const Dataset &d, int row) {
        return Value(omaggioText(d.value(row, QStringLiteral("OMAGGIO")).toString()));
    });
    // newElementDefaults: the card's key columns.
    elementi.onNewRecord([this](Dataset &e) {
        // Values come from the card's current row, so an element must be added while its card is
        // the current row.
        Dataset &card = cards();
        for (const char *f : {"CODICECLIENTE", "CODICENUMERICO", "IDCLIENTE", "TIPOOPERAZIONE", "PROGRESSIVO",
                              "DATAINIZIO", "IDSCHEDA"})
            e.setValue(QString::fromLatin1(f), card.value(QString::fromLatin1(f)));
        e.setValue(QStringLiteral("PERCENTUALEVARIAZIONE"), Money());
        e.setValue(QStringLiteral("STATOCOMPETENZAMINIMA"), "NO");
        e.setValue(QStringLiteral("COMPENSIGENERATI"), "NO");
    });

    // costRowChanged, costRowsChanged.
    const std::pair<Dataset *, bool> costs[] = {{&translatorCosts(), true}, {&designerCosts(), false}};
    for (const auto &[rows, translator] : costs) {
        // Runs when either factor changes, so TOTALE follows the row while it is still being
        // edited.
        auto total = [](Dataset &r) {
            r.setValue(QStringLiteral("TOTALE"), costRowTotal(r.value(QStringLiteral("QUANTITA")).toMoney(),
                                                              r.value(QStringLiteral("PREZZO")).toMoney()));
        };
        rows->onFieldChange(QStringLiteral("QUANTITA"), total);
        rows->onFieldChange(QStringLiteral("PREZZO"), total);
        rows->afterPost([this, kind = translator](Dataset &) { costRowsChanged(kind); });
        rows->afterDelete([this, kind = translator](Dataset &) { costRowsChanged(kind); });
    }
}

void JobCardData::costRowsChanged(bool translator)
{
    Dataset &e = elements();
    // Nothing is updated when no element is open or selected. An element still in Insert state is
    // also left alone, since the edit and post below act on the current row.
    if (!e.isOpen() || e.currentRow() < 0 || e.state() == Dataset::State::Insert)
        return;
    // Sums TOTALE over the cost rows that share the element's IDSCHEDA and NUMEROELEMENTO. For
    // example, rows of 120.00 and 30.50 give 150.50.
    db::Statement sum(e.transaction(),
                      translator ? QStringLiteral("SELECT SUM(TOTALE) FROM TARIFFETRADUTTORIELEMENTO WHERE IDSCHEDA = "
                                                  ":idscheda AND NUMEROELEMENTO = :numeroelemento")
                                 : QStringLiteral("SELECT SUM(TOTALE) FROM TARIFFEGRAFICIELEMENTO WHERE IDSCHEDA = "
                                                  ":idscheda AND NUMEROELEMENTO = :numeroelemento"));
    sum.bind(QStringLiteral("idscheda"), e.value(QStringLiteral("IDSCHEDA")))
        .bind(QStringLiteral("numeroelemento"), e.value(QStringLiteral("NUMEROELEMENTO")));
    const Money total = sum.scalar().toMoney();
    // The element is edited and posted at once, so every cost-row write also writes the element.
    e.edit();
    e.setValue(translator ? QStringLiteral("TOTALETRADUTTORE") : QStringLiteral("TOTALEGRAFICO"), total);
    e.post();
}

} // namespace versatio::sales
