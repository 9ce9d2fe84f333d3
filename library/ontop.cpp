#include "library/ontop.h"

#include <QApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace
{

// Marks a window that stays on top only for as long as it shows.
constexpr char LiftedProperty[] = "liftedAboveFloating";

bool StaysOnTop(const QWidget& window)
{
    const QWindow* native = window.windowHandle();
    const Qt::WindowFlags flags = native ? native->flags() : window.windowFlags();
    return flags.testFlag(Qt::WindowStaysOnTopHint);
}

bool Modal(const QWidget& window)
{
    return window.isModal() || window.windowModality() != Qt::NonModal;
}

void SetStaysOnTop(QWidget& window, bool onTop)
{
    // The native window's flags change without hiding the window, as
    // QWidget::setWindowFlags would; it takes them when it is mapped.
    QWindow* native = window.windowHandle();
    if (native)
        native->setFlags(native->flags().setFlag(Qt::WindowStaysOnTopHint, onTop));
}

// Whether a window other than the given one stays on top and shows.
bool FloatingWindowShows(const QWidget* besides)
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != besides && window->isVisible() && StaysOnTop(*window))
            return true;
    }
    return false;
}

void LiftIfFloatingShows(QWidget& window)
{
    if (!Modal(window) || StaysOnTop(window) || !FloatingWindowShows(&window))
        return;
    SetStaysOnTop(window, true);
    window.setProperty(LiftedProperty, true);
}

void LowerIfLifted(QWidget& window)
{
    if (!window.property(LiftedProperty).toBool())
        return;
    window.setProperty(LiftedProperty, QVariant());
    SetStaysOnTop(window, false);
}

} // namespace

ModalWindowsOnTop::ModalWindowsOnTop(QObject* parent) : QObject(parent) {}

bool ModalWindowsOnTop::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here: the others go on at once.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow())
            return false;
        if (type == QEvent::Show)
            LiftIfFloatingShows(*widget);
        else
            LowerIfLifted(*widget);
    }
    return false;
}
