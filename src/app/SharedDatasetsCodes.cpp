/*
 * Defines the company row, the code tables, VAT codes, payment terms and the price lists; all but
 * Privato and UM share the ClientiTR transaction.
 */
#include "app/SharedDatasets.h"

namespace versatio::app {

namespace {

// Every code table lives in ClientiTR, commits after each post and has each of its posts reopen
// the two language lists.
SharedDatasetDefinition codeTable(const char *name, const char *select, const char *table, QStringList key)
{
    SharedDatasetDefinition d = sharedDataset(name, "ClientiTR", select, table, std::move(key));
    d.commitAfterPost = true;
    d.reopensLanguageLists = true;
    return d;
}

} // namespace

std::vector<SharedDatasetDefinition> companyAndCodeDatasets()
{
    // Of these, ListinoClienti, GetListinoCliente, TariffeList and TariffeClienti are not in the
    // opening order, so they are opened by their windows; the others open at connection.
    std::vector<SharedDatasetDefinition> c;

    SharedDatasetDefinition privato = sharedDataset("Privato", "PrivatoTR", "SELECT * FROM PRIVATO", "PRIVATO",
                                                    {"RAGIONE"}); // the table holds one row and no key
    c.push_back(privato);
    // UM has its own transaction and no automatic commit.
    c.push_back(sharedDataset("UM", "UMTR", "SELECT * FROM UM", "UM", {"UM"}));

    // Lingue, LingueList1 and LingueList2 read the same table in the same order, as three separate
    // datasets.
    c.push_back(codeTable("Lingue", "select * from LINGUE ORDER BY LINGUA", "LINGUE", {"LINGUA"}));
    c.push_back(codeTable("LingueList1", "select * from LINGUE ORDER BY LINGUA", "LINGUE", {"LINGUA"}));
    c.push_back(codeTable("LingueList2", "select * from LINGUE ORDER BY LINGUA", "LINGUE", {"LINGUA"}));
    c.push_back(codeTable("Settori", "SELECT * FROM SETTORI ORDER BY SETTORE", "SETTORI", {"SETTORE"}));
    // Sorted by CAMPONOTE but keyed on CATEGORIA.
    c.push_back(codeTable("CategorieFiscali", "SELECT * FROM CATEGORIEFISCALI ORDER BY CAMPONOTE",
                          "CATEGORIEFISCALI", {"CATEGORIA"}));
    c.push_back(codeTable("ElementiTariffe", "SELECT * FROM ELEMENTITARIFFE ORDER BY ELEMENTO",
                          "ELEMENTITARIFFE", {"ELEMENTO"}));
    c.push_back(codeTable("Tariffe", "SELECT * FROM TARIFFE ORDER BY TARIFFA", "TARIFFE", {"TARIFFA"}));

    // Unlike the code tables, VAT codes and payment terms have no automatic commit and do not
    // reopen the language lists.
    c.push_back(sharedDataset("CodiciIva", "ClientiTR", "select * from CODICIIVA order by codiceiva ", "CODICIIVA",
                              {"CODICEIVA"}));
    c.push_back(sharedDataset("Pagamenti", "ClientiTR", "select * from PAGAMENTI order by CODICEPAGAMENTO",
                              "PAGAMENTI", {"CODICEPAGAMENTO"}));

    // Price lists. The datasets that belong to a customer follow `Clienti`;
    // the current list's name reaches them through the masterdata price-list
    // rules (installPriceListRules), which also fill new rows' keys.
    const QString zeroRates = QStringLiteral("TARIFFA=0;TARIFFA100=0;TARIFFA7599=0;TARIFFALESS75=0;RIPETIZIONI=0");
    // Price-list datasets commit after deletes as well as after posts.
    const auto priceList = [](SharedDatasetDefinition d) {
        d.commitAfterPost = true;
        d.commitAfterDelete = true;
        return d;
    };
    // The IDCLIENTE parameter is taken from the master's field of the same name.
    const QHash<QString, QString> byCustomer = {{QStringLiteral("IDCLIENTE"), QStringLiteral("IDCLIENTE")}};

    c.push_back(priceList(sharedDataset("Listini", "ClientiTR", "SELECT * FROM LISTINI ORDER BY NOMELISTINO",
                                        "LISTINI", {"NOMELISTINO"})));

    SharedDatasetDefinition listinoDefault = priceList(
        sharedDataset("ListinoDefault", "ClientiTR",
                      "SELECT * FROM LISTINODEFAULT WHERE NOMELISTINO = :NOMELISTINO "
                      "ORDER BY LINGUASOURCE, LINGUATARGET, ELEMENTO",
                      "LISTINODEFAULT", {"LINGUASOURCE", "LINGUATARGET", "ELEMENTO", "NOMELISTINO"}));
    // Follows Listini, whose NOMELISTINO fills the parameter of the same name.
    listinoDefault.master = QStringLiteral("Listini");
    listinoDefault.masterFields = {{QStringLiteral("NOMELISTINO"), QStringLiteral("NOMELISTINO")}};
    // A new price row starts with all five of its rates at zero.
    listinoDefault.newRecordDefaults = zeroRates;
    c.push_back(listinoDefault);

    SharedDatasetDefinition listinoClienti = priceList(sharedDataset(
        "ListinoClienti", "ClientiTR",
        "SELECT * FROM LISTINOCLIENTI WHERE IDCLIENTE = :IDCLIENTE AND "
        "NOMELISTINO = :NOMELISTINO ORDER BY LINGUASOURCE, LINGUATARGET, ELEMENTO",
        "LISTINOCLIENTI",
        {"CODICECLIENTE", "CODICENUMERICO", "IDCLIENTE", "LINGUASOURCE", "LINGUATARGET", "ELEMENTO", "NOMELISTINO"}));
    listinoClienti.master = QStringLiteral("Clienti");
    listinoClienti.masterFields = byCustomer;
    listinoClienti.newRecordDefaults = zeroRates;
    c.push_back(listinoClienti);

    // GetListinoCliente and TariffeList are read-only and have no master, so nothing in their
    // definitions fills :idcliente, :NOMELISTINO or :tipo.
    c.push_back(sharedDataset("GetListinoCliente", "ClientiTR",
                              "SELECT * FROM LISTINOCLIENTI WHERE IDCLIENTE = :idcliente AND "
                              "NOMELISTINO = :NOMELISTINO ORDER BY LINGUASOURCE, LINGUATARGET, ELEMENTO"));
    c.push_back(sharedDataset("TariffeList", "ClientiTR", "SELECT * FROM TARIFFE WHERE TIPO = :tipo ORDER BY TARIFFA"));

    // Follows Clienti as ListinoClienti does but, not being a price list, has no automatic commit.
    SharedDatasetDefinition tariffeClienti =
        sharedDataset("TariffeClienti", "ClientiTR",
                      "SELECT * FROM TARIFFECLIENTI WHERE IDCLIENTE = :IDCLIENTE ORDER BY TARIFFA", "TARIFFECLIENTI",
                      {"CODICECLIENTE", "TARIFFA", "CODICENUMERICO", "IDCLIENTE"});
    tariffeClienti.master = QStringLiteral("Clienti");
    tariffeClienti.masterFields = byCustomer;
    c.push_back(tariffeClienti);

    return c;
}

} // namespace versatio::app
