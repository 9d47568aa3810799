/*
 * Wraps the shared GetListinoCliente dataset for one customer. The price-list rules are installed,
 * then reload opens the dataset with the customer's id and the current list, and the destructor
 * closes it again. pickCell turns a clicked rate cell into a PricePick and moves the dataset to
 * that row.
 */
#include "masterdata/codes/PricePicker.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "masterdata/codes/PriceLists.h"

namespace versatio::masterdata {

PricePicker::PricePicker(app::TData &data, int idCliente)
    : m_data(data), m_rows(data.dataset(QStringLiteral("GetListinoCliente"))), m_idCliente(idCliente)
{
    installPriceListRules(data);
    reload();
}

PricePicker::~PricePicker()
{
    m_rows.close();
}

void PricePicker::reload()
{
    // The dataset is closed before the parameters change, so the open below reads with both new
    // values. Having no current list becomes a null parameter.
    m_rows.close();
    m_rows.setParam(QStringLiteral("idcliente"), db::Value(static_cast<std::int64_t>(m_idCliente)));
    const QString list = currentPriceList(m_data);
    m_rows.setParam(QStringLiteral("NOMELISTINO"), list.isEmpty() ? db::Value() : db::Value(list));
    m_rows.open();
}

bool PricePicker::pickCell(int row, const QString &field)
{
    // A row outside 0 to rowCount-1, or a column that is not a rate, returns false and keeps the
    // previous pick.
    if (row < 0 || row >= m_rows.rowCount())
        return false;
    for (const RateColumn &c : rateColumns(QStringLiteral("Repetition"))) {
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) != 0)
            continue;
        m_rows.moveTo(row);
        PricePick p;
        p.value = m_rows.value(row, QString::fromLatin1(c.field)).toMoney();
        p.field = QString::fromLatin1(c.field);
        p.title = c.title;
        p.elemento = m_rows.value(row, QStringLiteral("ELEMENTO")).toString();
        p.linguaSource = m_rows.value(row, QStringLiteral("LINGUASOURCE")).toString();
        p.linguaTarget = m_rows.value(row, QStringLiteral("LINGUATARGET")).toString();
        m_pick = p;
        return true;
    }
    return false;
}

} // namespace versatio::masterdata
