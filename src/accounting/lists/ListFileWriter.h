#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace versatio::accounting {

// The annual customer and supplier list for the tax authority ("ECF00"): a
// text file of fixed records, each kRecordLength characters ending in "A",
// followed by CR LF. Detail fields are kFieldWidth characters: an 8-character
// field code and a 16-character value.
inline constexpr int kRecordLength = 1798;
inline constexpr int kFieldWidth = 24;
inline constexpr int kFieldsPerRecord = 70;
inline constexpr int kHeaderTextLength = 307;
inline constexpr int kDefaultListYear = 2007;

// One row of a register's query: a subject's sums of one VAT code in the year.
struct ListFileRow {
    QString codiceSoggetto;
    QString df;              // the subject's VAT number (or tax code)
    QString codiceIva;
    Money totImponibile;
    Money totIva;            // deductible + non-deductible VAT
};

enum class ListCategory { None, Taxable, NonTaxable, Exempt };

// The category each VAT code counts in, from its TIPOLISTACF ("I" taxable,
// "NI" non-taxable, "E" exempt) among the codes not excluded from the lists.
// A code belongs to a category only when it is one of its codes, exactly.
class VatCategories {
public:
    void add(const QString &codiceIva, const QString &tipoListaCf);
    ListCategory of(const QString &codiceIva) const;

private:
    QHash<QString, ListCategory> m_categories;
};

// The company as the header and trailer name it (PRIVATO).
struct CompanyIdentity {
    QString partitaIva;
    QString codiceFiscale;   // used where there is no VAT number
    QString ragione;
    QString citta;
    QString provincia;
};

struct ListFileInput {
    int year = kDefaultListYear;
    CompanyIdentity company;
    VatCategories categories;
    std::vector<ListFileRow> customers;   // ordered by subject, then VAT code
    std::vector<ListFileRow> suppliers;
};

// The whole-euro amounts written for the subjects of one register.
struct ListTotals {
    int subjects = 0;
    Money taxable;
    Money vat;
    Money nonTaxable;
    Money exempt;
};

struct ListFile {
    QStringList records;   // without the line break
    ListTotals customers;
    ListTotals suppliers;

    // The file's content: every record followed by CR LF.
    QByteArray bytes() const;
};

// The header text (record "0"), kHeaderTextLength characters.
QString listHeaderText(const CompanyIdentity &company, int year);

// Builds the records: the header, the customers (records "1"), the suppliers
// (records "2"), the totals (record "3") and the trailer ("9"). Subjects whose
// VAT number has 12 characters or more (a personal tax code) are left out.
// Each row's amounts are rounded to whole euros, halves away from zero; the
// amounts of a subject's VAT codes of one category are added up, and a
// category is written only when its sum is above zero. Texts are written in
// plain ASCII (accents dropped), so that characters and bytes are the same.
ListFile writeListFile(const ListFileInput &input);

} // namespace versatio::accounting
