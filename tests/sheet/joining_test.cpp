/*
 * Tests the sheet's joining panel, where cursors O and X are placed on stored lengths, ComboBox2
 * picks the shape (0 line, 1 arc about X, 2 arc about O, 3 rectangle), Button3 opens the panel,
 * Save stores the result and JngCancel drops it. Each test starts from a floor from (0, 50) to
 * (100, 50) and a post from (0, 0) to (0, 150), already drawn. Results are checked in the store
 * through LastSegNum and the last segment loaded back, in the sheet state (JoinMode is 2 while the
 * panel is open, 0 after), and in pixels of the bitmap or the screen, with the answers to prompts
 * queued before the click that asks.
 */
#include "sheetfixture.h"

#include "joiningasbefore.h"
#include "library/application.h"
#include "platform/fileidentity.h"
#include "store/store.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <sqlite3.h>

namespace
{

// Colours of bold and faint lines on the sheet.
constexpr CanvasColour Navy = CanvasRgb(0, 0, 128);
constexpr CanvasColour Silver = CanvasRgb(192, 192, 192);

class JoiningTest : public SheetTest
{
  protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // Stored before ShowDrawing so both are drawn and their end points can be found by Place.
        floor_ = StoreSeg(0, 50, 100, 50);
        post_ = StoreSeg(0, 0, 0, 150);
        ShowDrawing();
    }

    // References into the sheet state: assigning through X() or O() moves the cursor itself.
    TPointRec& X() { return sheet_->Sheet.CursorX(); }
    TPointRec& O() { return sheet_->Sheet.CursorO(); }

    // O and X at exact lengths, stored points where there are some.
    void Place(TPointRec& cursor, Extended x, Extended y)
    {
        cursor = Pt(x, y);
        // FindPointAtLength fills in the stored point at that length, so Place(O(), 0, 0) gives
        // the post's start point and a saved segment reuses that point instead of making a new
        // one.
        core_->FindPointAtLength(cursor);
    }

    void Join(int shape)
    {
        sheet_->Sheet.ShowCursors();
        // Cursors are shown first, then the shape is set, Button3 opens the panel, and
        // ComboBox2Change is called directly so the preview follows the shape just set.
        sheet_->ComboBox2->setCurrentIndex(shape);
        sheet_->Button3->click();
        sheet_->Joining.ComboBox2Change();
    }

    // Pixels of the colour near the middle of the line from (0, 0) to (100, 50).
    int AroundMiddle(CanvasColour colour) const
    {
        // Midpoint in pixels, then a 3 by 3 box about it with corners included: if PxX(0) is 50
        // and PxX(100) is 650, x is 350 and the box spans columns 349 to 351.
        const int x = (PxX(0) + PxX(100)) / 2;
        const int y = (PxY(0) + PxY(50)) / 2;
        return CountColour(x - 1, y - 1, x + 1, y + 1, colour);
    }

    TSegRec LastStored()
    {
        TSegRec seg;
        // EXPECT rather than ASSERT, since an ASSERT cannot stop the test from a function that
        // returns a value.
        EXPECT_TRUE(core_->LoadSegment(core_->LastSegNum, seg));
        return seg;
    }

    TSegRec floor_, post_;
};

TEST_F(JoiningTest, LineIsDrawnStoredAndSeenByTheNextStep)
{
    Place(O(), 0, 0);
    Place(X(), 100, 50);
    Join(0);
    // While the panel is open the preview is drawn and Quit is disabled.
    EXPECT_EQ(sheet_->Sheet.JoinMode, 2);
    EXPECT_TRUE(sheet_->Sheet.PreviewDrawn);
    EXPECT_FALSE(sheet_->QuitBtn->isEnabled());
    sheet_->SaveBtn->click();

    const TSegRec seg = LastStored();
    EXPECT_EQ(seg.SegType, SegLine);
    EXPECT_EQ(seg.FromPoint.Pointnum, post_.FromPoint.Pointnum);
    EXPECT_EQ(seg.ToPoint.Pointnum, floor_.ToPoint.Pointnum);
    EXPECT_EQ(core_->CurrentSegment.Segnum, seg.Segnum);
    EXPECT_EQ(sheet_->Sheet.JoinMode, 0);
    EXPECT_FALSE(sheet_->SaveBtn->isEnabled());
    EXPECT_TRUE(sheet_->QuitBtn->isEnabled());
    EXPECT_FALSE(core_->VisibleSegments.Active());

    // Cursors are hidden before counting pixels so their marks are not counted.
    sheet_->Sheet.HideCursors();
    EXPECT_GT(AroundMiddle(Navy), 0);
    sheet_->ComboBox1->setCurrentIndex(1);
    sheet_->FirstBtn->click();
    // Three segments: the floor, the post and the new line.
    EXPECT_EQ(prompts_.Flashes().last(), QStringLiteral("3 Segments visible"));
}

TEST_F(JoiningTest, NotTrulyVerticalOrHorizontalAsksAndNoKeepsThePanelOpen)
{
    Place(O(), 0, 0);
    // X is 0.001 off vertical, but its pixel is set in O's column, so on screen the line looks
    // vertical while its lengths are not.
    X() = Pt(0.001, 50);
    X().Pxlx = PxX(0.001);
    X().Pxly = PxY(50);
    ASSERT_EQ(X().Pxlx, O().Pxlx);
    const int32_t last = core_->LastSegNum;
    Join(0);
    prompts_.Answer('N');
    sheet_->SaveBtn->click();
    EXPECT_EQ(prompts_.Texts().last(),
              QStringLiteral("Segment is not truly vertical - are you sure you want to save?"));
    // No segment was stored and the panel stays open with its preview.
    EXPECT_EQ(core_->LastSegNum, last);
    EXPECT_EQ(sheet_->Sheet.JoinMode, 2);
    EXPECT_TRUE(sheet_->SaveBtn->isEnabled());
    EXPECT_TRUE(sheet_->Sheet.PreviewDrawn);

    sheet_->Sheet.HideCursors();
    X() = Pt(100, 0.001);
    X().Pxlx = PxX(100);
    X().Pxly = PxY(0.001);
    prompts_.Answer('N');
    sheet_->Sheet.ShowCursors();
    sheet_->SaveBtn->click();
    EXPECT_EQ(prompts_.Texts().last(),
              QStringLiteral("Segment is not truly horizontal - are you sure you want to save?"));
    EXPECT_EQ(core_->LastSegNum, last);

    // Exactly above each other: no question, a vertical line.
    sheet_->Sheet.HideCursors();
    // Exactly (0, 50), the floor's start point, straight above O.
    Place(X(), 0, 50);
    sheet_->Sheet.ShowCursors();
    prompts_.Clear();
    sheet_->SaveBtn->click();
    EXPECT_TRUE(prompts_.Texts().isEmpty());
    EXPECT_EQ(core_->LastSegNum, last + 1);
}

TEST_F(JoiningTest, ArcAboutXIsStoredCentreFirstAndXEndsOnTheArc)
{
    // O at the floor's end, X at the centre (50, 50), so the radius in pixels is PxX(100) -
    // PxX(50).
    Place(O(), 100, 50);
    Place(X(), 50, 50);
    sheet_->Sheet.Drawing.ArcAngle = 90;
    Join(1);
    EXPECT_TRUE(sheet_->AngleBtn->isEnabled());
    const int r = PxX(100) - PxX(50);
    sheet_->SaveBtn->click();

    const TSegRec seg = LastStored();
    EXPECT_EQ(seg.SegType, SegArc);
    // The centre is stored first as FromPoint and the floor's end as ToPoint.
    EXPECT_EQ(seg.Mlenx, 90.0);
    EXPECT_EQ(seg.FromPoint.Lenx, 50.0);
    EXPECT_EQ(seg.FromPoint.Leny, 50.0);
    EXPECT_EQ(seg.ToPoint.Pointnum, floor_.ToPoint.Pointnum);
    // A positive angle turns clockwise on the screen: from the right to below.
    EXPECT_EQ(X().Pxlx, PxX(50));
    // Starting right of the centre and turning 90 clockwise ends below it, which is a larger pixel
    // y since rows grow downward.
    EXPECT_EQ(X().Pxly, PxY(50) + r);
    // After the save the shape goes back to line.
    EXPECT_EQ(sheet_->ComboBox2->currentIndex(), 0);
    sheet_->Sheet.HideCursors();
    EXPECT_EQ(Px(PxX(50), PxY(50) + r), Navy);
}

TEST_F(JoiningTest, ArcAboutOStartsAtX)
{
    // Here O is the centre and X lies on the circle; -90 turns anticlockwise, so X ends above the
    // centre at PxY(50) - r.
    Place(O(), 50, 50);
    Place(X(), 100, 50);
    sheet_->Sheet.Drawing.ArcAngle = -90;
    Join(2);
    const int r = PxX(100) - PxX(50);
    sheet_->SaveBtn->click();
    const TSegRec seg = LastStored();
    EXPECT_EQ(seg.SegType, SegArc);
    EXPECT_EQ(seg.Mlenx, -90.0);
    EXPECT_EQ(seg.FromPoint.Lenx, 50.0);
    EXPECT_EQ(seg.ToPoint.Pointnum, floor_.ToPoint.Pointnum);
    EXPECT_EQ(X().Pxlx, PxX(50));
    EXPECT_EQ(X().Pxly, PxY(50) - r);
}

TEST_F(JoiningTest, RectangleNeedsWidthAndHeightAndIsStoredAsFourLines)
{
    Place(O(), 20, 10);
    // Same length across for O and X means zero width, so the save is refused and the panel stays
    // open.
    Place(X(), 20, 150);
    const int32_t last = core_->LastSegNum;
    Join(3);
    sheet_->SaveBtn->click();
    EXPECT_EQ(prompts_.Texts().last(),
              QStringLiteral("Rectangle has zero width or height, use Line instead"));
    EXPECT_EQ(core_->LastSegNum, last);
    EXPECT_EQ(sheet_->Sheet.JoinMode, 2);

    sheet_->Sheet.HideCursors();
    Place(X(), 100, 150);
    sheet_->Sheet.ShowCursors();
    sheet_->SaveBtn->click();
    // One rectangle is stored as four segments.
    EXPECT_EQ(core_->LastSegNum, last + 4);
    sheet_->Sheet.HideCursors();
    EXPECT_NE(Px(PxX(100), PxY(100)), Canvas::White);
}

TEST_F(JoiningTest, FaintLayerAsksFirstAndYesStoresASilverLine)
{
    // Layer 1 loaded as the current layer; it is faint, so a save asks first.
    ASSERT_TRUE(core_->LoadLayer(1, core_->CurrentLayer));
    Place(O(), 0, 0);
    Place(X(), 100, 50);
    Join(0);
    prompts_.Answer('N');
    sheet_->SaveBtn->click();
    EXPECT_EQ(prompts_.Texts().last(), QStringLiteral("Selected layer is faint - OK?"));
    EXPECT_EQ(sheet_->Sheet.JoinMode, 2);
    prompts_.Answer('Y');
    sheet_->SaveBtn->click();
    EXPECT_EQ(LastStored().Layernum, 1);
    sheet_->Sheet.HideCursors();
    EXPECT_GT(AroundMiddle(Silver), 0);
    EXPECT_EQ(AroundMiddle(Navy), 0);

    // Cancel leaves joining with the sheet as it was.
    Join(0);
    sheet_->JngCancel->click();
    EXPECT_EQ(sheet_->Sheet.JoinMode, 0);
    EXPECT_FALSE(sheet_->Sheet.PreviewDrawn);
}

// What the screen shows of the sheet once every pending repaint has run:
// the window's own pixels, not the bitmap behind them.
QImage ShownSheet(TFSheet& sheet)
{
    // Posted events are sent and processed so every pending repaint has run before the grab.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget* view = sheet.ScrollBox1->viewport();
    // The viewport's origin mapped into the sheet window, since the grab is taken of the window's
    // area.
    const QPoint at = view->mapTo(&sheet, QPoint(0, 0));
    return sheet.screen()
        ->grabWindow(sheet.winId(), at.x(), at.y(), view->width(), view->height())
        .toImage();
}

// Cancel leaves the screen as it was before Join, whatever the shape; a
// change of shape on the open panel shows the new preview at once.
TEST_F(JoiningTest, WhatTheScreenShowsLosesThePreviewWithThePanel)
{
    Place(O(), 0, 0);
    Place(X(), 100, 50);
    sheet_->Sheet.ShowCursors();
    const QImage before = ShownSheet(*sheet_);
    ASSERT_FALSE(before.isNull());
    // Shape 2 is left out of this loop.
    for (int shape : {0, 1, 3}) {
        Join(shape);
        const QImage joining = ShownSheet(*sheet_);
        EXPECT_FALSE(joining == before) << "shape " << shape;
        sheet_->JngCancel->click();
        EXPECT_TRUE(ShownSheet(*sheet_) == before) << "shape " << shape;
    }
    // The shape changed on the open panel: the screen follows.
    Join(0);
    const QImage line = ShownSheet(*sheet_);
    sheet_->ComboBox2->setCurrentIndex(3);
    sheet_->Joining.ComboBox2Change();
    EXPECT_FALSE(ShownSheet(*sheet_) == line);
    // The screen shows the bitmap's visible part, so no leftover of the line preview stays on
    // screen.
    EXPECT_TRUE(ShownSheet(*sheet_) ==
                sheet_->Sheet.Bitmap.Image().copy(QRect(sheet_->ScrollBox1->viewport()->rect())));
    sheet_->JngCancel->click();
    EXPECT_TRUE(ShownSheet(*sheet_) == before);
}

// Rows of a table as another program finds them in the file.
long long RowsInFile(const QString& file, const char* table)
{
    // Returns -1 when open, prepare or step fails; a separate read-only connection sees only what
    // was committed to the file.
    sqlite3* db = nullptr;
    long long n = -1;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    // Closed even when the open failed, since a failed open can still leave a handle; a null
    // handle is harmless here.
    sqlite3_close(db);
    return n;
}

TEST_F(JoiningTest, ASegmentTheStoreRefusesLeavesTheSheetAndThePanelAsTheyWere)
{
    const QString file = dir_.path() + QStringLiteral("/Scalora data/tables.sqlite");
    const QString away = dir_.path() + QStringLiteral("/Scalora data/moved.sqlite");
    // The angle is used by the two arc shapes.
    sheet_->Sheet.Drawing.ArcAngle = 90;
    for (int shape = 0; shape < 4; ++shape) {
        SCOPED_TRACE(shape);
        sheet_->Sheet.HideCursors();
        Place(O(), 0, 0);
        Place(X(), 100, 50);
        Join(shape);
        // Picture, cursor X, counters and row counts taken while the panel is open, to compare
        // after the refused save.
        const QImage before = Snapshot();
        const TPointRec x = X();
        const int32_t lastSeg = core_->LastSegNum;
        const int32_t lastPoint = core_->LastPointNum;
        const long long segs = Count(QStringLiteral("seg"));
        const long long points = Count(QStringLiteral("point"));

        // The store's file moved away under the program: the commit is refused.
        ASSERT_TRUE(QFile::rename(file, away));
        prompts_.Clear();
        // The thrown error is shown as an error box instead of ending the test.
        DeliverShowingExceptions([&] {
            sheet_->SaveBtn->click();
            return true;
        });
        EXPECT_EQ(prompts_.Texts(ScriptedPrompts::Kind::Error),
                  QStringList{ExceptionBoxText(DatabaseFileGoneText(file))});
        EXPECT_EQ(Count(QStringLiteral("seg")), segs);
        EXPECT_EQ(Count(QStringLiteral("point")), points);
        EXPECT_EQ(core_->LastSegNum, lastSeg);
        EXPECT_EQ(core_->LastPointNum, lastPoint);

        ExpectJoiningAsBefore(*sheet_, before, x, shape);

        // With the file back another program finds nothing new in it, and
        // the same Save stores the segment.
        ASSERT_TRUE(QFile::rename(away, file));
        // With the file back, a separate connection finds the same row counts, so no part of the
        // refused save was written.
        EXPECT_EQ(RowsInFile(file, "seg"), segs);
        EXPECT_EQ(RowsInFile(file, "point"), points);
        // The same panel, still open, now saves and closes.
        sheet_->SaveBtn->click();
        EXPECT_GT(core_->LastSegNum, lastSeg);
        EXPECT_EQ(sheet_->Sheet.JoinMode, 0);
        EXPECT_TRUE(Snapshot() != before);
    }
}

} // namespace
