/*
 * Keeps the sheet's O and X cursors, their undo copies and the drawing state, and paints cursors,
 * the new-segment preview and the guides onto the bitmap. Hiding draws exactly what showing drew,
 * so each Show/Hide pair keeps a flag and draws only when that flag flips, then tells the host the
 * bitmap changed. Store access goes through Core, which throws while no store is open.
 * CursorsShownAgain hides the cursors for a scope and shows them again when the scope ends, even
 * when an exception is leaving it.
 */
#include "sheet/sheetstate.h"

#include "dialogs/forms.h"
#include "library/qorvlib.h"
#include "store/store.h"

#include <exception>
#include <stdexcept>

namespace
{

// The sheet's records start zero-filled: point and segment number 0.
TPointRec ZeroPoint()
{
    TPointRec p;
    p.Pointnum = 0;
    return p;
}

TSegRec ZeroSegment()
{
    TSegRec s;
    s.Segnum = 0;
    s.SegType = 0;
    s.FromPoint = ZeroPoint();
    s.ToPoint = ZeroPoint();
    return s;
}

} // namespace

SheetState::SheetState(Forms& forms, SheetHost& host) : forms_(forms), host_(host)
{
    CursorO() = ZeroPoint();
    CursorX() = ZeroPoint();
    PrevO = ZeroPoint();
    PrevX = ZeroPoint();
    XMemory = ZeroPoint();
    GuidePoint = ZeroPoint();
    LastSegment = ZeroSegment();
    InitPoint(LastDrawnEnd);
    Drawing.ArcAngle = 360;
}

const Edition& SheetState::Program() const
{
    return ProgramEdition(forms_);
}

Store& SheetState::Core() const
{
    // Throws std::logic_error rather than dereference a null store.
    if (!forms_.Fcore) {
        throw std::logic_error("The store is not open");
    }
    return *forms_.Fcore;
}

void SheetState::DrawCursorO()
{
    Drawing.DrawCircleCursor(CursorO().Pxlx, CursorO().Pxly);
}

void SheetState::DrawCursorX()
{
    Drawing.DrawCrossCursor(CursorX().Pxlx, CursorX().Pxly);
}

void SheetState::ShowCursorO()
{
    // The flag guard keeps Show and Hide strictly alternating, because hiding draws the same
    // cursor again.
    if (CursorOShown)
        return;
    CursorOShown = true;
    DrawCursorO();
    host_.BitmapChanged();
}

void SheetState::HideCursorO()
{
    if (!CursorOShown)
        return;
    CursorOShown = false;
    DrawCursorO();
    host_.BitmapChanged();
}

void SheetState::ShowCursorX()
{
    if (CursorXShown)
        return;
    CursorXShown = true;
    DrawCursorX();
    // The new-segment preview goes with the X cursor: shown with it and hidden with it.
    ShowNewSegmentPreview();
    host_.BitmapChanged();
    host_.ShowStatus();
}

void SheetState::HideCursorX()
{
    if (!CursorXShown)
        return;
    CursorXShown = false;
    DrawCursorX();
    HideNewSegmentPreview();
    host_.BitmapChanged();
    host_.EnableSelectSegmentAtX(false);
}

void SheetState::ShowCursors()
{
    ShowCursorO();
    ShowCursorX();
    // Each wrap notice is flashed once, after both cursors are back, then cleared so the next show
    // stays quiet.
    if (WrappedAtEnd) {
        Flash(QStringLiteral("Already at end, resuming from start"));
        WrappedAtEnd = false;
    }
    if (WrappedAtStart) {
        Flash(QStringLiteral("Already at start, resuming from end"));
        WrappedAtStart = false;
    }
}

void SheetState::HideCursors()
{
    HideCursorO();
    HideCursorX();
}

void SheetState::DrawNewSegmentPreview()
{
    switch (PreviewKind) {
    case PreviewLine:
        Drawing.PreviewLineOX();
        break;
    case PreviewArcX:
        Drawing.PreviewArcAboutX();
        break;
    case PreviewArcO:
        Drawing.PreviewArcAboutO();
        break;
    case PreviewRectangle:
        Drawing.PreviewRectangleOX();
        break;
    default:
        break;
    }
}

void SheetState::ShowNewSegmentPreview()
{
    // A preview appears only in join mode 2, and one already drawn is not drawn again.
    if (JoinMode != 2 || PreviewDrawn)
        return;
    DrawNewSegmentPreview();
    PreviewDrawn = true;
    host_.BitmapChanged();
}

void SheetState::HideNewSegmentPreview()
{
    if (!PreviewDrawn)
        return;
    // Drawing the same kind again takes the preview away, so PreviewKind must not change while a
    // preview is drawn.
    DrawNewSegmentPreview();
    PreviewDrawn = false;
    // Whoever takes the preview away (Cancel, the measured entry, O to X)
    // may paint nothing after it: the image is told here.
    host_.BitmapChanged();
}

void SheetState::SaveUndoOX()
{
    PrevO = CursorO();
    PrevX = CursorX();
}

void SheetState::RestoreLastSegment()
{
    // Saved first, so PrevO and PrevX hold the cursors from before the jump.
    SaveUndoOX();
    CursorsHidden hidden(*this);
    CursorX() = LastSegment.ToPoint;
    CursorO() = LastSegment.FromPoint;
    Core().CurrentSegment = LastSegment;
}

void SheetState::DrawGuides()
{
    Canvas& c = Bitmap;
    // With an Xor pen, drawing the guides a second time at the same GuidePoint erases them. The
    // pen goes back to Copy afterwards.
    c.SetPenMode(PenMode::Xor);
    c.SetPenColour(SheetCursorColour);
    c.MoveTo(0, GuidePoint.Pxly);
    c.LineTo(c.Width(), GuidePoint.Pxly);
    c.MoveTo(GuidePoint.Pxlx, 0);
    c.LineTo(GuidePoint.Pxlx, c.Height());
    c.SetPenMode(PenMode::Copy);
    host_.BitmapChanged();
}

bool SheetState::ScaleMissing()
{
    Store& core = Core();
    if (!core.CheckDiagramOpen())
        return true;
    // A scale of zero or less counts as missing, and the user is told to enter a measurement. A
    // closed diagram also counts as missing.
    if (!(core.Scale > 0)) {
        ShowInfo(QStringLiteral("Enter a measurement to establish scale"));
        return true;
    }
    return false;
}

// Records how many exceptions are in flight at construction, so the destructor can tell whether
// the scope is being left by a throw.
CursorsShownAgain::CursorsShownAgain(SheetState& sheet, Routine hide, Routine show)
    : sheet_(sheet), show_(show), failuresBefore_(std::uncaught_exceptions())
{
    (sheet_.*hide)();
}

CursorsShownAgain::~CursorsShownAgain() noexcept(false)
{
    // On a normal exit, the cursors are shown again and any error from doing so propagates, which
    // noexcept(false) permits.
    if (std::uncaught_exceptions() == failuresBefore_) {
        (sheet_.*show_)();
        return;
    }
    // When leaving by an exception, a second throw from the destructor would end the program, so
    // an error from showing is swallowed.
    try {
        (sheet_.*show_)();
    } catch (...) {
        // The command's error is the one the user is told; the cursors are
        // painted and flagged before the status panel is read.
    }
}
