#pragma once

#include "core/Money.h"
#include "reports/Report.h"
#include "reports/Spreadsheet.h"

#include <QString>
#include <vector>

namespace versatio::masterdata {

// "LISTA CLIENTI": code, number, name, address and city of each customer.
struct CustomerListRow {
    QString code;     // CODICECLIENTE
    QString number;   // CODICENUMERICO
    QString name;     // RAGIONE
    QString address;  // INDIRIZZO + " " + CITTA
};
reports::SheetTable customerListTable(const std::vector<CustomerListRow> &rows);
reports::Report customerListReport(const std::vector<CustomerListRow> &rows);

// The translators' list: each translator's name, then the language pairs,
// then the rates.
struct TranslatorPrintRow {
    QString name;  // COGNOME + " " + NOME
    std::vector<std::pair<QString, QString>> pairs;  // source, target
    struct Rate {
        QString rate, element;
        Money price;
    };
    std::vector<Rate> rates;
};
reports::Report translatorListReport(const std::vector<TranslatorPrintRow> &rows);

} // namespace versatio::masterdata
