/*
 * Provides the code lists of the electronic invoice, and the rule that derives a payment method
 * from the flags of the payment terms. Each list is a function-local static, built once on its
 * first call and returned by reference, so all callers share one copy.
 */
#include "core/ElectronicInvoiceCodes.h"

namespace versatio {

QString paymentMethod(const QString &set, const QString &bonifico, const QString &riba)
{
    // An explicitly set code always wins, trimmed and upper-cased, without being checked against
    // paymentMethods().
    if (!set.trimmed().isEmpty())
        return set.trimmed().toUpper();
    // A flag counts as yes when it starts with S in either case; the transfer flag is tested
    // first, so terms with both flags give MP05.
    if (bonifico.trimmed().toUpper().startsWith(QLatin1Char('S')))
        return QStringLiteral("MP05");
    if (riba.trimmed().toUpper().startsWith(QLatin1Char('S')))
        return QStringLiteral("MP12");
    return {};
}

namespace {

QStringList numbered(const QString &prefix, int from, int to, const QStringList &skip = {})
{
    QStringList out;
    for (int i = from; i <= to; ++i) {
        // Numbers are zero-padded to two digits, so 1 gives "RF01"; entries to skip must match the
        // finished code exactly.
        const QString code = prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        if (!skip.contains(code))
            out << code;
    }
    return out;
}

} // namespace

const QStringList &vatNatures()
{
    // The codes in force for documents dated from 2021; the bare N2, N3 and
    // N6 of earlier years are no longer accepted by the exchange system.
    static const QStringList natures = {
        QStringLiteral("N1"),   QStringLiteral("N2.1"), QStringLiteral("N2.2"), QStringLiteral("N3.1"),
        QStringLiteral("N3.2"), QStringLiteral("N3.3"), QStringLiteral("N3.4"), QStringLiteral("N3.5"),
        QStringLiteral("N3.6"), QStringLiteral("N4"),   QStringLiteral("N5"),   QStringLiteral("N6.1"),
        QStringLiteral("N6.2"), QStringLiteral("N6.3"), QStringLiteral("N6.4"), QStringLiteral("N6.5"),
        QStringLiteral("N6.6"), QStringLiteral("N6.7"), QStringLiteral("N6.8"), QStringLiteral("N6.9"),
        QStringLiteral("N7")};
    return natures;
}

const QStringList &taxRegimes()
{
    // Leaving out RF03 gives eighteen regimes.
    static const QStringList regimes = numbered(QStringLiteral("RF"), 1, 19, {QStringLiteral("RF03")});
    return regimes;
}

const QStringList &paymentMethods()
{
    static const QStringList methods = numbered(QStringLiteral("MP"), 1, 23);
    return methods;
}

} // namespace versatio
