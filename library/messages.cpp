/*
 * Shows information boxes and yes/no/cancel questions through Prompts(), with the caption kept
 * here, and works out where boxes and other windows go on the screen. A box's anchor comes from
 * DialogAnchorFor, which gives back the place RememberBoxPlace stored when the mouse still stands
 * where it stood as that box closed, so boxes answered without moving the mouse open in one spot.
 * Frame margins come from the window itself once it is framed, else from the last box's frame,
 * else from another visible framed window. PlaceWindowAt joins these with PlaceBoxAt on the screen
 * under the mouse.
 */
#include "library/messages.h"

#include "library/promptseam.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace
{

QString msgCaption;
// Both points start at (0, 0); mouseAtBoxClose changes only when a box closes, while
// DialogAnchorFor overwrites lastBoxPlace whenever the mouse has moved.
QPoint lastBoxPlace;
QPoint mouseAtBoxClose;
// The frame the window manager last gave a box, for the next box, which it
// frames only once it shows.
QMargins lastBoxFrame;

QMargins OwnFrameMargins(const QWidget& window)
{
    // Until the window manager frames the window the two rectangles coincide, and the null margins
    // this gives are read by callers as a frame not yet known.
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

bool Decorated(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return (type == Qt::Window || type == Qt::Dialog) &&
           !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

} // namespace

QString MsgCaption()
{
    return msgCaption;
}

void SetMsgCaption(const QString& caption)
{
    msgCaption = caption;
}

ScopedMsgCaption::ScopedMsgCaption(const QString& caption)
{
    SetMsgCaption(caption);
}

ScopedMsgCaption::~ScopedMsgCaption()
{
    // Clears to empty, so BoxCaption falls back to the application name.
    SetMsgCaption(QString());
}

QString BoxCaption()
{
    // The leading blank sets a caption of its own apart from the title bar's edge.
    if (!msgCaption.isEmpty())
        return QStringLiteral(" ") + msgCaption;
    return QApplication::applicationName();
}

void ShowInfo(const QString& s)
{
    Prompts().Info(BoxCaption(), s);
}

void ShowProgramError(const QString& s)
{
    ShowInfo(QStringLiteral("Program error : ") + s);
}

QChar AskYesNoCancel(const QString& s)
{
    return Prompts().YesNoCancel(BoxCaption(), s);
}

bool Confirm(const QString& s)
{
    // Only 'Y' confirms; 'N', 'C' and a blank all give false.
    return AskYesNoCancel(s) == QLatin1Char('Y');
}

bool ConfirmOK(const QString& s)
{
    return Confirm(s + QStringLiteral(" - OK ?"));
}

bool ConfirmSure(const QString& s)
{
    return Confirm(s + QStringLiteral(" - are you sure ?"));
}

bool ConfirmReallySure(const QString& s)
{
    if (!ConfirmSure(s))
        return false;
    // The second question is asked only after the first was confirmed.
    return Confirm(QStringLiteral("... really really sure ?"));
}

bool DoubleAmpersands(QString& s)
{
    bool found = false;
    // Stepping by two skips both the inserted and the found ampersand: "&&" becomes "&&&" (next
    // search from 2), then "&&&&" (search from 4 finds none).
    for (qsizetype i = s.indexOf(QLatin1Char('&')); i >= 0;
         i = s.indexOf(QLatin1Char('&'), i + 2)) {
        s.insert(i, QLatin1Char('&'));
        found = true;
    }
    return found;
}

QPoint GetDialogAnchor()
{
    return DialogAnchorFor(QCursor::pos());
}

QPoint DialogAnchorFor(QPoint mouse)
{
    if (mouse == mouseAtBoxClose)
        return lastBoxPlace;
    lastBoxPlace = mouse;
    return mouse;
}

void RememberDialogPlace(const QWidget& box)
{
    const QMargins frame = OwnFrameMargins(box);
    QPoint place = box.pos();
    // A known frame is kept for the next box, which is not yet framed when it is placed.
    if (!frame.isNull())
        lastBoxFrame = frame;
    else if (Decorated(box))
        // Answered before the window manager told where its frame is: its
        // place is that of its client area, inside the frame it has.
        place -= QPoint(lastBoxFrame.left(), lastBoxFrame.top());
    RememberBoxPlace(place, QCursor::pos());
}

void RememberBoxPlace(QPoint boxTopLeft, QPoint mouse)
{
    mouseAtBoxClose = mouse;
    lastBoxPlace = boxTopLeft;
}

void ResetDialogPlaces()
{
    lastBoxPlace = QPoint(0, 0);
    mouseAtBoxClose = QPoint(0, 0);
}

QPoint PlaceBoxAt(QPoint anchor, QSize box, const QRect& screen)
{
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    QPoint place = anchor;
    // For example, anchor x 1800, box width 300, screen 0 to 1920: x becomes 1620. A box wider
    // than the screen goes negative here and is then pulled back to the screen's left edge.
    if (anchor.x() + box.width() > screenRight)
        place.setX(screenRight - box.width());
    if (anchor.y() + box.height() > screenBottom)
        place.setY(screenBottom - box.height());
    if (place.x() < screen.x())
        place.setX(screen.x());
    if (place.y() < screen.y())
        place.setY(screen.y());
    return place;
}

QRect ScreenRectAt(QPoint p)
{
    QScreen* screen = QGuiApplication::screenAt(p);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the rectangle is empty, and PlaceBoxAt then puts a box at (0, 0).
    return screen ? screen->availableGeometry() : QRect(0, 0, 0, 0);
}

namespace
{

// A window framed as a box is: not maximised or full-screen, whose frames
// differ.
bool FramedAsABox(const QWidget& window)
{
    return window.isVisible() && Decorated(window) && !window.isMaximized() &&
           !window.isFullScreen();
}

} // namespace

QMargins WindowFrameMargins(QWidget& window)
{
    // winId() makes Qt create the native window, so the frame geometry can reflect a frame already
    // given.
    if (window.isWindow())
        window.winId();
    const QMargins own = OwnFrameMargins(window);
    if (!own.isNull() || !Decorated(window))
        return own;
    if (!lastBoxFrame.isNull())
        return lastBoxFrame;
    // Only visible, decorated, non-maximised windows lend their frame, since those carry the
    // ordinary frame a box gets.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !FramedAsABox(*other))
            continue;
        const QMargins borrowed = OwnFrameMargins(*other);
        if (!borrowed.isNull())
            return borrowed;
    }
    return own;
}

QSize WindowFrameSize(QWidget& window)
{
    return window.size().grownBy(WindowFrameMargins(window));
}

void PlaceWindowAt(QWidget& window, QPoint anchor)
{
    const QMargins frame = WindowFrameMargins(window);
    const QPoint place =
        PlaceBoxAt(anchor, window.size().grownBy(frame), ScreenRectAt(QCursor::pos()));
    // Once its frame is known, move() places a window by its frame; before,
    // by its client area, which then goes inside the frame it will get.
    const bool frameKnown = !OwnFrameMargins(window).isNull();
    // With frame margins left 8 and top 31 still unknown, place (100, 100) moves the client area
    // to (108, 131).
    window.move(frameKnown ? place : place + QPoint(frame.left(), frame.top()));
}
