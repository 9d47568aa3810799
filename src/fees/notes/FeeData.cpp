/*
 * Reads fiscal categories and person details by key, each through one Statement on the caller's
 * transaction. Both category reads share one select, and categoryOf turns its current row into a
 * FiscalCategory.
 */
#include "fees/notes/FeeData.h"

#include "db/Statement.h"
#include "db/Transaction.h"

namespace versatio::fees {

namespace {

// The LEFT JOIN keeps categories whose VAT code has no CODICIIVA row; column 5 is then NULL.
const QString kCategorySelect = QStringLiteral(
    "SELECT CF.CATEGORIA, CF.TIPO, CF.CODICEIVA, CF.ALIQUOTAINPS, CF.RIVALSA, CI.CODICEIVA, CI.VALORE, "
    "CI.DESCFATTURA FROM CATEGORIEFISCALI CF LEFT JOIN CODICIIVA CI ON CI.CODICEIVA = CF.CODICEIVA");

FiscalCategory categoryOf(const db::Statement &s)
{
    FiscalCategory c;
    c.name = s.value(0).toString();
    c.kind = s.value(1).toString();
    c.vatCode = s.value(2).toString();
    c.withholdingRate = s.value(3).toMoney();
    c.rechargeRate = s.value(4).toMoney();
    // Only a matched VAT code fills the rate and wording; otherwise they keep FiscalCategory's
    // defaults.
    if (!s.value(5).isNull()) {
        c.vatRate = s.value(6).toMoney();
        c.vatWording = s.value(7).toString();
    }
    return c;
}

} // namespace

std::optional<std::int64_t> optionalId(const db::Value &v)
{
    // NULL gives nothing; any other value goes through toInt, which throws on non-numeric text.
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

QHash<QString, FiscalCategory> readFiscalCategories(db::Transaction &tr)
{
    QHash<QString, FiscalCategory> all;
    db::Statement s(tr, kCategorySelect);
    s.execute();
    while (s.next()) {
        FiscalCategory c = categoryOf(s);
        // QHash::insert replaces, so of two rows with the same name the later one wins.
        all.insert(c.name, c);
    }
    return all;
}

std::optional<FiscalCategory> readFiscalCategory(db::Transaction &tr, const QString &name)
{
    db::Statement s(tr, kCategorySelect + QStringLiteral(" WHERE CF.CATEGORIA = :CATEGORIA"));
    s.bind(QStringLiteral("CATEGORIA"), name).execute();
    // Only the first matching row is read; the cursor is then closed before returning.
    if (!s.next())
        return std::nullopt;
    FiscalCategory c = categoryOf(s);
    s.closeCursor();
    return c;
}

std::optional<PersonData> readPerson(db::Transaction &tr, const Person &person)
{
    // Any kind other than Translator reads GRAFICI by IDGRAFICO.
    const bool translator = person.kind == PersonKind::Translator;
    db::Statement s(tr, QStringLiteral("SELECT COGNOME, NOME, INDIRIZZO, CITTA, CAP, PROV, NAZIONE, PIVA, CF, CATEGORIA, "
                                       "EMAIL FROM %1 WHERE %2 = :ID")
                            .arg(translator ? QStringLiteral("TRADUTTORI") : QStringLiteral("GRAFICI"),
                                 translator ? QStringLiteral("IDTRADUTTORE") : QStringLiteral("IDGRAFICO")));
    // Only the first matching row is read, and the cursor is closed before returning.
    s.bind(QStringLiteral("ID"), person.id).execute();
    if (!s.next())
        return std::nullopt;
    PersonData p{s.value(0).toString(), s.value(1).toString(), s.value(2).toString(), s.value(3).toString(),
                 s.value(4).toString(), s.value(5).toString(), s.value(6).toString(), s.value(7).toString(),
                 s.value(8).toString(), s.value(9).toString(), s.value(10).toString()};
    s.closeCursor();
    return p;
}

} // namespace versatio::fees
