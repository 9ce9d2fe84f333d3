#pragma once
// Each test of a test program starts as the program's first test does, so
// that a whole program passes as each of its tests does alone: what a test
// left pending is dropped as it ends, and the state that the whole process
// shares (the library's settings, the application object's, the mouse, the
// environment, the working folder) is put back as it was before the first
// test. Scripted answers a test left unused fail that test.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <optional>

class TestIsolation : public ::testing::EmptyTestEventListener
{
  public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

  private:
    // What every test of the process shares.
    struct Shared {
        std::map<QByteArray, QByteArray> Environment;
        QString WorkingFolder;
        QFont ApplicationFont;
        bool QuitOnLastWindowClosed = true;
        QString ApplicationName;
        QPoint Mouse;
        int FlashIntervalMs = 0;
        QString MsgCaption;
        QChar PadChar;
        QColor SavedColour;
        QString ProgramFolderPath;
    };
    static Shared Take();
    static void PutBack(const Shared& shared);

    std::optional<Shared> first_;
};
