// The second program's measured-segment dialog on its Firebird store: a
// circle about the chain's point from a typed radius, and lengths that are
// not numbers named in the message.

#include "dialogs/forms.h"
#include "dialogs/layers.h"
#include "dialogs/newseg.h"
#include "programs/fbedition.h"
#include "sheet/func.h"
#include "store/storefixture.h"
#include "support/modalhelper.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace
{

using Kind = ScriptedPrompts::Kind;

// Builds the measured-segment dialog on a Firebird store under the second program's edition,
// wiring the segment palette, the dialog and the layers window into one Forms so each can reach
// the others. Before opening the dialog, a test scripts the answers to its prompts on prompts_.
// Enter then opens the dialog on X and runs the test's steps while it is shown, and Stored reloads
// a segment by number to check what reached the database. SetUp gives forms_ its Program before
// any window is built: the last test shows that a Forms without one yields a dialog with no circle
// button.
class FirebirdMeasuredSegment : public StoreOn<FirebirdStoreFixture>
{
  protected:
    void SetUp() override
    {
        StoreOn<FirebirdStoreFixture>::SetUp();
        forms_.Program = &edition_;
        palette_ = std::make_unique<TFnewseg>(Core(), forms_);
        forms_.Fnewseg = palette_.get();
        dialog_ = std::make_unique<TFseg>(Core(), forms_);
        forms_.Fseg = dialog_.get();
        // The layers window works on the store's layer data; the test with every layer gone opens
        // it through the palette's layer button and closes it with its Button2.
        layers_ = std::make_unique<TFLayers>(Core(), Core().MakeLayersData(), forms_);
        forms_.FLayers = layers_.get();
    }

    // The dialog opened on X, with O elsewhere; steps act on it while shown.
    bool Enter(const TPointRec& x, TSegRec& seg, std::function<void(TFseg&)> steps)
    {
        // A fresh record each time, so nothing from an earlier showing leaks into the segment the
        // dialog fills in.
        seg = TSegRec();
        seg.FromPoint = Pt(-50, -50);
        seg.ToPoint = x;
        // EnterMeasuredSegment blocks while the dialog is modal, so the steps are registered
        // beforehand and run once it is shown.
        WhenModal([this, steps](QWidget*) { steps(*dialog_); });
        return dialog_->EnterMeasuredSegment(seg);
    }

    TSegRec Stored(int32_t segnum)
    {
        TSegRec s;
        // EXPECT, not ASSERT, because the helper returns a value; on failure the default record
        // comes back and the message names the segment.
        EXPECT_TRUE(Core().LoadSegment(segnum, s)) << "segment " << segnum;
        return s;
    }

    Edition edition_ = FirebirdEdition();
    Forms forms_;
    std::unique_ptr<TFnewseg> palette_;
    std::unique_ptr<TFseg> dialog_;
    std::unique_ptr<TFLayers> layers_;
};

TEST_F(FirebirdMeasuredSegment, ACircleIsOneArcOf360DegreesAndXEndsOnItsRim)
{
    palette_->DottedChk->setChecked(true);
    // The radius comes from the one scripted prompt, which opens empty (checked below) rather than
    // showing a previous radius.
    prompts_.Type(QStringLiteral("10"));
    TSegRec seg;
    ASSERT_TRUE(Enter(Pt(0, 0), seg, [](TFseg& d) { d.CircleRdio->click(); }));
    EXPECT_EQ(prompts_.Log()[0].text, QStringLiteral("Enter radius"));
    EXPECT_EQ(prompts_.Log()[0].initial, QString());
    EXPECT_FALSE(dialog_->isVisible());

    // One row only: the circle is a single arc with the centre as FromPoint and the rim, radius
    // along x, as ToPoint: (0, 0) and (10, 0) here.
    ASSERT_EQ(Count(QStringLiteral("seg")), 1);
    const TSegRec arc = Stored(seg.Segnum);
    EXPECT_EQ(arc.SegType, SegArc);
    EXPECT_EQ(arc.Mlenx, 360);
    EXPECT_EQ(arc.FromPoint.Lenx, 0);
    EXPECT_EQ(arc.FromPoint.Leny, 0);
    EXPECT_EQ(arc.ToPoint.Lenx, 10);
    EXPECT_EQ(arc.ToPoint.Leny, 0);
    EXPECT_TRUE(arc.Dotted);
    // The sheet puts X on what the dialog hands back: the rim, stored.
    EXPECT_EQ(seg.ToPoint.Pointnum, arc.ToPoint.Pointnum);
    EXPECT_EQ(seg.ToPoint.Lenx, 10);
    // The next "OK" stores a line again, never a segment of no known type.
    EXPECT_TRUE(dialog_->DrawLineRdio->isChecked());
    EXPECT_FALSE(dialog_->CircleRdio->isChecked());
}

TEST_F(FirebirdMeasuredSegment, ANegativeRadiusPutsTheRimLeftOfTheCentreAndTheChainGoesOnThere)
{
    // About (4, 3) the rim lies at 4 - 2.5 = 1.5 on x, with y still 3, and MeasureFrom moves
    // there.
    prompts_.Type(QStringLiteral("-2.5"));
    TSegRec seg;
    ASSERT_TRUE(Enter(Pt(4, 3), seg, [](TFseg& d) { d.CircleRdio->click(); }));
    EXPECT_EQ(Stored(seg.Segnum).ToPoint.Lenx, 1.5);
    EXPECT_EQ(dialog_->MeasureFrom.Lenx, 1.5);
    EXPECT_EQ(dialog_->MeasureFrom.Leny, 3);

    // The next showing stores a line from where it is opened, as typed.
    TSegRec next;
    // Reopened on the rim, a line of 1 along x from 1.5 ends at 2.5, as checked below.
    ASSERT_TRUE(Enter(seg.ToPoint, next, [](TFseg& d) {
        d.Editx->setText(QStringLiteral("1"));
        d.Button1->click();
    }));
    const TSegRec line = Stored(next.Segnum);
    EXPECT_EQ(line.SegType, SegLine);
    EXPECT_EQ(line.FromPoint.Pointnum, seg.ToPoint.Pointnum);
    EXPECT_EQ(line.ToPoint.Lenx, 2.5);
}

TEST_F(FirebirdMeasuredSegment, AJumpAndACircleRimReachTheStoredCornerTheirDecimalsName)
{
    // The corner (8.255, 6.1), stored from its typed lengths.
    TSegRec kerb;
    // A line from the corner 1 m along x, stored only to get the corner a point number.
    ASSERT_TRUE(Enter(Pt(8.255, 6.1), kerb, [](TFseg& d) {
        d.Editx->setText(QStringLiteral("1"));
        d.Button1->click();
    }));
    const int32_t corner = Stored(kerb.Segnum).FromPoint.Pointnum;

    // A jump of 5.955 / 4.7 from (2.3, 1.4), then a line on from there.
    TSegRec fence;
    // The jump gives 2.3 + 5.955 = 8.255 and 1.4 + 4.7 = 6.1, the corner's lengths, so the line
    // drawn after it must start from the corner's stored point, not a new one.
    ASSERT_TRUE(Enter(Pt(2.3, 1.4), fence, [](TFseg& d) {
        d.JmpxyRdio->click();
        d.Editx->setText(QStringLiteral("5.955"));
        d.Edity->setText(QStringLiteral("4.7"));
        d.Button3->click();
        d.DrawLineRdio->click();
        d.Edity->setText(QStringLiteral("1"));
        d.Button1->click();
    }));
    EXPECT_EQ(Stored(fence.Segnum).FromPoint.Pointnum, corner);

    // A circle of radius 5.955 about (2.3, 6.1) has its rim on the corner.
    prompts_.Type(QStringLiteral("5.955"));
    TSegRec circle;
    // The rim is 2.3 + 5.955 = 8.255 on x with y 6.1: the corner again, reused rather than stored
    // twice.
    ASSERT_TRUE(Enter(Pt(2.3, 6.1), circle, [](TFseg& d) { d.CircleRdio->click(); }));
    EXPECT_EQ(Stored(circle.Segnum).ToPoint.Pointnum, corner);
    // The corner, its neighbour 1 m on, the fence's end and the circle's centre.
    EXPECT_EQ(Count(QStringLiteral("point")), 4);
}

TEST_F(FirebirdMeasuredSegment, RadiusRefusalsStoreNothingAndGiveTheEarlierTypeBack)
{
    // Five answers for the five circle clicks below, one each; the cancel gets no message, so only
    // four info texts follow.
    prompts_.CancelInput()
        .Type(QStringLiteral("0"))
        .Type(QStringLiteral("abc"))
        .Type(QStringLiteral("1e308"))
        .Type(QStringLiteral("1e-320"));
    TSegRec seg;
    std::vector<bool> rectangleBack;
    bool open = false;
    EXPECT_FALSE(Enter(Pt(0, 0), seg, [&](TFseg& d) {
        // Rectangle is checked first so each refusal can be seen to put back the type checked
        // before, not the line.
        d.RectRdio->click();
        for (int i = 0; i < 5; ++i) {
            d.CircleRdio->click();
            rectangleBack.push_back(d.RectRdio->isChecked() && !d.CircleRdio->isChecked());
        }
        open = d.isVisible();
        d.Button2->click();
    }));
    EXPECT_TRUE(open);
    EXPECT_EQ(rectangleBack, std::vector<bool>(5, true));
    // A radius too small to move the rim off the centre would store a
    // circle no one can see.
    EXPECT_EQ(prompts_.Texts(Kind::Info),
              QStringList({QStringLiteral("A circle needs a radius other than 0"),
                           QStringLiteral("Invalid floating-point amount \"abc\""),
                           LengthOutOfRangeMessage(),
                           QStringLiteral("Radius \"1e-320\" is too small to move the point it "
                                          "starts from: enter a larger one")}));
    EXPECT_EQ(Count(QStringLiteral("seg")), 0);
    EXPECT_EQ(Count(QStringLiteral("point")), 0);
}

TEST_F(FirebirdMeasuredSegment, ACircleOnAHiddenLayerIsAskedAboutLikeAnyOtherSegment)
{
    AddLayer(3, QStringLiteral("Old fence"), VisibHidden);
    Core().CurrentLayer.Layernum = 3;
    // 'N' answers the first click's hidden-layer question and the dialog keeps its line; 'Y'
    // answers the second, and only then is the radius asked.
    prompts_.Answer('N').Answer('Y').Type(QStringLiteral("5"));
    TSegRec seg;
    bool declinedKeepsLine = false;
    ASSERT_TRUE(Enter(Pt(0, 0), seg, [&](TFseg& d) {
        d.CircleRdio->click();
        declinedKeepsLine = d.DrawLineRdio->isChecked();
        d.CircleRdio->click();
    }));
    EXPECT_TRUE(declinedKeepsLine);
    EXPECT_EQ(prompts_.Texts(), QStringList({QStringLiteral("Selected layer is hidden - OK?"),
                                             QStringLiteral("Selected layer is hidden - OK?"),
                                             QStringLiteral("Enter radius")}));
    EXPECT_EQ(Count(QStringLiteral("seg")), 1);
    EXPECT_EQ(Stored(seg.Segnum).Layernum, 3);
}

TEST_F(FirebirdMeasuredSegment, WithEveryLayerGoneNoSegmentIsStored)
{
    // A diagram whose layers are all gone: OK on the empty list picks
    // layer 0, which has no row either.
    Exec(QStringLiteral("delete from layer"));
    // Clicking the palette's layer button opens the layers window modally, and this handler
    // presses its Button2 on the empty list.
    WhenModal([this](QWidget*) { layers_->Button2->click(); });
    palette_->LayerBtn->click();
    EXPECT_EQ(palette_->LayerBtn->text(), QStringLiteral("Layer=0"));

    TSegRec seg;
    // The line's OK finds no layer row and is refused, so Button2 has to close the dialog, and
    // Enter returns false.
    EXPECT_FALSE(Enter(Pt(0, 0), seg, [](TFseg& d) {
        d.Editx->setText(QStringLiteral("10"));
        d.Button1->click();
        d.Button2->click();
    }));
    EXPECT_EQ(prompts_.Texts(), QStringList{QStringLiteral(
                                    "Selected layer no longer exists, nor does layer 0 - choose a "
                                    "layer")});
    EXPECT_EQ(Count(QStringLiteral("seg")), 0);
    EXPECT_EQ(Count(QStringLiteral("point")), 0);
}

TEST_F(FirebirdMeasuredSegment, ALengthThatIsNotANumberIsNamedAndTheOthersAreNotRead)
{
    TSegRec seg;
    // The lengths are read one by one and the first that is not a number stops the reading: first
    // "abc" is named, not "x"; once Editx is cleared, "x" is named; then "1,5", whose comma is not
    // taken as a decimal point.
    EXPECT_FALSE(Enter(Pt(0, 0), seg, [](TFseg& d) {
        d.Editx->setText(QStringLiteral("abc"));
        d.Edity->setText(QStringLiteral("x"));
        d.Button3->click();
        d.Editx->clear();
        d.Button3->click();
        d.Edity->clear();
        d.Editz->setText(QStringLiteral("1,5"));
        d.Button3->click();
        d.Button2->click();
    }));
    EXPECT_EQ(prompts_.Texts(Kind::Info),
              QStringList({QStringLiteral("Invalid floating-point amount \"abc\""),
                           QStringLiteral("Invalid floating-point amount \"x\""),
                           QStringLiteral("Invalid floating-point amount \"1,5\"")}));
    EXPECT_EQ(Count(QStringLiteral("seg")), 0);
}

TEST(MeasuredSegmentDialogs, OnlyTheSecondProgramOffersACircle)
{
    ScriptedPrompts prompts;
    ScopedPromptSeam seam(prompts);
    QTemporaryDir dir;
    // Both dialogs use the same table store, so whether a circle is offered depends on the Forms'
    // Program alone, not on the store.
    TableStoreFixture table;
    table.Open(dir.path());
    Forms first;
    TFseg scalora(table.Store(), first);
    EXPECT_EQ(scalora.CircleRdio, nullptr);

    const Edition edition = FirebirdEdition();
    // Set before the dialog is built, since the constructor is what decides whether the circle
    // button exists.
    Forms second;
    second.Program = &edition;
    TFseg scalora2(table.Store(), second);
    ASSERT_NE(scalora2.CircleRdio, nullptr);
    EXPECT_EQ(scalora2.CircleRdio->text(), QStringLiteral("Circle"));
    EXPECT_EQ(scalora2.CircleRdio->toolTip(),
              QStringLiteral("a circle is stored as one arc of 360 degrees"));
    EXPECT_EQ(scalora2.CircleRdio->parentWidget(), static_cast<QWidget*>(scalora2.TypeGroup));
}

} // namespace
