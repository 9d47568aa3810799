/*
 * Builds the year closing and opening window: a year list, the opening date, three account and
 * sub-account pairs prefilled from the ClosingAccounts defaults, and a button, with a BalancePanel
 * beside them. Clicking the button gathers the edits through fields() and passes them to the
 * controller's run. The controller reports on the form's own progress object and moves the focus
 * to a child found by object name, so the object names set here are the ones its refusals point
 * at.
 */
#include "accounting/closing/TChiusuraContabilitaForm.h"

#include "accounting/books/BalancePanel.h"
#include "accounting/books/BooksFormKit.h"
#include "ui/DateField.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace versatio::accounting {

using namespace BooksFormKit;

// m_progress is declared before m_controller, so it is already constructed when the controller
// takes a reference to it.
TChiusuraContabilitaForm::TChiusuraContabilitaForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent)
    : TTemplateForm(QStringLiteral(" CHIUSURA E APERTURA BILANCIO"), parent), m_progress(this),
      m_controller(connection, prompter, m_progress, focusChildNamed(this))
{
    setObjectName(QStringLiteral("TChiusuraContabilitaForm"));
    auto *closing = new QGroupBox(QStringLiteral("Chiusura e apertura dei conti"), this);
    auto *grid = new QGridLayout(closing);
    Anno = new QComboBox(closing);
    Anno->setObjectName(QStringLiteral("Anno"));
    const int year = QDate::currentDate().year();
    for (int y : m_controller.yearChoices(year))
        Anno->addItem(QString::number(y), y);
    // yearChoices ends at the year before the current one, so that year is normally preselected;
    // if it is missing, findData gives -1 and max falls back to the first item.
    Anno->setCurrentIndex(std::max(0, Anno->findData(year - 1)));
    DataApertura = ui::dateField(closing, QStringLiteral("DataApertura"), true);
    addRow(grid, 0, QStringLiteral("Anno contabile da chiudere:"), Anno);
    addRow(grid, 1, QStringLiteral("Data di apertura scritture:"), DataApertura);
    const ClosingAccounts defaults;
    // Writes the two new edits back through the pointer references. The sub-account edit is named
    // with a "Sotto" suffix, e.g. "ContoPatrimonialiSotto", so a refusal that focuses
    // "ContoPatrimoniali" lands on the account edit.
    const auto pair = [closing](const QString &name, const AccountCode &code, QLineEdit *&conto, QLineEdit *&sotto) {
        auto *w = new QWidget(closing);
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        conto = shortEdit(w, name, 50);
        sotto = shortEdit(w, name + QStringLiteral("Sotto"), 90);
        conto->setText(code.conto);
        sotto->setText(code.sottoconto);
        row->addWidget(conto);
        row->addWidget(sotto);
        return w;
    };
    addRow(grid, 2, QStringLiteral("Conto Chiusura Patrimoniali:"),
           pair(QStringLiteral("ContoPatrimoniali"), defaults.patrimoniali, PatrimonialiConto, PatrimonialiSottoconto));
    addRow(grid, 3, QStringLiteral("Conto Chiusura Economici:"),
           pair(QStringLiteral("ContoEconomici"), defaults.economici, EconomiciConto, EconomiciSottoconto));
    addRow(grid, 4, QStringLiteral("Conto Bilancio Apertura:"),
           pair(QStringLiteral("ContoApertura"), defaults.apertura, AperturaConto, AperturaSottoconto));
    Esegui = new QPushButton(QStringLiteral("Esegui Chiusura e Apertura"), closing);
    Esegui->setObjectName(QStringLiteral("Esegui"));
    grid->addWidget(Esegui, 5, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);

    Bilancio = new BalancePanel(connection, prompter, this);
    auto *row = new QHBoxLayout;
    row->addWidget(closing);
    row->addWidget(Bilancio);
    row->addStretch();
    body()->addLayout(row);
    body()->addStretch();
    connect(Esegui, &QPushButton::clicked, this, [this] { m_controller.run(fields()); });
    enterMovesToNextField(this);
    // Posted with a zero delay, so the focus is set once control returns to the event loop rather
    // than during construction.
    QTimer::singleShot(0, DataApertura, qOverload<>(&QWidget::setFocus));
}

ClosingFields TChiusuraContabilitaForm::fields() const
{
    // Surrounding spaces are dropped before the codes are looked up in SOTTOCONTI.
    const auto code = [](const QLineEdit *c, const QLineEdit *s) {
        return AccountCode{c->text().trimmed(), s->text().trimmed()};
    };
    // The year comes from the item data, not the shown text. The date is passed exactly as typed,
    // mask characters included; the controller parses it.
    return {Anno->currentData().toInt(), DataApertura->text(),
            {code(PatrimonialiConto, PatrimonialiSottoconto), code(EconomiciConto, EconomiciSottoconto),
             code(AperturaConto, AperturaSottoconto)}};
}

} // namespace versatio::accounting
