#pragma once

// The agency's own data and mail settings (the one row of PRIVATO): the
// rules of the fields and the work of the two pages of the settings window.

#include <QString>
#include <functional>
#include <optional>

namespace versatio::db {
class Dataset;
class Transaction;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::masterdata {

// --- rules of single fields ---

// Whether a typed character may go into `column` ("PIVA" and "CAP": digits;
// "PROV": the letters A to Z; any other column: everything). Control keys
// always may.
bool keyAllowed(const QString &column, QChar typed);

struct FieldProblem {
    QString message;
    QString caption;
};
// The length check of "PIVA" (0 or 11), "CAP" (0 or 5) and "PROV" (0 or 2).
std::optional<FieldProblem> lengthProblem(const QString &column, const QString &text);

// --- the window's work ---

class CompanySettingsController {
public:
    enum Page { Generali = 0, Mail = 1 };
    struct View {
        std::function<void(const QString &column)> focusField;
        std::function<void()> stateChanged;  // buttons and groups to update
    };

    CompanySettingsController(db::Dataset &privato, db::Transaction &transaction, ui::Prompter &prompter);
    void setView(View view) { m_view = std::move(view); }

    // Re-reads the row.
    void open();

    // Which page is being edited (none while browsing).
    std::optional<Page> editingPage() const { return m_editing; }
    bool groupsEnabled() const { return m_editing == Generali; }
    bool modifyEnabled(Page page) const { return m_editing != page; }
    bool okEnabled(Page page) const { return m_editing == page && m_okEnabled; }
    bool cancelEnabled(Page page) const { return m_editing == page; }

    // "Modifica": starts editing the row (a new row when there is none).
    bool modify(Page page);
    // A key released in one of the page's fields.
    void keyReleased(Page page);
    // Leaving a checked field: false (after the message) when its length is wrong.
    bool leaveField(const QString &column, const QString &text);
    // "OK": checks the row (Generali), posts and commits retaining. False when
    // refused. The fields' pending input must be in the row already.
    bool ok(Page page);
    // "Annulla".
    void cancel(Page page);

    // Leaving the page while it is edited asks first; yes cancels the edit.
    bool mayChangePage();
    // Closing while a page is edited asks first; yes cancels the edit.
    bool mayClose();

    // "Impostazioni - Ditta" on "Generali", "Impostazioni - Programma" elsewhere.
    static QString captionFor(int page);

private:
    bool confirmLeaving(const QString &question, const QString &caption);
    QString text(const QString &column) const;
    void changed();

    db::Dataset &m_privato;
    db::Transaction &m_transaction;
    ui::Prompter &m_prompter;
    View m_view;
    std::optional<Page> m_editing;
    bool m_okEnabled = false;
};

} // namespace versatio::masterdata
