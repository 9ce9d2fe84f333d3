/*
 * Tests the message and confirmation helpers in two ways. Scripted prompts behind the seam record
 * each text, kind and caption and supply queued answers. Real QMessageBox windows are driven under
 * the offscreen platform by actions armed with WhenModal. The pure placement helpers are also
 * checked: remembering where a box closed, choosing the next anchor from the mouse, and pulling a
 * box onto its screen. Each test starts with no caption override and no remembered box place, so
 * captions and positions from one test do not carry into another.
 */
#include "library/messages.h"
#include "support/modalhelper.h"
#include "support/scriptedprompts.h"
#include "support/testscope.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{

class MessagesTest : public ::testing::Test
{
  protected:
    // Clearing the caption makes boxes use the application name, and resetting the places makes
    // the first box open at the mouse.
    void SetUp() override
    {
        SetMsgCaption(QString());
        ResetDialogPlaces();
    }
    void TearDown() override { SetMsgCaption(QString()); }
};

using Kind = ScriptedPrompts::Kind;

TEST_F(MessagesTest, Confirmations_AppendTheirQuestionAndOnlyYesConfirms)
{
    ScriptedPrompts prompts;
    ScopedPromptSeam use(prompts);
    // Four answers for four questions: Y, N, C and a space, where only Y confirms. ConfirmOK and
    // ConfirmSure append their own question to the text.
    prompts.Answers("YNC ");
    EXPECT_TRUE(Confirm("Delete point"));
    EXPECT_FALSE(Confirm("Delete point"));
    EXPECT_FALSE(ConfirmOK("Export database to Firebird"));
    EXPECT_FALSE(ConfirmSure("Delete layer"));
    EXPECT_EQ(prompts.Texts(Kind::Question),
              QStringList({"Delete point", "Delete point", "Export database to Firebird - OK ?",
                           "Delete layer - are you sure ?"}));
}

TEST_F(MessagesTest, ConfirmReallySure_AsksTwiceAndNothingMoreAfterARefusal)
{
    ScriptedPrompts prompts;
    ScopedPromptSeam use(prompts);
    prompts.Answers("YY");
    // With the first answer Y, a second fixed question follows.
    EXPECT_TRUE(ConfirmReallySure("Delete diagram 3"));
    EXPECT_EQ(prompts.Texts(),
              QStringList({"Delete diagram 3 - are you sure ?", "... really really sure ?"}));

    prompts.Clear();
    prompts.Answers("YN");
    // A refusal at the second question still refuses, after both were asked.
    EXPECT_FALSE(ConfirmReallySure("Delete diagram 3"));
    EXPECT_EQ(prompts.Texts().size(), 2);

    prompts.Clear();
    prompts.Answer('N'); // nothing is queued for a second question: asking it would throw
    EXPECT_FALSE(ConfirmReallySure("Delete diagram 3"));
    EXPECT_EQ(prompts.Texts(), QStringList{"Delete diagram 3 - are you sure ?"});
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST_F(MessagesTest, ProgramErrorAndInfo_ShowTheirTexts)
{
    ScriptedPrompts prompts;
    ScopedPromptSeam use(prompts);
    ShowInfo("No diagram open");
    ShowProgramError("bad segment type");
    EXPECT_EQ(prompts.Texts(Kind::Info),
              QStringList({"No diagram open", "Program error : bad segment type"}));
}

TEST_F(MessagesTest, Caption_IsApplicationTitleUnlessMsgCaptionIsSet)
{
    ScriptedPrompts prompts;
    ScopedPromptSeam use(prompts);
    prompts.Answer('Y');
    ShowInfo("one");
    {
        ScopedMsgCaption notepad("Notepad");
        EXPECT_TRUE(Confirm("two"));
    }
    ShowInfo("three");
    // Inside the scope the caption shows with a leading space. Leaving the scope brings back the
    // application name.
    EXPECT_EQ(prompts.Captions(), QStringList({QApplication::applicationName(), " Notepad",
                                               QApplication::applicationName()}));
}

TEST_F(MessagesTest, ScriptedSeam_ThrowsOnAQuestionWithNoAnswerQueued)
{
    ScriptedPrompts prompts;
    ScopedPromptSeam use(prompts);
    // The question is logged before the throw, so its text shows which call asked it.
    EXPECT_THROW(Confirm("Unexpected question"), UnscriptedPrompt);
    EXPECT_EQ(prompts.Texts(), QStringList{"Unexpected question"});
}

// Answers queued for a box that never came fail the test that queued them,
// saying which; answers that only stand ready may be left.
TEST_F(MessagesTest, ScriptedSeam_AnswersNeverAskedForFailTheirTest)
{
    // The prompts are destroyed at the end of the block with three answers unused, and the failure
    // names the test and each answer in the order queued.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.Answer('Y').Type("12.5").CancelInput();
        },
        "MessagesTest.ScriptedSeam_AnswersNeverAskedForFailTheirTest: scripted answers were never "
        "asked for: the answer 'Y' to a question, the line \"12.5\" for an input box, Cancel for "
        "an input box.");
    ScriptedPrompts ready;
    ScopedPromptSeam use(ready);
    // Only the first Y is used, and AllowUnusedAnswers lets the second stay without a failure.
    ready.Answers("YY").AllowUnusedAnswers();
    EXPECT_TRUE(Confirm("Delete layer 2"));
}

// A modal window's action armed in a test whose window never came up goes
// with that test, its timers with it, and never acts in a later test.
TEST_F(MessagesTest, WhenModal_AnActionWhoseWindowNeverCameEndsWithItsTest)
{
    // The first call clears anything armed earlier. The count returned after arming shows what
    // WhenModal left pending, and the last call finds nothing left.
    EndTestScope();
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    EXPECT_EQ(EndTestScope(), 2);
    EXPECT_EQ(EndTestScope(), 0);
}

TEST_F(MessagesTest, DoubleAmpersands_DoublesEachAmpersandOnce)
{
    // Every ampersand is doubled, existing pairs included, and the return value tells whether the
    // text changed.
    QString s = "Save & exit";
    EXPECT_TRUE(DoubleAmpersands(s));
    EXPECT_EQ(s, "Save && exit");
    s = "a&&b&";
    EXPECT_TRUE(DoubleAmpersands(s));
    EXPECT_EQ(s, "a&&&&b&&");
    s = "plain";
    EXPECT_FALSE(DoubleAmpersands(s));
    EXPECT_EQ(s, "plain");
}

TEST_F(MessagesTest, DialogAnchor_KeepsThePlaceUntilTheMouseMoves)
{
    // The box place is remembered with the mouse position at closing. Only a mouse at that same
    // position gets the remembered place back.
    RememberBoxPlace(QPoint(100, 120), QPoint(300, 300));
    EXPECT_EQ(DialogAnchorFor(QPoint(300, 300)), QPoint(100, 120));
    EXPECT_EQ(DialogAnchorFor(QPoint(301, 300)), QPoint(301, 300));
    // The moved mouse became the last place; the mouse at close is unchanged.
    EXPECT_EQ(DialogAnchorFor(QPoint(300, 300)), QPoint(301, 300));
    EXPECT_EQ(DialogAnchorFor(QPoint(300, 299)), QPoint(300, 299));
}

TEST_F(MessagesTest, PlaceBoxAt_PullsTheBoxOntoTheScreen)
{
    const QRect screen(0, 0, 800, 600);
    EXPECT_EQ(PlaceBoxAt(QPoint(10, 20), QSize(200, 100), screen), QPoint(10, 20));
    // The anchor 799,599 with a 200 by 100 box would end past 800,600, so it is pulled back to
    // 600,500, which keeps the box wholly on the screen.
    EXPECT_EQ(PlaceBoxAt(QPoint(799, 599), QSize(200, 100), screen), QPoint(600, 500));
    EXPECT_EQ(PlaceBoxAt(QPoint(600, 500), QSize(200, 100), screen), QPoint(600, 500));
    // An anchor above or left of the screen (a window placed above or left
    // of the mouse) is pulled down and right.
    EXPECT_EQ(PlaceBoxAt(QPoint(300, -231), QSize(200, 100), screen), QPoint(300, 0));
    EXPECT_EQ(PlaceBoxAt(QPoint(-150, 40), QSize(200, 100), screen), QPoint(0, 40));
    // A box larger than the screen keeps its caption on it.
    EXPECT_EQ(PlaceBoxAt(QPoint(10, 10), QSize(900, 700), screen), QPoint(0, 0));
    // A second screen to the right of the first.
    EXPECT_EQ(PlaceBoxAt(QPoint(1900, 10), QSize(200, 100), QRect(800, 0, 1200, 900)),
              QPoint(1800, 10));
}

// The real boxes, driven under the offscreen platform.

QMessageBox* AsMessageBox(QWidget* w)
{
    // A widget that is not a message box is recorded as a test failure.
    auto* box = qobject_cast<QMessageBox*>(w);
    EXPECT_NE(box, nullptr);
    return box;
}

TEST_F(MessagesTest, RealBox_ShowsAmpersandsAndMarkupLiterallyWithCaption)
{
    // Set to "Notepad", the caption shows as " Notepad".
    SetMsgCaption("Notepad");
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    bool onTop = false;
    // The action runs while the box is up: it records the box's state and then clicks OK, which
    // lets ShowInfo return.
    WhenModal([&](QWidget* w) {
        QMessageBox* box = AsMessageBox(w);
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->button(QMessageBox::Ok)->click();
    });
    ShowInfo("Save & <b>exit</b>");
    EXPECT_EQ(title, " Notepad");
    EXPECT_EQ(text, "Save & <b>exit</b>");
    // Plain text format keeps the markup from being rendered.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(onTop);
}

TEST_F(MessagesTest, RealQuestion_MapsButtonsAndCloseToLetters)
{
    // The action is armed before asking, since the box blocks the call until it is answered.
    const auto answer = [](std::function<void(QMessageBox*)> act) {
        WhenModal([act](QWidget* w) { act(AsMessageBox(w)); });
        return AskYesNoCancel("Go on?");
    };
    EXPECT_EQ(answer([](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }), QChar('Y'));
    EXPECT_EQ(answer([](QMessageBox* b) { b->button(QMessageBox::No)->click(); }), QChar('N'));
    EXPECT_EQ(answer([](QMessageBox* b) { b->button(QMessageBox::Cancel)->click(); }), QChar('C'));
    // Closing the box without a button counts as Cancel, and Confirm treats that as a refusal.
    EXPECT_EQ(answer([](QMessageBox* b) { b->close(); }), QChar('C'));

    WhenModal([](QWidget* w) { AsMessageBox(w)->close(); });
    EXPECT_FALSE(Confirm("Go on?"));
}

TEST_F(MessagesTest, RealBox_NearBottomRightIsPulledOntoTheScreen)
{
    const QRect screen = ScreenRectAt(QPoint(0, 0));
    // Putting the mouse on the screen's bottom-right corner would place the box off screen, so its
    // frame is pulled back until its right and bottom edges meet the screen's.
    QCursor::setPos(screen.right(), screen.bottom());
    QRect placed;
    WhenModal([&](QWidget* w) {
        placed = w->frameGeometry();
        AsMessageBox(w)->button(QMessageBox::Ok)->click();
    });
    ShowInfo("Near the corner");
    EXPECT_EQ(placed.right(), screen.right());
    EXPECT_EQ(placed.bottom(), screen.bottom());
}

TEST_F(MessagesTest, RealBoxes_SecondOpensWhereFirstWasUnlessTheMouseMoved)
{
    // The first box opens at the mouse and is then dragged to 40,30. The second, with the mouse
    // unmoved, opens where the first was left. After a one-pixel mouse move, the third opens at
    // the mouse.
    QCursor::setPos(200, 150);
    QPoint first;
    WhenModal([&](QWidget* w) {
        first = w->pos();
        w->move(40, 30); // the user drags the box before answering
        AsMessageBox(w)->button(QMessageBox::Ok)->click();
    });
    ShowInfo("first");
    EXPECT_EQ(first, QPoint(200, 150));

    QPoint second;
    WhenModal([&](QWidget* w) {
        second = w->pos();
        AsMessageBox(w)->button(QMessageBox::Yes)->click();
    });
    AskYesNoCancel("second");
    EXPECT_EQ(second, QPoint(40, 30));

    QCursor::setPos(201, 150);
    QPoint third;
    WhenModal([&](QWidget* w) {
        third = w->pos();
        AsMessageBox(w)->button(QMessageBox::Ok)->click();
    });
    ShowInfo("third");
    EXPECT_EQ(third, QPoint(201, 150));
}

TEST_F(MessagesTest, RealBoxes_OneAfterAnotherWithoutMovingTheMouseStayInOnePlace)
{
    // The place kept is the frame's, the one a box is put at: were it the
    // client area's, each box would open a frame's height higher.
    QCursor::setPos(300, 200);
    QList<QPoint> places;
    for (int i = 0; i < 4; ++i) {
        WhenModal([&](QWidget* w) {
            places << w->frameGeometry().topLeft();
            QMessageBox* box = AsMessageBox(w);
            // i is captured by reference, which holds because the action runs during the same pass
            // of the loop.
            box->button(i % 2 ? QMessageBox::Yes : QMessageBox::Ok)->click();
        });
        if (i % 2)
            AskYesNoCancel("again?");
        else
            ShowInfo("once more");
    }
    EXPECT_EQ(places, QList<QPoint>(4, QPoint(300, 200)));
}

} // namespace
