#pragma once

#include "masterdata/codes/ListChoiceDialog.h"
#include "masterdata/codes/PricePicker.h"

#include <memory>

namespace versatio::app {
class TData;
}

namespace versatio::masterdata {

class PriceListChooser;

// "Listino di Default Clienti": the price picker of the quotes and job cards.
// Shows the customer's rows of the current price list; a click on a rate cell
// records the pick (a click on a language or element cell picks nothing).
//
//   TGetListinoForm picker(dataModule, idCliente, this);
//   if (picker.exec() == QDialog::Accepted && picker.pick()) {
//       const PricePick &p = *picker.pick();   // value, field, title, elemento, languages
//   }
// The form closes `GetListinoCliente` when it is destroyed.
class TGetListinoForm : public ListChoiceDialog {
    Q_OBJECT
public:
    TGetListinoForm(app::TData &dataModule, int idCliente, QWidget *parent = nullptr);
    ~TGetListinoForm() override;

    const std::optional<PricePick> &pick() const { return m_picker->pick(); }
    PricePicker &picker() const { return *m_picker; }
    PriceListChooser *listChooser() const { return m_chooser; }

private:
    TGetListinoForm(std::unique_ptr<PricePicker> picker, app::TData &dataModule, QWidget *parent);

    std::unique_ptr<PricePicker> m_picker;
    PriceListChooser *m_chooser;
};

} // namespace versatio::masterdata
