#pragma once

#include "accounting/chart/CausalsRegister.h"
#include "ui/FormRegisterWindow.h"

#include <memory>

namespace versatio::app {
class TData;
}

namespace versatio::accounting {

// "Codici Causali Contabili": the list of causals and their two fields.
class TCausaliContabiliForm : public ui::FormRegisterWindow {
    Q_OBJECT
public:
    TCausaliContabiliForm(app::TData &data, ui::Prompter &prompter, QWidget *parent = nullptr);
    ~TCausaliContabiliForm() override;

private:
    TCausaliContabiliForm(std::unique_ptr<CausalsRegister> causals, ui::Prompter &prompter, QWidget *parent);

    std::unique_ptr<CausalsRegister> m_causals;
};

} // namespace versatio::accounting
