#pragma once

#include "db/ConnectionSettings.h"

#include <QString>
#include <QStringList>

namespace versatio::bench {

// The kinds of numbered saves a load client makes, in the order it makes them.
QStringList saveKinds();

// One workstation of the load tool: a process of its own that saves `saves`
// documents through the program's controllers, kind after kind, and tells
// its parent on stdout (one line each):
//   READY                      connected, windows open; waits for "GO" on stdin
//   SAVED <kind> <table> <key> a save done (the key proves it is in the database)
//   FAILED <kind> <text>       a save refused, with what the user was shown
//   LOCKWAIT <ms>              the longest wait for a lock
//   PAUSED <sql>               (pauseAfter) stopped for good right after that statement
struct ClientOptions {
    db::ConnectionSettings settings;
    int index = 0;
    int saves = 0;
    QStringList kinds;        // empty: every kind
    QString pauseAfter;       // a statement's start, e.g. "INSERT INTO LOCK1"
};

int runClient(const ClientOptions &options);

} // namespace versatio::bench
