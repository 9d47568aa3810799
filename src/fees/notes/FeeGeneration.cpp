/*
 * Turns the cost rows of job cards into new fee lines for translators or designers, and decides
 * when a search allows it. generateFeeLines walks the card ids in runs of kBatch. For each run it
 * reads the existing fee lines, then the elements and cost rows of the same cards, and builds a
 * GeneratedLine for each cost row that awaits fees and that no line covers. Only after every run
 * is read does it sort and insert the lines and commit, all on one transaction while the
 * allocation lock is held.
 */
#include "fees/notes/FeeGeneration.h"

#include "db/Locks.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "fees/notes/FeeData.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace versatio::fees {

namespace {

// Cards are read in groups: one prepared statement, this many ids a run.
constexpr int kBatch = 100;

// Builds ":C0, :C1, …, :C99", the placeholder list both card statements splice into their IN
// clause, so each is prepared once for every run.
QString idList()
{
    QStringList params;
    for (int i = 0; i < kBatch; ++i)
        params << QStringLiteral(":C%1").arg(i);
    return params.join(QStringLiteral(", "));
}

void bindBatch(db::Statement &s, const std::vector<std::int64_t> &ids, size_t from)
{
    for (int i = 0; i < kBatch; ++i) {
        const size_t at = from + static_cast<size_t>(i);
        // The last group is padded with an id no card has.
        s.bind(QStringLiteral("C%1").arg(i), at < ids.size() ? db::Value(ids[at]) : db::Value(-1));
    }
}

// %1 is the person id column, %2 the element's delivery column, %3 the cost rate column, %4 the
// cost row table and %5 the person table, all for the requested kind, and %6 the id list. The
// select's column order fixes positions 0 to 12 read in generateFeeLines. The person table is
// left-joined, so an element with no matching person still comes back, with a NULL category.
QString elementsSql(PersonKind kind)
{
    const bool translator = kind == PersonKind::Translator;
    return QStringLiteral("SELECT ES.IDSCHEDA, ES.NUMEROELEMENTO, ES.%1, ES.%2, ES.COMPENSIGENERATI, ES.LINGUASOURCE, "
                          "ES.LINGUATARGET, P.CATEGORIA, R.%3, R.ELEMENTO, R.QUANTITA, R.PREZZO, R.TOTALE "
                          "FROM %4 R JOIN ELEMENTISCHEDA ES ON ES.IDSCHEDA = R.IDSCHEDA AND ES.NUMEROELEMENTO = "
                          "R.NUMEROELEMENTO JOIN SCHEDE S ON S.IDSCHEDA = ES.IDSCHEDA LEFT JOIN %5 P ON P.%1 = ES.%1 "
                          // The cards' ids on the cost rows: their key on (IDSCHEDA, NUMEROELEMENTO)
                          // serves the list, where on the elements the optimizer scans every cost row.
                          "WHERE S.COMPENSIGENERATI = 'NO' AND R.IDSCHEDA IN (%6) "
                          "ORDER BY R.IDSCHEDA, R.NUMEROELEMENTO, R.%3")
        .arg(translator ? QStringLiteral("IDTRADUTTORE") : QStringLiteral("IDGRAFICO"),
             translator ? QStringLiteral("FINETRADUTTORE") : QStringLiteral("FINEGRAFICO"),
             translator ? QStringLiteral("TARIFFATRADUTTORE") : QStringLiteral("TARIFFAGRAFICO"),
             translator ? QStringLiteral("TARIFFETRADUTTORIELEMENTO") : QStringLiteral("TARIFFEGRAFICIELEMENTO"),
             translator ? QStringLiteral("TRADUTTORI") : QStringLiteral("GRAFICI"), idList());
}

// Empty text is written as NULL rather than as an empty string.
db::Value textOrNull(const QString &s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}

} // namespace

std::optional<QString> generationRefusal(PersonKind kind, const sales::JobCardCriteria &c)
{
    const bool translator = kind == PersonKind::Translator;
    const QString state = translator ? QStringLiteral("TRADUTTORI SENZA COMPENSI") : QStringLiteral("GRAFICI SENZA COMPENSI");
    const auto &delivery = translator ? c.translatorDelivery : c.designerDelivery;
    // Allowed only when the search is not the complete list, filters the fee state by exactly this
    // kind's text and has a delivery interval with a valid start; any missing piece gives the
    // kind's message.
    if (!c.listaCompleta && c.feeState && *c.feeState == state && delivery && delivery->start.isValid())
        return std::nullopt;
    return translator ? QStringLiteral("Per generare i compensi filtrare per Int. Inizio Trad e Stato Doc. Compenso")
                      : QStringLiteral("Per generare i compensi filtrare per Int. Inizio Grafici e Stato Doc. Compenso");
}

QDate generationEnd(PersonKind kind, const sales::JobCardCriteria &c)
{
    const auto &delivery = kind == PersonKind::Translator ? c.translatorDelivery : c.designerDelivery;
    if (!delivery)
        return {};
    // An interval with no valid end counts as its start day; no interval gives a null QDate.
    return delivery->end.isValid() ? delivery->end : delivery->start;
}

GenerationResult generateFeeLines(db::Connection &connection, const GenerationRequest &request,
                                  const std::function<void(int, int)> &progress)
{
    GenerationResult result;
    db::Transaction tr(connection, QStringLiteral("GeneraCompensiTR"), db::Isolation::ReadCommitted);
    // Declared after the transaction, so it is released on return, after the commit below has run.
    db::AllocationLock lock(connection);
    const QHash<QString, FiscalCategory> categories = readFiscalCategories(tr);
    db::Statement elements(tr, elementsSql(request.kind));
    // Reads every line of the run's cards whatever its person, giving lineCoversCostRow the owner
    // kind, cost rate, unit, quantity and price to match.
    db::Statement existing(tr, QStringLiteral("SELECT IDSCHEDA, NUMEROELEMENTO, IDTRADUTTORE, IDGRAFICO, TARIFFACOSTO, "
                                              "ELEMENTOUM, QUANTITA, PREZZO FROM NOTECOMPENSI WHERE IDSCHEDA IN (%1)")
                                   .arg(idList()));
    // IDNOTA comes from NOTECOMPENSIID_GEN row by row, and STATOPAGAMENTO and STATOGENERATO both
    // start as 'NO'.
    db::Statement insert(tr, QStringLiteral(
        "INSERT INTO NOTECOMPENSI (IDNOTA, CODICEIVA, NUMEROELEMENTO, IDSCHEDA, IMPONIBILE, ALIQUOTA, RIVALSAPERC, "
        "DATACOMPENSO, STATOPAGAMENTO, TIPOCOMPENSO, CATEGORIA, IDTRADUTTORE, IDGRAFICO, STATOGENERATO, QUANTITA, "
        "ELEMENTOUM, PREZZO, DESCRIZIONE, TARIFFACOSTO) VALUES (GEN_ID(NOTECOMPENSIID_GEN, 1), :CODICEIVA, "
        ":NUMEROELEMENTO, :IDSCHEDA, :IMPONIBILE, :ALIQUOTA, :RIVALSAPERC, :DATACOMPENSO, 'NO', :TIPOCOMPENSO, "
        ":CATEGORIA, :IDTRADUTTORE, :IDGRAFICO, 'NO', :QUANTITA, :ELEMENTOUM, :PREZZO, :DESCRIZIONE, :TARIFFACOSTO)"));

    std::vector<GeneratedLine> toWrite;
    const int total = static_cast<int>(request.cardIds.size());
    for (size_t from = 0; from < request.cardIds.size(); from += kBatch) {
        // Reset per run: both statements are bound to the same ids, so a card's existing lines and
        // its cost rows always fall in the same run.
        std::vector<ExistingLine> lines;
        bindBatch(existing, request.cardIds, from);
        existing.execute();
        while (existing.next()) {
            const Person owner = lineOwner(optionalId(existing.value(2)), optionalId(existing.value(3)));
            lines.push_back({existing.value(0).toInt(), existing.value(1).toInt(), owner.kind,
                             existing.value(4).toString(), existing.value(5).toString(), existing.value(6).toMoney(),
                             existing.value(7).toMoney()});
        }

        bindBatch(elements, request.cardIds, from);
        elements.execute();
        while (elements.next()) {
            ElementWork work;
            work.idScheda = elements.value(0).toInt();
            work.numeroElemento = elements.value(1).toInt();
            work.kind = request.kind;
            work.person = optionalId(elements.value(2));
            work.delivery = elements.value(3).toDate();
            work.marks = elements.value(4).toString();
            work.source = elements.value(5).toString();
            work.target = elements.value(6).toString();
            work.personCategory = elements.value(7).toString();
            // Elements that elementAwaitsFees turns down are skipped without being counted in the
            // result.
            if (!elementAwaitsFees(work, request.end))
                continue;
            const CostRow row{elements.value(8).toString(), elements.value(9).toString(), elements.value(10).toMoney(),
                              elements.value(11).toMoney(), elements.value(12).toMoney()};
            // A linear search over the run's lines; one covering line is enough to count the cost
            // row as already there.
            const bool covered = std::any_of(lines.begin(), lines.end(), [&](const ExistingLine &l) {
                return lineCoversCostRow(l, work, row);
            });
            if (covered) {
                ++result.alreadyThere;
                continue;
            }
            // A person category missing from the table still gives a line, built with no fiscal
            // category.
            const auto category = categories.find(work.personCategory);
            toWrite.push_back(generatedLine(
                work, row, category == categories.end() ? std::nullopt : std::optional<FiscalCategory>(*category),
                request.date));
        }
        // Reports cards read, capped at the total: with 250 cards the calls are 100, 200 and 250
        // of 250.
        if (progress)
            progress(std::min(total, static_cast<int>(from) + kBatch), total);
    }

    // Written person by person: every index of the lines then grows in a few
    // places instead of all over a large table, which a small page cache
    // and forced writes make many times slower.
    std::sort(toWrite.begin(), toWrite.end(), [](const GeneratedLine &a, const GeneratedLine &b) {
        // Ties on person, card and element fall back to the cost rate, so for a given input the
        // lines are always inserted in the same order.
        return std::tie(a.person.kind, a.person.id, a.idScheda, a.numeroElemento, a.costRate)
               < std::tie(b.person.kind, b.person.id, b.idScheda, b.numeroElemento, b.costRate);
    });
    for (const GeneratedLine &line : toWrite) {
        const bool translator = line.person.kind == PersonKind::Translator;
        // A translator's id goes to IDTRADUTTORE and any other kind's to IDGRAFICO, with the other
        // column left NULL.
        insert.bind(QStringLiteral("CODICEIVA"), textOrNull(line.vatCode))
            .bind(QStringLiteral("NUMEROELEMENTO"), line.numeroElemento)
            .bind(QStringLiteral("IDSCHEDA"), line.idScheda)
            .bind(QStringLiteral("IMPONIBILE"), line.taxable)
            .bind(QStringLiteral("ALIQUOTA"), line.rate)
            .bind(QStringLiteral("RIVALSAPERC"), line.recharge)
            .bind(QStringLiteral("DATACOMPENSO"), line.date)
            .bind(QStringLiteral("TIPOCOMPENSO"), textOrNull(line.compensationKind))
            .bind(QStringLiteral("CATEGORIA"), textOrNull(line.category))
            .bind(QStringLiteral("IDTRADUTTORE"), translator ? db::Value(line.person.id) : db::Value())
            .bind(QStringLiteral("IDGRAFICO"), translator ? db::Value() : db::Value(line.person.id))
            .bind(QStringLiteral("QUANTITA"), line.quantity)
            .bind(QStringLiteral("ELEMENTOUM"), textOrNull(line.unit))
            .bind(QStringLiteral("PREZZO"), line.price)
            .bind(QStringLiteral("DESCRIZIONE"), textOrNull(line.description))
            .bind(QStringLiteral("TARIFFACOSTO"), textOrNull(line.costRate));
        insert.execute();
        ++result.written;
        // In this phase done and total count lines written, not cards, reported every kBatch
        // lines.
        if (progress && result.written % kBatch == 0)
            progress(result.written, static_cast<int>(toWrite.size()));
    }
    tr.commit();
    return result;
}

} // namespace versatio::fees
