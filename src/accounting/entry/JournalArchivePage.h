#pragma once

#include "accounting/entry/EntryPage.h"
#include "accounting/entry/JournalArchive.h"

class QComboBox;
class QLineEdit;
class QTableView;

namespace versatio::accounting {

class EntryController;

// The journal archive page: the search keys, the year "ANNO CONTABILE" and
// the rows found; "Visualizza" (or a double click) shows the entry.
class JournalArchivePage : public EntryPage {
    Q_OBJECT
public:
    JournalArchivePage(EntryController &entry, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    QComboBox *year() const { return m_year; }
    JournalArchiveCriteria criteria() const;
    // "Pulisci": every search field empty.
    void clearCriteria();

private:
    QLineEdit *numberField(const QString &name, int width);
    // Typing into the fields of one key empties those of the others.
    void keepOneKey(const QList<QLineEdit *> &key);

    EntryController &m_entry;
    QList<QList<QLineEdit *>> m_keys;
    QTableView *m_grid = nullptr;
    QComboBox *m_year = nullptr;
};

} // namespace versatio::accounting
