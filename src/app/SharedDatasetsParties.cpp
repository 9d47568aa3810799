/*
 * Defines the parties: customers with their contacts, translators and designers each with a
 * read-only list and detail tables that follow them, and suppliers in a transaction of their own.
 */
#include "app/SharedDatasets.h"

namespace versatio::app {

namespace {

// Read-only: no update table and no key, in ClientiTR.
SharedDatasetDefinition readOnly(const char *name, const char *select)
{
    return sharedDataset(name, "ClientiTR", select, "", {});
}

// A detail list following `master` by its key column of the same name.
SharedDatasetDefinition detail(const char *name, const char *select, const char *table, QStringList key,
                               const char *master, const char *masterKey)
{
    SharedDatasetDefinition d = sharedDataset(name, "ClientiTR", select, table, std::move(key));
    d.master = QString::fromLatin1(master);
    // The master's key column fills the select's parameter of the same name; for example,
    // Clienti's IDCLIENTE fills Referenti's :IDCLIENTE.
    d.masterFields = {{QString::fromLatin1(masterKey), QString::fromLatin1(masterKey)}};
    return d;
}

} // namespace

std::vector<SharedDatasetDefinition> partyDatasets()
{
    // Clienti, ClientiList, Referenti, Traduttori, TraduttoriList, LingueTrad, Grafici and
    // GraficiList open at connection; the other details and Fornitori are opened by their windows.
    std::vector<SharedDatasetDefinition> c;

    auto clienti = sharedDataset("Clienti", "ClientiTR", "SELECT * FROM CLIENTI ORDER BY RAGIONE, NOME", "CLIENTI",
                           {"IDCLIENTE"});
    // A new customer's key comes from the CLIENTI_GEN generator when a row is appended.
    clienti.generator = QStringLiteral("CLIENTI_GEN");
    clienti.commitAfterPost = true;
    c.push_back(clienti);
    // Reads the same rows in the same order as Clienti but cannot be edited.
    c.push_back(readOnly("ClientiList", "SELECT * FROM CLIENTI ORDER BY RAGIONE, NOME"));

    auto referenti = detail("Referenti", "SELECT * FROM REFERENTI WHERE IDCLIENTE = :IDCLIENTE ORDER BY NOMINATIVO",
                            "REFERENTI", {"IDREFERENTE"}, "Clienti", "IDCLIENTE");
    // Contacts get their own generated key and commit after each post, as customers do.
    referenti.generator = QStringLiteral("REFERENTI_GEN");
    referenti.commitAfterPost = true;
    c.push_back(referenti);

    auto traduttori = sharedDataset("Traduttori", "ClientiTR", "SELECT * FROM TRADUTTORI ORDER BY COGNOME, NOME",
                              "TRADUTTORI", {"IDTRADUTTORE"});
    // Translators and designers commit after each post but, unlike customers, have no generator.
    traduttori.commitAfterPost = true;
    c.push_back(traduttori);
    c.push_back(readOnly("TraduttoriList", "SELECT * FROM TRADUTTORI ORDER BY COGNOME, NOME"));
    // Has no ORDER BY, and its key is the translator plus LINGUAS and LINGUAT.
    c.push_back(detail("LingueTrad", "SELECT * FROM LINGUETRADUTTORI WHERE IDTRADUTTORE = :IDTRADUTTORE",
                       "LINGUETRADUTTORI", {"IDTRADUTTORE", "LINGUAS", "LINGUAT"}, "Traduttori", "IDTRADUTTORE"));
    // These translator details, like the designers' rates, have no automatic commit, unlike their
    // masters.
    c.push_back(detail("TraduttoriSettori",
                       "SELECT * FROM TRADUTTORISETTORI WHERE IDTRADUTTORE = :IDTRADUTTORE ORDER BY SETTORE",
                       "TRADUTTORISETTORI", {"IDTRADUTTORE", "SETTORE"}, "Traduttori", "IDTRADUTTORE"));
    c.push_back(detail("TariffeTraduttori",
                       "SELECT * FROM TARIFFETRADUTTORI WHERE IDTRADUTTORE = :IDTRADUTTORE ORDER BY TARIFFA",
                       "TARIFFETRADUTTORI", {"IDTRADUTTORE", "TARIFFA"}, "Traduttori", "IDTRADUTTORE"));

    auto grafici = sharedDataset("Grafici", "ClientiTR", "SELECT * FROM GRAFICI ORDER BY COGNOME, NOME", "GRAFICI",
                           {"IDGRAFICO"});
    grafici.commitAfterPost = true;
    c.push_back(grafici);
    c.push_back(readOnly("GraficiList", "SELECT * FROM GRAFICI ORDER BY COGNOME, NOME"));
    c.push_back(detail("TariffeGrafici",
                       "SELECT * FROM TARIFFEGRAFICI WHERE IDGRAFICO = :IDGRAFICO ORDER BY TARIFFA", "TARIFFEGRAFICI",
                       {"IDGRAFICO", "TARIFFA"}, "Grafici", "IDGRAFICO"));

    // No automatic commit: the suppliers window commits explicitly.
    c.push_back(sharedDataset("Fornitori", "FornitoriTR", "SELECT * FROM FORNITORI ORDER BY RAGIONE", "FORNITORI",
                        {"IDFORNITORE"}));
    return c;
}

} // namespace versatio::app
