#include "app/SharedDatasets.h"

namespace versatio::app {

namespace {

SharedDatasetDefinition codeTable(const char *name, const char *select, const char *table, QStringList key)
{
    SharedDatasetDefinition d;
    d.name = QString::fromLatin1(name);
    d.transaction = QStringLiteral("ClientiTR");
    d.select = QString::fromLatin1(select);
    d.updateTable = QString::fromLatin1(table);
    d.keyFields = std::move(key);
    d.commitAfterPost = true;
    d.reopensLanguageLists = true;
    return d;
}

} // namespace

std::vector<SharedDatasetDefinition> companyAndCodeDatasets()
{
    std::vector<SharedDatasetDefinition> c;

    SharedDatasetDefinition privato;
    privato.name = QStringLiteral("Privato");
    privato.transaction = QStringLiteral("PrivatoTR");
    privato.select = QStringLiteral("SELECT * FROM PRIVATO");
    privato.updateTable = QStringLiteral("PRIVATO");
    privato.keyFields = {QStringLiteral("RAGIONE")}; // the table holds one row and no key
    c.push_back(privato);

    SharedDatasetDefinition um;
    um.name = QStringLiteral("UM");
    um.transaction = QStringLiteral("UMTR");
    um.select = QStringLiteral("SELECT * FROM UM");
    um.updateTable = QStringLiteral("UM");
    um.keyFields = {QStringLiteral("UM")};
    c.push_back(um);

    c.push_back(codeTable("Lingue", "select * from LINGUE ORDER BY LINGUA", "LINGUE", {"LINGUA"}));
    c.push_back(codeTable("LingueList1", "select * from LINGUE ORDER BY LINGUA", "LINGUE", {"LINGUA"}));
    c.push_back(codeTable("LingueList2", "select * from LINGUE ORDER BY LINGUA", "LINGUE", {"LINGUA"}));
    c.push_back(codeTable("Settori", "SELECT * FROM SETTORI ORDER BY SETTORE", "SETTORI", {"SETTORE"}));
    c.push_back(codeTable("CategorieFiscali", "SELECT * FROM CATEGORIEFISCALI ORDER BY CAMPONOTE",
                          "CATEGORIEFISCALI", {"CATEGORIA"}));
    c.push_back(codeTable("ElementiTariffe", "SELECT * FROM ELEMENTITARIFFE ORDER BY ELEMENTO",
                          "ELEMENTITARIFFE", {"ELEMENTO"}));
    c.push_back(codeTable("Tariffe", "SELECT * FROM TARIFFE ORDER BY TARIFFA", "TARIFFE", {"TARIFFA"}));

    SharedDatasetDefinition codiciIva;
    codiciIva.name = QStringLiteral("CodiciIva");
    codiciIva.transaction = QStringLiteral("ClientiTR");
    codiciIva.select = QStringLiteral("select * from CODICIIVA order by codiceiva ");
    codiciIva.updateTable = QStringLiteral("CODICIIVA");
    codiciIva.keyFields = {QStringLiteral("CODICEIVA")};
    c.push_back(codiciIva);

    SharedDatasetDefinition pagamenti;
    pagamenti.name = QStringLiteral("Pagamenti");
    pagamenti.transaction = QStringLiteral("ClientiTR");
    pagamenti.select = QStringLiteral("select * from PAGAMENTI order by CODICEPAGAMENTO");
    pagamenti.updateTable = QStringLiteral("PAGAMENTI");
    pagamenti.keyFields = {QStringLiteral("CODICEPAGAMENTO")};
    c.push_back(pagamenti);

    // Price lists. The datasets that belong to a customer follow `Clienti`;
    // the current list's name reaches them through the masterdata price-list
    // rules (installPriceListRules), which also fill new rows' keys.
    const QString zeroRates = QStringLiteral("TARIFFA=0;TARIFFA100=0;TARIFFA7599=0;TARIFFALESS75=0;RIPETIZIONI=0");

    SharedDatasetDefinition listini;
    listini.name = QStringLiteral("Listini");
    listini.transaction = QStringLiteral("ClientiTR");
    listini.select = QStringLiteral("SELECT * FROM LISTINI ORDER BY NOMELISTINO");
    listini.updateTable = QStringLiteral("LISTINI");
    listini.keyFields = {QStringLiteral("NOMELISTINO")};
    listini.commitAfterPost = true;
    listini.commitAfterDelete = true;
    c.push_back(listini);

    SharedDatasetDefinition listinoDefault;
    listinoDefault.name = QStringLiteral("ListinoDefault");
    listinoDefault.transaction = QStringLiteral("ClientiTR");
    listinoDefault.select = QStringLiteral("SELECT * FROM LISTINODEFAULT WHERE NOMELISTINO = :NOMELISTINO "
                                           "ORDER BY LINGUASOURCE, LINGUATARGET, ELEMENTO");
    listinoDefault.updateTable = QStringLiteral("LISTINODEFAULT");
    listinoDefault.keyFields = {QStringLiteral("LINGUASOURCE"), QStringLiteral("LINGUATARGET"),
                                QStringLiteral("ELEMENTO"), QStringLiteral("NOMELISTINO")};
    listinoDefault.master = QStringLiteral("Listini");
    listinoDefault.masterFields = {{QStringLiteral("NOMELISTINO"), QStringLiteral("NOMELISTINO")}};
    listinoDefault.commitAfterPost = true;
    listinoDefault.commitAfterDelete = true;
    listinoDefault.newRecordDefaults = zeroRates;
    c.push_back(listinoDefault);

    SharedDatasetDefinition listinoClienti;
    listinoClienti.name = QStringLiteral("ListinoClienti");
    listinoClienti.transaction = QStringLiteral("ClientiTR");
    listinoClienti.select = QStringLiteral("SELECT * FROM LISTINOCLIENTI WHERE IDCLIENTE = :IDCLIENTE AND "
                                           "NOMELISTINO = :NOMELISTINO ORDER BY LINGUASOURCE, LINGUATARGET, ELEMENTO");
    listinoClienti.updateTable = QStringLiteral("LISTINOCLIENTI");
    listinoClienti.keyFields = {QStringLiteral("CODICECLIENTE"), QStringLiteral("CODICENUMERICO"),
                                QStringLiteral("IDCLIENTE"),     QStringLiteral("LINGUASOURCE"),
                                QStringLiteral("LINGUATARGET"),  QStringLiteral("ELEMENTO"),
                                QStringLiteral("NOMELISTINO")};
    listinoClienti.master = QStringLiteral("Clienti");
    listinoClienti.masterFields = {{QStringLiteral("IDCLIENTE"), QStringLiteral("IDCLIENTE")}};
    listinoClienti.commitAfterPost = true;
    listinoClienti.commitAfterDelete = true;
    listinoClienti.newRecordDefaults = zeroRates;
    c.push_back(listinoClienti);

    SharedDatasetDefinition getListino;
    getListino.name = QStringLiteral("GetListinoCliente");
    getListino.transaction = QStringLiteral("ClientiTR");
    getListino.select = QStringLiteral("SELECT * FROM LISTINOCLIENTI WHERE IDCLIENTE = :idcliente AND "
                                       "NOMELISTINO = :NOMELISTINO ORDER BY LINGUASOURCE, LINGUATARGET, ELEMENTO");
    c.push_back(getListino);

    SharedDatasetDefinition tariffeList;
    tariffeList.name = QStringLiteral("TariffeList");
    tariffeList.transaction = QStringLiteral("ClientiTR");
    tariffeList.select = QStringLiteral("SELECT * FROM TARIFFE WHERE TIPO = :tipo ORDER BY TARIFFA");
    c.push_back(tariffeList);

    SharedDatasetDefinition tariffeClienti;
    tariffeClienti.name = QStringLiteral("TariffeClienti");
    tariffeClienti.transaction = QStringLiteral("ClientiTR");
    tariffeClienti.select = QStringLiteral("SELECT * FROM TARIFFECLIENTI WHERE IDCLIENTE = :IDCLIENTE ORDER BY TARIFFA");
    tariffeClienti.updateTable = QStringLiteral("TARIFFECLIENTI");
    tariffeClienti.keyFields = {QStringLiteral("CODICECLIENTE"), QStringLiteral("TARIFFA"),
                                QStringLiteral("CODICENUMERICO"), QStringLiteral("IDCLIENTE")};
    tariffeClienti.master = QStringLiteral("Clienti");
    tariffeClienti.masterFields = {{QStringLiteral("IDCLIENTE"), QStringLiteral("IDCLIENTE")}};
    c.push_back(tariffeClienti);

    return c;
}

} // namespace versatio::app
