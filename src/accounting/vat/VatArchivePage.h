#pragma once

#include "accounting/entry/EntryPage.h"
#include "accounting/vat/VatArchive.h"

class QComboBox;
class QTableView;

namespace versatio::accounting {

class EntryController;

// The VAT archive page: the search fields, the registrations found and the
// buttons to show, start or delete one.
class VatArchivePage : public EntryPage {
    Q_OBJECT
public:
    VatArchivePage(EntryController &entry, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    VatArchiveCriteria criteria() const;
    void clearCriteria();

private:
    QLineEdit *searchField(const QString &name, int width, bool digits = false, bool masked = false);

    EntryController &m_entry;
    QList<QLineEdit *> m_searchFields;
    QComboBox *m_book = nullptr;
    QTableView *m_grid = nullptr;
};

} // namespace versatio::accounting
