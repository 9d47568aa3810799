/*
 * Builds the select, its parameters and an open flag for the search windows of customers,
 * translators and graphic designers, and returns the fixed selects used for the full lists and for
 * a new row. Each search function either returns the whole ordered table at once or gathers one
 * condition per criterion that is set, storing the typed value under the parameter name that
 * condition refers to. The shared helper then joins the conditions into the table's WHERE
 * template. A window hands the result to its controller, which closes the list when `open` is
 * false.
 */
#include "masterdata/parties/PartySearch.h"

#include "db/TextSearch.h"

#include <QStringList>

namespace versatio::masterdata {

namespace {

// Turns the gathered conditions into the final query; the parameters are moved in, so the caller's
// hash is emptied.
SearchQuery finish(const QString &whereSelect, const QStringList &terms,
                   QHash<QString, db::Value> params)
{
    SearchQuery q;
    // With no criterion set, the returned query has an empty sql and no parameters, and `open` is
    // false, so the list stays closed instead of showing every row.
    if (terms.isEmpty()) {
        q.open = false;
        return q;
    }
    // The conditions fill the %1 slot joined by AND, so every set criterion must match: name "acc"
    // with VAT "IT0" gives "<name term> AND <vat term>".
    q.sql = whereSelect.arg(terms.join(QStringLiteral(" AND ")));
    q.params = std::move(params);
    return q;
}

} // namespace

SearchQuery customerSearch(const CustomerCriteria &c)
{
    // "Lista Completa" wins over any other criterion: nothing typed is read and no parameter is
    // passed.
    if (c.fullList)
        return {QStringLiteral("SELECT * FROM CLIENTI ORDER BY RAGIONE, NOME"), {}, true};
    QStringList terms;
    QHash<QString, db::Value> params;
    if (c.name) {
        terms << db::startsWithAnyCase(QStringLiteral("RAGIONE"), QStringLiteral("RAGIONE"));
        params.insert(QStringLiteral("RAGIONE"), *c.name);
    }
    if (c.code) {
        terms << db::equalsAnyCase(QStringLiteral("CODICECLIENTE"), QStringLiteral("CODICECLIENTE"));
        params.insert(QStringLiteral("CODICECLIENTE"), *c.code);
    }
    if (c.vatNumber) {
        terms << db::startsWithAnyCase(QStringLiteral("PIVA"), QStringLiteral("PIVA"));
        params.insert(QStringLiteral("PIVA"), *c.vatNumber);
    }
    return finish(QStringLiteral("SELECT * FROM CLIENTI WHERE %1 ORDER BY RAGIONE, NOME"), terms,
                  std::move(params));
}

QString newCustomerSelect()
{
    // Uses the same table and ordering as the searches, so the dataset a new customer is appended
    // to has the list's shape.
    return QStringLiteral("SELECT * FROM CLIENTI WHERE IDCLIENTE = -1 ORDER BY RAGIONE, NOME");
}

QString translatorsFullSelect()
{
    return QStringLiteral("SELECT * FROM TRADUTTORI ORDER BY COGNOME, NOME");
}

QString newTranslatorSelect()
{
    return QStringLiteral("SELECT * FROM TRADUTTORI WHERE IDTRADUTTORE = -1 ORDER BY COGNOME, NOME");
}

SearchQuery translatorSearch(const TranslatorCriteria &c)
{
    if (c.fullList)
        return {translatorsFullSelect(), {}, true};
    QStringList terms;
    QHash<QString, db::Value> params;
    // Columns are qualified: with the language pairs joined in, IDTRADUTTORE
    // would otherwise be ambiguous.
    if (c.surname) {
        terms << db::startsWithAnyCase(QStringLiteral("T.COGNOME"), QStringLiteral("COGNOME"));
        params.insert(QStringLiteral("COGNOME"), *c.surname);
    }
    if (c.source) {
        terms << db::equalsAnyCase(QStringLiteral("LT.LINGUAS"), QStringLiteral("LINGUAS"));
        params.insert(QStringLiteral("LINGUAS"), *c.source);
    }
    if (c.target) {
        terms << db::equalsAnyCase(QStringLiteral("LT.LINGUAT"), QStringLiteral("LINGUAT"));
        params.insert(QStringLiteral("LINGUAT"), *c.target);
    }
    if (c.specialisation) {
        terms << db::containsAnyCase(QStringLiteral("T.SPECIALIZZAZIONE"), QStringLiteral("SPECIALIZZAZIONE"));
        // A "contains" criterion passes its text through containsPattern before binding, while
        // prefix and equality criteria bind the typed text as it is.
        params.insert(QStringLiteral("SPECIALIZZAZIONE"), db::containsPattern(*c.specialisation));
    }
    if (c.active) {
        terms << QStringLiteral("T.ATTIVO = :ATTIVO");
        // ATTIVO holds the words SI/NO, so the ticked flag is bound as one of them: true binds
        // "SI", false binds "NO".
        params.insert(QStringLiteral("ATTIVO"), QString::fromLatin1(*c.active ? "SI" : "NO"));
    }
    if (c.city) {
        terms << db::containsAnyCase(QStringLiteral("T.CITTA"), QStringLiteral("CITTA"));
        params.insert(QStringLiteral("CITTA"), db::containsPattern(*c.city));
    }
    if (c.sector) {
        // A sector is matched through a subquery on TRADUTTORISETTORI, so it needs no join and
        // does not add rows per matching sector.
        terms << QStringLiteral("T.IDTRADUTTORE IN (SELECT TS.IDTRADUTTORE FROM TRADUTTORISETTORI TS WHERE %1)")
                     .arg(db::equalsAnyCase(QStringLiteral("TS.SETTORE"), QStringLiteral("SETTORE")));
        params.insert(QStringLiteral("SETTORE"), *c.sector);
    }
    // The language-pair table is joined only when a source or target language is asked for;
    // otherwise the plain select on TRADUTTORI is used.
    const bool pairs = c.source || c.target;
    const QString select = pairs
        ? QStringLiteral("SELECT T.* FROM TRADUTTORI T, LINGUETRADUTTORI LT WHERE %1 "
                         "AND T.IDTRADUTTORE = LT.IDTRADUTTORE ORDER BY T.COGNOME, T.NOME")
        : QStringLiteral("SELECT T.* FROM TRADUTTORI T WHERE %1 ORDER BY T.COGNOME, T.NOME");
    return finish(select, terms, std::move(params));
}

SearchQuery designerSearch(const DesignerCriteria &c)
{
    if (c.fullList)
        return {QStringLiteral("SELECT * FROM GRAFICI ORDER BY COGNOME, NOME"), {}, true};
    QStringList terms;
    QHash<QString, db::Value> params;
    if (c.surname) {
        terms << db::startsWithAnyCase(QStringLiteral("COGNOME"), QStringLiteral("COGNOME"));
        params.insert(QStringLiteral("COGNOME"), *c.surname);
    }
    if (c.software) {
        terms << db::containsAnyCase(QStringLiteral("SOFTWARE"), QStringLiteral("SOFTWARE"));
        params.insert(QStringLiteral("SOFTWARE"), db::containsPattern(*c.software));
    }
    return finish(QStringLiteral("SELECT * FROM GRAFICI WHERE %1 ORDER BY COGNOME, NOME"), terms,
                  std::move(params));
}

QString newDesignerSelect()
{
    return QStringLiteral("SELECT * FROM GRAFICI WHERE IDGRAFICO = -1 ORDER BY COGNOME, NOME");
}

} // namespace versatio::masterdata
