#include "app/SharedDatasets.h"

namespace versatio::app {

// Filled as the windows of this area are built.
std::vector<SharedDatasetDefinition> salesDatasets()
{
    // ---- Quotes ------------------------------------------------------------
    // Header and lines on SchedeTR; the quotes window commits them at its save.
    // The lines keep their changes in memory until the quote is saved.
    std::vector<SharedDatasetDefinition> quotes;
    {
        auto def = [](const char *name, const char *select, const char *table = "", QStringList key = {}) {
            SharedDatasetDefinition d;
            d.name = QString::fromLatin1(name);
            d.transaction = QStringLiteral("SchedeTR");
            d.select = QString::fromLatin1(select);
            d.updateTable = QString::fromLatin1(table);
            d.keyFields = std::move(key);
            return d;
        };
        SharedDatasetDefinition preventivi =
            def("Preventivi",
                "SELECT * FROM PREVENTIVI WHERE IDCLIENTE = -1 ORDER BY DATAPREV, CODICECLIENTE, CODICENUMERICO, "
                "TIPOPREVENTIVO, PROGRESSIVO",
                "PREVENTIVI", {"IDPREVENTIVO"});
        preventivi.generator = QStringLiteral("PREVENTIVIID_GEN");
        quotes.push_back(preventivi);
        quotes.push_back(def("PreventiviList",
                             "SELECT * FROM PREVENTIVI ORDER BY CODICECLIENTE, CODICENUMERICO, TIPOPREVENTIVO, "
                             "PROGRESSIVO"));
        const QHash<QString, QString> byQuote = {{QStringLiteral("IDPREVENTIVO"), QStringLiteral("IDPREVENTIVO")}};
        SharedDatasetDefinition prevProd =
            def("PrevProd",
                "SELECT * FROM PREVPROD WHERE IDPREVENTIVO = :IDPREVENTIVO ORDER BY RIFERIMENTODOC, TIPO, DESCTARIFFA",
                "PREVPROD", {"RIGA", "IDPREVENTIVO"});
        prevProd.master = QStringLiteral("Preventivi");
        prevProd.masterFields = byQuote;
        quotes.push_back(prevProd);
        SharedDatasetDefinition prevProdSchede =
            def("PrevProdSchede",
                "SELECT DESCTARIFFA, TIPOTARIFFA, TARIFFA, ELEMENTOTARIFFA, SUM(QUANTITA) AS QUANTITA FROM PREVPROD "
                "WHERE IDPREVENTIVO = :IDPREVENTIVO AND TIPO <> 'Z' AND TIPO <> 'ZZ' GROUP BY DESCTARIFFA, "
                "TIPOTARIFFA, TARIFFA, ELEMENTOTARIFFA ORDER BY DESCTARIFFA, TIPOTARIFFA");
        prevProdSchede.master = QStringLiteral("Preventivi");
        prevProdSchede.masterFields = byQuote;
        quotes.push_back(prevProdSchede);
        SharedDatasetDefinition next = def("NextPreventivo", "select max(progressivo) from preventivi where "
                                                             "extract(year from dataprev) = :anno and idcliente = "
                                                             ":idcliente");
        next.transaction = QStringLiteral("NextIDTR");
        quotes.push_back(next);
        // SetNullPrevSchede, the job-card unlink of a deleted quote, is a statement
        // run by the quotes controller, not a dataset.
    }

    return quotes;
}

} // namespace versatio::app
