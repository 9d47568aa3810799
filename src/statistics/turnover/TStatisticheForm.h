#pragma once

#include "app/TTemplateForm.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class Prompter;
class SearchPicker;
}

namespace versatio::statistics {

class StatisticheController;
class TurnoverChartView;

// " STATISTICHE FATTURATO": the criteria across the top, the three totals at
// the left, the chart filling the rest. Holds no rule: clicks go to the controller.
class TStatisticheForm : public app::TTemplateForm {
    Q_OBJECT
public:
    TStatisticheForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent = nullptr);
    ~TStatisticheForm() override;

    StatisticheController &controller() const { return *m_controller; }
    TurnoverChartView *chartView() const { return m_chart; }
    ui::SearchPicker *customerList() const { return m_customer; }
    QCheckBox *dateCriterion() const { return m_r1; }
    QCheckBox *customerCriterion() const { return m_r2; }
    QLineEdit *dataIniziale() const { return m_dataIniziale; }
    QLineEdit *dataFinale() const { return m_dataFinale; }
    QLineEdit *totImponibile() const { return m_totImponibile; }
    QLineEdit *totSpese() const { return m_totSpese; }
    QLineEdit *utilePerdita() const { return m_utilePerdita; }

    void updateCriteria();
    void searchStatistics();
    void Stampa();
    void SalvaPng();
    void SalvaPdf();
    // The chart drawn in the shape of the printed page.
    QImage printImage() const;

private:
    QWidget *buildCriteria();
    QWidget *buildResults();
    void showResult();

    app::TData &m_data;
    std::unique_ptr<StatisticheController> m_controller;
    QCheckBox *m_r1 = nullptr, *m_r2 = nullptr;
    QLineEdit *m_dataIniziale = nullptr, *m_dataFinale = nullptr;
    ui::SearchPicker *m_customer = nullptr;
    QLineEdit *m_totImponibile = nullptr, *m_totSpese = nullptr, *m_utilePerdita = nullptr;
    QPushButton *m_stampa = nullptr, *m_png = nullptr, *m_pdf = nullptr;
    TurnoverChartView *m_chart = nullptr;
};

} // namespace versatio::statistics
