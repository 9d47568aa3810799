#include "app/SharedDatasets.h"

namespace versatio::app {

namespace {

// A dataset of quotes or job cards: they all live on SchedeTR.
SharedDatasetDefinition def(const char *name, const char *select, const char *table = "", QStringList key = {})
{
    return sharedDataset(name, "SchedeTR", select, table, std::move(key));
}

} // namespace

std::vector<SharedDatasetDefinition> salesDatasets()
{
    // ---- Quotes ------------------------------------------------------------
    // Header and lines on SchedeTR; the quotes window commits them at its save.
    // The lines keep their changes in memory until the quote is saved.
    std::vector<SharedDatasetDefinition> quotes;
    {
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
        // The year as a range of days: the index on (IDCLIENTE, DATAPREV) serves it.
        SharedDatasetDefinition next = def("NextPreventivo", "select max(progressivo) from preventivi where "
                                                             "dataprev >= :primo and dataprev < :prossimo and "
                                                             "idcliente = :idcliente");
        next.transaction = QStringLiteral("NextIDTR");
        quotes.push_back(next);
        // SetNullPrevSchede, the job-card unlink of a deleted quote, is a statement
        // run by the quotes controller, not a dataset.
    }

    std::vector<SharedDatasetDefinition> jobCards;

    // ---- Job cards -------------------------------------------------------
    // The card, its elements and the two kinds of cost rows, on SchedeTR;
    // the job cards window commits them (no commit-after-post here: a
    // cancelled card edit rolls back the elements written meanwhile).
    {
        SharedDatasetDefinition schede =
            def("Schede",
                "SELECT * FROM SCHEDE WHERE IDCLIENTE = -1 ORDER BY DATAINIZIO, CODICECLIENTE, CODICENUMERICO, "
                "TIPOOPERAZIONE, PROGRESSIVO",
                "SCHEDE", {"IDSCHEDA"});
        schede.generator = QStringLiteral("SCHEDAID_GEN");
        jobCards.push_back(schede);
        jobCards.push_back(def("SchedeList",
                               "SELECT * FROM SCHEDE ORDER BY DATAINIZIO, CODICECLIENTE, CODICENUMERICO, "
                               "TIPOOPERAZIONE, PROGRESSIVO"));
        SharedDatasetDefinition elementi =
            def("ElementiScheda", "SELECT * FROM ELEMENTISCHEDA WHERE IDSCHEDA = :IDSCHEDA ORDER BY NUMEROELEMENTO",
                "ELEMENTISCHEDA", {"IDSCHEDA", "NUMEROELEMENTO"});
        elementi.master = QStringLiteral("Schede");
        elementi.masterFields = {{QStringLiteral("IDSCHEDA"), QStringLiteral("IDSCHEDA")}};
        jobCards.push_back(elementi);
        const QHash<QString, QString> byElement = {{QStringLiteral("IDSCHEDA"), QStringLiteral("IDSCHEDA")},
                                                   {QStringLiteral("NUMEROELEMENTO"), QStringLiteral("NUMEROELEMENTO")}};
        SharedDatasetDefinition tte =
            def("TTE",
                "SELECT * FROM TARIFFETRADUTTORIELEMENTO WHERE IDSCHEDA = :IDSCHEDA AND NUMEROELEMENTO = "
                ":NUMEROELEMENTO ORDER BY TARIFFATRADUTTORE",
                "TARIFFETRADUTTORIELEMENTO", {"IDSCHEDA", "NUMEROELEMENTO", "TARIFFATRADUTTORE"});
        tte.master = QStringLiteral("ElementiScheda");
        tte.masterFields = byElement;
        jobCards.push_back(tte);
        SharedDatasetDefinition tge =
            def("TGE",
                "SELECT * FROM TARIFFEGRAFICIELEMENTO WHERE IDSCHEDA = :IDSCHEDA AND NUMEROELEMENTO = "
                ":NUMEROELEMENTO ORDER BY TARIFFAGRAFICO",
                "TARIFFEGRAFICIELEMENTO", {"IDSCHEDA", "NUMEROELEMENTO", "TARIFFAGRAFICO"});
        tge.master = QStringLiteral("ElementiScheda");
        tge.masterFields = byElement;
        jobCards.push_back(tge);
        jobCards.push_back(def("NumeroElemento", "SELECT MAX(NUMEROELEMENTO) FROM ELEMENTISCHEDA WHERE IDSCHEDA = :idscheda"));
        jobCards.push_back(def("TotTTE", "SELECT SUM(TOTALE) FROM TARIFFETRADUTTORIELEMENTO WHERE IDSCHEDA = :idscheda "
                                         "AND NUMEROELEMENTO = :numeroelemento"));
        jobCards.push_back(def("TotTGE", "SELECT SUM(TOTALE) FROM TARIFFEGRAFICIELEMENTO WHERE IDSCHEDA = :idscheda "
                                         "AND NUMEROELEMENTO = :numeroelemento"));
        jobCards.push_back(def("TotCostiScheda",
                               "SELECT SUM(TOTALEGRAFICO) AS TOTGRAFICO, SUM(TOTALETRADUTTORE) AS TOTTRADUTTORE, "
                               "SUM(TOTALE) AS TOTALE FROM ELEMENTISCHEDA WHERE IDSCHEDA = :idscheda"));
        // The year as a range of days: the index on (IDCLIENTE, DATAINIZIO) serves it.
        SharedDatasetDefinition next = def("NextScheda", "select max(progressivo) from schede where datainizio >= "
                                                         ":primo and datainizio < :prossimo and idcliente = :idcliente");
        next.transaction = QStringLiteral("NextIDTR");
        jobCards.push_back(next);
    }

    for (auto &d : jobCards)
        quotes.push_back(std::move(d));
    return quotes;
}

} // namespace versatio::app
