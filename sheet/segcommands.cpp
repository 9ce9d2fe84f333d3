/*
 * Runs the status bar's segment and point buttons. Each handler may place the details window
 * beside the mouse and lets the user edit or delete the current segment, or edit the point under O
 * or X. After a change it redraws the sheet through RefreshKeepingCursors, which finds O and X
 * again by their lengths. When a segment edit moves an end that a cursor stood on, that cursor
 * takes the new end first.
 */
#include "sheet/segcommands.h"

#include "dialogs/edpt.h"
#include "dialogs/forms.h"
#include "dialogs/segdets.h"
#include "library/qorvlib.h"
#include "sheet/sheet.h"
#include "store/store.h"

#include <QCursor>

SheetState& SheetSegmentCommands::Sheet() const
{
    return sheet_.Sheet;
}

Store& SheetSegmentCommands::Core() const
{
    return sheet_.Sheet.Core();
}

void SheetSegmentCommands::EdSegBtnClick()
{
    if (forms_.FSegdets) {
        TFSegdets& window = *forms_.FSegdets;
        window.adjustSize();
        const QPoint mouse = QCursor::pos();
        // The window's top-left goes to the mouse, raised by the height of its frame, so it opens
        // above and to the right.
        PlaceWindowAt(window, mouse - QPoint(0, WindowFrameSize(window).height()));
    }
    SegmentDetailsCommand();
}

void SheetSegmentCommands::SelSegBtn2Click()
{
    Sheet().RestoreLastSegment();
    if (forms_.FSegdets) {
        TFSegdets& window = *forms_.FSegdets;
        window.adjustSize();
        const QPoint mouse = QCursor::pos();
        // Shifted left by the frame's width, so the window opens to the left of the mouse.
        PlaceWindowAt(window, mouse - QPoint(WindowFrameSize(window).width(), 0));
    }
    SegmentDetailsCommand();
}

void SheetSegmentCommands::SegmentDetailsCommand()
{
    SheetState& sheet = Sheet();
    if (sheet.ScaleMissing() || !forms_.FSegdets)
        return;
    TSegRec& segment = Core().CurrentSegment;
    // The end numbers are taken before the dialog edits the segment in place, so that afterwards a
    // changed end can be told apart.
    const int32_t oldFrom = segment.FromPoint.Pointnum;
    const int32_t oldTo = segment.ToPoint.Pointnum;
    if (!forms_.FSegdets->EditSegment(segment, sheet.CursorO().Pointnum))
        return;
    const int32_t oNum = sheet.CursorO().Pointnum;
    const int32_t xNum = sheet.CursorX().Pointnum;
    // A cursor follows an end only if it stood on the old point. For example, if O was on point 7,
    // the old To end, and To becomes 9, O takes the new To record.
    if (segment.ToPoint.Pointnum != oldTo) {
        if (oldTo == oNum)
            sheet.CursorO() = segment.ToPoint;
        if (oldTo == xNum)
            sheet.CursorX() = segment.ToPoint;
    }
    if (segment.FromPoint.Pointnum != oldFrom) {
        if (oldFrom == oNum)
            sheet.CursorO() = segment.FromPoint;
        if (oldFrom == xNum)
            sheet.CursorX() = segment.FromPoint;
    }
    sheet_.Redraw.RefreshKeepingCursors();
}

void SheetSegmentCommands::DeleteCurrentSegment()
{
    Store& core = Core();
    SheetState& sheet = Sheet();
    const int32_t segnum = core.CurrentSegment.Segnum;
    if (!Confirm(QStringLiteral("Delete segment ") + QString::number(segnum) +
                 QStringLiteral(" - are you sure?")))
        return;
    {
        // The cursors stay hidden while the segment goes and O and X move. The scope closes before
        // the refresh, which hides them again itself.
        CursorsHidden hidden(sheet);
        if (!core.VisibleSegments.Active()) {
            Flash(QStringLiteral("Opening Query4"));
            core.OpenVisibleSegments();
        }
        TSegRec following;
        int nextnum = -1;
        // The next placed segment is found before the delete, while the deleted segment still
        // exists to start the walk from.
        if (sheet_.Stepping.NextPlacedSegment(segnum, nextnum))
            core.LoadSegment(nextnum, following);
        core.DeleteSegment(core.CurrentDiagram, segnum);
        if (following.Segnum >= 0 && following.Segnum != segnum) {
            core.CurrentSegment = following;
            sheet.CursorO() = following.FromPoint;
            sheet.CursorX() = following.ToPoint;
        } else {
            // The walk came back to the deleted segment: there is no other
            // to take its place, and O and X stay on its ends.
            InitSegment(core.CurrentSegment);
        }
    }
    sheet_.Redraw.RefreshKeepingCursors();
}

void SheetSegmentCommands::EditPointCommand(const TPointRec& point)
{
    if (Sheet().ScaleMissing() || !forms_.FEdPt)
        return;
    // The sheet is redrawn only when the point dialog reports an edit.
    if (forms_.FEdPt->EditPoint(point))
        sheet_.Redraw.RefreshKeepingCursors();
}

void SheetSegmentCommands::EdPtOBtnClick()
{
    EditPointCommand(Sheet().CursorO());
}

void SheetSegmentCommands::EdPtXBtnClick()
{
    EditPointCommand(Sheet().CursorX());
}
