#pragma once
// The sheet refresh: a new bitmap, the scale refitted to the visible
// segments and the open diagram painted again from the store's visible
// sets. Every point painted carries the refresh's stamp, which is what makes
// it one of the visible points that stepping and the lookups at a pixel use.

#include "platform/canvas.h"
#include "platform/sidework.h"
#include "store/records.h"
#include "store/store.h"

#include <cstdint>
#include <functional>
#include <optional>

class SheetState;

class SheetRedraw
{
  public:
    explicit SheetRedraw(SheetState& sheet) : sheet_(sheet) {}

    // Refused while a cursor is shown: the cursors live on the bitmap. A
    // refresh that fails leaves the sheet as it was: its bitmap, O and X,
    // the scale, and what is visible to stepping and to the lookups at a
    // pixel. Only a sheet that showed another diagram (or none yet) is
    // left white instead, with nothing visible.
    void RefreshSheet();
    // O and X end on the ends of the last visible segment drawn.
    void RefreshWithCursors();
    // O and X stay where they were, found again by their lengths.
    void RefreshKeepingCursors();
    // The same after a change of what the drawing is made with (the zoom,
    // the margins, "Show Points"): the change is undone by undoSetting when
    // the refresh leaves the sheet as it was, so that the setting in force
    // is always the one the sheet is drawn with.
    void RefreshForChangedSetting(const std::function<void()>& undoSetting);
    // The "Redraw" command.
    void RedrawCommand();
    void ClearSheet();

  private:
    // What a refresh replaces on the sheet, put back should it fail.
    struct SheetKept {
        Canvas Bitmap; // the sheet's bitmap, put aside
        TPointRec O;
        TPointRec X;
        TPointRec LastDrawnEnd;
    };
    // A new bitmap of the sheet's size, the diagram read, fitted, drawn
    // and its drawn points stamped; true when there was something to draw.
    bool DrawAfresh();
    // After a failed DrawAfresh, once the side thread has stopped.
    void GiveUp(Store::RefreshUnit& unit, SheetKept& kept);
    // The bitmap drawn is the sheet from now on.
    void TookNewSheet();
    // The diagram read for the refresh, then its labels read while the
    // side thread takes the visible set from it and works the fit out.
    void ReadDiagram(int32_t sidePanelWidth);
    // Paints the open diagram on the current bitmap, without a refit: the
    // painting goes on on the side thread while the drawn points are
    // stamped, and has ended when the unit of writes it is part of has.
    void DrawDiagram();
    void DrawLabels();
    // With markers, a red block on each end as well.
    void DrawSegments(bool markers);
    void MarkDrawn(TPointRec& point) const;
    void ReloadCursorsAndSegment();

    SheetState& sheet_;
    SideWork side_;
    // The diagram the bitmap shows; none before the first refresh.
    std::optional<int32_t> shownDiagram_;
    // How many times a refresh has replaced the sheet.
    uint64_t sheetsReplaced_ = 0;
};

// A stored arc angle as the whole degrees the arc plotter takes: halves go
// to the even neighbour, and values far out of range are held to a size
// that still reads as too big.
int ArcAngleDegrees(double mlenx);
