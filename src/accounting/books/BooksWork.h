#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace versatio::db {
class Transaction;
}
namespace versatio::ui {
class Progress;
class Prompter;
}

namespace versatio::accounting {

class PrintOutput;

// Told how many rows were read or laid out so far (a row may be told more than
// once), so that long work can show how far it got and stop when asked: it
// may throw ui::OperationCancelled.
using RowTick = std::function<void(std::int64_t done)>;

// The rows told to `progress`'s current phase, stopping when the user asks.
RowTick stepsOf(ui::Progress &progress);

// Runs `work` in `transaction`, all or nothing: when the user cancels or the
// database refuses, the transaction is rolled back, the progress display
// ends and the database's text is shown (after `errorIntro` when given).
// Returns what `work` returned; false after a cancel or an error.
bool runInTransaction(db::Transaction &transaction, ui::Prompter &prompter, ui::Progress &progress,
                      const std::function<bool()> &work, const QString &errorIntro = {});

// Hands a print over (the preview, the file); a failure is shown.
bool deliverPrint(PrintOutput &output, ui::Prompter &prompter);

} // namespace versatio::accounting
