#pragma once
// The Firebird engine's faults in words a user can act on: what happened to
// which database file and what to do, with the engine's own text after.

#include "platform/ibase.h"

#include <QString>

// An engine error already put in the user's words; the engine's codes kept.
class FbFault : public ibase::Error
{
  public:
    using ibase::Error::Error;
};

// Whether the engine found the database file damaged: a page that is not
// what it should be (of the wrong type, or seemingly encrypted), a record it
// cannot take apart, a page beyond the file's end, or its own consistency
// check failing. Nothing can be stored in it until a sound copy is back.
bool FbFaultMeansDamage(const ibase::Error& e);

// Whether the engine could not write because the disk is full.
bool FbDiskFull(const ibase::Error& e);

// "<doing> "<file>": <what happened and what to do>.\n<engine's text>" for
// a damaged database or a full disk; the engine's text alone for other
// faults, which the user cannot act on.
QString FbFaultText(const ibase::Error& e, const QString& doing, const QString& file);

// What happened and what to do for a damaged database file.
QString FbDamageReason();
