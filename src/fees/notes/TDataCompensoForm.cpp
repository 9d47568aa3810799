/*
 * Asks for one date in a modal dialog: a calendar that starts on today's date, with OK and Annulla
 * buttons. The static ask builds the dialog on the stack, runs it, and returns the selected date
 * only when the dialog was accepted.
 */
#include "fees/notes/TDataCompensoForm.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace versatio::fees {

TDataCompensoForm::TDataCompensoForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDataCompensoForm"));
    setWindowTitle(QStringLiteral("Data Compensi"));
    auto *label = new QLabel(QStringLiteral("Selezionare la data di creazione del compenso:"), this);
    Calendario = new QCalendarWidget(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    Calendario->setSelectedDate(QDate::currentDate());
    Calendario->setGridVisible(true);
    Calendario->setFirstDayOfWeek(Qt::Monday);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a day on the calendar, by double-click or Enter, accepts the dialog at once, so
    // that date is returned without pressing OK.
    connect(Calendario, &QCalendarWidget::activated, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Calendario);
    layout->addWidget(buttons);
}

QDate TDataCompensoForm::date() const
{
    return Calendario->selectedDate();
}

std::optional<QDate> TDataCompensoForm::ask(QWidget *parent)
{
    TDataCompensoForm dialog(parent);
    // Any result other than Accepted yields nullopt, including closing the window.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.date();
}

} // namespace versatio::fees
