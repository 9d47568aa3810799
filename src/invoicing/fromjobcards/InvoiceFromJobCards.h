#pragma once

#include "core/Money.h"
#include "invoicing/documents/DocumentRules.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace versatio::app {
class TData;
}
namespace versatio::db {
class Dataset;
class Transaction;
} // namespace versatio::db

namespace versatio::invoicing {

class DocumentController;

// What the invoice takes from one element of a job card (ELEMENTISCHEDA).
struct JobCardElementCharges {
    int numeroElemento = 0;
    QString descrizione;
    QString linguaSource, linguaTarget;
    QString statoCompetenzaMinima;          // "SI": the minimum charge replaced the total
    Money competenzaMinima;
    // The five rate bands in their order: full rate, 100 %, 75-99 %, < 75 %,
    // repetitions. An empty quantity makes no line; 0 makes one.
    std::array<std::optional<Money>, 5> quantita;
    std::array<Money, 5> tariffa;
    QString elementoTarCliente;
    std::optional<Percent> percScontoTariffe, percScontoTotale;
    std::optional<Money> forfait;
    Money costoUnitarioDtp, qtaDtp;
    QString dtp;
    std::optional<Money> totMemoriaTrad, totaleVariazione;
};

// What the invoice takes from one job card (SCHEDE) and its elements.
struct JobCardCharges {
    std::int64_t idScheda = 0;
    std::int64_t idCliente = 0;
    QString numeroOrdine;
    std::optional<Money> totaleAsseverazione, qtaAsseverazione, puAsseverazione;
    std::optional<Money> totaleSpedizione;
    std::optional<Money> arrotondamento;
    std::vector<JobCardElementCharges> elements;
};

// The invoice lines of one job card, in order: a heading with the first
// element's description, then per element its minimum charge alone, or its
// rate bands, flat amount, layout, translation memory and urgency, then the
// card's sworn translations, shipping and rounding. Each line carries its
// revenue ledger account.
std::vector<LineValues> invoiceLinesForJobCard(const JobCardCharges &card);

// The cards of `cards` (the job cards window's last search), first to last,
// with their elements read in `transaction`.
std::vector<JobCardCharges> readJobCardCharges(db::Dataset &cards, db::Transaction &transaction);

// Builds the invoice of the controller's new document from `cards`: each
// card's customer is chosen in turn (its rules apply, the last one stays),
// its lines are added, and the cards are remembered for the save to mark them
// invoiced.
void buildInvoiceFromJobCards(DocumentController &controller, const std::vector<JobCardCharges> &cards);

// The same from the job cards of the job cards window's last search.
void buildInvoiceFromSearchedJobCards(app::TData &data, DocumentController &controller);

} // namespace versatio::invoicing
