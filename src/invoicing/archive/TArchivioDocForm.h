#pragma once

#include "app/TTemplateForm.h"
#include "invoicing/archive/ArchivioDocController.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class Prompter;
class SearchPicker;
} // namespace versatio::ui

namespace versatio::invoicing {

// "Archivio Documenti": the criteria (kind, all documents, date range,
// customer), the list of documents and the buttons that act on the current
// one or on the list. Holds no rule: clicks go to the controller.
class TArchivioDocForm : public app::TTemplateForm {
    Q_OBJECT
public:
    // `openDocument` opens a document in the window of its kind (the main
    // window's OpenDocument); "Modifica" closes this window first.
    using OpenDocumentFunction = std::function<void(int idFattura, const QString &tipo)>;
    TArchivioDocForm(app::TData &dataModule, ui::Prompter &prompter, OpenDocumentFunction openDocument,
                     QWidget *parent = nullptr);
    ~TArchivioDocForm() override;

    ArchivioDocController &controller() const { return *m_controller; }
    QPushButton *button(const QString &caption) const;
    QComboBox *cbTipoFatture() const { return m_kind; }
    QCheckBox *allDocuments() const { return m_all; }
    QCheckBox *dateCriterion() const { return m_byDates; }
    QCheckBox *customerCriterion() const { return m_byCustomer; }
    QLineEdit *DataIniziale() const { return m_dataIniziale; }
    QLineEdit *DataFinale() const { return m_dataFinale; }
    ui::SearchPicker *ragioneFattureCB() const { return m_customer; }
    QTableView *grid() const { return m_grid; }

    // The criteria as the window shows them.
    ArchiveCriteria criteria() const;
    void Cerca();

private:
    QWidget *buildCriteria();
    QWidget *buildGrid();
    QLayout *buildButtons();
    // The fields of a ticked criterion are open and white, the others grey.
    void updateCriteria();
    void criterionClicked(QCheckBox *box);
    void allClicked();
    void modify();

    app::TData &m_data;
    std::unique_ptr<ArchivioDocController> m_controller;
    QComboBox *m_kind = nullptr;
    QCheckBox *m_all = nullptr, *m_byDates = nullptr, *m_byCustomer = nullptr;
    QLineEdit *m_dataIniziale = nullptr, *m_dataFinale = nullptr;
    ui::SearchPicker *m_customer = nullptr;
    QTableView *m_grid = nullptr;
};

} // namespace versatio::invoicing
