/*
 * Builds the print-options dialog: one radio button per caption from
 * JobCardsController::printChoices(), whose button-group id is that caption's index, so choice()
 * returns an index the caller can cast to PrintChoice.
 */
#include "sales/jobcards/TOpzStampaSchedeForm.h"

#include "sales/jobcards/JobCardsController.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace versatio::sales {

TOpzStampaSchedeForm::TOpzStampaSchedeForm(QWidget *parent) : QDialog(parent), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("TOpzStampaSchedeForm"));
    setWindowTitle(QStringLiteral("Opzioni di Stampa"));
    auto *v = new QVBoxLayout(this);
    int i = 0;
    for (const QString &caption : JobCardsController::printChoices()) {
        auto *r = new QRadioButton(caption, this);
        // Ids count up from 0 in caption order, which makes a button's id equal to its PrintChoice
        // value.
        m_group->addButton(r, i++);
        v->addWidget(r);
    }
    // The first print starts checked, so choice() has an index even when the user only presses OK.
    m_group->button(0)->setChecked(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(buttons);
}

int TOpzStampaSchedeForm::choice() const
{
    return m_group->checkedId();
}

void TOpzStampaSchedeForm::setChoice(int index)
{
    // An index with no button is ignored and the current choice stays.
    if (auto *b = m_group->button(index))
        b->setChecked(true);
}

} // namespace versatio::sales
