#include "masterdata/parties/SubAccountRule.h"

#include <algorithm>
#include <stdexcept>

namespace versatio::masterdata {

QString subAccountCode(const QString &name, qint64 key)
{
    if (key < 0)
        throw std::invalid_argument("chiave negativa per il codice del sottoconto");
    const QString digits = QString::number(key);
    QString base;
    for (const QChar c : name)
        if (c != QLatin1Char(' '))
            base += c;
    const qsizetype room = std::max<qsizetype>(0, 10 - digits.size());
    base.truncate(std::min<qsizetype>(7, room));
    while (base.size() + digits.size() <= 9)
        base += QLatin1Char('0');
    base += digits;
    base.replace(QLatin1Char('\''), QLatin1Char('-'));
    return base;
}

} // namespace versatio::masterdata
