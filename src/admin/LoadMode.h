#pragma once

#include <QString>

namespace versatio::admin {

// A fresh database is loaded with millions of rows before anyone uses it.
// Synchronous page writes and the small default page cache make such a load
// wait on the disk for most of its time, so the load runs with asynchronous
// writes and a large cache, and the file gets its safe settings back
// (synchronous writes, default cache) before it is handed over.
//
// Both are properties stored in the database header; they are changed by an
// attachment of our own (the embedded engine, administrator user).
void setBulkLoadMode(const QString &databasePath, bool on);

} // namespace versatio::admin
