#include "platform/ui/caret_rest.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace platform::ui {
namespace {

// Watches the application's input; its timer stops the blink (a flash time of 0 leaves the caret shown) and the
// next input gives back the flash time the desktop set.
class CaretRest : public QObject {
public:
    explicit CaretRest(int idleMs) : QObject(qApp), m_flashTime(QApplication::cursorFlashTime()) {
        m_idle.setSingleShot(true);
        m_idle.setInterval(idleMs);
        connect(&m_idle, &QTimer::timeout, this, [this] {
            m_flashTime = QApplication::cursorFlashTime();
            if (m_flashTime > 0) QApplication::setCursorFlashTime(0);
            m_resting = true;
        });
        qApp->installEventFilter(this);
        m_idle.start();
    }

    void SetDelay(int idleMs) {
        m_idle.setInterval(idleMs);
        if (!m_resting) m_idle.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::FocusIn:
        case QEvent::InputMethod:
            if (m_resting) {
                m_resting = false;
                // A flash time the desktop set while the caret rested is kept.
                if (m_flashTime > 0 && QApplication::cursorFlashTime() == 0)
                    QApplication::setCursorFlashTime(m_flashTime);
            }
            m_idle.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer m_idle;
    int m_flashTime;
    bool m_resting = false;
};

QPointer<CaretRest>& TheCaretRest() {
    static QPointer<CaretRest> rest;
    return rest;
}

} // namespace

void LetTheCaretRestWhenIdle(int idleMs) {
    if (!qApp) return;
    if (TheCaretRest())
        TheCaretRest()->SetDelay(idleMs);
    else
        TheCaretRest() = new CaretRest(idleMs);
}

} // namespace platform::ui
