#pragma once

#include <QDialog>

class QButtonGroup;

namespace versatio::sales {

// "Opzioni di Stampa": which job-card print to make (the first by default).
class TOpzStampaSchedeForm : public QDialog {
    Q_OBJECT
public:
    explicit TOpzStampaSchedeForm(QWidget *parent = nullptr);
    // The index of the chosen print in JobCardsController::printChoices().
    int choice() const;
    void setChoice(int index);

private:
    QButtonGroup *m_group;
};

} // namespace versatio::sales
