#pragma once

#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;

namespace versatio::fees {

// "Data Compensi": the date the generated fee lines carry, today unless chosen.
class TDataCompensoForm : public QDialog {
    Q_OBJECT
public:
    explicit TDataCompensoForm(QWidget *parent = nullptr);

    QCalendarWidget *Calendario = nullptr;
    QDate date() const;

    // Shows the dialog; the chosen date, or nothing on "Annulla".
    static std::optional<QDate> ask(QWidget *parent);
};

} // namespace versatio::fees
