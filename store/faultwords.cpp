/*
 * Words a store fault for the user, then gives the engine's own text on a line of its own.
 */
#include "store/faultwords.h"

QString FaultWords(const QString& doing, const QString& file, const QString& reason,
                   const QString& engineText)
{
    return QStringLiteral("%1 \"%2\": %3.\n%4").arg(doing, file, reason, engineText);
}

QString DiskFullReason()
{
    // Has no closing full stop because FaultWords adds one after the reason.
    return QStringLiteral("the disk that holds it is full. Make room on that disk, then try "
                          "again");
}
