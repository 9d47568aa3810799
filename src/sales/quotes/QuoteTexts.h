#pragma once

#include <QString>

namespace versatio::sales {

// The standard texts of a new quote.
QString defaultFatturazione();
QString defaultPagamento();
QString defaultFrasePresentazione();
QString defaultFornitura();

// "Carica Descrizione": the supply text for a kind of work (TIPODOC), naming
// the agency and its two mailboxes; empty for kinds without a text.
QString standardSupplyText(const QString &tipoDoc, const QString &agencyName, const QString &interpretingMailbox,
                           const QString &administrationMailbox);

} // namespace versatio::sales
