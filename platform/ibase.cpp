/*
 * Implements the error type, the timestamp conversions and the Value reads of the Firebird layer.
 * A failed call's status vector becomes an Error through detail::Check. The Error is built from
 * the library's interpreted text, the SQL code from isc_sqlcode and the first status code, then
 * takes its code list and system error number from the vector. Timestamps are checked and packed
 * into the engine's day-and-time form, with the fraction added in ten-thousandths, and are
 * unpacked field by field. Value reads convert between its kinds, give 0, empty text or a zero
 * timestamp for NULL, and throw Error when a conversion cannot hold.
 */
#include "platform/ibase.h"
#include "platform/ibaseinternal.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace ibase
{

// ---------------------------------------------------------------- errors

Error::Error(const QString& text, long sqlCode, long gdsCode)
    : std::runtime_error(text.toStdString()), sqlCode_(sqlCode), gdsCode_(gdsCode)
{
    // Only a nonzero code enters the list, so HasCode(0) stays false for an error raised by this
    // layer.
    if (gdsCode != 0)
        codes_.push_back(gdsCode);
}

// The codes and system error number are copied so that HasCode and SystemError still answer for
// the original failure under the new text.
Error::Error(const QString& text, const Error& failure)
    : std::runtime_error(text.toStdString()), sqlCode_(failure.sqlCode_),
      gdsCode_(failure.gdsCode_), codes_(failure.codes_), systemError_(failure.systemError_)
{
}

bool Error::HasCode(long gdsCode) const
{
    return std::find(codes_.begin(), codes_.end(), gdsCode) != codes_.end();
}

// Fills an error's codes from the library's status vector.
struct ErrorStatus {
    static void Read(Error& error, const ISC_STATUS* status)
    {
        error.codes_.clear();
        // The vector is a run of kind/value pairs ended by isc_arg_end. A cstring entry carries an
        // extra word, its length, before the text, and that word is skipped to keep the pairs
        // aligned. For example, {isc_arg_gds, a, isc_arg_unix, n, isc_arg_end} gives the codes {a}
        // and the system error n.
        for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
            const ISC_STATUS kind = *p++;
            if (kind == isc_arg_cstring)
                ++p; // its length, then the text
            const ISC_STATUS value = *p++;
            // Only the first system error number in the vector is kept.
            if (kind == isc_arg_gds)
                error.codes_.push_back(long(value));
            else if (kind == isc_arg_unix && error.systemError_ == 0)
                error.systemError_ = int(value);
        }
    }
};

namespace detail
{

// The library's own text for a status vector, one line per message.
QString StatusText(const ISC_STATUS* status)
{
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    // fb_interpret moves the cursor past each message it formats and returns 0 once none is left.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer);
    if (lines.isEmpty())
        lines << QStringLiteral("Unknown database error %1").arg(status[1]);
    return lines.join(QLatin1Char('\n'));
}

[[noreturn]] void ThrowStatus(const ISC_STATUS* status)
{
    Error error(StatusText(status), isc_sqlcode(status), status[1]);
    ErrorStatus::Read(error, status);
    throw error;
}

void Check(const ISC_STATUS* status)
{
    if (Failed(status))
        ThrowStatus(status);
}

} // namespace detail

// ------------------------------------------------------------ timestamps

namespace
{

void CheckTimestamp(const Timestamp& t, bool withDate)
{
    const bool timeOk = t.Hour >= 0 && t.Hour <= 23 && t.Minute >= 0 && t.Minute <= 59 &&
                        t.Second >= 0 && t.Second <= 59 && t.Fraction >= 0 && t.Fraction <= 9999;
    const bool dateOk =
        !withDate || (t.Year >= 1 && t.Year <= 9999 && QDate::isValid(t.Year, t.Month, t.Day));
    if (!timeOk || !dateOk)
        throw Error(QStringLiteral("Invalid timestamp %1").arg(Value(t).AsText()));
}

struct tm TmOf(const Timestamp& t)
{
    struct tm out {
    };
    // struct tm counts years from 1900 and months from 0, so 2024-03-05 becomes tm_year 124 and
    // tm_mon 2.
    out.tm_year = t.Year - 1900;
    out.tm_mon = t.Month - 1;
    out.tm_mday = t.Day;
    out.tm_hour = t.Hour;
    out.tm_min = t.Minute;
    out.tm_sec = t.Second;
    return out;
}

void FillTime(Timestamp& t, const struct tm& parts, ISC_TIME time)
{
    t.Hour = parts.tm_hour;
    t.Minute = parts.tm_min;
    t.Second = parts.tm_sec;
    // The engine's time is in 1/10000 s, so its last four decimal digits are the fraction:
    // 452961234 gives 12:34:56 with fraction 1234.
    t.Fraction = int(time % 10000);
}

void FillDate(Timestamp& t, const struct tm& parts)
{
    t.Year = parts.tm_year + 1900;
    t.Month = parts.tm_mon + 1;
    t.Day = parts.tm_mday;
}

} // namespace

namespace detail
{

// The library's encoder keeps whole seconds only; the fraction is added in
// the engine's unit of 1/10000 s.
ISC_TIMESTAMP EncodeTimestamp(const Timestamp& t)
{
    CheckTimestamp(t, true);
    const struct tm parts = TmOf(t);
    ISC_TIMESTAMP out{};
    isc_encode_timestamp(&parts, &out);
    // The encoder fills the time from whole seconds only. CheckTimestamp keeps the fraction at or
    // below 9999, so adding it never carries into the next second.
    out.timestamp_time += ISC_TIME(t.Fraction);
    return out;
}

Timestamp DecodeTimestamp(const ISC_TIMESTAMP& value)
{
    struct tm parts {
    };
    isc_decode_timestamp(&value, &parts);
    Timestamp out;
    FillDate(out, parts);
    FillTime(out, parts, value.timestamp_time);
    return out;
}

Timestamp DecodeDate(const ISC_DATE& value)
{
    struct tm parts {
    };
    isc_decode_sql_date(&value, &parts);
    Timestamp out;
    FillDate(out, parts);
    return out;
}

Timestamp DecodeTime(const ISC_TIME& value)
{
    struct tm parts {
    };
    isc_decode_sql_time(&value, &parts);
    Timestamp out;
    FillTime(out, parts, value);
    return out;
}

} // namespace detail

// ---------------------------------------------------------------- values

int64_t Value::AsInt64() const
{
    if (IsNull())
        return 0;
    if (IsInteger())
        return std::get<int64_t>(data_);
    if (IsReal()) {
        const double d = std::get<double>(data_);
        // 9.2e18 lies just under the int64 maximum of about 9.22e18, so llround cannot overflow.
        // NaN and infinities are refused as well.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            throw Error(QStringLiteral("Number out of range for a whole number: %1").arg(AsText()));
        // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(d);
    }
    if (IsText()) {
        bool ok = false;
        // The text is trimmed, so " 42 " reads as 42, while "4.0" fails.
        const qlonglong v = std::get<QString>(data_).trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("Not a whole number: \"%1\"").arg(std::get<QString>(data_)));
        return v;
    }
    // Only a timestamp reaches this point.
    throw Error(QStringLiteral("A timestamp is not a number"));
}

int Value::AsInt() const
{
    const int64_t v = AsInt64();
    // A value such as 3000000000 throws here rather than wrapping.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw Error(QStringLiteral("Number out of range for a 32-bit whole number: %1").arg(v));
    return int(v);
}

double Value::AsDouble() const
{
    if (IsNull())
        return 0;
    if (IsInteger())
        return double(std::get<int64_t>(data_));
    if (IsReal())
        return std::get<double>(data_);
    if (IsText()) {
        bool ok = false;
        // QString::toDouble reads a point as decimal separator in every locale.
        const double v = std::get<QString>(data_).trimmed().toDouble(&ok);
        // A text that parses to a non-finite value is refused like one that does not parse.
        if (!ok || !std::isfinite(v))
            throw Error(QStringLiteral("Not a number: \"%1\"").arg(std::get<QString>(data_)));
        return v;
    }
    throw Error(QStringLiteral("A timestamp is not a number"));
}

QString Value::AsText() const
{
    if (IsNull())
        return QString();
    if (IsInteger())
        return QString::number(std::get<int64_t>(data_));
    // The shortest digits that read back to the same double are used, so 0.1 prints as "0.1".
    if (IsReal())
        return QString::number(std::get<double>(data_), 'g', QLocale::FloatingPointShortest);
    if (IsText())
        return std::get<QString>(data_);
    const Timestamp& t = std::get<Timestamp>(data_);
    // Each field is zero-padded: 2024-3-5 9:07:00 gives "2024-03-05 09:07:00", and a fraction of
    // 50 adds ".0050".
    QString text = QStringLiteral("%1-%2-%3 %4:%5:%6")
                       .arg(t.Year, 4, 10, QLatin1Char('0'))
                       .arg(t.Month, 2, 10, QLatin1Char('0'))
                       .arg(t.Day, 2, 10, QLatin1Char('0'))
                       .arg(t.Hour, 2, 10, QLatin1Char('0'))
                       .arg(t.Minute, 2, 10, QLatin1Char('0'))
                       .arg(t.Second, 2, 10, QLatin1Char('0'));
    if (t.Fraction != 0)
        text += QStringLiteral(".%1").arg(t.Fraction, 4, 10, QLatin1Char('0'));
    return text;
}

Timestamp Value::AsTimestamp() const
{
    if (IsNull())
        return Timestamp();
    // Text and numbers are never converted to a timestamp.
    if (IsTimestamp())
        return std::get<Timestamp>(data_);
    throw Error(QStringLiteral("Not a timestamp: %1").arg(AsText()));
}

} // namespace ibase
