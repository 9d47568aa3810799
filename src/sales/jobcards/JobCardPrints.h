#pragma once

#include "core/Money.h"
#include "reports/Report.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <vector>

namespace versatio::sales {

// The company block printed at the top of every job-order print (PRIVATO).
struct CompanyBlock {
    QString ragione, indirizzo, cap, citta, prov, tel, fax, email, registroImprese;
    QImage logo;
};

struct CardPrintElement {
    int numero = 0;
    QString source, target;
    QString traduttore;      // "COGNOME NOME" of the element's translator
    Money quantitaTraduttore; // sum of the translator cost rows' quantities
    QDate dataConsegna;
    Money totaleTraduttore;
    Money totale;
};

// One card as its prints need it.
struct CardPrintData {
    QString numeroOrdine;
    QString codiceCliente;
    QDate dataInizio, dataConsegna;
    QString projectManager, contattoPm, codicePreventivo;
    QString descrizione, software, istruzioni, cliente;
    Money totaleArrotondato;
    bool omaggio = false;
    std::vector<CardPrintElement> elements;
};

struct OrderFormLine {
    QString elemento;
    Money prezzo, quantita, totale;
};

// The order form of one element for its translator or graphic designer.
struct OrderFormData {
    bool designer = false;
    bool interpreter = false; // the card's TIPODOC is "INTERPRETARIATO"
    QString numeroOrdine;
    QDate inizio, fine;
    QString projectManager, contattoPm, descrizione, software, istruzioni, professionista;
    QString source, target;
    std::vector<OrderFormLine> lines;
    Money totale;
};

// The job card: one row per element, total and signature on the last page.
// Titled "ORDINE " + number, the name the PDF export proposes.
reports::Report jobCardReport(const CompanyBlock &company, const CardPrintData &card);
// Every card of a search, one after the other.
reports::Document jobCardsDocument(const CompanyBlock &company, const std::vector<CardPrintData> &cards);

reports::Report orderFormReport(const CompanyBlock &company, const OrderFormData &form);
// The clauses of an order form, Italian followed by English.
QStringList orderFormClauses(bool interpreter, const QString &companyName);

reports::Report revenueSummaryReport(const CompanyBlock &company, const std::vector<CardPrintData> &cards);
reports::Report worksSummaryReport(const std::vector<CardPrintData> &cards);
reports::Report customerPeriodReport(const QString &customer, QDate start, QDate end,
                                     const std::vector<CardPrintData> &cards);

// The result list as a spreadsheet.
struct CardListRow {
    QString descrizione, cliente, numeroOrdine;
    QDate consegna, dataInizio;
    Money totaleArrotondato;
    QString stato;
    std::optional<std::int64_t> numeroFattura;
    QDate dataFattura;
    QString compensi, fatturato, codicePreventivo, omaggio;
};
reports::SheetTable cardListSheet(const std::vector<CardListRow> &rows);

} // namespace versatio::sales
