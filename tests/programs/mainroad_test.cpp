// The first program's main road through its real windows: a new diagram,
// a chain of measured segments, the drawing, and the diagram reopened at the
// next start.

#include "filealone.h"
#include "library/application.h"
#include "measuredtraverse.h"
#include "platform/fileidentity.h"
#include "programs/tableedition.h"
#include "sheet/drawing.h"
#include "sheet/func.h"
#include "sheet/sheet.h"
#include "sheet/startup.h"
#include "support/modalhelper.h"
#include "support/scriptedprompts.h"
#include "tablestore/core.h"
#include "tablestore/tableschema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Each test gets its own temporary folder with a "Scalora data" table store of the oldest version.
// Typed answers and recorded boxes go through prompts_; seam_ is declared after it, so it is built
// after prompts_ and torn down before it.
class MainRoadTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dir_.filePath("Scalora data")));
        CreateTableStore(dir_.filePath("Scalora data"), OldestTableStoreVersion);
    }

    // Types the lengths of one segment and presses "OK (more)".
    static void MoreSegment(TFseg& d, QRadioButton* horizontal, const QString& x,
                            QRadioButton* vertical, const QString& y)
    {
        // The direction buttons are set first. Editz is cleared so a third length left over from
        // the segment before is not carried into this one.
        horizontal->click();
        vertical->click();
        d.Editx->setText(x);
        d.Edity->setText(y);
        d.Editz->clear();
        d.Button3->click();
    }

    // Every pixel strictly between two points of a horizontal or vertical
    // line is ink.
    static void ExpectInkBetween(const Canvas& bitmap, int x1, int y1, int x2, int y2)
    {
        // The longer side gives the step count. For (10,20) to (14,20): steps is 4, so x takes 11,
        // 12 and 13. The end points themselves are never checked. On an axis-aligned line one
        // delta is 0, so the other advances exactly one pixel per step.
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 1; i < steps; ++i) {
            const int x = x1 + (x2 - x1) * i / steps;
            const int y = y1 + (y2 - y1) * i / steps;
            // Inside a void helper, a failed ASSERT returns only from the helper. It stops at the
            // first bad pixel, so the failure names one pixel, not hundreds.
            ASSERT_EQ(bitmap.Pixel(x, y), SheetInk) << "at " << x << "," << y;
        }
    }

    QTemporaryDir dir_;
    ScriptedPrompts prompts_;
    ScopedPromptSeam seam_{prompts_};
    Edition edition_ = TableEdition();
};

TEST_F(MainRoadTest, NewDiagramMeasuredChainIsStoredDrawnAndReopened)
{
    // Carries the point number from the first run into the second, to check that reopening adds no
    // points.
    int32_t lastPoint = -1;
    {
        ProgramWindows w(edition_, dir_.path());
        TFSheet& sheet = *w.forms.FSheet;
        sheet.show();

        // The three answers become name, units and decimals, as the title and the second run's
        // RoundingDP check show.
        prompts_.Type("Site A").Type("m").Type("2");
        sheet.New1->trigger();
        EXPECT_EQ(sheet.windowTitle(), "SCALORA - Site A ( m )");

        TFseg& dialog = *w.forms.Fseg;
        // Registered before the click, because Button2 opens the segment dialog modally and the
        // click does not return until it closes.
        WhenModal([&dialog](QWidget*) {
            MoreSegment(dialog, dialog.RightRdio, "4.5", dialog.DownRdio, "");
            MoreSegment(dialog, dialog.RightRdio, "", dialog.DownRdio, "3");
            dialog.Button2->click(); // Cancel takes over what was stored
        });
        sheet.Button2->click();
        EXPECT_TRUE(prompts_.Texts(ScriptedPrompts::Kind::Error).isEmpty());

        Store& store = *w.forms.Fcore;
        TSegRec first, second;
        // The chain's two segments: 4.5 along, then 3 down, so the second ends at lengths (4.5,
        // 3).
        ASSERT_TRUE(store.LoadSegment(store.LastSegNum - 1, first));
        ASSERT_TRUE(store.LoadSegment(store.LastSegNum, second));
        EXPECT_EQ(first.SegType, SegLine);
        EXPECT_EQ(first.FromPoint.Lenx, 0.0);
        EXPECT_EQ(first.FromPoint.Leny, 0.0);
        EXPECT_EQ(first.ToPoint.Lenx, 4.5);
        EXPECT_EQ(first.ToPoint.Leny, 0.0);
        EXPECT_EQ(second.FromPoint.Pointnum, first.ToPoint.Pointnum);
        EXPECT_EQ(second.ToPoint.Lenx, 4.5);
        EXPECT_EQ(second.ToPoint.Leny, 3.0);
        EXPECT_EQ(first.Mlenx, 4.5);
        EXPECT_EQ(second.Mleny, 3.0);

        // X stands on the last end point, which the refresh found again.
        const TPointRec x = sheet.Sheet.CursorX();
        EXPECT_EQ(x.Pointnum, second.ToPoint.Pointnum);
        EXPECT_EQ(x.Lenx, 4.5);
        EXPECT_EQ(x.Leny, 3.0);
        lastPoint = x.Pointnum;

        // Drawn to scale: the 4.5 by 3 corner fills the sheet inside its margins.
        ASSERT_GT(store.Scale, 0);
        // The cursors are taken off while pixels are read and put back afterwards, so their marks
        // are not mistaken for ink.
        sheet.Sheet.HideCursors();
        ExpectInkBetween(sheet.Sheet.Bitmap, store.LenToPixelX(0), store.LenToPixelY(0),
                         store.LenToPixelX(4.5), store.LenToPixelY(0));
        ExpectInkBetween(sheet.Sheet.Bitmap, store.LenToPixelX(4.5), store.LenToPixelY(0),
                         store.LenToPixelX(4.5), store.LenToPixelY(3));
        sheet.Sheet.ShowCursors();
        sheet.close();
    }
    {
        // A second set of windows on the same folder reopens the diagram from what the first run
        // left behind.
        ProgramWindows w(edition_, dir_.path());
        TFSheet& sheet = *w.forms.FSheet;
        sheet.show();
        EXPECT_EQ(sheet.windowTitle(), "SCALORA - Site A ( m )");
        Store& store = *w.forms.Fcore;
        EXPECT_EQ(store.DiagramName, "Site A");
        EXPECT_EQ(store.RoundingDP, 2);
        EXPECT_EQ(store.LastPointNum, lastPoint);
        sheet.Sheet.HideCursors();
        ExpectInkBetween(sheet.Sheet.Bitmap, store.LenToPixelX(0), store.LenToPixelY(0),
                         store.LenToPixelX(4.5), store.LenToPixelY(0));
        sheet.Sheet.ShowCursors();
        sheet.close();
    }
}

TEST_F(MainRoadTest, AStoreFileMovedAwayUnderTheProgramIsNoticedAndNeverWrittenAgain)
{
    const QString file = dir_.filePath("Scalora data/tables.sqlite");
    const QString moved = dir_.filePath("tables moved away.sqlite");
    // Hashes the moved file. Matching hashes before and after the refused commands show nothing
    // was written into it.
    const auto digest = [&moved] {
        QFile f(moved);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    // A click that ends in an error shows the error box, as the program's
    // event loop does.
    const auto click = [](const std::function<void()>& c) {
        // Any error thrown by the click becomes an error box, recorded by prompts_ as Kind::Error.
        DeliverShowingExceptions([&] {
            c();
            return true;
        });
    };
    ProgramWindows w(edition_, dir_.path());
    TFSheet& sheet = *w.forms.FSheet;
    sheet.show();
    prompts_.Type("Site A").Type("m").Type("2");
    sheet.New1->trigger();
    TFseg& dialog = *w.forms.Fseg;
    QByteArray movedAsItWas;
    WhenModal([&](QWidget*) {
        MoreSegment(dialog, dialog.RightRdio, "4.5", dialog.DownRdio, "");
        // The move happens with the dialog still open, after one segment is stored, so the next
        // command meets a missing file.
        EXPECT_TRUE(QFile::rename(file, moved));
        movedAsItWas = digest();
        // This segment is refused, which gives the first of the four boxes.
        click([&] { MoreSegment(dialog, dialog.RightRdio, "", dialog.DownRdio, "3"); });
        dialog.Button2->click();
    });
    // Cancel takes over what was stored, and redraws.
    click([&] { sheet.Button2->click(); });
    sheet.Sheet.HideCursors();
    // A deep copy of the sheet as drawn, to compare after the refreshes below have failed.
    const QImage drawn = sheet.Sheet.Bitmap.Image().copy();
    sheet.Sheet.ShowCursors();
    click([&] { sheet.Draw1->trigger(); });
    click([&] { sheet.zoomx2->trigger(); });

    // The refused segment, then each refresh, says so once.
    const QString gone = ExceptionBoxText(DatabaseFileGoneText(file));
    // Four identical boxes: the refused segment, Cancel's refresh, Draw1 and zoomx2.
    EXPECT_EQ(prompts_.Texts(ScriptedPrompts::Kind::Error), QStringList(4, gone));
    // The sheet still shows the segment stored before, at the zoom it had.
    Store& store = *w.forms.Fcore;
    // Only the segment stored before the move counts. The failed zoom leaves the x1 zoom checked.
    EXPECT_EQ(store.LastSegNum, 1);
    EXPECT_TRUE(sheet.zoomx1->isChecked());
    sheet.Sheet.HideCursors();
    EXPECT_TRUE(sheet.Sheet.Bitmap.Image() == drawn);
    ExpectInkBetween(sheet.Sheet.Bitmap, store.LenToPixelX(0), store.LenToPixelY(0),
                     store.LenToPixelX(4.5), store.LenToPixelY(0));
    sheet.Sheet.ShowCursors();
    // Nothing was written into the file where it went.
    EXPECT_EQ(digest(), movedAsItWas);
    sheet.close();
    EXPECT_FALSE(sheet.isVisible());
    // Closing does not recreate the store at its old path, and the moved file still holds just the
    // one segment.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(ScalarOfFileAlone(moved, "SELECT count(*) FROM seg"), 1);
}

TEST_F(MainRoadTest, CancelBeforeAnythingIsStoredLeavesXAndTheSheetAlone)
{
    ProgramWindows w(edition_, dir_.path());
    TFSheet& sheet = *w.forms.FSheet;
    sheet.show();
    // "0" decimals and "mm" units differ from the other tests; here only the effect of Cancel is
    // checked.
    prompts_.Type("Site B").Type("mm").Type("0");
    sheet.New1->trigger();
    const TPointRec before = sheet.Sheet.CursorX();
    TFseg& dialog = *w.forms.Fseg;
    WhenModal([&dialog](QWidget*) {
        // A length is typed but never confirmed. Cancel must drop it, so no segment or point comes
        // of it.
        dialog.Editx->setText("12");
        dialog.Button2->click();
    });
    sheet.Button2->click();
    EXPECT_EQ(w.forms.Fcore->LastSegNum, 0); // nothing stored
    // X keeps both its length and its point number, so Cancel did not move it or redraw it
    // elsewhere.
    EXPECT_EQ(sheet.Sheet.CursorX().Lenx, before.Lenx);
    EXPECT_EQ(sheet.Sheet.CursorX().Pointnum, before.Pointnum);
    sheet.close();
}

TEST_F(MainRoadTest, ATraverseThatClosesInItsDecimalsEndsOnThePointItStartedFrom)
{
    ProgramWindows w(edition_, dir_.path());
    w.forms.FSheet->show();
    ExpectTheRoomClosesOnItsFirstCorner(w, prompts_);
    w.forms.FSheet->close();
}

} // namespace
