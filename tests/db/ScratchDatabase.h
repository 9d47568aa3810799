#pragma once

#include "db/Connection.h"

#include <QString>
#include <memory>

namespace versatio::test {

// A small database of test tables, independent of the program's schema, so
// the data layer is tested on its own. The template file is made once per
// process; each test works on a fresh copy.
class ScratchDatabase {
public:
    ScratchDatabase();
    ~ScratchDatabase();

    const QString &path() const { return m_path; }
    // Settings for the copy: embedded, or through the server on 127.0.0.1 when
    // VERSATIO_TEST_SERVER is set (the copy is then readable by the server).
    db::ConnectionSettings settings() const;
    db::Connection &connection() { return *m_connection; }
    std::unique_ptr<db::Connection> openAnother() const;

    static bool serverMode();

private:
    QString m_path;
    std::unique_ptr<db::Connection> m_connection;
};

} // namespace versatio::test
