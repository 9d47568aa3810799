#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace versatio::app {

// The common frame of the document and accounting windows: a navy title strip
// with a close button over the window's own content. The window is destroyed
// when it closes; a derived window refuses to close by overriding mayClose().
class TTemplateForm : public QWidget {
    Q_OBJECT
public:
    explicit TTemplateForm(const QString &title, QWidget *parent = nullptr);

    QWidget *Header() const { return m_header; }
    QString title() const;
    // The title strip's text (a document window's title changes with its mode).
    void setTitle(const QString &title);
    // The area below the strip, for the derived window's widgets.
    QVBoxLayout *body() const { return m_body; }

    // Asked before closing; false keeps the window open.
    virtual bool mayClose() { return true; }

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_header;
    QLabel *m_title;
    QVBoxLayout *m_body;
};

} // namespace versatio::app
