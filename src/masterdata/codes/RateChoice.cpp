/*
 * Reads the chosen rate from a rate list and opens the two kinds of rate list. One is the shared
 * catalogue TariffeList, filtered by type. The other is a new read-only dataset of the rates
 * linked to one translator or graphic designer.
 */
#include "masterdata/codes/RateChoice.h"

#include "app/TData.h"
#include "db/Dataset.h"

#include <stdexcept>

namespace versatio::masterdata {

std::optional<ChosenRate> rateAtCurrentRow(const db::Dataset &rates)
{
    // A closed list, or one without a current row, gives no rate.
    if (!rates.isOpen() || rates.currentRow() < 0)
        return std::nullopt;
    return ChosenRate{rates.value(QStringLiteral("TARIFFA")).toString(),
                      rates.value(QStringLiteral("ELEMENTO")).toString(),
                      rates.value(QStringLiteral("PREZZO")).toMoney()};
}

db::Dataset &openRateCatalogue(app::TData &data, const QString &tipo)
{
    db::Dataset &list = data.dataset(QStringLiteral("TariffeList"));
    // TariffeList is shared, so reopening it with a new tipo changes what every other user of it
    // sees.
    list.close();
    list.setParam(QStringLiteral("tipo"), tipo);
    list.open();
    return list;
}

std::unique_ptr<db::Dataset> openPartyRates(app::TData &data, const QString &tipo, int idSoggetto)
{
    QString sql;
    if (tipo == QLatin1String("T"))
        sql = QStringLiteral("SELECT TT.TARIFFA, T.ELEMENTO, T.PREZZO FROM TARIFFETRADUTTORI TT, TARIFFE T "
                             "WHERE TT.TARIFFA = T.TARIFFA AND TT.IDTRADUTTORE = :idsoggetto ORDER BY TT.TARIFFA");
    else if (tipo == QLatin1String("G"))
        sql = QStringLiteral("SELECT TT.TARIFFA, T.ELEMENTO, T.PREZZO FROM TARIFFEGRAFICI TT, TARIFFE T "
                             "WHERE TT.TARIFFA = T.TARIFFA AND TT.IDGRAFICO = :idsoggetto ORDER BY TT.TARIFFA");
    else
        throw std::invalid_argument("Tipo di soggetto sconosciuto: " + tipo.toStdString());
    // Any other tipo has already thrown before a dataset exists. The caller owns the returned
    // dataset, which runs on the ClientiTR transaction.
    auto ds = std::make_unique<db::Dataset>(data.transaction(QStringLiteral("ClientiTR")),
                                            QStringLiteral("TariffeSoggetti"));
    ds->setSelectSql(sql);
    ds->setReadOnly(true);
    ds->setParam(QStringLiteral("idsoggetto"), db::Value(static_cast<std::int64_t>(idSoggetto)));
    ds->open();
    return ds;
}

} // namespace versatio::masterdata
