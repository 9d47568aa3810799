#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace versatio::app {
class TData;
}

namespace versatio::masterdata {

// "Listino:" and a drop-down of the price-list names, on the current row of
// `Listini`. Choosing a name makes it the current list. Shown only when there
// is more than one list to choose from.
class PriceListChooser : public QWidget {
    Q_OBJECT
public:
    explicit PriceListChooser(app::TData &dataModule, QWidget *parent = nullptr);

    QComboBox *combo() const { return m_combo; }
    // Re-reads the names and shows the current one.
    void reload();

signals:
    void currentListChanged(const QString &name);

private:
    app::TData &m_data;
    QLabel *m_label;
    QComboBox *m_combo;
    bool m_loading = false;
};

} // namespace versatio::masterdata
