// The layer of new items after its layer is deleted in the layers window,
// on both stores: the default layer takes over, the palette shows it, and
// no segment or label goes to the layer that has gone.

#include "dialogs/edition.h"
#include "dialogs/edtxt.h"
#include "dialogs/forms.h"
#include "dialogs/layers.h"
#include "dialogs/newseg.h"
#include "dialogs/segdets.h"
#include "sheet/func.h"
#include "store/storefixture.h"
#include "support/modalhelper.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <functional>

namespace
{

// Typed fixture run once for each kind in StoreKinds, so every test checks both stores; each test
// gets a fresh palette, segment dialog, layers window, label editor and segment details dialog,
// all registered in one Forms.
template <typename Kind> class CurrentLayerGone : public StoreOn<Kind>
{
  protected:
    void SetUp() override
    {
        // The base SetUp runs first so the store exists before layer 3 is added to it.
        StoreOn<Kind>::SetUp();
        // Layer 3, bold, is the layer the tests choose and then delete.
        this->AddLayer(3, QStringLiteral("Temp"), VisibBold);
        // Each window's pointer goes into forms_ as soon as the window is built; the unique_ptr
        // members own the windows and forms_ only borrows them.
        forms_.Program = &edition_;
        palette_ = std::make_unique<TFnewseg>(this->Core(), forms_);
        forms_.Fnewseg = palette_.get();
        dialog_ = std::make_unique<TFseg>(this->Core(), forms_);
        forms_.Fseg = dialog_.get();
        layers_ = std::make_unique<TFLayers>(this->Core(), this->Core().MakeLayersData(), forms_);
        forms_.FLayers = layers_.get();
        edtxt_ = std::make_unique<TFedtxt>(this->Core(), forms_);
        forms_.Fedtxt = edtxt_.get();
        segdets_ = std::make_unique<TFSegdets>(this->Core(), forms_);
        forms_.FSegdets = segdets_.get();
    }

    // The palette's "Layer=" button, with the steps acting on the layers
    // window it opens.
    void ThroughThePalette(const std::function<void(TFLayers&)>& steps)
    {
        // The handler is set before the click because the click does not return until the modal
        // layers window it opens is closed, so the steps must end by closing it.
        WhenModal([this, steps](QWidget*) { steps(*layers_); });
        palette_->LayerBtn->click();
    }

    // Deletes layer n in the open layers window, answering every question Yes.
    void Delete(TFLayers& w, int32_t n)
    {
        w.GoToLayerRow(n);
        // Three Yes answers are queued, and AllowUnusedAnswers lets a delete that asks fewer
        // questions pass, for example one with no segments to remove.
        for (int i = 0; i < 3; ++i)
            this->prompts_.Answer('Y');
        this->prompts_.AllowUnusedAnswers();
        w.Delete1->trigger();
    }

    // A measured segment of 10 across from (0, 0).
    bool Measure()
    {
        TSegRec seg;
        // From (-50, -50) to (0, 0), with 10 typed into Editx and OK pressed on Button1.
        seg.FromPoint = Pt(-50, -50);
        seg.ToPoint = Pt(0, 0);
        WhenModal([this](QWidget*) {
            dialog_->Editx->setText(QStringLiteral("10"));
            dialog_->Button1->click();
            // If Button1 left the dialog open, Button2 closes it so EnterMeasuredSegment returns
            // rather than waiting, and the test fails on its result instead of hanging.
            if (dialog_->isVisible())
                dialog_->Button2->click();
        });
        return dialog_->EnterMeasuredSegment(seg);
    }

    void ExpectDefaultLayerCurrent()
    {
        // Layer 0 must be current in every place: the store's record, with its name trimmed since
        // it may be padded, and the palette button's text and tooltip.
        const TLayerRec& layer = this->Core().CurrentLayer;
        EXPECT_EQ(layer.Layernum, 0);
        EXPECT_EQ(layer.Name.trimmed(), QStringLiteral("Default layer"));
        EXPECT_EQ(layer.Visib, VisibBold);
        EXPECT_EQ(palette_->LayerBtn->text(), QStringLiteral("Layer=0"));
        EXPECT_EQ(palette_->LayerBtn->toolTip().trimmed(), QStringLiteral("0 = Default layer"));
    }

    bool AskedAboutTheLayer() const
    {
        // Searches every prompt since the last Clear, so a test clears prompts before the step
        // whose questions it checks.
        return this->prompts_.Texts().join('\n').contains(QStringLiteral("Selected layer"));
    }

    Edition edition_ = DefaultEdition();
    Forms forms_;
    // Declared after forms_, these windows are destroyed before it and before edition_, which
    // forms_.Program points to.
    std::unique_ptr<TFnewseg> palette_;
    std::unique_ptr<TFseg> dialog_;
    std::unique_ptr<TFLayers> layers_;
    std::unique_ptr<TFedtxt> edtxt_;
    std::unique_ptr<TFSegdets> segdets_;
};

// StoreKindNames names each instantiation so a failure shows which store it ran on.
TYPED_TEST_SUITE(CurrentLayerGone, StoreKinds, StoreKindNames);

TYPED_TEST(CurrentLayerGone, DeletedFromThePalettesChoiceTheDefaultLayerTakesOver)
{
    this->palette_->show();
    this->ThroughThePalette([](TFLayers& w) {
        // Row 3 chosen and the window left with Button2, which makes it the current layer.
        w.GoToLayerRow(3);
        w.Button2->click();
    });
    ASSERT_EQ(this->Core().CurrentLayer.Layernum, 3);
    ASSERT_EQ(this->palette_->LayerBtn->text(), QStringLiteral("Layer=3"));

    // Deleted, then the window left with Cancel: the answer is no layer,
    // but the one chosen before has gone.
    this->ThroughThePalette([this](TFLayers& w) {
        this->Delete(w, 3);
        // Button3 leaves the window with no choice, yet the current layer must still change, since
        // layer 3 no longer exists.
        w.Button3->click();
    });
    EXPECT_EQ(this->Count(QStringLiteral("layer"), QStringLiteral("Layernum = 3")), 0);
    this->ExpectDefaultLayerCurrent();

    // Prompts are cleared so AskedAboutTheLayer sees only what the measured entry asks.
    this->prompts_.Clear();
    EXPECT_TRUE(this->Measure());
    EXPECT_FALSE(this->AskedAboutTheLayer());
    EXPECT_EQ(this->Count(QStringLiteral("seg")), 1);
    EXPECT_EQ(this->Count(QStringLiteral("seg"), QStringLiteral("Layernum = 0")), 1);
    this->palette_->hide();
}

TYPED_TEST(CurrentLayerGone, DeletedThroughTheLayersCommandWithItsSegments)
{
    // Layer 3 made current directly, with a segment on it, so the delete has segments to remove
    // and answers Yes to removing them.
    this->Core().CurrentLayer = TLayerRec{3, QStringLiteral("Temp"), VisibBold};
    this->StoreSeg(0, 0, 5, 0, 3);
    this->palette_->show();
    WhenModal([this](QWidget*) {
        this->Delete(*this->layers_, 3);
        this->layers_->Button2->click();
    });
    // ManageLayers returns true when the window is left with Button2.
    EXPECT_TRUE(this->layers_->ManageLayers());
    EXPECT_EQ(this->Count(QStringLiteral("seg"), QStringLiteral("Layernum = 3")), 0);
    this->ExpectDefaultLayerCurrent();
    this->palette_->hide();

    // Another layer deleted leaves the current one alone.
    this->AddLayer(4, QStringLiteral("Spare"), VisibFaint);
    this->Core().CurrentLayer = TLayerRec{4, QStringLiteral("Spare"), VisibFaint};
    WhenModal([this](QWidget*) {
        // Layer 5 is added while the window is open, so ReloadLayers must run before GoToLayerRow
        // can find its row.
        this->AddLayer(5, QStringLiteral("Other"), VisibBold);
        this->layers_->ReloadLayers();
        this->Delete(*this->layers_, 5);
        this->layers_->Button3->click();
    });
    this->layers_->ManageLayers();
    EXPECT_EQ(this->Core().CurrentLayer.Layernum, 4);
}

TYPED_TEST(CurrentLayerGone, ALabelLeftOnADeletedLayerIsSavedOnTheDefaultLayer)
{
    TPointRec p = Pt(1, 1);
    // InsertPoint fills in p.Pointnum, which EditTextAtPoint needs below.
    this->Core().InsertPoint(p);
    this->Core().AddText(p, QStringLiteral("gate"), 3);
    // Labels stay when their layer goes.
    this->Core().DeleteLayer(3);
    this->Core().CurrentLayer = TLayerRec{3, QStringLiteral("Temp"), VisibBold};

    bool buttonShowedDefault = false;
    WhenModal([this, &buttonShowedDefault](QWidget*) {
        // The button is read while the editor is open, before Button1 saves and closes it.
        buttonShowedDefault = this->edtxt_->Button4->text() == QStringLiteral("Layer=0");
        this->edtxt_->Edit1->setText(QStringLiteral("gate 2"));
        this->edtxt_->Button1->click();
    });
    this->edtxt_->EditTextAtPoint(p.Pointnum);
    EXPECT_TRUE(buttonShowedDefault);
    EXPECT_FALSE(this->AskedAboutTheLayer());
    EXPECT_EQ(this->Count(QStringLiteral("text"), QStringLiteral("Layernum = 0")), 1);
    EXPECT_EQ(this->Count(QStringLiteral("text"), QStringLiteral("Layernum = 3")), 0);
}

TYPED_TEST(CurrentLayerGone, ALayerChosenForASegmentThenDeletedIsNotTheOneItIsSavedOn)
{
    TSegRec s = this->StoreSeg(0, 0, 5, 0);
    QString shownAfterDelete;
    WhenModal([this, &shownAfterDelete](QWidget*) {
        TFSegdets& d = *this->segdets_;
        // Inner handlers answer the layers windows that LayerBtn opens from inside the details
        // dialog: the first chooses layer 3, the second deletes it and cancels.
        WhenModal([](QWidget* w) {
            auto& layers = *static_cast<TFLayers*>(w);
            layers.GoToLayerRow(3);
            layers.Button2->click();
        });
        d.LayerBtn->click();
        WhenModal([this](QWidget* w) {
            auto& layers = *static_cast<TFLayers*>(w);
            this->Delete(layers, 3);
            layers.Button3->click();
        });
        d.LayerBtn->click();
        // Read after the delete, before UpdBtn saves the segment.
        shownAfterDelete = d.LayerBtn->text();
        d.UpdBtn->click();
    });
    EXPECT_TRUE(this->segdets_->EditSegment(s, -1));
    EXPECT_EQ(shownAfterDelete, QStringLiteral("Layer=0"));
    EXPECT_EQ(this->Count(QStringLiteral("seg"), QStringLiteral("Layernum = 0")), 1);
    EXPECT_EQ(this->Count(QStringLiteral("seg"), QStringLiteral("Layernum = 3")), 0);
}

} // namespace
