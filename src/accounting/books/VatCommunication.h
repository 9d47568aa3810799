#pragma once

#include "accounting/books/PeriodFields.h"
#include "accounting/books/VatPrints.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace versatio::db {
class Transaction;
}

namespace versatio::accounting {

// The month or calendar quarter a periodic VAT communication covers.
struct CommunicationPeriod {
    int year = 0;
    int month = 0;     // 1..12 for a month, 0 for a quarter
    int quarter = 0;   // 1..4 for a quarter, 0 for a month
};

// The period typed in the settlement window when it is exactly a calendar
// month or quarter; nothing otherwise.
std::optional<CommunicationPeriod> communicationPeriod(const Period &period);

// Who communicates: the agency (PRIVATO) and the person who signs.
struct VatCommunicationSender {
    QString codiceFiscale;   // the agency's tax code (its VAT number when it has none)
    QString partitaIva;
    QString cfDichiarante;   // the signer, when not the agency itself
    QString codiceCarica;
};
VatCommunicationSender loadVatCommunicationSender(db::Transaction &tr);

// The figures of the communication, all taken from the printed settlement.
struct VatCommunicationFigures {
    Money operazioniAttive;    // taxable of the sales register and of the receipts
    Money operazioniPassive;   // taxable of the purchase register
    Money ivaEsigibile;        // the settlement's sales VAT (with receipts and deferred VAT paid)
    Money ivaDetratta;         // the settlement's purchase VAT
    Money ivaDovuta, ivaCredito;                 // the period's balance, one of them
    Money debitoPrecedente, creditoPrecedente;   // the previous period's, one of them
    Money importoDaVersare, importoACredito;     // the result, one of them
};
VatCommunicationFigures communicationFigures(const VatSettlementData &settlement);

// What keeps the communication from being made: a period that is not a
// month or a quarter, the agency's or the signer's data.
QStringList vatCommunicationProblems(const std::optional<CommunicationPeriod> &period,
                                     const VatCommunicationSender &sender);

// The communication (supply "IVP17", one module). Amounts are written with
// a decimal comma as the format asks.
QByteArray vatCommunicationXml(const CommunicationPeriod &period, const VatCommunicationSender &sender,
                               const VatCommunicationFigures &figures);

// "IT" + tax code + "_LI_" + a five-character progressive made of the year
// and the period ("IT01234567890_LI_24T01.xml").
QString vatCommunicationFileName(const CommunicationPeriod &period, const VatCommunicationSender &sender);

} // namespace versatio::accounting
