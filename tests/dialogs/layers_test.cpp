// The layers window driven through its entry routines, with scripted answers,
// on a real table store.

#include "dialogs/edition.h"
#include "dialogs/forms.h"
#include "dialogs/layers.h"
#include "dialogs/pfls.h"
#include "dialogs/relayer.h"
#include "store/layersdata.h"
#include "store/profilesdata.h"
#include "store/storefixture.h"
#include "support/modalhelper.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace
{

class LayersWindowTest : public StoreTest
{
  protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        pfls_ = std::make_unique<TFpfls>(Core(), Core().MakeProfilesData(), DefaultEdition());
        relayer_ = std::make_unique<Tfrelayer>(Core(), Core().MakeLayersData());
        layers_ = std::make_unique<TFLayers>(Core(), Core().MakeLayersData(), forms_);
        forms_.Fpfls = pfls_.get();
        forms_.frelayer = relayer_.get();
        forms_.FLayers = layers_.get();
    }

    // Layer 0 "Default layer" (bold) comes from the store fixture.
    void AddFourLayers()
    {
        AddLayer(1, QStringLiteral("beta"), VisibHidden);
        AddLayer(2, QStringLiteral("Alpha"), VisibFaint);
        AddLayer(3, QStringLiteral("gamma"), VisibBold);
    }

    TFLayers& W() { return *layers_; }

    QStringList Column(int col)
    {
        QStringList cells;
        for (int r = 0; r < W().DBGrid1->rowCount(); ++r) {
            cells << W().DBGrid1->item(r, col)->text();
        }
        return cells;
    }

    QStringList Titles()
    {
        QStringList titles;
        for (int c = 0; c < W().DBGrid1->columnCount(); ++c) {
            titles << W().DBGrid1->horizontalHeaderItem(c)->text();
        }
        return titles;
    }

    int32_t SelectedLayer()
    {
        return W().DBGrid1->item(W().DBGrid1->currentRow(), 0)->text().toInt();
    }

    void Select(int32_t layernum)
    {
        const int row = static_cast<int>(Column(0).indexOf(QString::number(layernum)));
        ASSERT_GE(row, 0) << "layer " << layernum << " is not listed";
        W().DBGrid1->setCurrentCell(row, 1);
    }

    long long Visib(int32_t layernum)
    {
        return Scalar(QStringLiteral("SELECT visib FROM layer WHERE dgnum = 1 AND layernum = %1")
                          .arg(layernum));
    }

    Forms forms_;
    std::unique_ptr<TFpfls> pfls_;
    std::unique_ptr<Tfrelayer> relayer_;
    std::unique_ptr<TFLayers> layers_;
};

// Cancel (Button3) ends the run, so ShowLayers returns false. Layers 0 and 3 are both Bold, and
// their order between themselves is not checked: only the last two ids (faint 2, then hidden 1)
// are compared.
TEST_F(LayersWindowTest, OrdersListTheRowsAndMarkTheirColumnWithABullet)
{
    AddFourLayers();
    QStringList byName, byNameTitles, byId, byIdTitles, byVisib, visibTexts, byVisibTitles;
    int rowAfterReorder = -1;
    // WhenModal runs the lambda once the window goes modal. The lambda records into locals
    // captured by reference, and those locals are checked only after ShowLayers has returned.
    WhenModal([&](QWidget*) {
        byName = Column(1);
        byNameTitles = Titles();
        // Layer 3 is selected before the reorder, yet the current row afterwards is 0. A change of
        // order therefore puts the cursor on the first row rather than following the selected
        // layer.
        Select(3);
        // The header's signal is emitted directly, as a click on the Id title would emit it.
        W().DBGrid1->horizontalHeader()->sectionClicked(0);
        rowAfterReorder = W().DBGrid1->currentRow();
        byId = Column(0);
        byIdTitles = Titles();
        W().byVisibility1->trigger();
        byVisib = Column(0);
        visibTexts = Column(2);
        byVisibTitles = Titles();
        W().Button3->click();
    });
    EXPECT_FALSE(W().ShowLayers());

    EXPECT_EQ(byName, QStringList({"Alpha", "beta", "Default layer", "gamma"}));
    EXPECT_EQ(byNameTitles, QStringList({"Id", "\u2022 Name", "Visibility"}));
    EXPECT_EQ(byId, QStringList({"0", "1", "2", "3"}));
    EXPECT_EQ(byIdTitles, QStringList({"\u2022 Id", "Name", "Visibility"}));
    EXPECT_EQ(rowAfterReorder, 0);
    // Bold layers first, then faint, then hidden.
    ASSERT_EQ(byVisib.size(), 4);
    // With layer 0 and gamma Bold, Alpha Faint and beta Hidden, the visibility order gives two
    // bold ids, then 2, then 1.
    EXPECT_EQ(QStringList({byVisib[2], byVisib[3]}), QStringList({"2", "1"}));
    EXPECT_EQ(visibTexts, QStringList({"Bold", "Bold", "Faint", "Hidden"}));
    EXPECT_EQ(byVisibTitles, QStringList({"Id", "Name", "\u2022 Visibility"}));
    // The order chosen stays for the next opening.
    EXPECT_TRUE(W().byVisibility1->isChecked());
}

// ChooseLayer positions the grid on the record's Layernum, and on OK (Button2) it copies the
// selected row's number, name and visibility back into the record.
TEST_F(LayersWindowTest, ChooseLayerOpensOnTheRecordsLayerAndHandsBackTheSelectedRow)
{
    AddFourLayers();
    TLayerRec layer;
    layer.Layernum = 2;
    int32_t openedOn = -1;
    WhenModal([&](QWidget*) {
        openedOn = SelectedLayer();
        Select(1);
        W().Button2->click();
    });
    ASSERT_TRUE(W().ChooseLayer(layer));
    EXPECT_EQ(openedOn, 2);
    EXPECT_EQ(layer.Layernum, 1);
    EXPECT_EQ(layer.Name, "beta");
    EXPECT_EQ(layer.Visib, VisibHidden);
    // After the listing, LastLayerNum is 3, the highest layer number of diagram 1 (layers 0 to 3).
    EXPECT_EQ(Core().LastLayerNum, 3);

    // Cancel leaves the record as it was.
    WhenModal([&](QWidget*) {
        Select(3);
        // Close1 ends the window without OK, so ChooseLayer returns false and the record keeps
        // what the first call wrote.
        W().Close1->trigger();
    });
    EXPECT_FALSE(W().ChooseLayer(layer));
    EXPECT_EQ(layer.Layernum, 1);
    EXPECT_EQ(layer.Name, "beta");
}

// ShowLayers takes no record, so it opens on layer 0; a double click on any cell ends the run as
// OK does.
TEST_F(LayersWindowTest, ShowLayersOpensOnLayerZeroAndDoubleClickActsAsOk)
{
    AddFourLayers();
    int32_t openedOn = -1;
    WhenModal([&](QWidget*) {
        openedOn = SelectedLayer();
        W().DBGrid1->cellDoubleClicked(1, 1);
    });
    EXPECT_TRUE(W().ShowLayers());
    EXPECT_EQ(openedOn, 0);
}

// Each visibility item writes to the store as soon as it is triggered, so the Cancel that follows
// leaves the changes in place.
TEST_F(LayersWindowTest, VisibilityItemsStoreAtOnceAndKeepTheLayerSelected)
{
    AddFourLayers();
    bool boldCheckedForFaint = true;
    bool faintCheckedForFaint = false;
    int32_t afterHidden = -1, afterBold = -1;
    WhenModal([&](QWidget*) {
        Select(2);
        // aboutToShow is emitted by hand so the menu sets its check marks from the selected row.
        // Layer 2 is Faint, so Faint1 is checked and Bold1 is not.
        W().PopupMenu1->aboutToShow();
        faintCheckedForFaint = W().Faint1->isChecked();
        boldCheckedForFaint = W().Bold1->isChecked();
        Select(3);
        W().Hidden1->trigger();
        afterHidden = SelectedLayer();
        Select(1);
        W().Bold1->trigger();
        afterBold = SelectedLayer();
        W().Button3->click();
    });
    // Cancel does not undo what was stored.
    EXPECT_FALSE(W().ShowLayers());
    EXPECT_TRUE(faintCheckedForFaint);
    EXPECT_FALSE(boldCheckedForFaint);
    EXPECT_EQ(Visib(3), VisibHidden);
    EXPECT_EQ(Visib(1), VisibBold);
    EXPECT_EQ(afterHidden, 3);
    EXPECT_EQ(afterBold, 1);
}

// The prompt is queued to answer "walls". The rename prompt shows the current name as its initial
// text, and afterwards layer 3 is still the selected one.
TEST_F(LayersWindowTest, RenameStoresTheNameAndKeepsTheLayerSelected)
{
    AddFourLayers();
    prompts_.Type(QStringLiteral("walls"));
    int32_t afterRename = -1;
    WhenModal([&](QWidget*) {
        Select(3);
        W().Rename1->trigger();
        afterRename = SelectedLayer();
        W().Button2->click();
    });
    EXPECT_TRUE(W().ShowLayers());
    ASSERT_EQ(prompts_.Log().size(), 1u);
    EXPECT_EQ(prompts_.Log()[0].text, "Rename layer");
    EXPECT_EQ(prompts_.Log()[0].initial, "gamma");
    EXPECT_EQ(Count("layer", "dgnum = 1 AND layernum = 3 AND name = 'walls'"), 1);
    EXPECT_EQ(afterRename, 3);
}

// The first New takes "roof", and the second is answered by CancelInput, which must add no row.
// Five rows means layers 0 to 4.
TEST_F(LayersWindowTest, NewLayerIsNumberedAfterTheHighestAndSelected)
{
    AddFourLayers();
    prompts_.Type(QStringLiteral("roof")).CancelInput();
    int32_t afterNew = -1;
    WhenModal([&](QWidget*) {
        W().New1->trigger();
        afterNew = SelectedLayer();
        W().New1->trigger(); // cancelled
        W().Button2->click();
    });
    EXPECT_TRUE(W().ShowLayers());
    // The number offered is one above the highest layer: 3 gives "Layer # 4", and once layer 4
    // exists the second prompt offers 5.
    EXPECT_EQ(prompts_.Texts(), QStringList({"Layer # 4 shortname", "Layer # 5 shortname"}));
    // A new layer is stored with visib 2, which is the value a VisibBold layer is counted by in
    // the all-hidden test below.
    EXPECT_EQ(Count("layer", "dgnum = 1 AND layernum = 4 AND name = 'roof' AND visib = 2"), 1);
    EXPECT_EQ(Count("layer", "dgnum = 1"), 5);
    EXPECT_EQ(afterNew, 4);
    EXPECT_EQ(Core().LastLayerNum, 4);
}

// The name has 41 characters, one over the 40 allowed. The refusal is shown as a further prompt,
// then the rename prompt comes back with the rejected text as its initial value, and the second
// answer "walls" is stored.
TEST_F(LayersWindowTest, NameLongerThanItsColumnIsRefusedAndAskedAgain)
{
    AddFourLayers();
    const QString longName(41, QLatin1Char('w'));
    prompts_.Type(longName).Type(QStringLiteral("walls"));
    WhenModal([&](QWidget*) {
        Select(3);
        W().Rename1->trigger();
        W().Button2->click();
    });
    EXPECT_TRUE(W().ShowLayers());
    EXPECT_EQ(prompts_.Texts(),
              QStringList({"Rename layer", "A layer's name may be at most 40 characters long",
                           "Rename layer"}));
    EXPECT_EQ(prompts_.Log()[2].initial, longName); // the typed text comes back to be mended
    EXPECT_EQ(Count("layer", "dgnum = 1 AND layernum = 3 AND name = 'walls'"), 1);
}

// Diagram 2 has no layers, so there is no highest number to add one to and the first layer gets 0.
// An empty name is accepted and stored as ''.
TEST_F(LayersWindowTest, FirstLayerOfADiagramWithoutLayersIsNumberZero)
{
    NewDiagram(2, QStringLiteral("Empty"));
    ASSERT_TRUE(Core().OpenDiagram(2));
    prompts_.Type(QString());
    WhenModal([&](QWidget*) {
        W().New1->trigger();
        W().Button2->click();
    });
    EXPECT_TRUE(W().ShowLayers());
    EXPECT_EQ(prompts_.Texts(), QStringList({"Layer # 0 shortname"}));
    EXPECT_EQ(Count("layer", "dgnum = 2 AND layernum = 0 AND name = '' AND visib = 2"), 1);
}

// With no layers listed there is no selected row, so Delete, Rename and Hidden show no prompt and
// change nothing. OK still succeeds and fills the record from an empty row.
TEST_F(LayersWindowTest, EmptyListHandsBackAnEmptyHiddenLayerAndItsItemsDoNothing)
{
    NewDiagram(2, QStringLiteral("Bare"));
    ASSERT_TRUE(Core().OpenDiagram(2));
    StoreSeg(0, 0, 5, 0, 0);
    TLayerRec layer;
    layer.Layernum = 7;
    layer.Name = QStringLiteral("kept");
    // Answers stand ready, so a prompt shown by mistake acts.
    prompts_.Answers(QStringLiteral("YYY")).Type(QStringLiteral("renamed"));
    // This keeps the answers that are meant to go unused from failing the test.
    prompts_.AllowUnusedAnswers();
    WhenModal([&](QWidget*) {
        W().Delete1->trigger();
        W().Rename1->trigger();
        W().Hidden1->trigger();
        W().Button2->click();
    });
    // OK hands back what an empty row holds: layer 0, no name, hidden.
    EXPECT_TRUE(W().ChooseLayer(layer));
    EXPECT_EQ(layer.Layernum, 0);
    EXPECT_EQ(layer.Name, "");
    EXPECT_EQ(layer.Visib, VisibHidden);
    EXPECT_TRUE(prompts_.Log().empty());
    EXPECT_EQ(Count("seg", "dgnum = 2"), 1);
    // LastLayerNum is -1 when the open diagram lists no layer.
    EXPECT_EQ(Core().LastLayerNum, -1);
}

// Deleting layer 2, which has no segments, takes a single Y. Afterwards the grid's current row is
// 0, and three layers remain.
TEST_F(LayersWindowTest, DeletingALayerWithoutSegmentsAsksOnce)
{
    AddFourLayers();
    prompts_.Answer('Y');
    int32_t afterDelete = -1;
    WhenModal([&](QWidget*) {
        Select(2);
        W().Delete1->trigger();
        afterDelete = W().DBGrid1->currentRow();
        W().Button2->click();
    });
    EXPECT_TRUE(W().ShowLayers());
    EXPECT_EQ(prompts_.Texts(), QStringList({"Delete layer 2 - OK ?"}));
    EXPECT_EQ(Count("layer", "dgnum = 1 AND layernum = 2"), 0);
    EXPECT_EQ(Count("layer", "dgnum = 1"), 3);
    EXPECT_EQ(afterDelete, 0);
}

// Layer 3 carries two of the three segments. Deleting it asks three times, and any N stops the
// deletion with everything kept.
TEST_F(LayersWindowTest, DeletingALayerWithSegmentsAsksThreeTimes)
{
    AddFourLayers();
    StoreSeg(0, 0, 10, 0, 3);
    StoreSeg(10, 0, 10, 10, 3);
    StoreSeg(0, 5, 5, 5, 0);
    const QStringList three{"Delete layer 3 - OK ?",
                            "Layer has 2 segments which will also be deleted - are you sure ?",
                            "... really really sure ?"};
    const long long points = Count("point", "dgnum = 1");

    // "YN" declines the second question and "YYN" the third. Both runs then cancel, and both must
    // leave the layer and its two segments in place.
    for (const QString& answers : {QStringLiteral("YN"), QStringLiteral("YYN")}) {
        prompts_.Clear();
        prompts_.Answers(answers);
        WhenModal([&](QWidget*) {
            Select(3);
            W().Delete1->trigger();
            W().Button3->click();
        });
        W().ShowLayers();
        // mid(0, answers.size()) keeps as many questions as answers were given, for example two
        // for "YN".
        EXPECT_EQ(prompts_.Texts(), three.mid(0, answers.size()));
        EXPECT_EQ(Count("seg", "dgnum = 1 AND layernum = 3"), 2) << answers.toStdString();
        EXPECT_EQ(Count("layer", "dgnum = 1 AND layernum = 3"), 1);
    }

    prompts_.Clear();
    prompts_.Answers(QStringLiteral("YYY"));
    WhenModal([&](QWidget*) {
        Select(3);
        W().Delete1->trigger();
        W().Button2->click();
    });
    EXPECT_TRUE(W().ShowLayers());
    // With "YYY" the layer and its two segments go, while the segment on layer 0 and every point
    // stay.
    EXPECT_EQ(prompts_.Texts(), three);
    EXPECT_EQ(Count("seg", "dgnum = 1 AND layernum = 3"), 0);
    EXPECT_EQ(Count("seg", "dgnum = 1"), 1);
    EXPECT_EQ(Count("layer", "dgnum = 1 AND layernum = 3"), 0);
    // Points stay where they were.
    EXPECT_EQ(Count("point", "dgnum = 1"), points);
}

// Layer 0 is refused with an information note before any question is asked, so even the ready
// "YYY" deletes nothing.
TEST_F(LayersWindowTest, DefaultLayerCannotBeDeleted)
{
    AddFourLayers();
    StoreSeg(0, 0, 10, 0, 0);
    // Answers stand ready, so a question asked by mistake deletes.
    prompts_.Answers(QStringLiteral("YYY"));
    prompts_.AllowUnusedAnswers();
    WhenModal([&](QWidget*) {
        Select(0);
        W().Delete1->trigger();
        W().Button2->click();
    });
    EXPECT_TRUE(W().ShowLayers());
    EXPECT_EQ(prompts_.Texts(ScriptedPrompts::Kind::Question), QStringList());
    EXPECT_EQ(prompts_.Texts(ScriptedPrompts::Kind::Info),
              QStringList({"Layer 0 is the default layer and cannot be deleted"}));
    EXPECT_EQ(Count("layer", "dgnum = 1 AND layernum = 0"), 1);
    EXPECT_EQ(Count("seg", "dgnum = 1"), 1);
}

// Diagram 2 gets a bold layer 0 of its own. Hiding everything must touch only diagram 1, where
// hidden is stored as 0, so no row of diagram 1 may keep a visib other than 0.
TEST_F(LayersWindowTest, AllHiddenHidesEveryLayerOfTheOpenDiagramOnly)
{
    AddFourLayers();
    NewDiagram(2, QStringLiteral("Other"));
    AddLayer(0, QStringLiteral("Default layer"), VisibBold, 2);
    QStringList texts;
    WhenModal([&](QWidget*) {
        Select(3);
        W().Allhidden1->trigger();
        texts = Column(2);
        W().Button2->click();
    });
    EXPECT_TRUE(W().ShowLayers());
    EXPECT_EQ(texts, QStringList({"Hidden", "Hidden", "Hidden", "Hidden"}));
    EXPECT_EQ(Count("layer", "dgnum = 1 AND visib <> 0"), 0);
    EXPECT_EQ(Count("layer", "dgnum = 2 AND visib = 2"), 1);
}

// Button1 opens the profile dialog, and the inner WhenModal, registered before the click, presses
// its OK. Profile 1 differs from CurrentProfile 0, which brings the question, and Y saves.
TEST_F(LayersWindowTest, SaveIntoAProfileKeepsTheSelectedLayerAsTheAnswer)
{
    AddFourLayers();
    Exec(QStringLiteral("INSERT INTO pfl (Dgnum, Pflnum, Name) VALUES (1, 1, 'Plan')"));
    Core().CurrentProfile = 0;
    prompts_.Answer('Y');
    TLayerRec layer;
    layer.Layernum = 3;
    WhenModal([&](QWidget*) {
        Select(2);
        WhenModal([&](QWidget*) { pfls_->OKBtn->click(); });
        W().Button1->click();
    });
    // After the save the window has ended as OK, handing back the row selected before saving
    // (layer 2, "Alpha") instead of the record's layer 3.
    ASSERT_TRUE(W().ChooseLayer(layer));
    EXPECT_EQ(prompts_.Texts(),
              QStringList({"Save profile 1 differs from last loaded 0 - Save anyway?"}));
    EXPECT_EQ(layer.Layernum, 2);
    EXPECT_EQ(layer.Name, "Alpha");
    // One pflays row is written per layer of the diagram, each holding that layer's current
    // visibility. CurrentProfile is left at 0.
    EXPECT_EQ(Count("pflays", "dgnum = 1 AND pflnum = 1"), 4);
    for (const int32_t n : {0, 1, 2, 3}) {
        EXPECT_EQ(Scalar(QStringLiteral("SELECT visib FROM pflays WHERE dgnum = 1 AND pflnum = 1 "
                                        "AND layernum = %1")
                             .arg(n)),
                  Visib(n));
    }
    EXPECT_EQ(Core().CurrentProfile, 0);
}

// Answering N to the mismatch question saves nothing and keeps the window open, so it still has to
// be cancelled.
TEST_F(LayersWindowTest, DecliningTheProfileQuestionSavesNothingAndStaysOpen)
{
    AddFourLayers();
    Exec(QStringLiteral("INSERT INTO pfl (Dgnum, Pflnum, Name) VALUES (1, 4, 'Plan')"));
    Core().CurrentProfile = 1;
    prompts_.Answer('N');
    bool openAfterSave = false;
    WhenModal([&](QWidget*) {
        WhenModal([&](QWidget*) { pfls_->OKBtn->click(); });
        W().Button1->click();
        openAfterSave = W().isVisible();
        W().Button3->click();
    });
    EXPECT_FALSE(W().ShowLayers());
    EXPECT_TRUE(openAfterSave);
    EXPECT_EQ(Count("pflays", "1"), 0);
}

// Profile 1 is also the current profile, so the save asks nothing. The saved visibilities are 0
// Bold, 1 Hidden, 2 Faint and 3 Bold.
TEST_F(LayersWindowTest, SavedProfileAppliedLaterHidesLayersItDoesNotName)
{
    AddFourLayers();
    Exec(QStringLiteral("INSERT INTO pfl (Dgnum, Pflnum, Name) VALUES (1, 1, 'Plan')"));
    Core().CurrentProfile = 1;
    WhenModal([&](QWidget*) {
        WhenModal([&](QWidget*) { pfls_->OKBtn->click(); });
        W().Button1->click();
    });
    ASSERT_TRUE(W().ShowLayers());

    // Later the layers change and a layer is added that the profile does not name.
    AddLayer(4, QStringLiteral("later"), VisibBold);
    // Every layer of diagram 1, including the new layer 4, is set to visib 2 before the profile is
    // switched back.
    Exec(QStringLiteral("UPDATE layer SET visib = 2 WHERE dgnum = 1"));

    WhenModal([&](QWidget*) { pfls_->OKBtn->click(); });
    // SwitchProfile restores each layer named in the profile and hides layer 4, which the profile
    // does not name.
    EXPECT_TRUE(pfls_->SwitchProfile());
    EXPECT_EQ(Core().CurrentProfile, 1);
    EXPECT_EQ(Visib(0), VisibBold);
    EXPECT_EQ(Visib(1), VisibHidden);
    EXPECT_EQ(Visib(2), VisibFaint);
    EXPECT_EQ(Visib(3), VisibBold);
    EXPECT_EQ(Visib(4), VisibHidden);
}

// These calls go straight to a LayersData object, without the window. Each SQL trigger refuses one
// row with RAISE(ABORT), and every call must throw EngineError with its earlier row changes
// undone.
TEST_F(LayersWindowTest, MultiRowChangesAreKeptWholeOrNotAtAll)
{
    AddFourLayers();
    StoreSeg(0, 0, 10, 0, 3);
    StoreSeg(10, 0, 10, 10, 3);
    const std::unique_ptr<LayersData> layersData = Core().MakeLayersData();
    LayersData& data = *layersData;

    // The layer row refuses to go after its segments went: they come back.
    Exec(QStringLiteral("CREATE TRIGGER keep3 BEFORE DELETE ON layer WHEN old.layernum = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'layer 3 is locked'); END"));
    EXPECT_THROW(data.DeleteLayerWithSegments(3), tables::EngineError);
    EXPECT_EQ(Count("seg", "dgnum = 1 AND layernum = 3"), 2);

    // The last layer's profile row is refused: no row of the profile is kept.
    Exec(QStringLiteral("CREATE TRIGGER no3 BEFORE INSERT ON pflays WHEN new.layernum = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // ListLayers(ById) puts layer 3 last, so rows 0 to 2 go in before the refusal, and none of
    // them may remain.
    EXPECT_THROW(data.SaveProfile(1, data.ListLayers(LayerOrder::ById)), tables::EngineError);
    EXPECT_EQ(Count("pflays"), 0);

    // The last layer refuses to be hidden: the others stay as they were.
    Exec(QStringLiteral("CREATE TRIGGER show3 BEFORE UPDATE ON layer WHEN old.layernum = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // Layers 0 and 2 keep their visibilities, so the updates made before layer 3 refused were
    // rolled back. Triggers keep3 and no3 are still in force here.
    EXPECT_THROW(data.HideAllLayers(), tables::EngineError);
    EXPECT_EQ(Visib(0), VisibBold);
    EXPECT_EQ(Visib(2), VisibFaint);
}

// With CurrentDiagram at -1, ManageLayers shows only the note and returns false.
TEST_F(LayersWindowTest, ManageLayersNeedsAnOpenDiagram)
{
    Core().CurrentDiagram = -1;
    EXPECT_FALSE(W().ManageLayers());
    EXPECT_EQ(prompts_.Texts(), QStringList({"No diagram open"}));
}

// Movesegs1 opens the relayer dialog, where the inner WhenModal counts its combo items and closes
// it. The four items are layers 0 to 3 of diagram 1.
TEST_F(LayersWindowTest, MoveSegsOpensTheMoveDialogOnTheOpenDiagramsLayers)
{
    AddFourLayers();
    int comboItems = -1;
    WhenModal([&](QWidget*) {
        WhenModal([&](QWidget*) {
            comboItems = relayer_->ComboBox1->count();
            relayer_->Button2->click();
        });
        W().Movesegs1->trigger();
        W().Button3->click();
    });
    W().ShowLayers();
    EXPECT_EQ(comboItems, 4);
}

} // namespace
