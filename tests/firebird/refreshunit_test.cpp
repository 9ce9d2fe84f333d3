// A refresh that fits a new scale keeps the rewrite of the cached pixels
// and the stamps of the points it draws as one unit, on either store: the
// rewrite is not committed before the stamps are written, and when the
// stamps fail neither is kept, the rows in memory and the scale go back to
// what the database holds, and the next refresh writes the new scale whole.
// A disk that fails under the Firebird store does the same.
//
// A refresh that fails (a failing disk, another program holding the table
// store, the store's file moved away) leaves the sheet as it was: its
// pixels, the zoom and its tick, the scale, and what is visible to stepping
// and to the lookups at a pixel.

#include "dialogs/forms.h"
#include "failingdisk.h"
#include "library/application.h"
#include "otherwriter.h"
#include "platform/fileidentity.h"
#include "programs/fbedition.h"
#include "sheet/sheet.h"
#include "store/storefixture.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QToolButton>
#include <functional>
#include <set>
#include <stdexcept>

namespace
{

// The store, with a look at the database just before the points a redraw
// drew are stamped.
template <typename StoreClass> class StampWatchingCore : public StoreClass
{
  public:
    using StoreClass::StoreClass;
    std::function<void()> BeforeStamp;

  protected:
    void StampPoints(const std::vector<int32_t>& pointnums) override
    {
        if (BeforeStamp)
            BeforeStamp();
        StoreClass::StampPoints(pointnums);
    }
};

using WatchedKinds = ::testing::Types<TableStoreFixtureOf<StampWatchingCore<TFcore>>,
                                      FirebirdStoreFixtureOf<StampWatchingCore<TFcoreFb>>>;

// Every point's pixels in one number, as a store holds them.
const QString PixelSum =
    QStringLiteral("SELECT sum(Pxlx) * 100003 + sum(Pxly) FROM point WHERE Dgnum = 1");

template <typename Kind> class RefreshUnit : public StoreOn<Kind>
{
  protected:
    void SetUp() override
    {
        StoreOn<Kind>::SetUp();
        forms_.Program = &edition_;
        forms_.Fcore = &this->Core();
        sheet_ = std::make_unique<TFSheet>(forms_);
        forms_.FSheet = sheet_.get();
        // A zigzag of enough points for the rewrite by whole-diagram
        // statements, drawn and stamped once; then a segment that widens
        // it, so that the next refresh fits a scale that moves every pixel.
        this->Core().WriteGroup([this] {
            for (int i = 0; i < 80; ++i)
                this->StoreSeg(i, i % 3, i + 1, (i + 1) % 3);
        });
        sheet_->show();
        while (sheet_->OpeningRefreshPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ASSERT_GT(this->Core().Scale, 0);
        this->StoreSeg(80, 2, 300, 150);
        scaleBefore_ = this->Core().Scale;
        pixelsBefore_ = this->Scalar(PixelSum);
    }

    void TearDown() override { sheet_.reset(); }

    // The user's redraw.
    void Refresh() { sheet_->Redraw.RedrawCommand(); }

    // Each point's pixels in the database are the ones the refresh's rows
    // hold, and the ones the store's scale gives its lengths.
    void ExpectRowsAndScaleOfTheDatabase()
    {
        for (const long long n : this->Column(
                 QStringLiteral("SELECT Pointnum FROM point WHERE Dgnum = 1 ORDER BY Pointnum"))) {
            SCOPED_TRACE(n);
            const QString where =
                QStringLiteral(" FROM point WHERE Dgnum = 1 AND Pointnum = %1").arg(n);
            const long long x = this->Scalar(QStringLiteral("SELECT Pxlx") + where);
            const long long y = this->Scalar(QStringLiteral("SELECT Pxly") + where);
            TPointRec p;
            ASSERT_TRUE(this->Core().LoadFittedPoint(int32_t(n), p));
            EXPECT_EQ(p.Pxlx, x);
            EXPECT_EQ(p.Pxly, y);
            EXPECT_EQ(this->Core().LenToPixelX(p.Lenx), x);
            EXPECT_EQ(this->Core().LenToPixelY(p.Leny), y);
        }
    }

    // A refresh after a failed one writes the new scale's pixels, seen by
    // another program, and stamps every drawn point.
    void ExpectTheNextRefreshToKeepTheNewScale()
    {
        this->Refresh();
        EXPECT_NE(this->Core().Scale, this->scaleBefore_);
        EXPECT_NE(this->CountElsewhere(PixelSum), this->pixelsBefore_);
        EXPECT_EQ(this->Stamped(1, this->Core().RedrawStamp).size(),
                  size_t(this->Count(QStringLiteral("point"))));
        this->ExpectRowsAndScaleOfTheDatabase();
    }

    // Makes the database refuse every change of a point's stamp.
    void RefuseStamps()
    {
        if constexpr (Kind::IsFirebird)
            this->Refuse(QStringLiteral("update"), QStringLiteral("point"),
                         QStringLiteral("new.rprts is distinct from old.rprts"));
        else
            this->Refuse(QStringLiteral("UPDATE"), QStringLiteral("point"),
                         QStringLiteral("NEW.Rprts IS NOT OLD.Rprts"));
    }

    QString DataFile() const
    {
        return this->dir_.path() + (Kind::IsFirebird
                                        ? QStringLiteral("/Scalora2 data/scalora2data.fdb")
                                        : QStringLiteral("/Scalora data/tables.sqlite"));
    }

    // A disk that refuses what the store writes: the table store writes
    // each change into its log first.
    std::unique_ptr<FailingDisk> DiskUnderTheStore() const
    {
        return std::make_unique<FailingDisk>(
            Kind::IsFirebird ? DataFile() : DataFile() + QStringLiteral("-wal"));
    }

    // A click as the program's event loop delivers it: what it throws goes
    // to the error box.
    static void Click(const std::function<void()>& click)
    {
        DeliverShowingExceptions([&] {
            click();
            return true;
        });
    }

    // Draws the diagram with a label too, then widens it, so that the next
    // refresh fits a new scale and rewrites every pixel.
    void DrawWithALabelThenWiden()
    {
        TPointRec labelled;
        ASSERT_TRUE(this->Core().LoadPoint(5, labelled));
        this->Core().AddText(labelled, QStringLiteral("Gate"), 0);
        Refresh();
        ASSERT_FALSE(this->Core().VisibleTexts.IsEmpty());
        this->StoreSeg(300, 150, 600, 300);
    }

    // What the sheet shows, and what is visible to stepping and to the
    // lookups at a pixel.
    struct SheetView {
        QImage Bitmap;
        int ZoomFactor = 0;
        QString Tick;
        std::vector<int32_t> Margins;
        std::vector<Extended> Fit;
        std::vector<int32_t> Sheet;
        TDateTime Stamp = 0;
        std::vector<int32_t> Segments;
        std::vector<int32_t> Points;
        QStringList Texts;
        std::vector<int32_t> Cursors;
    };

    SheetView View()
    {
        Store& core = this->Core();
        SheetView v;
        v.Bitmap = sheet_->Sheet.Bitmap.Image().copy();
        v.ZoomFactor = sheet_->Sheet.ZoomFactor;
        v.Tick = sheet_->ZoomGroup->checkedAction()->text();
        v.Margins = {core.MarginLeft, core.MarginRight, core.MarginTop, core.MarginBottom};
        v.Fit = {core.Scale, core.MinLenX, core.MinLenY, core.MaxLenX, core.MaxLenY};
        v.Sheet = {core.SheetWidth, core.SheetHeight, core.OriginX, core.OriginY};
        v.Stamp = core.RedrawStamp;
        for (const VisibleSegmentRow& row : core.VisibleSegments.Rows())
            v.Segments.push_back(row.Segnum);
        for (const VisiblePointRow& row : core.VisiblePoints.Rows())
            v.Points.push_back(row.Pointnum);
        for (const VisibleTextRow& row : core.VisibleTexts.Rows())
            v.Texts.push_back(row.Text);
        const TPointRec& o = sheet_->Sheet.CursorO();
        const TPointRec& x = sheet_->Sheet.CursorX();
        v.Cursors = {o.Pointnum, o.Pxlx, o.Pxly, x.Pointnum, x.Pxlx, x.Pxly};
        return v;
    }

    static void ExpectSameView(const SheetView& before, const SheetView& after)
    {
        EXPECT_TRUE(after.Bitmap == before.Bitmap) << "the sheet's pixels changed";
        EXPECT_EQ(after.ZoomFactor, before.ZoomFactor);
        EXPECT_EQ(after.Tick, before.Tick);
        EXPECT_EQ(after.Margins, before.Margins);
        EXPECT_EQ(after.Fit, before.Fit);
        EXPECT_EQ(after.Sheet, before.Sheet);
        EXPECT_EQ(after.Stamp, before.Stamp);
        EXPECT_EQ(after.Segments, before.Segments);
        EXPECT_EQ(after.Points, before.Points);
        EXPECT_EQ(after.Texts, before.Texts);
        EXPECT_EQ(after.Cursors, before.Cursors);
    }

    // A point the sheet shows is found where it is drawn, and "Search for
    // Point" puts X on it.
    void ExpectDrawnPointsFound(const SheetView& view)
    {
        ASSERT_GT(view.Points.size(), 3u);
        const int32_t n = view.Points[3];
        TPointRec drawn;
        ASSERT_TRUE(this->Core().LoadPoint(n, drawn));
        TPointRec atPixel;
        atPixel.Pxlx = drawn.Pxlx;
        atPixel.Pxly = drawn.Pxly;
        EXPECT_TRUE(this->Core().FindVisiblePointAtPixel(atPixel));
        this->prompts_.Type(QString::number(n));
        sheet_->forPoint1->trigger();
        EXPECT_TRUE(this->prompts_.Texts(ScriptedPrompts::Kind::Info).isEmpty())
            << this->prompts_.Texts(ScriptedPrompts::Kind::Info).join('|').toStdString();
        EXPECT_EQ(sheet_->Sheet.CursorX().Pointnum, n);
    }

    Edition edition_ = Kind::IsFirebird ? FirebirdEdition() : DefaultEdition();
    Forms forms_;
    std::unique_ptr<TFSheet> sheet_;
    Extended scaleBefore_ = 0;
    long long pixelsBefore_ = 0;
};

TYPED_TEST_SUITE(RefreshUnit, WatchedKinds, StoreKindNames);

TYPED_TEST(RefreshUnit, ANewScalesRewriteIsCommittedWithTheStampsOfTheDrawing)
{
    long long elsewhereAtStamp = -1;
    this->Core().BeforeStamp = [&] { elsewhereAtStamp = this->CountElsewhere(PixelSum); };
    this->Refresh();
    EXPECT_NE(this->Core().Scale, this->scaleBefore_);

    // While the drawn points were stamped, another program still found the
    // pixels of the old scale; once the refresh ended, it finds the new.
    EXPECT_EQ(elsewhereAtStamp, this->pixelsBefore_);
    const long long after = this->Scalar(PixelSum);
    EXPECT_NE(after, this->pixelsBefore_);
    EXPECT_EQ(this->CountElsewhere(PixelSum), after);
    EXPECT_EQ(this->Stamped(1, this->Core().RedrawStamp).size(),
              size_t(this->Count(QStringLiteral("point"))));
    this->ExpectRowsAndScaleOfTheDatabase();
}

TYPED_TEST(RefreshUnit, StampsThatFailUndoTheRewriteInTheDatabaseAndInMemory)
{
    const TDateTime stampBefore = this->Core().RedrawStamp;
    const std::set<int> stampedBefore = this->Stamped(1, stampBefore);
    ASSERT_FALSE(stampedBefore.empty());
    this->RefuseStamps();
    EXPECT_THROW(this->Refresh(), std::exception);

    // Nothing of the refresh is kept, and the store holds the scale its
    // rows' pixels follow; the points drawn before are still the drawn ones.
    EXPECT_EQ(this->Scalar(PixelSum), this->pixelsBefore_);
    EXPECT_EQ(this->CountElsewhere(PixelSum), this->pixelsBefore_);
    EXPECT_EQ(this->Core().RedrawStamp, stampBefore);
    EXPECT_EQ(this->Stamped(1, stampBefore), stampedBefore);
    EXPECT_EQ(this->Core().Scale, this->scaleBefore_);
    this->ExpectRowsAndScaleOfTheDatabase();

    // Once the stamps are taken again, the next refresh writes the new
    // scale's pixels and stamps every drawn point.
    this->Exec(QStringLiteral("DROP TRIGGER refuse"));
    this->ExpectTheNextRefreshToKeepTheNewScale();
}

TYPED_TEST(RefreshUnit, ARedrawThatFailsLeavesTheSheetAndWhatIsVisibleAsTheyWere)
{
    this->DrawWithALabelThenWiden();
    const auto before = this->View();
    // The disk fails once the new drawing is painted and its scale's pixels
    // written, as the drawn points are stamped.
    const auto disk = this->DiskUnderTheStore();
    this->Core().BeforeStamp = [&] { disk->Fail(); };
    this->Click([&] { this->sheet_->Draw1->trigger(); });
    this->Core().BeforeStamp = nullptr;
    disk->Heal();
    EXPECT_GT(disk->Refused(), 0);
    EXPECT_EQ(this->prompts_.Texts(ScriptedPrompts::Kind::Error).size(), 1);
    this->ExpectSameView(before, this->View());
    this->ExpectRowsAndScaleOfTheDatabase();
    this->ExpectDrawnPointsFound(before);

    // The next redraw draws the widened diagram at its new scale.
    this->Refresh();
    EXPECT_NE(this->Core().Scale, before.Fit[0]);
    EXPECT_FALSE(this->View().Bitmap == before.Bitmap);
}

TYPED_TEST(RefreshUnit, AZoomWhoseRefreshFailsKeepsTheZoomItsTickAndTheSheet)
{
    this->DrawWithALabelThenWiden();
    const auto before = this->View();
    const auto disk = this->DiskUnderTheStore();
    disk->Fail();
    this->Click([&] { this->sheet_->zoomx2->trigger(); });
    this->Click([&] { this->sheet_->centred->trigger(); });
    // "Show Points" pops up again: the sheet has no markers.
    this->Click([&] { this->sheet_->RefPtsBtn->click(); });
    disk->Heal();
    EXPECT_EQ(this->prompts_.Texts(ScriptedPrompts::Kind::Error).size(), 3);
    EXPECT_FALSE(this->sheet_->RefPtsBtn->isChecked());
    this->ExpectSameView(before, this->View());
    this->ExpectDrawnPointsFound(before);

    this->sheet_->zoomx2->trigger();
    EXPECT_EQ(this->sheet_->Sheet.ZoomFactor, 2);
    EXPECT_TRUE(this->sheet_->zoomx2->isChecked());
    EXPECT_EQ(this->Core().SheetWidth, 2 * before.Sheet[0]);
    EXPECT_EQ(this->sheet_->Sheet.Bitmap.Width(), 2 * before.Sheet[0]);
}

TYPED_TEST(RefreshUnit, AFailedRefreshOfADiagramJustOpenedLeavesAWhiteSheetWithNothingVisible)
{
    this->NewDiagram(2, QStringLiteral("Barn"));
    this->AddLayer(0, QStringLiteral("Default layer"), VisibBold, 2);
    ASSERT_TRUE(this->Core().OpenDiagram(2));
    this->StoreSeg(0, 0, 10, 0);
    this->StoreSeg(10, 0, 10, 5);
    const auto disk = this->DiskUnderTheStore();
    this->Core().BeforeStamp = [&] { disk->Fail(); };
    // What the diagrams window's Open does once a diagram is chosen.
    this->Click([&] { this->sheet_->Redraw.RefreshWithCursors(); });
    this->Core().BeforeStamp = nullptr;
    disk->Heal();
    EXPECT_EQ(this->prompts_.Texts(ScriptedPrompts::Kind::Error).size(), 1);

    // Nothing of diagram 1 stays on the sheet, nor is anything of it or of
    // diagram 2 visible.
    this->sheet_->Sheet.HideCursors();
    const Canvas& bitmap = this->sheet_->Sheet.Bitmap;
    int ink = 0;
    for (int y = 1; y + 1 < bitmap.Height(); ++y)
        for (int x = 1; x + 1 < bitmap.Width(); ++x)
            ink += bitmap.Pixel(x, y) != Canvas::White;
    EXPECT_EQ(ink, 0);
    EXPECT_EQ(this->Core().Scale, 0);
    EXPECT_TRUE(this->Core().VisiblePoints.IsEmpty());
    EXPECT_TRUE(this->Core().VisibleSegments.IsEmpty());
    EXPECT_TRUE(this->Core().VisibleTexts.IsEmpty());
    this->sheet_->Sheet.ShowCursors();

    this->Refresh();
    EXPECT_GT(this->Core().Scale, 0);
    EXPECT_EQ(this->Core().VisibleSegments.RecordCount(), 2);
}

TYPED_TEST(RefreshUnit, AStoreMovedAwayIsNotWrittenByARedrawOrAZoomThatSaySoOnceEach)
{
    this->DrawWithALabelThenWiden();
    const auto before = this->View();
    const QString file = this->DataFile();
    const QString moved = this->dir_.path() + QStringLiteral("/moved away");
    ASSERT_TRUE(QFile::rename(file, moved));
    // What the moved file holds: its bytes (the table store writes each
    // change into the file as it ends), or its rows (the Firebird engine
    // writes into any file it serves).
    const auto held = [&] {
        if constexpr (TypeParam::IsFirebird)
            return QString(
                ValueInDatabaseFile(moved, PixelSum) + QLatin1Char('/') +
                ValueInDatabaseFile(moved, QStringLiteral("SELECT count(*) FROM point WHERE ") +
                                               this->StampIs(before.Stamp)));
        QFile f(moved);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(
            QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    };
    const QString heldBefore = held();

    this->Click([&] { this->sheet_->Draw1->trigger(); });
    this->Click([&] { this->sheet_->zoomx2->trigger(); });
    const QString gone = ExceptionBoxText(DatabaseFileGoneText(file));
    EXPECT_EQ(this->prompts_.Texts(ScriptedPrompts::Kind::Error), (QStringList{gone, gone}));
    this->ExpectSameView(before, this->View());
    EXPECT_EQ(held(), heldBefore);
    EXPECT_FALSE(QFile::exists(file));
}

using TableRefreshUnit = RefreshUnit<TableStoreFixtureOf<StampWatchingCore<TFcore>>>;

TEST_F(TableRefreshUnit, AZoomWhileAnotherProgramHoldsTheStoreKeepsTheSheetAsItWas)
{
    this->DrawWithALabelThenWiden();
    const auto before = this->View();
    OtherWriter other(this->DataFile(),
                      "INSERT INTO layer (Dgnum, Layernum, Name, Visib) VALUES (1, 7, 'held', 2)");
    ASSERT_TRUE(other.Holds());
    // The refresh waits for the store, then gives up.
    this->Click([&] { this->sheet_->zoomx2->trigger(); });
    const QStringList errors = this->prompts_.Texts(ScriptedPrompts::Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("The sheet could not be redrawn from the table store"))
        << errors[0].toStdString();
    this->ExpectSameView(before, this->View());

    other.LetGo();
    this->ExpectDrawnPointsFound(before);
}

using FirebirdRefreshUnit = RefreshUnit<FirebirdStoreFixtureOf<StampWatchingCore<TFcoreFb>>>;

TEST_F(FirebirdRefreshUnit, ADiskThatFailsDuringTheStampsKeepsNothingOfTheRefresh)
{
    // The disk fails once the rewrite is written into the transaction: the
    // refresh cannot commit, nor at first undo what it wrote.
    FailingDisk disk(this->dir_.path() + QStringLiteral("/Scalora2 data/scalora2data.fdb"));
    this->Core().BeforeStamp = [&] { disk.Fail(); };
    EXPECT_THROW(this->Refresh(), std::exception);
    this->Core().BeforeStamp = nullptr;
    EXPECT_GT(disk.Refused(), 0);
    EXPECT_EQ(this->Core().Scale, this->scaleBefore_);
    disk.Heal();

    EXPECT_EQ(this->Scalar(PixelSum), this->pixelsBefore_);
    EXPECT_EQ(this->CountElsewhere(PixelSum), this->pixelsBefore_);
    this->ExpectRowsAndScaleOfTheDatabase();
    this->ExpectTheNextRefreshToKeepTheNewScale();
}

} // namespace
