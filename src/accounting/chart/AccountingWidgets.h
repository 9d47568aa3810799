#pragma once

#include <QObject>
#include <functional>
#include <optional>

class QLineEdit;
class QTableView;
class QWidget;

namespace versatio::ui {
class DatasetModel;
}

namespace versatio::accounting {

// A read-only list over a dataset model: whole rows selected, the register
// colours, the view's current row following the dataset's and back.
QTableView *makeList(QWidget *parent, ui::DatasetModel *model);

// A menu on the list's rows with one command (the delete of a row).
void addRowCommand(QTableView *list, const QString &caption, std::function<void()> command);

// A whole number typed in a search field; nothing when empty or not a number.
std::optional<int> typedNumber(const QLineEdit *field);

// Enter in a field moves to the next one, as Tab does.
void moveOnWithEnter(QWidget *field);

// "." typed in an amount is the decimal comma; a second comma is dropped.
void acceptAmountKeys(QLineEdit *amount);

// Runs `leave` when the user leaves `field` (not when another window or a
// pop-up takes the focus).
void onLeave(QWidget *field, std::function<void()> leave);

} // namespace versatio::accounting
