#pragma once
// What the table engine's sources share and nothing else uses.

#include "platform/tables.h"

#include <QString>

namespace tables::detail
{

[[noreturn]] inline void Fail(const QString& text, int code = 0, int systemError = 0)
{
    throw EngineError(text.toStdString(), code, systemError);
}

// SQLite's last error on the connection, with its primary result code and
// the system's error number behind it.
[[noreturn]] void FailFrom(sqlite3* db);

// The system's error number behind the connection's last error, when that
// was a failed read, write or opening of a file; SQLite keeps the number of
// the last such failure until the next one, so for any other error it is 0.
int SystemErrorOf(sqlite3* db);

inline QString Quoted(const QString& name)
{
    return '"' + name + '"';
}

} // namespace tables::detail
