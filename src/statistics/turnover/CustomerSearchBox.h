#pragma once

#include "statistics/turnover/CustomerSearch.h"

#include <QLineEdit>

#include <functional>
#include <optional>
#include <vector>

class QCompleter;
class QStandardItemModel;
class QTableView;

namespace versatio::statistics {

// The customer list of a search: the user types the start of the name and
// picks a customer in a drop-down of four columns (name, first name, town,
// address), refreshed from the database as the user types, so that only the
// matching rows are read. The chosen customer stays until the text is changed.
class CustomerSearchBox : public QLineEdit {
    Q_OBJECT
public:
    using Finder = std::function<std::vector<CustomerChoice>(const QString &prefix)>;

    explicit CustomerSearchBox(Finder finder, QWidget *parent = nullptr);

    std::optional<std::int64_t> chosenId() const { return m_chosen; }
    // Fills the list with the customers starting with the text and drops it down.
    void showList();
    // Chooses the row `row` of the list (what a click does).
    void choose(int row);
    QTableView *listView() const { return m_view; }
    int listRows() const;

signals:
    void customerChosen(std::int64_t idCliente);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refill(const QString &prefix);

    Finder m_finder;
    QStandardItemModel *m_model = nullptr;
    QCompleter *m_completer = nullptr;
    QTableView *m_view = nullptr;
    std::optional<std::int64_t> m_chosen;
    QString m_chosenText;
};

} // namespace versatio::statistics
