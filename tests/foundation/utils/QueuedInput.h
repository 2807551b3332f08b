#pragma once

// User input queued the way the window system delivers it: through Qt's
// queue of window-system events, which a pump that excludes user input
// leaves waiting. (QTest's clicks are delivered at once and cannot show it.)
// QtGui exports these functions; their header is among Qt's private ones,
// which are not installed, so they are declared here as QtGui defines them.

#include <QEvent>
#include <QPointF>
#include <QString>

class QWindow;

class QWindowSystemInterface
{
public:
    struct AsynchronousDelivery {};

    template <typename Delivery>
    static bool handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                 Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                 Qt::KeyboardModifiers mods, Qt::MouseEventSource source);
    template <typename Delivery>
    static bool handleKeyEvent(QWindow *window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                               const QString &text, bool autorep, ushort count);
};

namespace testsupport {

inline void queueMousePress(QWindow *window, const QPointF &at)
{
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, at, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
        Qt::MouseEventNotSynthesized);
}

inline void queueKeyPress(QWindow *window, Qt::Key key, const QString &text)
{
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
}

} // namespace testsupport
