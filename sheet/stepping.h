#pragma once
// The "Step through" group: walks O and X over the visible items of the
// open diagram one at a time (points, segments, the segments at X, arcs,
// diagonal lines and labels), over the store's visible sets of the last
// redraw, wrapping around at both ends with a notice. A segment or label
// that the redraw leaves out (an end or its point missing, or a length no
// sheet can show) is stepped past as if it were not there. Stepping stores
// nothing.

#include "store/visiblesets.h"

#include <QString>
#include <functional>

class TFSheet;

// Directions of a step.
constexpr int StepFirst = 0;
constexpr int StepNext = 1;
constexpr int StepPrevious = -1;

// The step modes, by their index in the mode combo box.
enum class StepMode { Points = 0, Segments, SegmentsAtX, Arcs, Diagonals, Text };

class SheetStepping
{
  public:
    explicit SheetStepping(TFSheet& sheet) : sheet_(sheet) {}

    // A step button: the chosen mode's step in that direction.
    void StepButton(int direction);
    // The "First" step of the chosen mode.
    void StepItems() { StepButton(StepFirst); }

    void StepPoint(int direction);
    void StepSegment(int direction);
    void StepSegmentAtX(int direction);
    void StepArc(int direction);
    void StepDiagonal(int direction);
    void StepTextLabel(int direction);

    // Stands the visible segments on segnum's row, or on the last row
    // below it when it is not there.
    void SeekVisibleSegment(int32_t segnum);
    // The visible segment the walk takes after segnum, round to the first,
    // passing those the sheet does not place; false when it places none.
    // No wrap-around notice is raised.
    bool NextPlacedSegment(int32_t segnum, int32_t& next);

  private:
    // Whether the item on a row (from 0) of its set is on the sheet.
    using RowTest = std::function<bool(int)>;
    bool SegmentRowPlaced(int row) const;
    bool SegmentPlaced(int32_t segnum) const;
    bool LabelRowPlaced(int row) const;

    // Moves one row (or to the first) with wrap-around and its notice.
    template <typename Row> void MoveRow(RowCursor<Row>& rows, int direction);
    // The same, then on in the step's direction (forwards from the first)
    // past the rows that are not placed. Some row must be.
    template <typename Row>
    void MoveToPlacedRow(RowCursor<Row>& rows, int direction, const RowTest& placed);
    void SeekVisiblePoint(int32_t pointnum);
    // Arcs and Diagonals: the first qualifying row on the sheet in the
    // step's direction. With no visible segment on the sheet only a search
    // that searchesEmptySet says there is none, and only in an edition that
    // does so.
    void SearchSegments(int direction, const std::function<bool(const VisibleSegmentRow&)>& wanted,
                        const QString& noneText, bool searchesEmptySet);
    void TakeCurrentSegmentRow();

    TFSheet& sheet_;
};
