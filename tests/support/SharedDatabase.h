#pragma once

#include "db/ConnectionSettings.h"

#include <QString>

namespace versatio::testsupport {

// A copy of the template database that several worker processes open, as
// several workstations would: through the in-process engine, or through the
// Firebird server named by VERSATIO_TEST_SERVER (the copy then lives in
// VERSATIO_TEST_DIR, a folder the server can read). Removed when it goes.
class SharedDatabase {
public:
    // `stem` names the copy ("parties", "entries").
    explicit SharedDatabase(const QString &stem);
    ~SharedDatabase();
    SharedDatabase(const SharedDatabase &) = delete;
    SharedDatabase &operator=(const SharedDatabase &) = delete;

    static bool server();
    db::ConnectionSettings settings() const;

private:
    QString m_path;
};

} // namespace versatio::testsupport
