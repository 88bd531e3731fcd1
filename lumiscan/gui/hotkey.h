// Global hot keys and the mouse buttons of an active capture: the Hotkey text form, key names, the two hooks.
#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>

#include <atomic>

// One hot key: modifier flags and a Windows virtual-key code (0 for "<Unmapped>").
struct Hotkey {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool win = false;
    int key = 0;

    Hotkey() = default;
    // Parses the text form, such as "Win+Q" or "Ctrl+Shift+F1".
    explicit Hotkey(const QString& text);
    QString toString() const;
    bool operator==(const Hotkey&) const = default;
};

// The 93 key names with their virtual-key codes, in the order the hot-key editor lists them.
QList<QPair<QString, int>> getKeyNameTable();
// The code of the first row named exactly so (case-sensitive), 0 when none.
int keyCodeForName(const QString& name);
// The name of the first row with the code, "Unknown" when none.
QString keyNameForCode(int code);

// The keyboard hook: the registered hot keys are grabbed from the whole desktop through the input service,
// whatever the state of Caps Lock and Num Lock, and reported by keyPressed with their identifier. A key that the
// desktop refuses to give up is reported once in the log, by identifier and text.
class KeyboardHook : public QObject {
    Q_OBJECT
public:
    static KeyboardHook* instance();

    // A hot key whose key is 0 removes an existing registration of the identifier; under a new identifier it is
    // kept but never fires.
    void setHotkey(int id, const Hotkey& hotkey);
    void removeHotkey(int id);
    // Gives every grab back (the program is ending).
    void stop();

    QMap<int, Hotkey> hotkeys() const;
    // The identifiers whose last registration the desktop refused.
    QList<int> refusedIds() const;

signals:
    void keyPressed(int id);

private:
    KeyboardHook();
    void dispatch(int id);
    bool grab(int id, const Hotkey& hotkey);

    mutable QMutex m_mutex;
    QMap<int, Hotkey> m_hotkeys;
    QList<int> m_refused;
};

// The mouse hook of an active capture box: while started, the left and right button presses are taken from the
// desktop and reported (1 left, 3 right); the right button's state tells the box whether it is being dragged.
class MouseHook : public QObject {
    Q_OBJECT
public:
    static MouseHook* instance();

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    bool rightButtonDown() const { return m_rightButtonDown.load(); }

    // Feeds a button event as the grab reports it (also used by tests without a desktop).
    void handleButton(int button, bool down);

signals:
    void buttonPressed(int id);

private:
    MouseHook() = default;
    bool m_running = false;
    std::atomic<bool> m_rightButtonDown{false};
};
