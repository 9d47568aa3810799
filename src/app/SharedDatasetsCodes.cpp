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

    return c;
}

} // namespace versatio::app
