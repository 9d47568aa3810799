#pragma once

// Internal to db/: access to the Firebird OO API and conversion of its errors.

#include "db/DatabaseError.h"

#include <firebird/Interface.h>

namespace versatio::db::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();

// A status wrapper that throws Firebird::FbException; catch with `rethrow`.
class Status : public Firebird::ThrowStatusWrapper {
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
};

// Turns the current exception (FbException or ours) into a DatabaseError.
[[noreturn]] void rethrow();
DatabaseError toError(const Firebird::IStatus *status);

// Runs `f` and converts any Firebird failure into DatabaseError.
template <class F> auto guarded(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const Firebird::FbException &) {
        rethrow();
    }
}

// Prepares the private configuration of the in-process engine (shared file
// access between processes) before the client library reads its settings.
void prepareEmbeddedEnvironment();

} // namespace versatio::db::fb
