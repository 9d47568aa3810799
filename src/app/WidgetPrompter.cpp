/*
 * Implements the prompter with modal Qt dialogs that block until the user closes them. message()
 * sends texts that the database layer recognises to an error box with details, and every other
 * text straight to detailedMessage(), which builds the one message box used by both. The remaining
 * methods return the user's answer, or nullopt or an empty file name when the dialog is cancelled.
 */
#include "app/WidgetPrompter.h"

#include "app/TArrotondamentoForm.h"
#include "app/TChiediNumeroForm.h"
#include "core/Format.h"
#include "db/ErrorText.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace versatio::app {

void WidgetPrompter::message(const QString &text, const QString &caption, ui::MessageIcon icon)
{
    // explainDatabaseText gives a value only for texts it recognises; its text becomes the message
    // and its details the expandable part of the box.
    if (const auto explained = db::explainDatabaseText(text)) {
        // A refusal of the database: an error whatever icon the window chose.
        detailedMessage(explained->text, caption.isEmpty() ? QStringLiteral("Errore") : caption,
                        ui::MessageIcon::Error, explained->details);
        return;
    }
    detailedMessage(text, caption, icon, {});
}

void WidgetPrompter::detailedMessage(const QString &text, const QString &caption, ui::MessageIcon icon,
                                     const QString &details)
{
    // Without a parent the box goes over whatever window is in front at the time.
    QMessageBox box(m_parent ? m_parent : QApplication::activeWindow());
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral("Versatio") : caption);
    box.setText(text);
    if (!details.isEmpty())
        box.setDetailedText(details);
    // A box narrower than its caption shows the caption cut in its title bar.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        // The spacer spans every column in a new bottom row, so the box is at least as wide as the
        // title's text plus 160 pixels.
        const int captionWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    switch (icon) {
    case ui::MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case ui::MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case ui::MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case ui::MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case ui::MessageIcon::None:
        break;
    }
    box.exec();
}

bool WidgetPrompter::question(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    m_parent ? m_parent : QApplication::activeWindow());
    // The standard buttons keep their roles, so exec() still returns QMessageBox::Yes; only their
    // labels are changed to Italian.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
    box.button(QMessageBox::No)->setText(QStringLiteral("No"));
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> WidgetPrompter::askNumber(const QString &title, const QString &proposed)
{
    TChiediNumeroForm dialog(m_parent);
    dialog.Titolo->setText(title);
    dialog.Numero->setText(proposed);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The text is returned as typed, without checking that it is a number.
    return dialog.Numero->text();
}

std::optional<Money> WidgetPrompter::askAmount(const QString &mode, Money current)
{
    TArrotondamentoForm dialog(mode, m_parent);
    // The FormatFloat pattern "0.00" presets the field with a comma decimal and no grouping, so
    // 1234.5 shows as "1234,50".
    dialog.ArrotondamentoE->setText(formatMoney(current, "0.00"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.amount();
}

QString WidgetPrompter::saveFileName(const QString &caption, const QString &suggested, const QString &filter)
{
    // Qt's file dialogs return an empty string when cancelled, and these pass it through
    // unchanged.
    return QFileDialog::getSaveFileName(m_parent, caption, suggested, filter);
}

QString WidgetPrompter::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, caption, folder, filter);
}

} // namespace versatio::app
