/*
 * Builds the shared window frame, a navy header strip holding the title label and a close button,
 * stacked with no gaps over an inner layout with 6-pixel margins that derived windows fill through
 * body(). Every close goes through closeEvent, which asks mayClose() and emits closing() only when
 * the close goes ahead.
 */
#include "app/TTemplateForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace versatio::app {

TTemplateForm::TTemplateForm(const QString &title, QWidget *parent) : QWidget(parent)
{
    // Once a close is accepted the widget deletes itself, so any stored plain pointer to it goes
    // stale.
    setAttribute(Qt::WA_DeleteOnClose);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("Header"));
    m_header->setAutoFillBackground(true);
    m_header->setStyleSheet(QStringLiteral("#Header { background: #000080; }"));
    m_title = new QLabel(title, m_header);
    m_title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 11pt;"));
    auto *close = new QToolButton(m_header);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setText(QStringLiteral("✕"));
    close->setToolTip(QStringLiteral("Chiudi"));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    // The button goes through QWidget::close, so it meets the same mayClose check as any other way
    // of closing.
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    auto *strip = new QHBoxLayout(m_header);
    strip->setContentsMargins(6, 3, 3, 3);
    strip->addWidget(m_title, 1);
    strip->addWidget(close);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_header);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(m_body, 1);
}

QString TTemplateForm::title() const
{
    return m_title->text();
}

void TTemplateForm::setTitle(const QString &title)
{
    m_title->setText(title);
}

void TTemplateForm::closeEvent(QCloseEvent *event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // Emitted only for an accepted close, before deletion, so listeners never hear of a refused
    // one.
    emit closing();
    event->accept();
}

} // namespace versatio::app
