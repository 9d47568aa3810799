#pragma once

#include "accounting/books/AccountCard.h"

namespace versatio::db {
class Connection;
}
namespace versatio::ui {
class Progress;
class Prompter;
}

namespace versatio::accounting {

class PrintOutput;

// The fields of "Schede Contabili" and "Stampa Schede Contabili", as typed.
struct CardFields {
    QString dataIniziale, dataFinale;
    int anno = 0;           // "ANNO CONTABILE"
    QString mastro, sottoconto; // the card of one sub-account
    QString daMastro, aMastro;  // the range print
    bool soloDareAvere = false;
};

// The account cards: one sub-account on screen and printed, or every
// sub-account of a range of ledger accounts printed one after the other.
class AccountCardController {
public:
    AccountCardController(db::Connection &connection, ui::Prompter &prompter, ui::Progress &progress,
                          FocusField focus = {});

    // Leaving "Sotto conto:": the account's description, nothing when not found.
    std::optional<QString> lookupAccount(const QString &mastro, const QString &sottoconto);
    // The years of "ANNO CONTABILE": 2003 to the year after `currentYear`.
    static QList<int> yearChoices(int currentYear);

    // "Esegui": the card, or nothing (a refused field, an unknown account).
    std::optional<AccountCard> run(const CardFields &fields);
    // "Stampa" of the card window.
    bool print(const CardFields &fields, PrintOutput &output);
    // "Stampa" of the range window: a card per sub-account with a balance or movements.
    bool printRange(const CardFields &fields, PrintOutput &output);

private:
    std::optional<Period> checkedPeriod(const CardFields &fields);

    db::Connection &m_connection;
    ui::Prompter &m_prompter;
    ui::Progress &m_progress;
    FocusField m_focus;
};

} // namespace versatio::accounting
