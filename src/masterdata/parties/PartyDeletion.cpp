/*
 * Decides whether a customer, translator, designer or supplier may be deleted, and deletes the
 * rows the party owns. A static table per party type lists count queries for referring documents
 * and delete statements for owned rows. referencesTo runs the counts, deletionRefusal turns the
 * positive ones into an Italian refusal, mayDeleteParty shows it, and deleteOwnRows repeats the
 * check before deleting. partyDeletionRules packs the check and the deletion into the register's
 * hooks.
 */
#include "masterdata/parties/PartyDeletion.h"

#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "masterdata/parties/SubAccountRule.h"
#include "ui/Prompter.h"
#include "ui/RegisterConfig.h"

#include <QStringList>

#include <stdexcept>

namespace versatio::masterdata {

namespace {

// One kind of referring rows: a count with the party's key bound to :ID or
// its sub-account code to :CODICE.
struct Referrer {
    const char *sql;
    // The noun for a count of one; plural is used for every other count.
    const char *singular;
    const char *plural;
};

struct PartyShape {
    const char *subject;     // "Il cliente"
    const char *keyField;
    const char *codeField;   // the sub-account code, empty for designers
    // The ledger account number, bound to :CONTO and used to find the SOTTOCONTI row; empty for
    // designers.
    const char *account;
    std::vector<Referrer> referrers;
    std::vector<const char *> ownRows;   // DELETE statements with :ID
};

// The shapes are function-local statics, built once on the first call. Supplier, and any value the
// switch does not name, get the supplier shape.
const PartyShape &shapeOf(PartyType type)
{
    static const PartyShape customer{
        "Il cliente",
        "IDCLIENTE",
        "SOTTOCONTO",
        customersAccount,
        {
            {"SELECT COUNT(*) FROM PREVENTIVI WHERE IDCLIENTE = :ID", "preventivo", "preventivi"},
            {"SELECT COUNT(*) FROM SCHEDE WHERE IDCLIENTE = :ID", "scheda", "schede"},
            {"SELECT COUNT(*) FROM FATTURE WHERE IDCLIENTE = :ID AND TIPO NOT IN ('N', 'U')", "fattura", "fatture"},
            {"SELECT COUNT(*) FROM FATTURE WHERE IDCLIENTE = :ID AND TIPO = 'N'", "nota di credito",
             "note di credito"},
            {"SELECT COUNT(*) FROM FATTURE WHERE IDCLIENTE = :ID AND TIPO = 'U'", "autofattura", "autofatture"},
            {"SELECT COUNT(*) FROM NOTECOMPENSI WHERE IDCLIENTE = :ID", "riga di compenso", "righe di compenso"},
            {"SELECT COUNT(*) FROM GIORNALE WHERE CONTO = :CONTO AND SOTTOCONTO = :CODICE", "riga di giornale",
             "righe di giornale"},
            {"SELECT COUNT(*) FROM REGISTROIVA WHERE CODICESOGGETTO = :CODICE", "registrazione IVA",
             "registrazioni IVA"},
        },
        {"DELETE FROM REFERENTI WHERE IDCLIENTE = :ID", "DELETE FROM LISTINOCLIENTI WHERE IDCLIENTE = :ID",
         "DELETE FROM TARIFFECLIENTI WHERE IDCLIENTE = :ID"},
    };
    static const PartyShape translator{
        "Il traduttore",
        "IDTRADUTTORE",
        "CODICETPD",
        translatorsAccount,
        {
            {"SELECT COUNT(DISTINCT IDSCHEDA) FROM ELEMENTISCHEDA WHERE IDTRADUTTORE = :ID", "scheda", "schede"},
            {"SELECT COUNT(*) FROM COMPENSI WHERE IDTRADUTTORE = :ID", "documento di compenso",
             "documenti di compenso"},
            {"SELECT COUNT(*) FROM NOTECOMPENSI WHERE IDTRADUTTORE = :ID", "riga di compenso", "righe di compenso"},
            {"SELECT COUNT(*) FROM SCADENZE WHERE IDTRADUTTORE = :ID", "scadenza", "scadenze"},
            {"SELECT COUNT(*) FROM GIORNALE WHERE CONTO = :CONTO AND SOTTOCONTO = :CODICE", "riga di giornale",
             "righe di giornale"},
            {"SELECT COUNT(*) FROM REGISTROIVA WHERE CODICESOGGETTO = :CODICE", "registrazione IVA",
             "registrazioni IVA"},
        },
        {"DELETE FROM LINGUETRADUTTORI WHERE IDTRADUTTORE = :ID",
         "DELETE FROM TRADUTTORISETTORI WHERE IDTRADUTTORE = :ID",
         "DELETE FROM TARIFFETRADUTTORI WHERE IDTRADUTTORE = :ID"},
    };
    // With no code field, designers skip every :CODICE query and have no sub-account row deleted.
    static const PartyShape designer{
        "Il grafico",
        "IDGRAFICO",
        "",
        "",
        {
            {"SELECT COUNT(DISTINCT IDSCHEDA) FROM ELEMENTISCHEDA WHERE IDGRAFICO = :ID", "scheda", "schede"},
            {"SELECT COUNT(*) FROM COMPENSI WHERE IDGRAFICO = :ID", "documento di compenso", "documenti di compenso"},
            {"SELECT COUNT(*) FROM NOTECOMPENSI WHERE IDGRAFICO = :ID", "riga di compenso", "righe di compenso"},
        },
        {"DELETE FROM TARIFFEGRAFICI WHERE IDGRAFICO = :ID"},
    };
    static const PartyShape supplier{
        "Il fornitore",
        "IDFORNITORE",
        "CODICEFPD",
        suppliersAccount,
        {
            {"SELECT COUNT(*) FROM SCADENZE WHERE IDFORNITORE = :ID", "scadenza", "scadenze"},
            {"SELECT COUNT(*) FROM GIORNALE WHERE CONTO = :CONTO AND SOTTOCONTO = :CODICE", "riga di giornale",
             "righe di giornale"},
            {"SELECT COUNT(*) FROM REGISTROIVA WHERE CODICESOGGETTO = :CODICE", "registrazione IVA",
             "registrazioni IVA"},
        },
        {},
    };
    switch (type) {
    case PartyType::Customer:
        return customer;
    case PartyType::Translator:
        return translator;
    case PartyType::Designer:
        return designer;
    case PartyType::Supplier:
        break;
    }
    return supplier;
}

QString codeOf(const PartyShape &shape, const db::Dataset &party)
{
    // An empty codeField gives an empty code; otherwise the field is read and trimmed.
    return *shape.codeField ? party.value(QString::fromLatin1(shape.codeField)).toString().trimmed() : QString();
}

} // namespace

QString deletionRefusal(PartyType type, const std::vector<PartyReference> &references)
{
    QStringList parts;
    // Zero counts are left out. A count of 1 takes the singular noun, and any other count the
    // plural.
    for (const PartyReference &r : references)
        if (r.count > 0)
            parts << QStringLiteral("%1 %2").arg(r.count).arg(r.count == 1 ? r.singular : r.plural);
    // No positive count means no refusal: the empty string lets the deletion go on.
    if (parts.isEmpty())
        return {};
    const QString last = parts.takeLast();
    // The last item is joined with " e " and the rest with commas. For example, 3 preventivi, 1
    // scheda and 2 fatture give "3 preventivi, 1 scheda e 2 fatture"; a single item stands alone.
    const QString list = parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
    return QStringLiteral("%1 ha %2: non può essere eliminato").arg(QString::fromUtf8(shapeOf(type).subject), list);
}

std::vector<PartyReference> referencesTo(db::Transaction &tr, PartyType type, const db::Dataset &party)
{
    const PartyShape &shape = shapeOf(type);
    const db::Value key = party.value(QString::fromLatin1(shape.keyField));
    const QString code = codeOf(shape, party);
    std::vector<PartyReference> found;
    for (const Referrer &r : shape.referrers) {
        db::Statement count(tr, QString::fromLatin1(r.sql));
        // A query naming :CODICE is bound to the sub-account code and, if it also has :CONTO, to
        // the party's account. Any other query gets the key as :ID.
        if (count.hasParameter(QStringLiteral("CODICE"))) {
            if (code.isEmpty())
                continue;   // no sub-account: nothing in the books can name the party
            count.bind(QStringLiteral("CODICE"), code);
            if (count.hasParameter(QStringLiteral("CONTO")))
                count.bind(QStringLiteral("CONTO"), QString::fromLatin1(shape.account));
        } else {
            count.bind(QStringLiteral("ID"), key);
        }
        // Only positive counts are kept, in the order of the shape's referrers.
        const int n = static_cast<int>(count.scalar().toInt());
        if (n > 0)
            found.push_back({n, QString::fromUtf8(r.singular), QString::fromUtf8(r.plural)});
    }
    return found;
}

void deleteOwnRows(db::Transaction &tr, PartyType type, const db::Dataset &party)
{
    // Another workstation may have written a document for the party since the
    // question was asked.
    const QString refusal = deletionRefusal(type, referencesTo(tr, type, party));
    // The refusal text becomes the exception message, so a caller that shows the error shows the
    // reason.
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    const PartyShape &shape = shapeOf(type);
    const db::Value key = party.value(QString::fromLatin1(shape.keyField));
    // Owned rows are deleted in the listed order, each bound to the party's key; the supplier list
    // is empty.
    for (const char *sql : shape.ownRows) {
        db::Statement del(tr, QString::fromLatin1(sql));
        del.bind(QStringLiteral("ID"), key);
        del.execute();
    }
    const QString code = codeOf(shape, party);
    // Only a party with a sub-account code loses its SOTTOCONTI row under its account.
    if (!code.isEmpty()) {
        db::Statement del(tr, QStringLiteral("DELETE FROM SOTTOCONTI WHERE NUMEROCONTO = :CONTO "
                                             "AND NUMEROSOTTOCONTO = :CODICE"));
        del.bind(QStringLiteral("CONTO"), QString::fromLatin1(shape.account));
        del.bind(QStringLiteral("CODICE"), code);
        del.execute();
    }
    tr.markDirty();
}

bool mayDeleteParty(db::Transaction &tr, PartyType type, const db::Dataset &party, ui::Prompter &prompter,
                    const QString &caption)
{
    const QString refusal = deletionRefusal(type, referencesTo(tr, type, party));
    if (refusal.isEmpty())
        return true;
    prompter.warning(refusal, caption);
    return false;
}

ui::RegisterConfig partyDeletionRules(PartyType type, db::Transaction &tr, ui::Prompter &prompter,
                                      const QString &caption)
{
    ui::RegisterConfig c;
    // tr and prompter are captured by reference, so both must outlive the returned configuration;
    // type and caption are copied.
    c.mayRemove = [type, &tr, &prompter, caption](db::Dataset &party) {
        return mayDeleteParty(tr, type, party, prompter, caption);
    };
    // The hook throws, through deleteOwnRows, when references have appeared since the check.
    c.beforeRemove = [type, &tr](db::Dataset &party) { deleteOwnRows(tr, type, party); };
    return c;
}

} // namespace versatio::masterdata
