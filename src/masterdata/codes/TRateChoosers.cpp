/*
 * Two "Aggiungi Tariffa" choosers share one column layout and read the chosen rate from the
 * current row of their dataset. TListaTariffeForm lists the data module's shared catalogue, which
 * it neither owns nor closes. TTariffeSoggettiForm owns a dataset opened for one party and closes
 * it when it is destroyed.
 */
#include "masterdata/codes/TRateChoosers.h"

#include "app/TData.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "ui/DatasetModel.h"

namespace versatio::masterdata {

namespace {

// Builds the three grid columns, with PREZZO shown through the given price format.
std::vector<ui::GridColumn> rateColumns(const QString &priceFormat)
{
    return {
        ui::GridColumn(QStringLiteral("TARIFFA")).sized(180),
        ui::GridColumn(QStringLiteral("ELEMENTO")).sized(140),
        ui::GridColumn(QStringLiteral("PREZZO")).formatted(priceFormat).sized(130),
    };
}

} // namespace

TListaTariffeForm::TListaTariffeForm(app::TData &dataModule, const QString &tipo, QWidget *parent)
    : ListChoiceDialog(QStringLiteral("Aggiungi Tariffa"), openRateCatalogue(dataModule, tipo),
                       rateColumns(QString::fromLatin1(kRatePattern)), parent),
      m_rates(dataModule.dataset(QStringLiteral("TariffeList")))
{
    setObjectName(QStringLiteral("TListaTariffeForm"));
}

std::optional<ChosenRate> TListaTariffeForm::chosen() const
{
    return rateAtCurrentRow(m_rates);
}

// Opens the party's rates and hands their ownership to the private constructor.
TTariffeSoggettiForm::TTariffeSoggettiForm(app::TData &dataModule, const QString &tipo, int idSoggetto, QWidget *parent)
    : TTariffeSoggettiForm(openPartyRates(dataModule, tipo, idSoggetto), parent)
{
}

// The base is initialised before m_rates, so *rates is still valid when the dialog takes it.
// Moving it into m_rates afterwards keeps the dataset alive as long as the form.
TTariffeSoggettiForm::TTariffeSoggettiForm(std::unique_ptr<db::Dataset> rates, QWidget *parent)
    : ListChoiceDialog(QStringLiteral("Aggiungi Tariffa"), *rates,
                       rateColumns(QString::fromLatin1(kRatePattern)), parent),
      m_rates(std::move(rates))
{
    setObjectName(QStringLiteral("TTariffeSoggettiForm"));
}

TTariffeSoggettiForm::~TTariffeSoggettiForm()
{
    // The list's model goes with the dialog; the rows go after it.
    delete model();
    // The dataset is closed here, and the unique_ptr destroys it once the destructor body ends.
    m_rates->close();
}

std::optional<ChosenRate> TTariffeSoggettiForm::chosen() const
{
    return rateAtCurrentRow(*m_rates);
}

} // namespace versatio::masterdata
