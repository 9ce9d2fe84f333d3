#pragma once
// Types a surveyor's traverse into the measured-segment dialog: each leg a
// direction and a length, stored by "OK (more)" so that the next leg goes
// on from its end.

#include "sheet/func.h"
#include "sheet/sheet.h"
#include "sheet/startup.h"
#include "store/store.h"
#include "support/modalhelper.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

enum class Heading { Right, Left, Down, Up };

struct TraverseLeg {
    Heading Towards;
    QString Length;
};

inline void EnterTraverse(TFseg& d, const std::vector<TraverseLeg>& legs)
{
    for (const TraverseLeg& leg : legs) {
        const bool horizontal = leg.Towards == Heading::Right || leg.Towards == Heading::Left;
        QRadioButton* direction = leg.Towards == Heading::Right  ? d.RightRdio
                                  : leg.Towards == Heading::Left ? d.LeftRdio
                                  : leg.Towards == Heading::Down ? d.DownRdio
                                                                 : d.UpRdio;
        direction->click();
        d.Editx->setText(horizontal ? leg.Length : QString());
        d.Edity->setText(horizontal ? QString() : leg.Length);
        d.Editz->clear();
        d.Button3->click();
    }
}

// The room measured on site: it closes in its typed decimals on the corner
// it started from, where binary sums of the same lengths end 9e-16 beside it.
inline const std::vector<TraverseLeg>& ClosedRoomTraverse()
{
    static const std::vector<TraverseLeg> legs{{Heading::Right, "8.245"}, {Heading::Down, "6.1"},
                                               {Heading::Left, "3.125"},  {Heading::Down, "2.5"},
                                               {Heading::Left, "5.12"},   {Heading::Up, "8.6"}};
    return legs;
}

// On a new diagram (m, 3 decimals) of the program's own windows, the room
// is measured from the first point by "OK (more)" and the dialog closed;
// X then stands on that first point, stored once.
inline void ExpectTheRoomClosesOnItsFirstCorner(ProgramWindows& w, ScriptedPrompts& prompts)
{
    TFSheet& sheet = *w.forms.FSheet;
    prompts.Type("House").Type("m").Type("3");
    sheet.New1->trigger();
    TFseg& dialog = *w.forms.Fseg;
    WhenModal([&dialog](QWidget*) {
        EnterTraverse(dialog, ClosedRoomTraverse());
        dialog.Button2->click();
    });
    sheet.Button2->click();
    EXPECT_TRUE(prompts.Texts(ScriptedPrompts::Kind::Info).isEmpty());
    EXPECT_TRUE(prompts.Texts(ScriptedPrompts::Kind::Error).isEmpty());

    // Six corners, the last leg back on the first: no second point beside it.
    Store& store = *w.forms.Fcore;
    EXPECT_EQ(store.LastPointNum, 5);
    TSegRec last;
    ASSERT_TRUE(store.LoadSegment(store.LastSegNum, last));
    EXPECT_EQ(last.ToPoint.Pointnum, 0);
    EXPECT_EQ(last.ToPoint.Lenx, 0.0);
    EXPECT_EQ(last.ToPoint.Leny, 0.0);
    EXPECT_EQ(sheet.Sheet.CursorX().Pointnum, 0);
    EXPECT_EQ(sheet.Label1->text().toStdString(), "X = Point #0");
}
