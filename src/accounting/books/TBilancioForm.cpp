/*
 * Builds the modal balance dialog around a BalancePanel that does the work. The dialog adds only a
 * Chiudi button that rejects it, Enter-to-next-field navigation and initial focus on the panel's
 * start date.
 */
#include "accounting/books/TBilancioForm.h"

#include "accounting/books/BalancePanel.h"
#include "accounting/books/BooksFormKit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace versatio::accounting {

TBilancioForm::TBilancioForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_panel(new BalancePanel(connection, prompter, this))
{
    setObjectName(QStringLiteral("TBilancioForm"));
    setWindowTitle(QStringLiteral("Bilancio"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    auto *close = new QPushButton(QStringLiteral("Chiudi"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    BooksFormKit::enterMovesToNextField(this);
    m_panel->DaData->setFocus();
}

} // namespace versatio::accounting
