// Hot keys through the input service's global grabs, and the mouse-button grab of an active capture box.
#include "lumiscan/gui/hotkey.h"

#include "platform/input/input_service.h"

#include <QDebug>
#include <QMutexLocker>

namespace {

// Keeps a map from identifiers to hot keys in step with the grabs asked of the input service, and
// turns the service's callbacks into Qt signals. A key press enters dispatch(), which looks the
// identifier up and emits keyPressed(); a button event enters handleButton(), which reports
// presses through buttonPressed(). Key names and codes are converted through one fixed table,
// searched from the top. m_mutex guards the map and the refused list; service calls and signals
// happen outside it.
QList<QPair<QString, int>> buildKeyNameTable() {
    QList<QPair<QString, int>> table;
    table.append({QStringLiteral("<Unmapped>"), 0});
    // Digits and capital letters have their character code as key code: Q is 0x51.
    for (int c = '0'; c <= '9'; ++c)
        table.append({QString(QChar(c)), c});
    for (int c = 'A'; c <= 'Z'; ++c)
        table.append({QString(QChar(c)), c});
    // F1 is 0x70 and F12 is 0x7B.
    for (int i = 1; i <= 12; ++i)
        table.append({QStringLiteral("F%1").arg(i), 0x6F + i});
    for (int i = 0; i <= 9; ++i)
        table.append({QStringLiteral("Numpad %1").arg(i), 0x60 + i});
    static const QPair<const char*, int> rest[] = {
        {"Num *", 0x6A},       {"Num +", 0x6B},   {"Num -", 0x6D},     {"Num .", 0x6E},
        {"Num /", 0x6F},       {"~", 0xC0},       {"-", 0xBD},         {"=", 0xBB},
        {"[", 0xDB},           {"]", 0xDD},       {";", 0xBA},         {"'", 0xDE},
        {"\\", 0xDC},          {",", 0xBC},       {".", 0xBE},         {"/", 0xBF},
        {"Backspace", 0x08},   {"Tab", 0x09},     {"Enter", 0x0D},     {"Esc", 0x1B},
        {"Spacebar", 0x20},    {"Page up", 0x21}, {"Page down", 0x22}, {"End", 0x23},
        {"Home", 0x24},        {"Left", 0x25},    {"Up", 0x26},        {"Right", 0x27},
        {"Down", 0x28},        {"INS", 0x2D},     {"DEL", 0x2E},       {"Print Screen", 0x2C},
        {"Scroll Lock", 0x91}, {"Pause", 0x13},
    };
    for (const auto& row : rest)
        table.append({QString::fromLatin1(row.first), row.second});
    return table;
}

const QList<QPair<QString, int>>& keyNameTable() {
    static const QList<QPair<QString, int>> table = buildKeyNameTable();
    return table;
}

constexpr int kVkControl = 0x11;

} // namespace

Hotkey::Hotkey(const QString& text) {
    QString rest = text;
    // Removes the token wherever it stands, so modifiers may come in any order. The plus sign
    // belongs to the token, which leaves key names whole: Ctrl+Num + becomes Num +, code 0x6B.
    const auto take = [&rest](const QString& token) {
        if (!rest.contains(token)) return false;
        rest.remove(token);
        return true;
    };
    ctrl = take(QStringLiteral("Ctrl+"));
    shift = take(QStringLiteral("Shift+"));
    alt = take(QStringLiteral("Alt+"));
    win = take(QStringLiteral("Win+"));
    // What is left must be an exact key name; other text gives 0, the same as an unmapped key.
    key = keyCodeForName(rest);
}

// The modifiers come out in a fixed order, and the text parses back to an equal Hotkey when the
// code is in the table; the name Unknown parses to 0.
QString Hotkey::toString() const {
    QString text;
    if (ctrl) text += QStringLiteral("Ctrl+");
    if (shift) text += QStringLiteral("Shift+");
    if (alt) text += QStringLiteral("Alt+");
    if (win) text += QStringLiteral("Win+");
    return text + keyNameForCode(key);
}

QList<QPair<QString, int>> getKeyNameTable() {
    return keyNameTable();
}

int keyCodeForName(const QString& name) {
    for (const auto& row : keyNameTable())
        if (row.first == name) return row.second;
    return 0;
}

QString keyNameForCode(int code) {
    for (const auto& row : keyNameTable())
        if (row.second == code) return row.first;
    return QStringLiteral("Unknown");
}

KeyboardHook* KeyboardHook::instance() {
    static KeyboardHook* hook = new KeyboardHook; // lives until the process ends, like the desktop's grabs
    return hook;
}

KeyboardHook::KeyboardHook() {
    platform::input::Input().SetHotKeyHandler([this](int id) { dispatch(id); });
}

void KeyboardHook::dispatch(int id) {
    Hotkey hotkey;
    {
        // The entry is copied and the lock dropped before the signal: a slot may change the hot
        // keys, as CaptureBox does on Esc through end(), and would wait forever for a mutex its
        // own thread holds.
        QMutexLocker lock(&m_mutex);
        const auto it = m_hotkeys.constFind(id);
        if (it == m_hotkeys.cend() || it->key == 0) return;
        hotkey = *it;
    }
    emit keyPressed(id);
    // A lone Win or Alt released after the hot key would open the desktop's menu: a Ctrl tap in between stops it.
    if (!hotkey.ctrl && !hotkey.shift && (hotkey.win != hotkey.alt)) {
        // Sent for Win+Q but not for Ctrl+Win+Q or Win+Alt+Q. Press and release both go out, so
        // Ctrl is not left down.
        platform::input::Input().SendKeyEvent(kVkControl, true);
        platform::input::Input().SendKeyEvent(kVkControl, false);
    }
}

bool KeyboardHook::grab(int id, const Hotkey& hotkey) {
    using namespace platform::input;
    unsigned modifiers = 0;
    if (hotkey.ctrl) modifiers |= kModControl;
    if (hotkey.shift) modifiers |= kModShift;
    if (hotkey.alt) modifiers |= kModAlt;
    if (hotkey.win) modifiers |= kModWin;
    return Input().RegisterHotKey(id, modifiers, hotkey.key);
}

void KeyboardHook::setHotkey(int id, const Hotkey& hotkey) {
    bool known = false;
    {
        QMutexLocker lock(&m_mutex);
        known = m_hotkeys.contains(id);
        if (known && hotkey.key == 0) {
            m_hotkeys.remove(id);
        } else {
            // Stored before the grab, so dispatch() finds the key from its first press. A refused
            // key stays stored as well, with its identifier in m_refused.
            m_hotkeys.insert(id, hotkey);
        }
        m_refused.removeAll(id);
    }
    if (known) platform::input::Input().UnregisterHotKey(id);
    if (hotkey.key == 0) return;
    // The service may have been replaced since the last registration (start-up installs the desktop's).
    platform::input::Input().SetHotKeyHandler([this](int hotkeyId) { dispatch(hotkeyId); });
    if (!grab(id, hotkey)) {
        qWarning().noquote() << QStringLiteral("Hot key %1 (%2) is held by another program and cannot be used")
                                    .arg(id)
                                    .arg(hotkey.toString());
        QMutexLocker lock(&m_mutex);
        m_refused.append(id);
    }
}

void KeyboardHook::removeHotkey(int id) {
    bool known = false;
    {
        QMutexLocker lock(&m_mutex);
        known = m_hotkeys.remove(id) > 0;
        m_refused.removeAll(id);
    }
    if (known) platform::input::Input().UnregisterHotKey(id);
}

void KeyboardHook::stop() {
    QList<int> ids;
    {
        QMutexLocker lock(&m_mutex);
        ids = m_hotkeys.keys();
        // Cleared before the grabs are released, so a press arriving meanwhile finds no entry and
        // is dropped.
        m_hotkeys.clear();
        m_refused.clear();
    }
    for (const int id : ids)
        platform::input::Input().UnregisterHotKey(id);
}

QMap<int, Hotkey> KeyboardHook::hotkeys() const {
    QMutexLocker lock(&m_mutex);
    return m_hotkeys;
}

QList<int> KeyboardHook::refusedIds() const {
    QMutexLocker lock(&m_mutex);
    return m_refused;
}

MouseHook* MouseHook::instance() {
    static MouseHook* hook = new MouseHook;
    return hook;
}

void MouseHook::start() {
    // Starts are not counted: a second one does nothing, and a single stop() ends the grab.
    if (m_running) return;
    m_running = true;
    const bool grabbed = platform::input::Input().GrabMouse([this](const platform::input::MouseEvent& event) {
        if (event.kind == platform::input::MouseEvent::ButtonDown) handleButton(event.button, true);
        if (event.kind == platform::input::MouseEvent::ButtonUp) handleButton(event.button, false);
    });
    if (!grabbed) qWarning("Mouse Hook Failed!");
}

void MouseHook::stop() {
    if (!m_running) return;
    m_running = false;
    platform::input::Input().UngrabMouse();
}

void MouseHook::handleButton(int button, bool down) {
    if (button == platform::input::kButtonLeft && down) {
        emit buttonPressed(1);
    } else if (button == platform::input::kButtonRight) {
        // Set before the signal, so a slot that asks rightButtonDown() gets the new state; a
        // release only changes the state and is not reported.
        m_rightButtonDown = down;
        if (down) emit buttonPressed(3);
    }
}
