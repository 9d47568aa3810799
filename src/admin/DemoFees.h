#pragma once

#include "fees/notes/FeeRules.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace versatio::admin {

class TableInserter;

// A translator or graphic designer as a fee document copies it.
struct DemoFeePerson {
    int id = 0;
    QString surname, firstName, street, city, cap, province, country, vatNumber, taxCode;
    fees::FiscalCategory category;
};

// One cost row of a job-card element, waiting for the fee run of the month
// its work was delivered in.
struct DemoFeeWork {
    int cardId = 0, element = 0;
    fees::PersonKind kind = fees::PersonKind::Translator;
    int person = 0; // index into the demo's translators or graphic designers
    fees::CostRow row;
    QString source, target;
    QDate delivery;
};

// A document made by a run; the demo fills in its payment and the person's
// own invoice before it is written, and posts it afterwards.
struct DemoFeeDocument {
    int id = 0;
    std::int64_t number = 0;
    QDate date;
    fees::Person person; // the id is the index into the demo's people
    fees::FiscalCategory category;
    fees::DocumentRates rates;
    fees::DocumentTotals totals;
    std::optional<QDate> paidOn;
    QString supplierInvoice;
    std::optional<QDate> supplierInvoiceDate;
};

// The demo's fee lines and documents, made by the fees window's own rules:
// each month's work is generated into lines on the run day, gathered into
// one document per person, totalled and numbered in its year; the elements
// are marked as saving a document marks them. Work whose run falls after the
// last demo day stays generated and not gathered.
class DemoFeeBook {
public:
    using Inserter = std::function<TableInserter &(const char *table, const char *columns)>;
    using People = std::function<DemoFeePerson(fees::PersonKind kind, int index)>;

    DemoFeeBook(Inserter inserter, People people);

    static int monthKey(QDate d) { return d.year() * 12 + d.month() - 1; }
    // The marks an element ends with when its translator's (designer's) work gets a document.
    static QString elementMarks(bool translatorPaid, bool designerPaid);

    void addWork(const DemoFeeWork &work);
    // The run of the work delivered in the month `key`, on `run`: lines
    // generated and gathered per person. `settle` decides each document's
    // payment before it is written; the documents are returned for posting.
    std::vector<DemoFeeDocument> run(int key, QDate run, const std::function<void(DemoFeeDocument &)> &settle);
    // Lines of the work left over, generated on `date` and not gathered.
    void writePending(QDate date);

private:
    fees::GeneratedLine generate(const DemoFeeWork &work, const DemoFeePerson &person, QDate date, QDate end);
    void writeLine(const fees::GeneratedLine &line, const DemoFeePerson &person, std::optional<int> document);

    Inserter m_inserter;
    People m_people;
    std::map<int, std::vector<DemoFeeWork>> m_work; // by month of delivery
    std::unordered_map<qint64, QString> m_marks;    // by card and element
    std::map<int, std::int64_t> m_highestNumber;    // by year
    int m_lastDocument = 0;
    int m_lastLine = 0;
};

} // namespace versatio::admin
