#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Acts on the modal window as soon as it is shown and active.
class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(QWidget *)> action)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, action] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            if (!w->isActiveWindow()) {
                w->activateWindow();
                return;
            }
            m_timer.stop();
            shown = true;
            action(w);
        });
        m_timer.start(10);
    }
    bool shown = false;

private:
    QTimer m_timer;
};

} // namespace testsupport
