/*
 * Runs the joining panel, where a segment from cursor O to cursor X is drawn, checked and saved.
 * StartJoining sets JoinMode to 2, shows the new-segment form, colours and enables the panel and
 * shows the preview chosen in ComboBox2; EndJoining undoes this and sets JoinMode back to 0.
 * SaveBtnClick builds the segment from the cursors and the form's ticks, adds it to the store,
 * inks it on the bitmap and only then ends joining. The combo's index is used both as a
 * JoiningShape and, plus one, as the preview kind, so both orders must follow the combo's items.
 */
#include "sheet/joining.h"

#include "dialogs/forms.h"
#include "dialogs/newseg.h"
#include "library/controls.h"
#include "library/messages.h"
#include "sheet/sheet.h"
#include "store/coords.h"
#include "store/store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>

namespace
{

// The open panel's colour (aqua).
const QColor JoiningPanelColour(0, 255, 255);

// A missing box counts as unticked, so the flag stays false.
bool Ticked(const QCheckBox* box)
{
    return box && box->isChecked();
}

} // namespace

void SheetJoining::EnableJoiningPanel(bool enable)
{
    EnableGrey(*sheet_.ComboBox2, enable);
    // The angle button is first turned off and comes back on only when the panel opens with the
    // item "ArcX" chosen.
    sheet_.AngleBtn->setEnabled(false);
    if (enable && sheet_.ComboBox2->currentText() == QLatin1String("ArcX"))
        sheet_.AngleBtn->setEnabled(true);
    sheet_.SaveBtn->setEnabled(enable);
    sheet_.JngCancel->setEnabled(enable);
}

void SheetJoining::CloseJoiningPanel()
{
    sheet_.Sheet.HideNewSegmentPreview();
    EnableJoiningPanel(false);
    // A default palette with auto-fill off takes away the aqua colour set by StartJoining.
    sheet_.GroupBox2->setAutoFillBackground(false);
    sheet_.GroupBox2->setPalette(QPalette());
    sheet_.ClearActiveControl();
    // Quit comes back only here, which lets Esc offer to quit again once the panel is closed.
    sheet_.QuitBtn->setEnabled(true);
}

void SheetJoining::EndJoining()
{
    // Only mode 2 has the panel open; mode 1 (set by Button2Click) just returns to 0.
    if (sheet_.Sheet.JoinMode == 2)
        CloseJoiningPanel();
    sheet_.Sheet.JoinMode = 0;
    if (forms_.Fnewseg)
        forms_.Fnewseg->hide();
}

void SheetJoining::StartJoining()
{
    SheetState& s = sheet_.Sheet;
    s.JoinMode = 2;
    if (forms_.Fnewseg)
        forms_.Fnewseg->show();
    // The preview is hidden before PreviewKind changes and shown after it, so hiding and showing
    // bracket the change of kind.
    s.HideNewSegmentPreview();
    EnableJoiningPanel(true);
    // The kind is the combo index plus one, so index 0 gives kind 1.
    s.PreviewKind = sheet_.ComboBox2->currentIndex() + 1;
    s.ShowNewSegmentPreview();
    QPalette palette = sheet_.GroupBox2->palette();
    palette.setColor(QPalette::Window, JoiningPanelColour);
    sheet_.GroupBox2->setPalette(palette);
    sheet_.GroupBox2->setAutoFillBackground(true);
    sheet_.ClearActiveControl();
    sheet_.QuitBtn->setEnabled(false);
    sheet_.activateWindow();
    sheet_.ClearActiveControl();
}

JoiningShape SheetJoining::Shape() const
{
    // The combo's items must stay in JoiningShape's order for this cast to hold.
    return static_cast<JoiningShape>(sheet_.ComboBox2->currentIndex());
}

void SheetJoining::ComboBox2Change()
{
    SheetState& s = sheet_.Sheet;
    s.HideNewSegmentPreview();
    const JoiningShape shape = Shape();
    if (forms_.Fnewseg)
        forms_.Fnewseg->XORChk->setChecked(shape == JoiningShape::Rectangle);
    sheet_.AngleBtn->setEnabled(shape == JoiningShape::ArcX || shape == JoiningShape::ArcO);
    s.PreviewKind = sheet_.ComboBox2->currentIndex() + 1;
    s.ShowNewSegmentPreview();
    sheet_.ClearActiveControl();
}

void SheetJoining::SaveBtnClick()
{
    if (!SaveJoiningSegment())
        return;
    // A refused or failed save returns first and leaves the panel open.
    EndJoining();
    // The step buttons reopen the visible segments, so the next step sees
    // the new segment.
    sheet_.Sheet.Core().VisibleSegments.Close();
}

void SheetJoining::MoveXToArcEnd()
{
    SheetState& s = sheet_.Sheet;
    Store& core = s.Core();
    TPointRec& x = s.CursorX();
    // X gets the arc's end pixels and lengths converted from them; FindPointAtLength can then
    // replace it with a stored point there.
    x.Pointnum = -2;
    x.Pxlx = s.Drawing.ArcEndX;
    x.Pxly = s.Drawing.ArcEndY;
    x.Lenx = core.PixelToLenX(x.Pxlx);
    x.Leny = core.PixelToLenY(x.Pxly);
    core.FindPointAtLength(x);
}

TSegRec SheetJoining::JoiningSegment(JoiningShape shape) const
{
    SheetState& s = sheet_.Sheet;
    TSegRec seg;
    InitSegment(seg);
    seg.FromPoint = s.CursorO();
    seg.ToPoint = s.CursorX();
    ComputeSegmentDeltas(seg);
    seg.Layernum = s.Core().CurrentLayer.Layernum;
    // Without the form, the three flags keep the values InitSegment gave them.
    if (forms_.Fnewseg) {
        seg.Dotted = Ticked(forms_.Fnewseg->DottedChk);
        seg.Xorflag = Ticked(forms_.Fnewseg->XORChk);
        seg.Faint = Ticked(forms_.Fnewseg->FaintChk);
    }
    switch (shape) {
    case JoiningShape::Line:
        seg.SegType = SegLine;
        break;
    case JoiningShape::ArcX:
    case JoiningShape::ArcO:
        // An arc is stored centre first, the start on the rim second.
        if (shape == JoiningShape::ArcX)
            std::swap(seg.FromPoint, seg.ToPoint);
        seg.SegType = SegArc;
        // The arc's signed angle in degrees goes in Mlenx; AngleBtnClick keeps it nonzero and
        // within -360 to 360, so -90 means a quarter turn anticlockwise.
        seg.Mlenx = s.Drawing.ArcAngle;
        break;
    case JoiningShape::Rectangle:
        seg.SegType = SegRectangle;
        break;
    }
    return seg;
}

void SheetJoining::InkJoiningSegment(const TSegRec& seg, JoiningShape shape)
{
    SheetState& s = sheet_.Sheet;
    const TLayerRec& layer = s.Core().CurrentLayer;
    const bool faintLayer = layer.Visib == VisibFaint;
    // Only a bold layer gets full ink; faint and other visibilities get the faint ink.
    s.Bitmap.SetPenColour(layer.Visib == VisibBold ? SheetInk : SheetFaintInk);
    SheetDrawing& drawing = s.Drawing;
    switch (shape) {
    case JoiningShape::Line:
        drawing.DrawLineSegment(seg, faintLayer);
        break;
    case JoiningShape::ArcX:
    case JoiningShape::ArcO: {
        // Arcs are inked as the next redraw will ink them.
        const bool wasFaint = drawing.DrawFaint;
        drawing.DrawFaint = faintLayer || seg.Faint;
        if (shape == JoiningShape::ArcX)
            drawing.DrawArcAboutX(drawing.ArcAngle, PlotModeInk);
        else
            drawing.DrawArcAboutO(drawing.ArcAngle, PlotModeInk);
        drawing.DrawFaint = wasFaint;
        // X moves to the arc's far end, so the next segment can start from there.
        MoveXToArcEnd();
        // Signals are blocked, so going back to Line does not run ComboBox2Change and redraw a
        // preview.
        const QSignalBlocker quiet(sheet_.ComboBox2);
        sheet_.ComboBox2->setCurrentIndex(static_cast<int>(JoiningShape::Line));
        break;
    }
    case JoiningShape::Rectangle:
        drawing.DrawXorRectangleOX();
        break;
    }
    s.Host().BitmapChanged();
}

bool SheetJoining::SaveJoiningSegment()
{
    SheetState& s = sheet_.Sheet;
    Store& core = s.Core();
    if (!core.ConfirmCurrentLayerVisible())
        return false;
    const TPointRec o = s.CursorO();
    const TPointRec x = s.CursorX();
    // Equal pixels but different lengths means the line looks vertical without being so; any
    // answer but Yes, Cancel included, stops the save.
    if (x.Pxlx == o.Pxlx && x.Lenx != o.Lenx &&
        AskYesNoCancel(QStringLiteral(
            "Segment is not truly vertical - are you sure you want to save?")) != QLatin1Char('Y'))
        return false;
    if (x.Pxly == o.Pxly && x.Leny != o.Leny &&
        AskYesNoCancel(
            QStringLiteral("Segment is not truly horizontal - are you sure you want to save?")) !=
            QLatin1Char('Y'))
        return false;
    const JoiningShape shape = Shape();
    // Width and height are checked on lengths, not pixels.
    if (shape == JoiningShape::Rectangle && (o.Lenx == x.Lenx || o.Leny == x.Leny)) {
        ShowInfo(QStringLiteral("Rectangle has zero width or height, use Line instead"));
        return false;
    }

    s.HideNewSegmentPreview();
    {
        CursorsHidden hidden(s);
        TSegRec seg = JoiningSegment(shape);
        // Stored before it is inked: a segment the store refuses leaves the
        // sheet, X and the panel as they were.
        const TSegRec drawn = seg;
        // AddSegment works on seg itself, the inking on the copy taken before; CurrentSegment then
        // gets seg as the store left it.
        core.AddSegment(seg);
        InkJoiningSegment(drawn, shape);
        core.CurrentSegment = seg;
    }
    sheet_.ClearActiveControl();
    return true;
}
