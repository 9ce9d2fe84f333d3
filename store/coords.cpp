/*
 * Converts between lengths in diagram units and sheet pixels, alongside rounding, range checks,
 * messages, distances and a segment's box of ends. FitScaleToExtents sets Scale and the origin
 * from the extents and the margins. The length-to-pixel and pixel-to-length methods then use
 * Scale, the minimum lengths and the left and top margins, so their results follow the latest fit.
 */
#include "store/coords.h"

#include "library/textnum.h"
#include "store/store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

int32_t RoundHalfEven(double x)
{
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    // NaN has no nearest whole number, and casting it to an integer would be undefined, so it
    // gives 0.
    if (std::isnan(x)) {
        return 0;
    }
    // Strictly inside the range, the rounded value always fits an int32_t: 2.5 gives 2 and 3.5
    // gives 4.
    if (x > lo && x < hi) {
        // The default rounding mode, which nothing here changes, rounds
        // halves to even.
        return static_cast<int32_t>(std::nearbyint(x));
    }
    // Outside it, halves are taken to the even neighbour by hand before clamping. For example,
    // -2147483648.5 floors to -2147483649, which is odd, so it rounds up to -2147483648.
    double r = std::floor(x);
    const double rest = x - r;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0)) {
        r += 1.0;
    }
    // A point far outside the fitted extents must not wrap round to the
    // other side of the sheet.
    return static_cast<int32_t>(std::clamp(r, lo, hi));
}

namespace
{

// A rounded pixel plus a margin, kept inside the pixel range.
int32_t PlusMargin(int32_t pixel, int32_t margin)
{
    // The sum is made in 64 bits, so pixel 2147483000 plus margin 50000 clamps to the int32_t
    // maximum instead of overflowing.
    const int64_t sum = static_cast<int64_t>(pixel) + margin;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A pixel's distance past the margin, worked out as a real: any two pixels
// are that far apart exactly, where 32-bit whole numbers would wrap round
// to the other side of the sheet.
Extended PastMargin(int32_t pixel, int32_t margin)
{
    return static_cast<Extended>(pixel) - static_cast<Extended>(margin);
}

} // namespace

int32_t LengthToPixel(Extended len, Extended min, Extended scale, int32_t margin)
{
    // Length 30 with min 10, scale 2 and margin 50 gives 40, then 90.
    return PlusMargin(RoundHalfEven((len - min) * scale), margin);
}

bool LengthInRange(Extended v)
{
    // Infinities and NaN fail; finite values pass only within MaxLengthMagnitude of 0.
    return std::isfinite(v) && std::fabs(v) <= MaxLengthMagnitude;
}

bool LengthsInRange(std::initializer_list<Extended> lengths)
{
    // An empty list counts as in range.
    return std::all_of(lengths.begin(), lengths.end(), LengthInRange);
}

QString LengthOutOfRangeMessage()
{
    return QStringLiteral("Length out of range: lengths and the points they reach must lie "
                          "within 1000000000000 units of 0");
}

bool LengthMoves(Extended length, Extended from, Extended to)
{
    // The length must be a normal number (neither zero, subnormal, infinite nor NaN), and the two
    // coordinates must actually differ.
    return std::isnormal(length) && to != from;
}

QString LengthTooSmallMessage(const QString& what, const QString& typed)
{
    return what + QLatin1Char(' ') + InDoubleQuotes(typed) +
           QStringLiteral(" is too small to move the point it starts from: enter a larger one");
}

QString ShortestNumberText(Extended v)
{
    char text[64];
    // Without a format, to_chars writes the shortest text that reads back to the same value, so
    // 0.1 comes out as "0.1". QString::number is used only if the buffer is too small.
    const auto [end, error] = std::to_chars(text, text + sizeof text, v);
    return error == std::errc() ? QString::fromLatin1(text, end - text) : QString::number(v);
}

void KeepMin(Extended& v, Extended x)
{
    if (x < v) {
        v = x;
    }
}

void KeepMax(Extended& v, Extended x)
{
    if (x > v) {
        v = x;
    }
}

Extended PointDistance(const TPointRec& a, const TPointRec& b)
{
    // On an axis-parallel pair the exact difference is returned, without going through sqrt.
    if (a.Lenx == b.Lenx) {
        return std::fabs(a.Leny - b.Leny);
    }
    if (a.Leny == b.Leny) {
        return std::fabs(a.Lenx - b.Lenx);
    }
    const Extended dx = a.Lenx - b.Lenx;
    const Extended dy = a.Leny - b.Leny;
    return std::sqrt(dx * dx + dy * dy);
}

void ComputeSegmentDeltas(TSegRec& seg)
{
    seg.Dx = std::fabs(seg.FromPoint.Lenx - seg.ToPoint.Lenx);
    seg.Dy = std::fabs(seg.FromPoint.Leny - seg.ToPoint.Leny);
    seg.Len = std::sqrt(seg.Dx * seg.Dx + seg.Dy * seg.Dy);
}

SegmentBox BoxOfSegment(const TSegRec& seg)
{
    return SegmentBox{seg.Lenx1, seg.Leny1, seg.Lenx2, seg.Leny2,
                      seg.Pxlx1, seg.Pxly1, seg.Pxlx2, seg.Pxly2};
}

void SetBoxOfSegment(TSegRec& seg, const SegmentBox& box)
{
    seg.Lenx1 = box.Lenx1;
    seg.Leny1 = box.Leny1;
    seg.Lenx2 = box.Lenx2;
    seg.Leny2 = box.Leny2;
    seg.Pxlx1 = box.Pxlx1;
    seg.Pxly1 = box.Pxly1;
    seg.Pxlx2 = box.Pxlx2;
    seg.Pxly2 = box.Pxly2;
}

bool ComputeSegmentExtents(TSegRec& seg)
{
    const SegmentBox b = BoxOfEnds(seg.FromPoint, seg.ToPoint);
    // When the box already matches, nothing is written and false comes back, so callers learn
    // whether the segment changed.
    if (b == BoxOfSegment(seg))
        return false;
    SetBoxOfSegment(seg, b);
    return true;
}

bool SetSegmentPoints(TSegRec& seg, const TPointRec& from, const TPointRec& to)
{
    seg.FromPoint = from;
    seg.ToPoint = to;
    return ComputeSegmentExtents(seg);
}

QString FormatReal3(Extended x)
{
    return FormatFixed(x, 3);
}

// ------------------------------------------------------------------ Store

void Store::ResetMargins()
{
    MarginLeft = 50;
    MarginRight = 50;
    MarginTop = 50;
    MarginBottom = 50;
}

int32_t Store::LenToPixelX(Extended lenx) const
{
    return LengthToPixel(lenx, MinLenX, Scale, MarginLeft);
}

int32_t Store::LenToPixelY(Extended leny) const
{
    return LengthToPixel(leny, MinLenY, Scale, MarginTop);
}

Extended Store::PixelToLenX(int32_t pxlx) const
{
    // This is LenToPixelX undone, without rounding: pixel 90, margin 50, scale 2 and MinLenX 10
    // give 30.
    return PastMargin(pxlx, MarginLeft) / Scale + MinLenX;
}

Extended Store::PixelToLenY(int32_t pxly) const
{
    return PastMargin(pxly, MarginTop) / Scale + MinLenY;
}

void Store::SetPointLenXFromPixel(TPointRec& point) const
{
    point.Lenx = PixelToLenX(point.Pxlx);
}

void Store::SetPointLenYFromPixel(TPointRec& point) const
{
    point.Leny = PixelToLenY(point.Pxly);
}

Extended Store::UnitsPerPixel() const
{
    // An unfitted scale of 0 gives 0 rather than a division by zero.
    return Scale > 0 ? 1 / Scale : 0;
}

bool Store::FitScaleToExtents(int32_t sidePanelWidth)
{
    // Scale is cleared first, so a failed fit leaves it at 0.
    Scale = 0;
    const double width =
        static_cast<double>(SheetWidth) - MarginLeft - MarginRight - sidePanelWidth;
    const double height = static_cast<double>(SheetHeight) - MarginTop - MarginBottom;
    // A sheet smaller than its margins offers no room on that axis, which
    // counts like an axis without extent.
    double sx = 0;
    double sy = 0;
    if (MinLenX < MaxLenX && width > 0) {
        sx = width / (MaxLenX - MinLenX);
    }
    if (MinLenY < MaxLenY && height > 0) {
        sy = height / (MaxLenY - MinLenY);
    }
    // An extent so small that the ratio overflows counts as no extent.
    if (!std::isfinite(sx)) {
        sx = 0;
    }
    if (!std::isfinite(sy)) {
        sy = 0;
    }
    if (sx == 0 && sy == 0) {
        return false;
    }
    if (sx == 0) {
        Scale = sy;
    } else if (sy == 0) {
        Scale = sx;
    } else {
        // The smaller ratio fits both axes: room of 700 by 500 over extents of 100 by 50 gives 7
        // and 10, so Scale is 7.
        Scale = std::min(sx, sy);
    }
    // OriginX is the pixel of length 0. With MinLenX -10, Scale 7 and MarginLeft 50, it is 70 plus
    // 50, which is 120.
    OriginX = PlusMargin(RoundHalfEven(-MinLenX * Scale), MarginLeft);
    OriginY = PlusMargin(RoundHalfEven(-MinLenY * Scale), MarginTop);
    return true;
}

QString Store::FormatLength(Extended x) const
{
    return FormatFixed(x, RoundingDP);
}
