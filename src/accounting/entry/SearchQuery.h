#pragma once

#include "db/Value.h"

#include <QHash>
#include <QString>

#include <variant>

namespace versatio::accounting {

// A search as SQL text with its values apart: what the user typed travels as
// statement parameters only.
struct SearchQuery {
    QString sql;
    QHash<QString, db::Value> params;
};

// A search that cannot run: the message and the field to go back to.
struct SearchRefusal {
    QString message;
    QString field;
};

using SearchOutcome = std::variant<SearchQuery, SearchRefusal>;

} // namespace versatio::accounting
