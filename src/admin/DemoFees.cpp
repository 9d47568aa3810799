/*
 * Writes the demo's fee lines (NOTECOMPENSI) and fee documents (COMPENSI) through the caller's
 * inserter, using the fees module's rules. Work is queued by delivery month. run turns one month's
 * queue into lines, gathers them into one numbered, totalled document per person, lets the caller
 * settle it, then writes the lines, the marks and the document. Element marks persist across runs,
 * and writePending writes any remaining work as lines without a document.
 */
#include "admin/DemoFees.h"

#include "admin/BulkLoader.h"

namespace versatio::admin {

using db::Value;
using fees::PersonKind;

namespace {

Value orNull(bool present, const Value &v)
{
    return present ? v : Value();
}

// An empty text is stored as NULL, not as an empty string.
Value textOrNull(const QString &s)
{
    return orNull(!s.isEmpty(), s);
}

Value moneyOrNull(const std::optional<Money> &m)
{
    return m ? Value(*m) : Value();
}

// Joins card and element into one map key: card 42, element 7 gives 42007. Keys stay distinct only
// while element numbers stay below 1000.
qint64 elementKey(int cardId, int element)
{
    return static_cast<qint64>(cardId) * 1000 + element;
}

} // namespace

DemoFeeBook::DemoFeeBook(Inserter inserter, People people)
    : m_inserter(std::move(inserter)), m_people(std::move(people))
{
}

// Starts from the unmarked value and adds one mark per paid person kind, using the same helper
// that run applies after writing a document.
QString DemoFeeBook::elementMarks(bool translatorPaid, bool designerPaid)
{
    QString marks = QStringLiteral("NO");
    if (translatorPaid)
        marks = fees::withFeeMark(marks, PersonKind::Translator);
    if (designerPaid)
        marks = fees::withFeeMark(marks, PersonKind::Designer);
    return marks;
}

void DemoFeeBook::addWork(const DemoFeeWork &work)
{
    // Queued under the month of delivery, which is the key that run is later called with.
    m_work[monthKey(work.delivery)].push_back(work);
}

fees::GeneratedLine DemoFeeBook::generate(const DemoFeeWork &work, const DemoFeePerson &person, QDate date, QDate end)
{
    fees::ElementWork element;
    element.idScheda = work.cardId;
    element.numeroElemento = work.element;
    element.kind = work.kind;
    element.person = person.id;
    element.personCategory = person.category.name;
    element.delivery = work.delivery;
    // Uses the marks left by earlier runs; an element never marked counts as "NO", the same
    // starting value elementMarks uses.
    const auto marks = m_marks.find(elementKey(work.cardId, work.element));
    element.marks = marks == m_marks.end() ? QStringLiteral("NO") : marks->second;
    element.source = work.source;
    element.target = work.target;
    // The fee rules must agree that the element is due by `end`; if they do not, the fill fails.
    if (!fees::elementAwaitsFees(element, end))
        throw std::logic_error("demo fee work not due at its run");
    return fees::generatedLine(element, work.row, person.category, date);
}

void DemoFeeBook::writeLine(const fees::GeneratedLine &l, const DemoFeePerson &person, std::optional<int> document)
{
    const bool translator = l.person.kind == PersonKind::Translator;
    // IDNOTA comes from a per-book counter starting at 1. The person's id goes to the translator
    // or designer column by kind, with the other left NULL. A line without a document is written
    // with STATOGENERATO NO.
    m_inserter("NOTECOMPENSI",
               "IDNOTA, CODICEIVA, IDCOMPENSO, NUMEROELEMENTO, IDSCHEDA, IMPONIBILE, ALIQUOTA, RIVALSAPERC, "
               "DATACOMPENSO, STATOPAGAMENTO, TIPOCOMPENSO, CATEGORIA, IDTRADUTTORE, IDGRAFICO, STATOGENERATO, "
               "QUANTITA, ELEMENTOUM, PREZZO, DESCRIZIONE, TARIFFACOSTO")
        .insert({++m_lastLine, textOrNull(l.vatCode), document ? Value(*document) : Value(), l.numeroElemento,
                 l.idScheda, l.taxable, l.rate, l.recharge, l.date, "NO", textOrNull(l.compensationKind),
                 textOrNull(l.category), orNull(translator, person.id), orNull(!translator, person.id),
                 document ? "SI" : "NO", l.quantity, textOrNull(l.unit), l.price, textOrNull(l.description),
                 textOrNull(l.costRate)});
}

std::vector<DemoFeeDocument> DemoFeeBook::run(int key, QDate runDay, const std::function<void(DemoFeeDocument &)> &settle)
{
    std::vector<DemoFeeDocument> documents;
    const auto it = m_work.find(key);
    if (it == m_work.end())
        return documents;
    // Moved out and erased first, so writePending never writes these items a second time.
    const std::vector<DemoFeeWork> work = std::move(it->second);
    m_work.erase(it);
    // Turns the key back into the month's last day: key 24289 gives year 2024 and month 24289%12+1
    // = 2, so the end is 2024-02-29.
    const QDate monthEnd = QDate(key / 12, key % 12 + 1, 1).addMonths(1).addDays(-1);

    // One document per person, in a fixed order of people.
    std::map<std::pair<int, int>, std::vector<const DemoFeeWork *>> perPerson;
    for (const DemoFeeWork &w : work)
        perPerson[{w.kind == PersonKind::Translator ? 1 : 0, w.person}].push_back(&w);
    for (const auto &[who, items] : perPerson) {
        const PersonKind kind = who.first ? PersonKind::Translator : PersonKind::Designer;
        const DemoFeePerson person = m_people(kind, who.second);
        std::vector<fees::GeneratedLine> lines;
        std::vector<Money> taxables;
        for (const DemoFeeWork *w : items) {
            lines.push_back(generate(*w, person, runDay, monthEnd));
            taxables.push_back(lines.back().taxable);
        }
        DemoFeeDocument d;
        d.id = ++m_lastDocument;
        d.date = runDay;
        d.person = {kind, who.second};
        d.category = person.category;
        d.rates = fees::documentRates(person.category);
        d.totals = fees::computeDocument(taxables, d.rates.rechargeRate.value_or(Money()),
                                         d.rates.vatRate.value_or(Money()), d.rates.withholdingRate.value_or(Money()));
        // Numbering restarts each year of the run day; a stored 0 means no number yet and is
        // passed as empty.
        std::int64_t &highest = m_highestNumber[runDay.year()];
        d.number = fees::nextFeeNumber(highest ? std::optional<std::int64_t>(highest) : std::nullopt);
        highest = d.number;
        // settle sees the final number and totals, and the payment it sets is written in the
        // COMPENSI row below.
        if (settle)
            settle(d);
        for (const fees::GeneratedLine &l : lines) {
            writeLine(l, person, d.id);
            // Each written line marks its element for this kind, so a later run on the same
            // element generates with those marks.
            QString &marks = m_marks.try_emplace(elementKey(l.idScheda, l.numeroElemento), QStringLiteral("NO")).first->second;
            marks = fees::withFeeMark(marks, kind);
        }
        const bool translator = kind == PersonKind::Translator;
        m_inserter("COMPENSI",
                   "IDCOMPENSO, CODICEIVA, NUMEROCOMPENSO, DATACOMPENSO, TOTALE, IMPONIBILE, TOTALELAVORI, IVA, INPS, "
                   "ALIQUOTAIVA, ALIQUOTAINPS, RIVALSAPERC, RIVALSA, STATOPAGAMENTO, DATAPAGAMENTO, TIPOCOMPENSO, "
                   "CATEGORIA, IDTRADUTTORE, IDGRAFICO, COGNOME, NOME, INDIRIZZO, CITTA, CAP, PROV, NAZIONE, PIVA, CF, "
                   "IVADESC, NUMFATTSOGG, DATAFATTSOGG")
            .insert({d.id, textOrNull(d.rates.vatCode), d.number, d.date, d.totals.totale, d.totals.imponibile,
                     d.totals.totaleLavori, d.totals.iva, d.totals.inps, moneyOrNull(d.rates.vatRate),
                     moneyOrNull(d.rates.withholdingRate), moneyOrNull(d.rates.rechargeRate), d.totals.rivalsa,
                     d.paidOn ? "SI" : "NO", d.paidOn ? Value(*d.paidOn) : Value(),
                     textOrNull(d.rates.compensationKind), textOrNull(person.category.name),
                     orNull(translator, person.id), orNull(!translator, person.id), person.surname, person.firstName,
                     person.street, person.city, person.cap, person.province, person.country,
                     textOrNull(person.vatNumber), textOrNull(person.taxCode), textOrNull(d.rates.vatWording),
                     textOrNull(d.supplierInvoice), d.supplierInvoiceDate ? Value(*d.supplierInvoiceDate) : Value()});
        documents.push_back(d);
    }
    return documents;
}

void DemoFeeBook::writePending(QDate date)
{
    for (const auto &[key, work] : m_work)
        for (const DemoFeeWork &w : work) {
            const DemoFeePerson person = m_people(w.kind, w.person);
            writeLine(generate(w, person, date, date), person, std::nullopt);
        }
    m_work.clear();
}

} // namespace versatio::admin
