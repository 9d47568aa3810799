#pragma once

#include "db/Value.h"

#include <QHash>
#include <QString>
#include <optional>

namespace versatio::masterdata {

// The select a search window opens: typed texts go in as parameters, never
// into the SQL text, and match regardless of case and accents ("acc" finds
// "Acciai", "citta" finds "Città"). `open` is false when no criterion was
// given and the list must stay closed.
struct SearchQuery {
    QString sql;
    QHash<QString, db::Value> params;
    bool open = true;
};

// The customers' search. An unset criterion is not ticked.
struct CustomerCriteria {
    bool fullList = true;                  // "Lista Completa"
    std::optional<QString> name;           // "Rag. Sociale": prefix of RAGIONE
    std::optional<QString> code;           // "Codice Cliente:": the whole CODICECLIENTE
    std::optional<QString> vatNumber;      // "Partita IVA:": prefix of PIVA
};
SearchQuery customerSearch(const CustomerCriteria &c);
// The empty list a new customer is appended to.
QString newCustomerSelect();

struct TranslatorCriteria {
    bool fullList = true;
    std::optional<QString> surname;        // prefix of COGNOME
    std::optional<QString> source;         // a pair with this source language
    std::optional<QString> target;         // a pair with this target language
    std::optional<QString> specialisation; // contained in SPECIALIZZAZIONE
    std::optional<bool> active;            // "Stato ATT/PAS.:" ticked: true = ATTIVO
    std::optional<QString> city;           // contained in CITTA
    std::optional<QString> sector;         // one of the translator's sectors
};
SearchQuery translatorSearch(const TranslatorCriteria &c);
QString translatorsFullSelect();
QString newTranslatorSelect();

struct DesignerCriteria {
    bool fullList = true;
    std::optional<QString> surname;        // prefix of COGNOME
    std::optional<QString> software;       // contained in SOFTWARE
};
SearchQuery designerSearch(const DesignerCriteria &c);
QString newDesignerSelect();

} // namespace versatio::masterdata
