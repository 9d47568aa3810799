#pragma once

#include "fees/notes/FeeRules.h"

#include <QLineEdit>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QCompleter;
class QStringListModel;

namespace versatio::db {
class Statement;
class Transaction;
} // namespace versatio::db

namespace versatio::fees {

// A translator or graphic designer chosen by typing: the first letters of
// the surname (any case, any accent) list the first matches, read by an
// index; choosing one gives its key. Never the whole register at once.
class PersonPicker : public QLineEdit {
    Q_OBJECT
public:
    PersonPicker(db::Transaction &transaction, PersonKind kind, QWidget *parent = nullptr);
    ~PersonPicker() override;

    // The chosen person; nothing while the text is not a choice.
    std::optional<std::int64_t> currentId() const { return m_id; }
    // The texts offered for the last search ("Nessun risultato" when none).
    QStringList offered() const;
    // Searches as typing does and chooses the offered row `index`.
    void search(const QString &text);
    bool choose(int index);

signals:
    void chosen(std::int64_t id);

private:
    std::unique_ptr<db::Statement> m_query;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_model = nullptr;
    std::vector<std::optional<std::int64_t>> m_ids;
    std::optional<std::int64_t> m_id;
    QString m_chosenText;
};

} // namespace versatio::fees
