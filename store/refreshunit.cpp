// A refresh of the sheet as one unit: what it replaces in the store is kept
// while it runs, and put back when it fails, so that a failed refresh
// leaves the scale, the stamp and the visible sets with the sheet that
// still shows them.

#include "store/store.h"

#include <utility>

Store::RefreshUnit::RefreshUnit(Store& store)
    : store_(store), outermost_(!store.Refreshing()), refreshing_(store)
{
    if (outermost_)
        store_.KeepWhatRefreshReplaces();
}

Store::RefreshUnit::~RefreshUnit()
{
    if (outermost_ && !ended_)
        store_.PutBackWhatRefreshReplaced();
}

void Store::RefreshUnit::Drawn()
{
    if (outermost_ && !ended_)
        store_.LetGoWhatRefreshReplaced();
    ended_ = true;
}

void Store::RefreshUnit::NothingDrawn()
{
    if (outermost_ && !ended_)
        store_.ShowNothingDrawn();
    ended_ = true;
}

void Store::KeepWhatRefreshReplaces()
{
    refreshKept_ = {CurrentFit(), SheetWidth, SheetHeight, RedrawStamp};
    // The sets the refresh reads go into the cursors kept aside last time,
    // whose rows' memory the read takes; these wait beside them.
    std::swap(VisibleSegments, keptSegments_);
    std::swap(VisibleTexts, keptTexts_);
    VisibleSegments.Close();
    VisibleTexts.Close();
}

void Store::PutBackWhatRefreshReplaced()
{
    RestoreFit(refreshKept_.Fit);
    SheetWidth = refreshKept_.SheetWidth;
    SheetHeight = refreshKept_.SheetHeight;
    RedrawStamp = refreshKept_.RedrawStamp;
    std::swap(VisibleSegments, keptSegments_);
    std::swap(VisibleTexts, keptTexts_);
    keptSegments_.Close();
    keptTexts_.Close();
    // A fit worked out from the rows the failed refresh read belongs to no
    // sheet.
    preparedFit_ = {};
}

void Store::LetGoWhatRefreshReplaced()
{
    keptSegments_.Close();
    keptTexts_ = {};
}

void Store::ShowNothingDrawn()
{
    // The sheet is white: none of the open diagram's points or segments is
    // on it to be stepped to or found at a pixel, and no scale places them.
    Scale = 0;
    VisibleSegments.Assign(VisibleSegments.TakeBuffer());
    VisibleTexts.Assign({});
    VisiblePoints.Assign(VisiblePoints.TakeBuffer());
    keptSegments_.Close();
    keptTexts_ = {};
    preparedFit_ = {};
}
