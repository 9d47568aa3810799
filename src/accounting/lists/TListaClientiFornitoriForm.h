#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::accounting {

class ListaClientiFornitoriController;

// The annual customer and supplier list: the year, the file ("Genera Lista
// Clienti Fornitori 2007") and the purchase list in a grid.
class TListaClientiFornitoriForm : public QDialog {
    Q_OBJECT
public:
    TListaClientiFornitoriForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent = nullptr);
    ~TListaClientiFornitoriForm() override;

    ListaClientiFornitoriController &controller() const { return *m_controller; }
    QSpinBox *yearBox() const { return m_year; }
    QPushButton *generateButton() const { return m_generate; }
    QTableView *grid() const { return m_grid; }
    QLabel *emptyLabel() const { return m_empty; }

    void GeneraLista();
    void GeneraListaAcquisto();

private:
    std::unique_ptr<ListaClientiFornitoriController> m_controller;
    QSpinBox *m_year = nullptr;
    QPushButton *m_generate = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_empty = nullptr;
};

} // namespace versatio::accounting
