#include "firebird/fbfaults.h"

#include "store/faultwords.h"

#include <cerrno>
#include <ibase.h>

bool FbFaultMeansDamage(const ibase::Error& e)
{
    for (const long code :
         {isc_db_corrupt, isc_bug_check, isc_page_type_err, isc_badpagtyp, isc_bad_checksum,
          isc_decrypt_error, isc_badpage, isc_corrupt, isc_metadata_corrupt}) {
        if (e.HasCode(code))
            return true;
    }
    // A read past the end of the file ("File size is less than expected")
    // that no failing disk reported: a page number in the file points
    // beyond it.
    return e.HasCode(isc_io_error) && e.HasCode(isc_random) && e.SystemError() == 0;
}

bool FbDiskFull(const ibase::Error& e)
{
    return e.SystemError() == ENOSPC || e.SystemError() == EDQUOT;
}

QString FbDamageReason()
{
    return QStringLiteral("the file is damaged. Put back a sound copy of it while the program "
                          "is closed (your own backup), or move it away, run scalora-setup "
                          "beside the program to make an empty database and export the first "
                          "program's store into it again (Database > Export to Firebird in "
                          "scalora)");
}

QString FbFaultText(const ibase::Error& e, const QString& doing, const QString& file)
{
    if (FbFaultMeansDamage(e))
        return FaultWords(doing, file, FbDamageReason(), e.Text());
    if (FbDiskFull(e))
        return FaultWords(doing, file, DiskFullReason(), e.Text());
    return e.Text();
}
