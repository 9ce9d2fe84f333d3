#include "sheet/stepping.h"

#include "dialogs/edition.h"
#include "library/flash.h"
#include "library/messages.h"
#include "sheet/sheet.h"
#include "store/coords.h"
#include "store/store.h"

#include <QComboBox>
#include <algorithm>

namespace
{

template <typename Row>
bool AnyRowPlaced(const RowCursor<Row>& rows, const std::function<bool(int)>& placed)
{
    for (int row = 0; row < rows.RecordCount(); ++row) {
        if (placed(row))
            return true;
    }
    return false;
}

template <typename Row>
int PlacedRowCount(const RowCursor<Row>& rows, const std::function<bool(int)>& placed)
{
    int count = 0;
    for (int row = 0; row < rows.RecordCount(); ++row)
        count += placed(row) ? 1 : 0;
    return count;
}

} // namespace

template <typename Row> void SheetStepping::MoveRow(RowCursor<Row>& rows, int direction)
{
    SheetState& s = sheet_.Sheet;
    if (direction == StepFirst) {
        rows.First();
    } else if (direction < 0) {
        rows.Prior();
        if (rows.Bof()) {
            s.MarkWrappedAtStart();
            rows.Last();
        }
    } else {
        rows.Next();
        if (rows.Eof()) {
            s.MarkWrappedAtEnd();
            rows.First();
        }
    }
}

template <typename Row>
void SheetStepping::MoveToPlacedRow(RowCursor<Row>& rows, int direction, const RowTest& placed)
{
    MoveRow(rows, direction);
    const int onward = direction < 0 ? StepPrevious : StepNext;
    // Running past an end on the way raises its notice, as a step does.
    for (int moved = 0; !placed(rows.RecNo() - 1) && moved < rows.RecordCount(); ++moved)
        MoveRow(rows, onward);
}

bool SheetStepping::SegmentRowPlaced(int row) const
{
    const Store& core = sheet_.Sheet.Core();
    // The rows and what the refresh worked out of them come from one read,
    // so every row has its answer; one without is left to its load.
    if (row < 0 || size_t(row) >= core.VisibleSegmentCount())
        return true;
    return core.VisibleSegmentDrawable(size_t(row));
}

bool SheetStepping::SegmentPlaced(int32_t segnum) const
{
    const auto& rows = sheet_.Sheet.Core().VisibleSegments.Rows();
    const auto it =
        std::lower_bound(rows.begin(), rows.end(), segnum,
                         [](const VisibleSegmentRow& row, int32_t n) { return row.Segnum < n; });
    // One stored since the visible segments were read is left to its load.
    if (it == rows.end() || it->Segnum != segnum)
        return true;
    return SegmentRowPlaced(int(it - rows.begin()));
}

bool SheetStepping::LabelRowPlaced(int row) const
{
    Store& core = sheet_.Sheet.Core();
    TPointRec point;
    return core.LoadFittedPoint(core.VisibleTexts.Rows()[size_t(row)].Pointnum, point) &&
           LengthsInRange({point.Lenx, point.Leny});
}

void SheetStepping::StepButton(int direction)
{
    Store& core = sheet_.Sheet.Core();
    // Nothing to walk without a diagram.
    if (core.CurrentDiagram <= 0)
        return;
    if (!core.VisibleSegments.Active())
        core.OpenVisibleSegments();
    switch (static_cast<StepMode>(sheet_.ComboBox1->currentIndex())) {
    case StepMode::Points:
        StepPoint(direction);
        break;
    case StepMode::Segments:
        StepSegment(direction);
        break;
    case StepMode::SegmentsAtX:
        StepSegmentAtX(direction);
        break;
    case StepMode::Arcs:
        StepArc(direction);
        break;
    case StepMode::Diagonals:
        StepDiagonal(direction);
        break;
    case StepMode::Text:
        StepTextLabel(direction);
        break;
    default:
        return;
    }
    sheet_.ClearActiveControl();
}

// The visible points come in number order, and the visible segments too:
// the walk back from the last row that finds a number is a binary search,
// so that each step costs the same however long the walk and the diagram.
void SheetStepping::SeekVisiblePoint(int32_t pointnum)
{
    auto& points = sheet_.Sheet.Core().VisiblePoints;
    const auto& rows = points.Rows();
    // The last row with that number; with none, the walk ends on the first.
    const auto after =
        std::upper_bound(rows.begin(), rows.end(), pointnum,
                         [](int32_t n, const VisiblePointRow& row) { return n < row.Pointnum; });
    const bool found = after != rows.begin() && (after - 1)->Pointnum == pointnum;
    points.SeekBack(found ? int(after - rows.begin()) - 1 : 0);
}

void SheetStepping::StepPoint(int direction)
{
    SheetState& s = sheet_.Sheet;
    Store& core = s.Core();
    auto& points = core.VisiblePoints;
    // Before the first redraw there is no set of drawn points.
    if (!points.Active() || points.IsEmpty())
        return;
    s.HideCursorX();
    SeekVisiblePoint(s.CursorX().Pointnum);
    MoveRow(points, direction);
    if (direction == StepFirst && s.Program().StepCountNotices)
        Flash(QString::number(points.RecordCount()) + QStringLiteral(" Points visible"));
    core.LoadPoint(points.Current().Pointnum, s.CursorX());
    core.CurrentSegment.Segnum = -2;
    s.ShowCursors();
}

void SheetStepping::SeekVisibleSegment(int32_t segnum)
{
    auto& segs = sheet_.Sheet.Core().VisibleSegments;
    if (segs.RecNo() > 0 && segs.Current().Segnum == segnum)
        return;
    // The last row numbered at or below it, or the first row.
    const auto& rows = segs.Rows();
    const auto after =
        std::upper_bound(rows.begin(), rows.end(), segnum,
                         [](int32_t n, const VisibleSegmentRow& row) { return n < row.Segnum; });
    segs.SeekBack(after == rows.begin() ? 0 : int(after - rows.begin()) - 1);
}

bool SheetStepping::NextPlacedSegment(int32_t segnum, int32_t& next)
{
    auto& segs = sheet_.Sheet.Core().VisibleSegments;
    if (!AnyRowPlaced(segs, [this](int row) { return SegmentRowPlaced(row); }))
        return false;
    SeekVisibleSegment(segnum);
    do {
        segs.Next();
        if (segs.Eof())
            segs.First();
    } while (!SegmentRowPlaced(segs.RecNo() - 1));
    next = segs.Current().Segnum;
    return true;
}

void SheetStepping::TakeCurrentSegmentRow()
{
    SheetState& s = sheet_.Sheet;
    Store& core = s.Core();
    core.LoadSegment(core.VisibleSegments.Current().Segnum, core.CurrentSegment);
    s.CursorO() = core.CurrentSegment.FromPoint;
    s.CursorX() = core.CurrentSegment.ToPoint;
}

void SheetStepping::StepSegment(int direction)
{
    SheetState& s = sheet_.Sheet;
    Store& core = s.Core();
    auto& segs = core.VisibleSegments;
    const RowTest placed = [this](int row) { return SegmentRowPlaced(row); };
    if (!AnyRowPlaced(segs, placed))
        return;
    CursorsHidden hidden(s);
    SeekVisibleSegment(core.CurrentSegment.Segnum);
    MoveToPlacedRow(segs, direction, placed);
    if (direction == StepFirst && s.Program().StepCountNotices)
        Flash(QString::number(PlacedRowCount(segs, placed)) + QStringLiteral(" Segments visible"));
    TakeCurrentSegmentRow();
}

void SheetStepping::StepSegmentAtX(int direction)
{
    SheetState& s = sheet_.Sheet;
    Store& core = s.Core();
    auto& atX = core.SegmentsAtPoint;
    const int32_t xnum = s.CursorX().Pointnum;
    const TSegRec& current = core.CurrentSegment;
    CursorsHidden hidden(s);
    const bool xIsAnEnd = xnum == current.FromPoint.Pointnum || xnum == current.ToPoint.Pointnum;
    // "+" and "-" go on with the list as it stands, once there is one.
    if (direction == StepFirst || !xIsAnEnd || !atX.Active())
        core.OpenSegmentsAtPoint(xnum);
    const RowTest placed = [this, &atX](int row) {
        return SegmentPlaced(atX.Rows()[size_t(row)].Segnum);
    };
    const int count = PlacedRowCount(atX, placed);
    if (count == 0) {
        // X off any stored point has no number to name.
        ShowInfo(xnum < 0
                     ? QStringLiteral("X is not on a stored point, so no segments meet "
                                      "there: put X on a point first")
                     : QStringLiteral("No segments found for point X #") + QString::number(xnum));
        return;
    }
    if (direction == StepFirst) {
        MoveToPlacedRow(atX, StepFirst, placed);
        if (s.Program().StepCountNotices)
            Flash(QString::number(count) + QStringLiteral(" Segments for Point #") +
                  QString::number(xnum));
    } else if (count == 1 && s.Program().OnlyOneItemNotice) {
        Flash(QStringLiteral("No more items - only one item found"));
        return;
    } else {
        MoveToPlacedRow(atX, direction, placed);
    }
    TSegRec seg;
    if (core.LoadSegment(atX.Current().Segnum, seg)) {
        // X stays put: the segment is turned so that its to-point is X.
        if (seg.FromPoint.Pointnum == xnum)
            SwapPoints(seg.FromPoint, seg.ToPoint);
        core.CurrentSegment = seg;
        s.CursorO() = seg.FromPoint;
    }
}

void SheetStepping::SearchSegments(int direction,
                                   const std::function<bool(const VisibleSegmentRow&)>& wanted,
                                   const QString& noneText, bool searchesEmptySet)
{
    SheetState& s = sheet_.Sheet;
    Store& core = s.Core();
    auto& segs = core.VisibleSegments;
    const RowTest placed = [this](int row) { return SegmentRowPlaced(row); };
    CursorsHidden hidden(s);
    if (!AnyRowPlaced(segs, placed)) {
        // A search over no rows (none on the sheet) runs off its end at
        // once: it says so, and that it found nothing.
        if (searchesEmptySet && s.Program().SearchesEmptySets) {
            if (direction < 0)
                s.MarkWrappedAtStart();
            else
                s.MarkWrappedAtEnd();
            ShowInfo(noneText);
        }
        return;
    }
    SeekVisibleSegment(core.CurrentSegment.Segnum);
    MoveRow(segs, direction);
    const int searchDirection = direction < 0 ? StepPrevious : StepNext;
    const int start = segs.RecNo();
    bool found = false;
    do {
        if (placed(segs.RecNo() - 1) && wanted(segs.Current())) {
            found = true;
            break;
        }
        MoveRow(segs, searchDirection);
    } while (segs.RecNo() != start);
    if (found)
        TakeCurrentSegmentRow();
    else
        ShowInfo(noneText);
}

void SheetStepping::StepArc(int direction)
{
    SearchSegments(
        direction, [](const VisibleSegmentRow& row) { return row.SegType == SegArc; },
        QStringLiteral("No Arcs visible"), direction < 0);
}

void SheetStepping::StepDiagonal(int direction)
{
    SearchSegments(
        direction,
        [](const VisibleSegmentRow& row) {
            return row.SegType == SegLine && row.Lenx1 != row.Lenx2 && row.Leny1 != row.Leny2;
        },
        QStringLiteral("No Diagonals visible"), true);
}

void SheetStepping::StepTextLabel(int direction)
{
    SheetState& s = sheet_.Sheet;
    Store& core = s.Core();
    auto& texts = core.VisibleTexts;
    const RowTest placed = [this](int row) { return LabelRowPlaced(row); };
    if (!texts.Active() || !AnyRowPlaced(texts, placed))
        return;
    CursorsHidden hidden(s);
    MoveToPlacedRow(texts, direction, placed);
    if (direction == StepFirst && s.Program().StepCountNotices)
        Flash(QString::number(PlacedRowCount(texts, placed)) +
              QStringLiteral(" Text labels visible"));
    // A label whose point has gone since the refresh leaves X where it was.
    TPointRec point;
    if (core.LoadPoint(texts.Current().Pointnum, point))
        s.CursorX() = point;
    core.CurrentSegment.Segnum = -2;
}
