/*
 * Loads the data printed for job cards: the company header, a card with its elements, an order
 * form for one element's translator or designer, and that person's email address. Each loader runs
 * plain SELECT statements and fills a plain struct; the company header is read through PrivatoTR
 * and the rest through SchedeTR. When the card or element is not found, the struct comes back as
 * default-constructed. The `designer` flag chooses between the designer and translator tables and
 * columns.
 */
#include "sales/jobcards/JobCardPrintData.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace versatio::sales {

namespace {

db::Transaction &schedeTR(app::TData &data)
{
    return data.transaction(QStringLiteral("SchedeTR"));
}

// A NULL id gives an empty name without running a query. The name is the surname, a space and the
// given name (empty when NULL), trimmed so that a missing given name leaves no trailing space.
QString personName(db::Transaction &tr, bool designer, const db::Value &id)
{
    if (id.isNull())
        return {};
    db::Statement s(tr, designer ? QStringLiteral("SELECT COGNOME || ' ' || COALESCE(NOME, '') FROM GRAFICI WHERE IDGRAFICO = :id")
                                 : QStringLiteral("SELECT COGNOME || ' ' || COALESCE(NOME, '') FROM TRADUTTORI WHERE "
                                                  "IDTRADUTTORE = :id"));
    s.bind(QStringLiteral("id"), id);
    return s.scalar().toString().trimmed();
}

QString userName(db::Transaction &tr, const db::Value &code)
{
    db::Statement s(tr, QStringLiteral("SELECT NOME FROM UTENTI WHERE CODICEUTENTE = :code"));
    s.bind(QStringLiteral("code"), code);
    return s.scalar().toString();
}

} // namespace

// Reads only the first PRIVATO row. LOGO is passed to c.logo.load only when it is not empty.
CompanyBlock loadCompanyBlock(app::TData &data)
{
    CompanyBlock c;
    db::Statement s(data.transaction(QStringLiteral("PrivatoTR")),
                    QStringLiteral("SELECT RAGIONE, INDIRIZZO, CAP, CITTA, PROV, TEL, FAX, EMAIL, REGISTROIMPRESE, "
                                   "LOGO FROM PRIVATO"));
    s.execute();
    if (s.next()) {
        c.ragione = s.value(0).toString();
        c.indirizzo = s.value(1).toString();
        c.cap = s.value(2).toString();
        c.citta = s.value(3).toString();
        c.prov = s.value(4).toString();
        c.tel = s.value(5).toString();
        c.fax = s.value(6).toString();
        c.email = s.value(7).toString();
        c.registroImprese = s.value(8).toString();
        const QString logo = s.value(9).toString();
        if (!logo.isEmpty())
            c.logo.load(logo);
        s.closeCursor();
    }
    return c;
}

CardPrintData loadCardPrint(app::TData &data, std::int64_t idScheda)
{
    db::Transaction &tr = schedeTR(data);
    CardPrintData c;
    // The LEFT JOIN keeps cards that have no quote.
    db::Statement card(tr, QStringLiteral(
        "SELECT S.NUMEROORDINE, S.CODICECLIENTE, S.DATAINIZIO, S.DATACONSEGNA, S.PM, S.CONTATTOPM, P.CODICEPREV, "
        "S.DESCRIZIONE, S.SOFTWARE, S.ISTRUZIONI, S.RAGIONECLIENTE, S.TOTALEARROTONDATO, S.OMAGGIO "
        "FROM SCHEDE S LEFT JOIN PREVENTIVI P ON P.IDPREVENTIVO = S.IDPREVENTIVO WHERE S.IDSCHEDA = :id"));
    card.bind(QStringLiteral("id"), idScheda).execute();
    if (!card.next())
        return c;
    c.numeroOrdine = card.value(0).toString();
    c.codiceCliente = card.value(1).toString();
    c.dataInizio = card.value(2).toDate();
    c.dataConsegna = card.value(3).toDate();
    // PM is kept raw and resolved to a name only after the card's cursor is closed.
    const db::Value pm = card.value(4);
    c.contattoPm = card.value(5).toString();
    c.codicePreventivo = card.value(6).toString();
    c.descrizione = card.value(7).toString();
    c.software = card.value(8).toString();
    c.istruzioni = card.value(9).toString();
    c.cliente = card.value(10).toString();
    c.totaleArrotondato = card.value(11).toMoney();
    // Only the exact text "SI" counts as free of charge.
    c.omaggio = card.value(12).toString() == QLatin1String("SI");
    card.closeCursor();
    c.projectManager = userName(tr, pm);

    // For each element, the translator's name and the summed QUANTITA of its translator cost rows.
    // The LEFT JOIN keeps elements that have no translator.
    db::Statement els(tr, QStringLiteral(
        "SELECT E.NUMEROELEMENTO, E.LINGUASOURCE, E.LINGUATARGET, E.TOTALE, E.TOTALETRADUTTORE, E.DATACONSEGNA, "
        "T.COGNOME || ' ' || COALESCE(T.NOME, ''), (SELECT SUM(R.QUANTITA) FROM TARIFFETRADUTTORIELEMENTO R WHERE "
        "R.IDSCHEDA = E.IDSCHEDA AND R.NUMEROELEMENTO = E.NUMEROELEMENTO) "
        "FROM ELEMENTISCHEDA E LEFT JOIN TRADUTTORI T ON T.IDTRADUTTORE = E.IDTRADUTTORE "
        "WHERE E.IDSCHEDA = :id ORDER BY E.NUMEROELEMENTO"));
    els.bind(QStringLiteral("id"), idScheda).execute();
    while (els.next()) {
        CardPrintElement e;
        e.numero = static_cast<int>(els.value(0).toInt());
        e.source = els.value(1).toString();
        e.target = els.value(2).toString();
        e.totale = els.value(3).toMoney();
        e.totaleTraduttore = els.value(4).toMoney();
        e.dataConsegna = els.value(5).toDate();
        e.traduttore = els.value(6).toString().trimmed();
        e.quantitaTraduttore = els.value(7).toMoney();
        c.elements.push_back(e);
    }
    return c;
}

OrderFormData loadOrderForm(app::TData &data, std::int64_t idScheda, std::int64_t numeroElemento, bool designer)
{
    db::Transaction &tr = schedeTR(data);
    OrderFormData f;
    f.designer = designer;
    db::Statement s(tr, QStringLiteral(
        "SELECT S.NUMEROORDINE, S.PM, S.CONTATTOPM, S.SOFTWARE, S.TIPODOC, E.DESCRIZIONE, E.ISTRUZIONI, "
        "E.INIZIOTRADUTTORE, E.FINETRADUTTORE, E.INIZIOGRAFICO, E.FINEGRAFICO, E.IDTRADUTTORE, E.IDGRAFICO, "
        "E.LINGUASOURCE, E.LINGUATARGET, E.TOTALETRADUTTORE, E.TOTALEGRAFICO "
        "FROM ELEMENTISCHEDA E JOIN SCHEDE S ON S.IDSCHEDA = E.IDSCHEDA "
        "WHERE E.IDSCHEDA = :id AND E.NUMEROELEMENTO = :n"));
    s.bind(QStringLiteral("id"), idScheda).bind(QStringLiteral("n"), numeroElemento).execute();
    if (!s.next())
        return f;
    f.numeroOrdine = s.value(0).toString();
    const db::Value pm = s.value(1);
    f.contattoPm = s.value(2).toString();
    f.software = s.value(3).toString();
    // True only for a translator form whose card has TIPODOC "INTERPRETARIATO".
    f.interpreter = !designer && s.value(4).toString() == QLatin1String("INTERPRETARIATO");
    f.descrizione = s.value(5).toString();
    f.istruzioni = s.value(6).toString();
    // Columns are chosen by role. A translator form reads 7, 8, 11 and 15 (INIZIOTRADUTTORE,
    // FINETRADUTTORE, IDTRADUTTORE, TOTALETRADUTTORE); a designer form reads 9, 10, 12 and 16.
    f.inizio = s.value(designer ? 9 : 7).toDate();
    f.fine = s.value(designer ? 10 : 8).toDate();
    const db::Value person = s.value(designer ? 12 : 11);
    f.source = s.value(13).toString();
    f.target = s.value(14).toString();
    f.totale = s.value(designer ? 16 : 15).toMoney();
    s.closeCursor();
    f.projectManager = userName(tr, pm);
    f.professionista = personName(tr, designer, person);

    // The element's cost rows come from the chosen role's table, ordered by that table's rate
    // column.
    db::Statement rows(tr, designer ? QStringLiteral("SELECT ELEMENTO, PREZZO, QUANTITA, TOTALE FROM TARIFFEGRAFICIELEMENTO "
                                                     "WHERE IDSCHEDA = :id AND NUMEROELEMENTO = :n ORDER BY TARIFFAGRAFICO")
                                    : QStringLiteral("SELECT ELEMENTO, PREZZO, QUANTITA, TOTALE FROM "
                                                     "TARIFFETRADUTTORIELEMENTO WHERE IDSCHEDA = :id AND NUMEROELEMENTO = "
                                                     ":n ORDER BY TARIFFATRADUTTORE"));
    rows.bind(QStringLiteral("id"), idScheda).bind(QStringLiteral("n"), numeroElemento).execute();
    while (rows.next())
        f.lines.push_back({rows.value(0).toString(), rows.value(1).toMoney(), rows.value(2).toMoney(),
                           rows.value(3).toMoney()});
    return f;
}

// The inner JOIN matches no row when the element has no assignee for that role.
QString assigneeEmail(app::TData &data, std::int64_t idScheda, std::int64_t numeroElemento, bool designer)
{
    db::Statement s(schedeTR(data),
                    designer ? QStringLiteral("SELECT G.EMAIL FROM ELEMENTISCHEDA E JOIN GRAFICI G ON G.IDGRAFICO = "
                                              "E.IDGRAFICO WHERE E.IDSCHEDA = :id AND E.NUMEROELEMENTO = :n")
                             : QStringLiteral("SELECT T.EMAIL FROM ELEMENTISCHEDA E JOIN TRADUTTORI T ON T.IDTRADUTTORE "
                                              "= E.IDTRADUTTORE WHERE E.IDSCHEDA = :id AND E.NUMEROELEMENTO = :n"));
    s.bind(QStringLiteral("id"), idScheda).bind(QStringLiteral("n"), numeroElemento);
    return s.scalar().toString().trimmed();
}

} // namespace versatio::sales
