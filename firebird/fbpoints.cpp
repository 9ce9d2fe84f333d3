// Points of the open diagram in the POINT table.

#include "firebird/corefb.h"

#include "firebird/fbtimestamp.h"
#include "library/calendar.h"
#include "library/messages.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{

// Reads and writes the open diagram's points in the POINT table. Each lookup runs a select with
// CurrentDiagram as a parameter on IBTable2 or IBQuery1, then copies the chosen row into a
// TPointRec through ReadPointFields. When several rows match, the lowest point number wins, so the
// result does not depend on the engine's row order, and the record's Multiple flag tells whether
// there were more. Writes go through RunStoreSQL inside WriteGroup. StorePoint inserts a point
// that has no number yet and otherwise updates its row.
const QString PointByNumberSQL =
    QStringLiteral("select * from point where dgnum = :dg and pointnum = :n");
const QString PointAtLengthSQL = QStringLiteral("SELECT * FROM point pdb\n"
                                                "WHERE (pdb.lenx = :x) and (pdb.leny = :y) and "
                                                "(pdb.dgnum = :z)");
const QString PointAtPixelSQL =
    QStringLiteral("select * from point where dgnum = :dg and pxlx = :px and pxly = :py");
// Only points stamped with the current RedrawStamp match, so a point the last refresh did not draw
// is not found here.
const QString VisiblePointAtPixelSQL = PointAtPixelSQL + QStringLiteral(" and rprts = :ts");
// The bounds are strict, so a point exactly one step past the reach on either side is left out.
const QString PointsNearPixelSQL = QStringLiteral(
    "select * from point where dgnum = :dg and pxlx > :x1 and pxlx < :x2 and pxly > :y1 and "
    "pxly < :y2");
const QString InsertPointSQL = QStringLiteral(
    "insert into point ( dgnum , pointnum , lenx , leny , pxlx , pxly , rprts , layernum , "
    "createts ) values ( :dg , :n , :lx , :ly , :px , :py , :ts , :ln , :cts )");
const QString UpdatePointSQL = QStringLiteral(
    "update point set lenx = :lx , leny = :ly , pxlx = :px , pxly = :py , rprts = :ts , "
    "layernum = :ln where dgnum = :dg and pointnum = :n");

// The row with the lowest point number: the same one whatever order the
// engine returns the rows in.
void StandOnLowestNumber(FbQuery& rows)
{
    // best of -1 means no row seen yet. On an empty query bestRow stays 0 and the rewind leaves
    // the cursor at Eof. Example: POINTNUM 7, 3, 5 gives bestRow 1, so the second loop steps Next
    // once and stands on 3.
    int best = -1;
    int bestRow = 0;
    int at = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++at) {
        const int n = rows.FieldInt("POINTNUM");
        if (best < 0 || n < best) {
            best = n;
            bestRow = at;
        }
    }
    // The cursor only moves forward, so the walk starts again from the first row. Because the
    // comparison is strict, a tie keeps the earlier row.
    rows.First();
    for (int i = 0; i < bestRow; ++i)
        rows.Next();
}

} // namespace

void TFcoreFb::ReadPointFields(const FbQuery& row, TPointRec& point) const
{
    point.Dgnum = row.FieldInt("DGNUM");
    point.Pointnum = row.FieldInt("POINTNUM");
    point.Lenx = row.FieldFloat("LENX");
    point.Leny = row.FieldFloat("LENY");
    point.Pxlx = row.FieldInt("PXLX");
    point.Pxly = row.FieldInt("PXLY");
    point.Rprts = FromTimestamp(row.Field("RPRTS"));
    point.Layernum = row.FieldInt("LAYERNUM");
    point.CreateTS = FromTimestamp(row.Field("CREATETS"));
}

bool TFcoreFb::LoadPoint(int32_t pointnum, TPointRec& point)
{
    // The record is reset before the select, so a missing row leaves it in its initial state and
    // not half filled.
    InitPoint(point);
    RunSQL(IBTable2, PointByNumberSQL, {{"dg", CurrentDiagram}, {"n", pointnum}});
    if (IBTable2.IsEmpty())
        return false;
    ReadPointFields(IBTable2, point);
    return true;
}

bool TFcoreFb::FindPointAtLength(TPointRec& point)
{
    RunSQL(IBQuery1, PointAtLengthSQL,
           {{"x", point.Lenx}, {"y", point.Leny}, {"z", CurrentDiagram}});
    // Pointnum -1 tells the caller that no stored point lies at these lengths. On a miss the
    // pixels are still worked out from the lengths, so the caller knows where the point would go.
    point.Pointnum = -1;
    point.Multiple = false;
    if (IBQuery1.IsEmpty()) {
        point.Pxlx = LenToPixelX(point.Lenx);
        point.Pxly = LenToPixelY(point.Leny);
        return false;
    }
    // The count is taken before StandOnLowestNumber moves the cursor. LoadPoint fills the record
    // again from IBTable2, so Multiple is set after it.
    const bool several = IBQuery1.RecordCount() > 1;
    StandOnLowestNumber(IBQuery1);
    LoadPoint(IBQuery1.FieldInt("POINTNUM"), point);
    point.Multiple = several;
    return true;
}

bool TFcoreFb::FindPointAtPixel(TPointRec& point, bool visibleOnly)
{
    point.Pointnum = -1;
    FbParams params{{"dg", CurrentDiagram}, {"px", point.Pxlx}, {"py", point.Pxly}};
    if (visibleOnly)
        params.push_back({"ts", TimestampParam(RedrawStamp)});
    RunSQL(IBTable2, visibleOnly ? VisiblePointAtPixelSQL : PointAtPixelSQL, params);
    // Whatever an earlier lookup said of the record: several points share
    // this pixel or not.
    point.Multiple = IBTable2.RecordCount() > 1;
    if (IBTable2.IsEmpty())
        return false;
    StandOnLowestNumber(IBTable2);
    const bool several = point.Multiple;
    ReadPointFields(IBTable2, point);
    point.Multiple = several;
    return true;
}

bool TFcoreFb::FindPointNear(int32_t pxlx, int32_t pxly, TPointRec& found)
{
    // The square about X, cut at the ends of the pixels' range rather than
    // wrapped round to the other side.
    const int64_t beyond = NearPointReach + 1;
    // The sums are done in 64 bits and then clamped. Example: with pxlx 100, x1 is 100 -
    // NearPointReach - 1 and x2 is 100 + NearPointReach + 1, and the strict bounds keep pixels 100
    // ± NearPointReach.
    const auto clamped = [](int64_t pixel) {
        return static_cast<int32_t>(std::clamp<int64_t>(pixel, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    RunSQL(IBTable2, PointsNearPixelSQL,
           {{"dg", CurrentDiagram},
            {"x1", clamped(pxlx - beyond)},
            {"x2", clamped(pxlx + beyond)},
            {"y1", clamped(pxly - beyond)},
            {"y2", clamped(pxly + beyond)}});
    // The nearest of the square's points, the lowest number among equally
    // near ones: never whichever row the engine happens to return first.
    int64_t best = -1;
    TPointRec point;
    for (IBTable2.First(); !IBTable2.Eof(); IBTable2.Next()) {
        ReadPointFields(IBTable2, point);
        // The differences are widened before squaring, so far-apart 32-bit pixels cannot overflow.
        // Example: dx 3 and dy 4 give d = 25.
        const int64_t dx = int64_t{point.Pxlx} - pxlx;
        const int64_t dy = int64_t{point.Pxly} - pxly;
        const int64_t d = dx * dx + dy * dy;
        // On a tie, found.Pointnum already holds the best point so far, so the lower number wins.
        if (best < 0 || d < best || (d == best && point.Pointnum < found.Pointnum)) {
            best = d;
            found = point;
            found.Multiple = false;
        }
    }
    // When the square holds no point, best stays -1 and found is left untouched.
    return best >= 0;
}

bool TFcoreFb::PointHasText(int32_t pointnum)
{
    RunSQL(IBTable4, QStringLiteral("select * from text where dgnum = :dg and pointnum = :n"),
           {{"dg", CurrentDiagram}, {"n", pointnum}});
    return !IBTable4.IsEmpty();
}

void TFcoreFb::InsertPointRow(TPointRec& point)
{
    // The diagram is taken from CurrentDiagram, not from point.Dgnum.
    RunStoreSQL(InsertPointSQL, {{"dg", CurrentDiagram},
                                 {"n", point.Pointnum},
                                 {"lx", point.Lenx},
                                 {"ly", point.Leny},
                                 {"px", point.Pxlx},
                                 {"py", point.Pxly},
                                 {"ts", TimestampParam(point.Rprts)},
                                 {"ln", point.Layernum},
                                 {"cts", TimestampParam(point.CreateTS)}});
}

bool TFcoreFb::UpdatePointRow(const TPointRec& point)
{
    // Zero rows changed means no row has this diagram and number, so the caller gets false.
    return RunStoreSQL(UpdatePointSQL, {{"lx", point.Lenx},
                                        {"ly", point.Leny},
                                        {"px", point.Pxlx},
                                        {"py", point.Pxly},
                                        {"ts", TimestampParam(point.Rprts)},
                                        {"ln", point.Layernum},
                                        {"dg", CurrentDiagram},
                                        {"n", point.Pointnum}}) > 0;
}

void TFcoreFb::InsertPoint(TPointRec& point)
{
    // The number is handed out inside the same WriteGroup as the insert that uses it.
    WriteGroup([&] {
        NumberPoint(point);
        point.CreateTS = NowDateTime();
        // One statement writes the whole row: the lengths as they were
        // typed, never rounded to the diagram's decimals.
        InsertPointRow(point);
    });
}

bool TFcoreFb::StorePoint(TPointRec& point)
{
    // A negative number marks a point never stored, as FindPointAtLength leaves it after a miss.
    if (point.Pointnum < 0) {
        InsertPoint(point);
        return true;
    }
    bool stored = false;
    WriteGroup([&] { stored = UpdatePointRow(point); });
    // The missing row is reported only after WriteGroup has returned.
    if (!stored)
        ReportRowNotFound(QStringLiteral("Point"), point.Pointnum);
    return stored;
}
