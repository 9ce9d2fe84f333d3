#pragma once
// How both stores put a fault in words a user can act on: what the user was
// doing, which file, what happened and what to do, then the engine's own
// text as a line of its own.

#include <QString>

// "<doing> "<file>": <reason>.\n<engine's text>".
QString FaultWords(const QString& doing, const QString& file, const QString& reason,
                   const QString& engineText);

// What happened, and what to do, when the disk that holds a store is full.
QString DiskFullReason();
