#pragma once

#include <QString>
#include <functional>

namespace versatio::db {
class Dataset;
}

namespace versatio::ui {

// What a register window says and does around its plain row operations.
struct RegisterConfig {
    enum class AfterSave {
        Reopen,   // close and open the dataset, back on the saved row
        Refresh,  // re-read the dataset, back on the saved row
        Keep,     // leave the rows as they are
    };

    // Save refuses a row whose key field is empty (no check when empty).
    QString keyField;
    QString missingKeyMessage;
    QString missingKeyCaption = QStringLiteral("Manca un valore");

    // The delete question: prefix + the row's naming field + suffix.
    QString namingField;
    QString deletePrefix;
    QString deleteSuffix = QStringLiteral(" ?");
    QString deleteCaption;

    // Closing while a row is inserted or edited is refused with this warning.
    QString closeRefusal = QStringLiteral("Stai modificando i dati, devi salvare o annullare!");
    QString closeRefusalCaption = QStringLiteral("Attenzione");

    AfterSave afterSave = AfterSave::Reopen;
    // Failed saves and deletes are discarded without a message (the row stays
    // as it was: editing after a save, present after a delete).
    bool silentFailures = false;
    // A failed save also rolls the transaction back (retaining).
    bool rollbackFailedSave = false;
    // Commit retaining whenever the dataset returns to browsing (a failure is ignored).
    bool commitOnBrowse = false;

    // Window rules around the operations (any may be empty):
    // fills a new row's defaults after it is appended;
    std::function<void(db::Dataset &)> newRowDefaults;
    // may refuse to edit or delete the current row (after telling the user);
    std::function<bool(db::Dataset &)> mayModify;
    std::function<bool(db::Dataset &)> mayRemove;
    // runs after the save's commit, on the saved row (part of the save).
    std::function<void(db::Dataset &)> afterSaveCommitted;
    // runs in the delete's transaction just before the row is deleted (its own
    // detail rows go first); throwing refuses the delete, which is rolled back.
    std::function<void(db::Dataset &)> beforeRemove;
};

} // namespace versatio::ui
