#pragma once

#include "ui/GridRegisterWindow.h"

class QAction;
class QPushButton;

namespace versatio::app {
class TData;
}

namespace versatio::masterdata {

class PriceListChooser;

// The configuration of the default price-list grid: columns, delete question.
ui::GridRegisterConfig defaultPriceListConfig(app::TData &dataModule);

// "Listino di Default Clienti": the default price list of the current list,
// edited in a grid with the register buttons; "Eliminare Voce Selezionata" in
// the grid's context menu; "Chiudi".
class TListinoDefaultForm : public ui::GridRegisterWindow {
    Q_OBJECT
public:
    TListinoDefaultForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent = nullptr);

    QAction *deleteAction() const { return m_delete; }
    QPushButton *closeButton() const { return m_close; }
    PriceListChooser *listChooser() const { return m_chooser; }

private:
    QAction *m_delete;
    QPushButton *m_close;
    PriceListChooser *m_chooser;
};

} // namespace versatio::masterdata
