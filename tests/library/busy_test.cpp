/*
 * Tests of the busy sections, which keep one count of open levels and show the wait cursor as the
 * application's override cursor while any level is open. BeginBusy and EndBusy nest, an extra
 * EndBusy changes nothing, and EndAllBusy closes every level at once. The in-call pair counts the
 * same way but never lets queued events run. BusyGuard ends its level when its scope is left, even
 * by an exception. The screen cursor is a separate single setting, not a stack.
 */
#include "library/busy.h"
#include "support/testscope.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

// Reads the top override cursor and counts "none set" as the arrow, so the tests compare one shape
// whether or not a busy section is open.
Qt::CursorShape ProgramCursor()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

class BusyTest : public ::testing::Test
{
  protected:
    // Ending every level both before and after each test keeps a count left open by a failing test
    // from reaching the next one.
    void SetUp() override { EndAllBusy(); }
    void TearDown() override { EndAllBusy(); }
};

TEST_F(BusyTest, NestedSections_KeepTheHourglassUntilTheOutermostEnds)
{
    BeginBusy();
    BeginBusy();
    EndBusy();
    EXPECT_EQ(BusyCount(), 1);
    EXPECT_EQ(ProgramCursor(), Qt::WaitCursor);
    EndBusy();
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EndBusy(); // one too many changes nothing
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BusyTest, EndAllBusy_EndsEveryLevel)
{
    BeginBusy();
    BeginBusy();
    BeginBusy();
    EndAllBusy();
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BusyTest, SectionsInACall_ShowTheHourglassWithoutRunningEvents)
{
    bool ran = false;
    // A zero-delay timer runs only when events are processed, so ran staying false until
    // processEvents shows that the in-call pair never ran the event loop.
    QTimer::singleShot(0, &TestScope(), [&ran] { ran = true; });
    BeginBusyInCall();
    EXPECT_EQ(ProgramCursor(), Qt::WaitCursor);
    EndBusyInCall();
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EndBusyInCall(); // one too many changes nothing
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(BusyTest, SectionInACallInsideAnOrdinaryOne_KeepsItsHourglass)
{
    // The guard opens an ordinary level, and the in-call section adds to that same count, so its
    // end leaves one level and the wait cursor.
    BusyGuard outer;
    BeginBusyInCall();
    EXPECT_EQ(BusyCount(), 2);
    EndBusyInCall();
    EXPECT_EQ(BusyCount(), 1);
    EXPECT_EQ(ProgramCursor(), Qt::WaitCursor);
}

TEST_F(BusyTest, Guard_EndsItsSectionWhenAnExceptionLeavesIt)
{
    BusyGuard outer;
    try {
        BusyGuard inner;
        EXPECT_EQ(BusyCount(), 2);
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(BusyCount(), 1);
    EXPECT_EQ(ProgramCursor(), Qt::WaitCursor);
}

TEST_F(BusyTest, ScreenCursor_IsOneSettingNotAStack)
{
    // Each call replaces the last, so a single Arrow undoes both earlier settings and leaves no
    // override cursor at all.
    SetScreenCursor(Qt::DragMoveCursor);
    SetScreenCursor(Qt::WaitCursor);
    EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
    SetScreenCursor(Qt::ArrowCursor);
    EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
