#pragma once

#include "masterdata/codes/CompanySettings.h"

#include <QDialog>
#include <QHash>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class FieldBinder;
}

namespace versatio::masterdata {

// "Impostazioni - Ditta": the agency's data ("Generali") and its mail
// settings with the agency's mailboxes ("Impostazioni Mail"), on the shared
// `Privato`. The SMTP password is shown masked.
class TImpostazioniForm : public QDialog {
    Q_OBJECT
public:
    using Page = CompanySettingsController::Page;
    enum Button { Modifica, Ok, Annulla, Esci };

    TImpostazioniForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent = nullptr);

    CompanySettingsController &controller() { return m_controller; }
    QTabWidget *pages() const { return m_pages; }
    QLineEdit *field(const QString &column) const { return m_fields.value(column); }
    QPushButton *button(Page page, Button b) const { return m_buttons[page][b]; }
    QGroupBox *headingGroup() const { return m_heading; }
    QGroupBox *otherGroup() const { return m_other; }

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildGeneral();
    QWidget *buildMail();
    QWidget *buttonRow(Page page);
    QLineEdit *addField(const QString &column, Page page, bool upper = false);
    void updateState();
    void pageChanged(int index);

    ui::FieldBinder *m_binder;
    CompanySettingsController m_controller;
    QTabWidget *m_pages;
    QGroupBox *m_heading = nullptr;
    // The mail page's fields, open to typing only after its "Modifica".
    QList<QGroupBox *> m_mailGroups;
    QGroupBox *m_other = nullptr;
    QHash<QString, QLineEdit *> m_fields;
    QHash<QObject *, Page> m_pageOf;
    QPushButton *m_buttons[2][4] = {};
    int m_page = 0;
    bool m_reverting = false;
    bool m_checking = false;
    bool m_closing = false;
};

} // namespace versatio::masterdata
