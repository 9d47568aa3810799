/*
 * Builds the statistics window and wires it to a controller that holds every rule.
 * searchStatistics reads the criteria row (two check boxes, the date fields and the customer
 * picker) into a StatisticsInput and hands it to the controller. The controller's resultChanged
 * drives showResult, which copies the months into the chart and the totals into three read-only
 * fields. The print and PDF buttons pass the controller a print-shaped image of the chart, and the
 * PNG button passes the chart as shown. Ticking a box only enables its fields; the search runs on
 * Cerca or Enter in a date field.
 */
#include "statistics/turnover/TStatisticheForm.h"

#include "app/TData.h"
#include "reports/PreviewWindow.h"
#include "statistics/turnover/StatisticheController.h"
#include "statistics/turnover/TurnoverChartView.h"
#include "ui/DateEditBinding.h"
#include "ui/DateField.h"
#include "ui/SearchPicker.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QImage>
#include <QVBoxLayout>

namespace versatio::statistics {

namespace {

// Fields of a criterion that is not ticked are silver; their text stays readable.
const QString kCriteriaStyle = QStringLiteral(
    "QLineEdit:disabled, QComboBox:disabled { background: rgb(192, 192, 192); color: rgb(48, 48, 48); }");

// Read-only and right-aligned: the field shows a total and cannot be edited.
QLineEdit *totalField(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: white; font-weight: bold; }"));
    return e;
}

// The customers as the criteria list them, searched by the start of the name.
ui::PickerSource customerSource()
{
    ui::PickerSource s;
    s.table = QStringLiteral("CLIENTI");
    s.key = QStringLiteral("IDCLIENTE");
    s.shown = {QStringLiteral("RAGIONE"), QStringLiteral("NOME"), QStringLiteral("CITTA"), QStringLiteral("INDIRIZZO")};
    s.searched = {QStringLiteral("RAGIONE")};
    s.separator = QStringLiteral(" ");
    return s;
}

// The chart's shape on the printed page (277 x 140 mm).
constexpr QSize kPrintChartSize(1385, 700);

QPushButton *button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(text);
    return b;
}

} // namespace

TStatisticheForm::TStatisticheForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : app::TTemplateForm(QStringLiteral(" STATISTICHE FATTURATO"), parent), m_data(dataModule)
{
    setWindowTitle(QStringLiteral("StatisticheForm"));
    StatisticsView view;
    // The controller names fields by string; this maps each name onto its widget and ignores any
    // other name. It reads the members when called, so it can be built before the widgets exist.
    view.focusField = [this](const QString &field) {
        if (field == QLatin1String("DataIniziale"))
            m_dataIniziale->setFocus();
        else if (field == QLatin1String("DataFinale"))
            m_dataFinale->setFocus();
        else if (field == QLatin1String("Cliente"))
            m_customer->setFocus();
    };
    m_controller = std::make_unique<StatisticheController>(dataModule, prompter, view);

    body()->addWidget(buildCriteria());
    auto *lower = new QHBoxLayout;
    lower->addWidget(buildResults(), 0, Qt::AlignTop);
    m_chart = new TurnoverChartView(this);
    m_chart->setMinimumSize(500, 300);
    lower->addWidget(m_chart, 1);
    body()->addLayout(lower, 1);

    // The signal is connected before the explicit call, so later results reach the window; the
    // call itself shows the empty starting state.
    connect(m_controller.get(), &StatisticheController::resultChanged, this, &TStatisticheForm::showResult);
    // Fields of unticked criteria start disabled.
    updateCriteria();
    showResult();
}

TStatisticheForm::~TStatisticheForm() = default;

QWidget *TStatisticheForm::buildCriteria()
{
    auto *group = new QGroupBox(QStringLiteral("CRITERI DI RICERCA"), this);
    group->setStyleSheet(kCriteriaStyle);
    auto *row = new QHBoxLayout(group);
    m_r1 = new QCheckBox(QStringLiteral("Da Data:"), group);
    m_r1->setObjectName(QStringLiteral("R1"));
    m_dataIniziale = ui::dateField(group, QStringLiteral("DataIniziale"));
    m_dataFinale = ui::dateField(group, QStringLiteral("DataFinale"));
    m_r2 = new QCheckBox(QStringLiteral("Cognome/Ragione:"), group);
    m_r2->setObjectName(QStringLiteral("R2"));
    m_customer = new ui::SearchPicker(group);
    m_customer->setObjectName(QStringLiteral("ragioneFattureCB"));
    // The picker lists customers on the "ClientiTR" transaction in four columns and searches
    // RAGIONE only.
    m_customer->setSource(m_data.transaction(QStringLiteral("ClientiTR")), customerSource());
    m_customer->setMinimumWidth(320);
    auto *cerca = button(QStringLiteral("Cerca"), group);
    cerca->setDefault(true);

    row->addWidget(m_r1);
    row->addWidget(m_dataIniziale);
    row->addWidget(new QLabel(QStringLiteral("a Data:"), group));
    row->addWidget(m_dataFinale);
    row->addSpacing(24);
    row->addWidget(m_r2);
    row->addWidget(m_customer, 1);
    row->addSpacing(24);
    row->addWidget(cerca);

    for (QCheckBox *box : {m_r1, m_r2})
        connect(box, &QCheckBox::clicked, this, [this, box] {
            updateCriteria();
            if (box->isChecked())
                (box == m_r1 ? static_cast<QWidget *>(m_dataIniziale) : m_customer)->setFocus();
        });
    connect(cerca, &QPushButton::clicked, this, &TStatisticheForm::searchStatistics);
    for (QLineEdit *e : {m_dataIniziale, m_dataFinale})
        connect(e, &QLineEdit::returnPressed, this, &TStatisticheForm::searchStatistics);
    return group;
}

QWidget *TStatisticheForm::buildResults()
{
    auto *group = new QGroupBox(QStringLiteral("RISULTATI"), this);
    auto *v = new QVBoxLayout(group);
    m_totImponibile = totalField(QStringLiteral("TotImponibile"), group);
    m_totSpese = totalField(QStringLiteral("TotSpese"), group);
    m_utilePerdita = totalField(QStringLiteral("UtilePerdita"), group);
    // Each caption goes above its field, so the three pairs stack in one column.
    for (const auto &[caption, field] : {std::pair{QStringLiteral("TOT. IMPONIBILE"), m_totImponibile},
                                         std::pair{QStringLiteral("TOT. SPESE"), m_totSpese},
                                         std::pair{QStringLiteral("UTILE / PERDITA"), m_utilePerdita}}) {
        auto *label = new QLabel(caption, group);
        label->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
        v->addWidget(label);
        field->setMinimumWidth(180);
        v->addWidget(field);
    }
    v->addSpacing(16);
    m_stampa = button(QStringLiteral("Stampa"), group);
    m_png = button(QStringLiteral("Salva PNG"), group);
    m_pdf = button(QStringLiteral("Salva PDF"), group);
    for (QPushButton *b : {m_stampa, m_png, m_pdf})
        v->addWidget(b);
    connect(m_stampa, &QPushButton::clicked, this, &TStatisticheForm::Stampa);
    connect(m_png, &QPushButton::clicked, this, &TStatisticheForm::SalvaPng);
    connect(m_pdf, &QPushButton::clicked, this, &TStatisticheForm::SalvaPdf);
    return group;
}

void TStatisticheForm::updateCriteria()
{
    m_dataIniziale->setEnabled(m_r1->isChecked());
    m_dataFinale->setEnabled(m_r1->isChecked());
    m_customer->setEnabled(m_r2->isChecked());
}

void TStatisticheForm::searchStatistics()
{
    StatisticsInput input;
    input.byDates = m_r1->isChecked();
    // The dates are passed even when R1 is unticked; the controller reads them only when byDates
    // is set.
    input.dataIniziale = ui::DateEditBinding::maskedText(m_dataIniziale);
    input.dataFinale = ui::DateEditBinding::maskedText(m_dataFinale);
    input.byCustomer = m_r2->isChecked();
    // The key is read whether or not R2 is ticked; a null key leaves idCliente empty, which the
    // controller refuses only when byCustomer is set.
    if (const db::Value key = m_customer->currentKey(); !key.isNull())
        input.idCliente = key.toInt();
    m_controller->search(input);
}

void TStatisticheForm::showResult()
{
    m_chart->setMonths(m_controller->months(), m_controller->hasResult());
    const TotalsTexts &t = m_controller->totals();
    m_totImponibile->setText(t.totImponibile);
    m_totSpese->setText(t.totSpese);
    m_utilePerdita->setText(t.utilePerdita);
    for (QPushButton *b : {m_stampa, m_png, m_pdf})
        b->setEnabled(!m_controller->months().empty());
}

void TStatisticheForm::Stampa()
{
    if (!m_controller->hasResult())
        return;
    // The preview runs modally and shows the report built from the print-shaped image.
    reports::PreviewWindow preview(m_controller->report(printImage()), this);
    preview.exec();
}

QImage TStatisticheForm::printImage() const
{
    // 1385 x 700 is 5 pixels per unit of the 277 x 140 print area, so the image keeps the printed
    // proportions whatever the window size.
    return m_chart->imageAt(kPrintChartSize, 3.0);
}

void TStatisticheForm::SalvaPng()
{
    if (m_controller->hasResult())
        m_controller->savePng(m_chart->image());
}

void TStatisticheForm::SalvaPdf()
{
    if (m_controller->hasResult())
        m_controller->savePdf(printImage());
}

} // namespace versatio::statistics
