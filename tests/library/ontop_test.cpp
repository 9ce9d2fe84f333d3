// Boxes, questions, the input box and modal dialogs open above a window that
// stays on top, while it shows, and only then.

#include "library/application.h"
#include "library/inpstr.h"
#include "library/messages.h"
#include "library/ontop.h"
#include "support/modalhelper.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace
{

class ModalOnTopTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QApplication::instance()->installEventFilter(&onTop_);
        floating_.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        floating_.resize(157, 162);
    }
    void TearDown() override { QApplication::instance()->removeEventFilter(&onTop_); }

    static bool StaysOnTop(QWidget* window)
    {
        return window->windowHandle() &&
               window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }

    // Whether each kind of window that must be answered opened on top.
    QList<bool> OpenEachKind()
    {
        QList<bool> onTop;
        const auto answer = [&onTop](QWidget* w) {
            onTop << StaysOnTop(w);
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->button(box->standardButtons() & QMessageBox::No ? QMessageBox::No
                                                                     : QMessageBox::Ok)
                    ->click();
            else
                static_cast<QDialog*>(w)->reject();
        };
        WhenModal(answer);
        AskYesNoCancel(QStringLiteral("Go on?"));
        WhenModal(answer);
        QString text;
        InputText(QStringLiteral("Name"), text);
        WhenModal(answer);
        ShowExceptionBox(QStringLiteral("Disk full"));
        QDialog dialog;
        WhenModal(answer);
        dialog.exec();
        return onTop;
    }

    ModalWindowsOnTop onTop_;
    QWidget floating_;
};

TEST_F(ModalOnTopTest, WindowsToAnswerOpenAboveAWindowThatStaysOnTop)
{
    floating_.show();
    EXPECT_EQ(OpenEachKind(), QList<bool>({true, true, true, true}));
    // The input box serves the whole run: closed, it is ordinary again.
    EXPECT_FALSE(StaysOnTop(&Finpstr()));
    floating_.hide();
}

TEST_F(ModalOnTopTest, WithoutOneShownNothingChanges)
{
    EXPECT_EQ(OpenEachKind(), QList<bool>({false, false, false, false}));
    // A window that need not be answered is not lifted either.
    floating_.show();
    QWidget other;
    other.show();
    EXPECT_FALSE(StaysOnTop(&other));
    floating_.hide();
}

} // namespace
