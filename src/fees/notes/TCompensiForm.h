#pragma once

#include "app/TTemplateForm.h"
#include "fees/notes/FeesController.h"
#include "ui/GridColumn.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class FieldBinder;
class Prompter;
} // namespace versatio::ui

namespace versatio::fees {

// "Gestione Compensi": the fee lines with their search, the fee documents
// with theirs, and the document being looked at or edited. Lays out and
// binds the widgets; every operation is the controller's.
class TCompensiForm : public app::TTemplateForm {
    Q_OBJECT
public:
    // `mode` "NC" opens on the lines page, anything else on the documents page.
    TCompensiForm(app::TData &data, ui::Prompter &prompter, const QString &mode, QWidget *parent = nullptr);
    ~TCompensiForm() override;

    FeesController &controller() const { return *m_controller; }
    bool mayClose() override;

    QTabWidget *Pagine = nullptr;
    QPushButton *button(const QString &objectName) const { return m_buttons.value(objectName); }
    QWidget *field(const QString &name) const { return m_fields.value(name); }
    QCheckBox *check(const QString &name) const { return m_checks.value(name); }

    FeeLineCriteria lineCriteria() const;
    FeeDocumentCriteria documentCriteria() const;

private:
    // The widgets of one search: its criteria, year and full-list box.
    struct SearchBox;

    QWidget *buildLinesPage();
    QWidget *buildDocumentsPage();
    QWidget *buildDocumentPage();
    QWidget *searchBox(SearchBox &box, const QString &prefix, bool invoiceDates);
    QPushButton *addButton(QWidget *parent, const QString &caption, const QString &objectName);
    QTableView *grid(QWidget *parent, db::Dataset &dataset, std::vector<ui::GridColumn> columns, const QString &name,
                     const QString &stateField);
    QLineEdit *display(QWidget *parent, const QString &field, const QString &format = {});
    void refreshDisplays();
    void updateState();
    void showPage(FeesController::Page page);
    void preview();
    void send();
    bool editLine(LineEdit &line);

    app::TData &m_data;
    ui::Prompter &m_prompter;
    std::unique_ptr<FeesController> m_controller;
    ui::FieldBinder *m_binder = nullptr;
    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, QWidget *> m_fields;
    QHash<QString, QCheckBox *> m_checks;
    std::vector<std::pair<QLineEdit *, std::pair<QString, QString>>> m_displays; // edit, (field, format)
    std::unique_ptr<SearchBox> m_lineSearch, m_documentSearch;
    QComboBox *m_lineState = nullptr, *m_paymentState = nullptr;
    QDateEdit *m_paymentDate = nullptr;
    QTableView *m_documentLines = nullptr;
};

} // namespace versatio::fees
