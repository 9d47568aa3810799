#pragma once

// The three code tables kept with a list and edit fields (units of measure,
// payment terms, VAT codes), each a use of the shared form register.

#include "masterdata/codes/VatCodes.h"
#include "ui/FormRegisterWindow.h"

#include <memory>

class QPushButton;

namespace versatio::app {
class TData;
}

namespace versatio::masterdata {

// "Gestione Unità di Misura": list and messages.
ui::FormRegisterConfig unitsRegisterConfig();

class TUMForm : public ui::FormRegisterWindow {
    Q_OBJECT
public:
    TUMForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent = nullptr);
};

class TPagamentiForm : public ui::FormRegisterWindow {
    Q_OBJECT
public:
    TPagamentiForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent = nullptr);
};

// Works on its own rows (VatCodeTable); when it closes, the shared VAT-code
// list is re-read so that the other windows see the changes.
class TCodiciIvaForm : public ui::FormRegisterWindow {
    Q_OBJECT
public:
    TCodiciIvaForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent = nullptr);
    ~TCodiciIvaForm() override;

    VatCodeTable &table() const { return *m_table; }
    QPushButton *printButton() const { return m_print; }
    // "Stampa": the preview of "Lista Codici IVA" (replaced in tests).
    std::function<void(const std::vector<reports::templates::VatCodeRow> &)> showPrint;

    void done(int result) override;

private:
    TCodiciIvaForm(std::unique_ptr<VatCodeTable> table, app::TData &dataModule, ui::Prompter &prompter, QWidget *parent);

    std::unique_ptr<VatCodeTable> m_table;
    app::TData &m_data;
    QPushButton *m_print;
};

} // namespace versatio::masterdata
