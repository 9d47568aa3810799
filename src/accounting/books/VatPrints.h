#pragma once

#include "accounting/books/BooksCompany.h"
#include "accounting/books/BooksWork.h"
#include "accounting/books/PeriodFields.h"
#include "accounting/books/VatSettlement.h"
#include "core/Money.h"
#include "reports/Report.h"

#include <QDate>
#include <QStringList>
#include <optional>
#include <vector>

namespace versatio::db {
class Transaction;
}

namespace versatio::accounting {

// The choices of "Tipo Documento:", in their order.
enum class VatPrintChoice { Vendite, Acquisti, AutofattureVendite, AutofattureAcquisti, Dichiarazione };
QStringList vatPrintChoices();

// The register a choice prints: TIPOREGISTRO and REGISTRO.
struct VatBook {
    QString tipoRegistro; // "V" or "A"
    QString registro;     // "NORMALE" or "AUTOFATTURE"
    bool sales() const { return tipoRegistro == QLatin1String("V"); }
};
VatBook vatBookOf(VatPrintChoice choice);

struct VatLine {
    bool payment = false; // from the payments of deferred VAT
    std::int64_t idMovIva = 0;
    QDate dataReg, dataDoc;
    std::optional<int> numeroDoc, numProtocollo;
    QString codiceIva, assoggettamento, detraibile, differita, df, codiceSoggetto, note, nominativo;
    Money imponibile, aliquota, importo;
};

struct VatTotal {
    QString codiceIva, assoggettamento, differita;
    Money aliquota, imponibile, importo;
};

// A register of one book over a period: its lines, then the payments of
// deferred VAT, the totals per VAT code and those of deferred VAT.
struct VatRegister {
    VatBook book;
    QString fromText, toText; // the dates as typed, for the title
    std::vector<VatLine> lines;
    std::vector<VatTotal> totals;         // not deferred
    std::vector<VatTotal> deferredTotals; // "E" and "P"
};

// `tick` runs for each line read, and in the report for each line laid out.
VatRegister readVatRegister(db::Transaction &tr, const VatBook &book, const Period &period, const RowTick &tick = {});
reports::Report vatRegisterReport(const BooksCompany &company, const VatRegister &reg, const RowTick &tick = {});

// What the receipts dialog gives the settlement.
struct Receipts {
    Money imponibile, iva;
    QString aliquota = QStringLiteral("0");
    VatSide previousSide = VatSide::None;
    Money previous;
};

struct SettlementLine {
    QString codiceIva, assoggettamento, tipoRegistro, differita;
    Money aliquota, imponibile, importo;
};

struct VatSettlementData {
    QString fromText, toText;
    std::vector<SettlementLine> lines; // every row, deductible or not
    SettlementSums sums;
    Receipts receipts;
    Settlement result;
};

// The settlement's queries, `tick` after each of them (kSettlementQueries).
constexpr int kSettlementQueries = 5;
VatSettlementData readVatSettlement(db::Transaction &tr, const Period &period, const Receipts &receipts,
                                    const RowTick &tick = {});
reports::Report vatSettlementReport(const BooksCompany &company, const VatSettlementData &data);

} // namespace versatio::accounting
