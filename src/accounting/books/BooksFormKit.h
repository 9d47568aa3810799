#pragma once

#include <QString>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace versatio::accounting {

// The small pieces every print window of the books is made of.
namespace BooksFormKit {

// A short field for a number or a code.
QLineEdit *shortEdit(QWidget *parent, const QString &objectName, int width = 90);
QCheckBox *checkBox(QWidget *parent, const QString &caption, bool checked = false);
// "caption" in the first column of `row`, `field` beside it.
void addRow(QGridLayout *grid, int row, const QString &caption, QWidget *field);
// Enter in any field moves to the next one, as in every window of the books.
void enterMovesToNextField(QWidget *window);
// The controller's focus on a refused field: the window's child of that name.
std::function<void(const QString &field)> focusChildNamed(QWidget *window);

} // namespace BooksFormKit
} // namespace versatio::accounting
