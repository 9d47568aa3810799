#pragma once

#include "ui/GridColumn.h"
#include "ui/RegisterConfig.h"
#include "ui/RegisterController.h"

#include <QDialog>
#include <QSize>
#include <vector>

class QTableView;

namespace versatio::db {
class Dataset;
class Transaction;
}

namespace versatio::ui {

class DatasetDelegate;
class DatasetModel;
class RegisterButtons;

struct GridRegisterConfig {
    QString caption;
    std::vector<GridColumn> columns;
    RegisterConfig register_;
    // Every letter typed in the grid becomes a capital.
    bool upperCaseTyping = true;
    QSize size{560, 420};
};

// A register of one editable grid over a dataset with the buttons "Nuovo",
// "Modifica", "Elimina" / "Salva", "Annulla". Closing is refused while a row
// is inserted or edited.
class GridRegisterWindow : public QDialog, private RegisterView {
    Q_OBJECT
public:
    GridRegisterWindow(db::Dataset &dataset, db::Transaction &transaction, Prompter &prompter,
                       GridRegisterConfig config, QWidget *parent = nullptr);

    RegisterController &controller() { return *m_controller; }
    QTableView *grid() const { return m_grid; }
    DatasetModel *model() const { return m_model; }
    RegisterButtons *buttons() const { return m_buttons; }

    // Closing (Esc, the title bar) is refused while a row is inserted or edited.
    void reject() override;

private:
    void focusFirstField() override;
    bool commitPendingInput() override;

    RegisterController *m_controller;
    DatasetModel *m_model;
    QTableView *m_grid;
    DatasetDelegate *m_delegate;
    RegisterButtons *m_buttons;
};

} // namespace versatio::ui
