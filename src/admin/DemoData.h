#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace versatio::db {
class Connection;
}

namespace versatio::admin {

// How much demo data to make. The same size always makes the same rows
// (seeded generator); only the demo users' passwords are random.
struct DemoSize {
    QString name;
    int customers = 0;
    int translators = 0;
    int designers = 0;
    int suppliers = 0;
    int jobCards = 0;
    qint64 journalRows = 0;   // approximate total of GIORNALE rows
    quint64 seed = 0;
};

// "small", "medium", "large"; empty for any other name.
std::optional<DemoSize> demoSizeNamed(const QString &name);
QStringList demoSizeNames();

struct DemoUser {
    QString code;
    QString type;
    QString password;   // in clear only here, to be shown once; the database keeps the hash
};

struct DemoResult {
    std::vector<DemoUser> users;
    std::vector<std::pair<QString, qint64>> rowsPerTable;   // in order of first write
    qint64 totalRows = 0;
};

using ProgressCallback = std::function<void(const QString &line)>;

// Fills a freshly created database (current layout with its reference rows)
// with demo data spread over 2022-2026 and moves every generator past the
// keys used. `adminCode` is the existing administrator, whose code the demo
// users avoid. Throws on any failure; the caller discards the file.
DemoResult fillDemoData(db::Connection &connection, const DemoSize &size, const QString &adminCode,
                        const ProgressCallback &progress = {});

// Moves each key generator to at least the largest key of its table, so that
// the program's next new row gets a fresh key.
void moveGeneratorsPastKeys(db::Connection &connection);

} // namespace versatio::admin
