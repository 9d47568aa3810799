#pragma once

#include "masterdata/codes/ListChoiceDialog.h"
#include "masterdata/codes/RateChoice.h"

#include <memory>
#include <optional>

namespace versatio::app {
class TData;
}

namespace versatio::masterdata {

// "Aggiungi Tariffa": a catalogue rate of type `tipo` ("T" or "G") from the
// shared `TariffeList`. After "OK" the chosen rate is the current row of
// `TariffeList` (also given by chosen()); the caller closes `TariffeList`.
//
//   TListaTariffeForm chooser(dataModule, "T", this);
//   if (chooser.exec() == QDialog::Accepted) { auto rate = chooser.chosen(); ... }
//   dataModule.dataset("TariffeList").close();
class TListaTariffeForm : public ListChoiceDialog {
    Q_OBJECT
public:
    TListaTariffeForm(app::TData &dataModule, const QString &tipo, QWidget *parent = nullptr);
    std::optional<ChosenRate> chosen() const;

private:
    db::Dataset &m_rates;
};

// "Aggiungi Tariffa" for the job cards: one of the rates linked to a
// translator (`tipo` "T") or a graphic designer ("G") with key `idSoggetto`.
class TTariffeSoggettiForm : public ListChoiceDialog {
    Q_OBJECT
public:
    TTariffeSoggettiForm(app::TData &dataModule, const QString &tipo, int idSoggetto, QWidget *parent = nullptr);
    ~TTariffeSoggettiForm() override;
    // The current row: TARIFFA, ELEMENTO, PREZZO.
    std::optional<ChosenRate> chosen() const;
    db::Dataset &rates() const { return *m_rates; }

private:
    TTariffeSoggettiForm(std::unique_ptr<db::Dataset> rates, QWidget *parent);
    std::unique_ptr<db::Dataset> m_rates;
};

} // namespace versatio::masterdata
