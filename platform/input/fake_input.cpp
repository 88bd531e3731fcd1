// The fake input backend: a record of requests and hand-driven events.
#include "platform/input/fake_input.h"

#include "platform/input/virtual_keys.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <chrono>

namespace platform::input {

// Stands in for the desktop in memory: requests from the program are checked against simple tables
// and recorded, and injected events go straight to the stored handlers. Sent and injected keys
// update the same set of held keys, which IsKeyDown reads. Windows live in a map of records plus a
// bottom-to-top stacking list, and delayed closes are settled when window queries run, not by a
// timer. The shared flag made here lets a queued key echo notice that the object is gone.
FakeInput::FakeInput() : m_alive(std::make_shared<bool>(true)) {}

FakeInput::~FakeInput() {
    *m_alive = false;
}

// The key combination must be free, not the id: a combination already registered under any id is
// refused, while one id may hold several combinations. The list of keys held elsewhere is
// consulted only here, so adding to it later does not disturb a hot key already registered.
bool FakeInput::RegisterHotKey(int id, unsigned modifiers, int virtualKey) {
    const auto same = [&](const auto& key) { return key.modifiers == modifiers && key.virtualKey == virtualKey; };
    if (std::any_of(m_hotKeys.begin(), m_hotKeys.end(), same)) return false;
    for (const auto& [mods, key] : m_heldElsewhere) {
        if (mods == modifiers && key == virtualKey) return false;
    }
    m_hotKeys.push_back({id, modifiers, virtualKey});
    return true;
}

bool FakeInput::UnregisterHotKey(int id) {
    const auto before = m_hotKeys.size();
    // Removes every combination registered under this id.
    std::erase_if(m_hotKeys, [id](const HotKey& key) { return key.id == id; });
    return m_hotKeys.size() != before;
}

void FakeInput::SetHotKeyHandler(HotKeyHandler handler) {
    m_hotKeyHandler = std::move(handler);
}

bool FakeInput::StartKeyboardObserver(KeyObserver observer) {
    m_keyObserver = std::move(observer);
    return true;
}

void FakeInput::StopKeyboardObserver() {
    m_keyObserver = nullptr;
}

bool FakeInput::StartMouseObserver(MouseObserver observer) {
    m_mouseObserver = std::move(observer);
    return true;
}

void FakeInput::StopMouseObserver() {
    m_mouseObserver = nullptr;
}

bool FakeInput::GrabMouse(MouseObserver handler) {
    m_mouseGrab = std::move(handler);
    return true;
}

void FakeInput::UngrabMouse() {
    m_mouseGrab = nullptr;
}

ScreenPoint FakeInput::CursorPosition() {
    return m_cursor;
}

bool FakeInput::MoveCursor(ScreenPoint point) {
    m_cursorMoves.push_back(point);
    m_cursor = point;
    return true;
}

// The record and the key state change at once, but the echo waits for the main event loop, so a
// test must process events before its observer sees it. Without a QCoreApplication there is no
// echo.
bool FakeInput::SendKeyEvent(int virtualKey, bool down, bool extended) {
    m_sentKeys.push_back({virtualKey, down, extended});
    SetKeyDown(virtualKey, down);
    if (m_echoInjected && m_keyObserver && QCoreApplication::instance()) {
        KeyEvent event;
        event.virtualKey = virtualKey;
        event.down = down;
        event.extended = extended;
        event.injected = true;
        std::weak_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, event] {
                // Both checks belong here, at delivery: the object may have been destroyed since
                // the event was queued, which makes the lock fail, or the observer may have been
                // stopped.
                if (alive.lock() && m_keyObserver) m_keyObserver(event);
            },
            Qt::QueuedConnection);
    }
    return true;
}

bool FakeInput::TypeCharacter(char32_t character) {
    // A refused character leaves no trace in the record.
    if (m_refused.count(character)) return false;
    m_typed.push_back(character);
    return true;
}

int FakeInput::KeyScan(char32_t character) {
    // Values set by SetKeyScan come first, so a test can also take a key away with -1. Otherwise
    // 'a' gives 0x41 and 'A' gives 0x141: the same key, with 0x100 added for the capital.
    const auto it = m_keyScans.find(character);
    if (it != m_keyScans.end()) return it->second;
    if (character >= U'a' && character <= U'z') return static_cast<int>(character - U'a' + 'A');
    if (character >= U'A' && character <= U'Z') return 0x100 | static_cast<int>(character);
    if ((character >= U'0' && character <= U'9') || character == U' ') return static_cast<int>(character);
    return -1;
}

bool FakeInput::SendMouseButton(int button, bool down) {
    m_mouseButtons.emplace_back(button, down);
    return true;
}

bool FakeInput::IsKeyDown(int virtualKey) {
    // A generic modifier is down when either side is, but not the other way round: setting kShift
    // does not make kLShift read as down.
    const auto either = [this](int a, int b) { return m_keysDown.count(a) || m_keysDown.count(b); };
    switch (virtualKey) {
    case vk::kShift:
        return m_keysDown.count(vk::kShift) || either(vk::kLShift, vk::kRShift);
    case vk::kControl:
        return m_keysDown.count(vk::kControl) || either(vk::kLControl, vk::kRControl);
    case vk::kMenu:
        return m_keysDown.count(vk::kMenu) || either(vk::kLMenu, vk::kRMenu);
    default:
        return m_keysDown.count(virtualKey) != 0;
    }
}

bool FakeInput::CapsLockOn() {
    return m_capsLock;
}

WindowId FakeInput::ForegroundWindow() {
    return m_foreground;
}

QString FakeInput::WindowTitle(WindowId window) {
    const auto it = m_windows.find(window);
    return it == m_windows.end() ? QString() : it->second.title;
}

QString FakeInput::WindowClass(WindowId window) {
    const auto it = m_windows.find(window);
    return it == m_windows.end() ? QString() : it->second.windowClass;
}

bool FakeInput::ActivateWindow(WindowId window) {
    // Recorded before the check, so attempts on unknown windows show up too.
    m_activations.push_back(window);
    if (!m_windows.count(window)) return false;
    m_foreground = window;
    return true;
}

void FakeInput::ClearRecord() {
    m_sentKeys.clear();
    m_typed.clear();
    m_mouseButtons.clear();
    m_activations.clear();
    m_windowClicks.clear();
}

bool FakeInput::PressHotKey(unsigned modifiers, int virtualKey) {
    for (const auto& key : m_hotKeys) {
        if (key.modifiers == modifiers && key.virtualKey == virtualKey) {
            // The loop ends right after the handler, so a handler may register or unregister hot
            // keys.
            if (m_hotKeyHandler) m_hotKeyHandler(key.id);
            return true;
        }
    }
    return false;
}

void FakeInput::HoldHotKeyElsewhere(unsigned modifiers, int virtualKey) {
    m_heldElsewhere.emplace_back(modifiers, virtualKey);
}

void FakeInput::InjectKey(const KeyEvent& event) {
    // The state changes first, so an observer that asks IsKeyDown sees this event already applied.
    SetKeyDown(event.virtualKey, event.down);
    if (m_keyObserver) m_keyObserver(event);
}

void FakeInput::InjectMouse(const MouseEvent& event) {
    m_cursor = {event.x, event.y};
    // During a grab, moves still go to the observer; other events go to the grab alone.
    if (m_mouseGrab && event.kind != MouseEvent::Move)
        m_mouseGrab(event);
    else if (m_mouseObserver)
        m_mouseObserver(event);
}

void FakeInput::SetKeyDown(int virtualKey, bool down) {
    if (down)
        m_keysDown.insert(virtualKey);
    else
        m_keysDown.erase(virtualKey);
}

void FakeInput::AddWindow(WindowId window, QString title, QString windowClass, int x, int y, int width, int height) {
    // Adding a known id again starts a fresh record, without its process id, close delay or
    // pending close. Erasing it from the stacking list first keeps the id there once, now on top.
    m_windows[window] = {std::move(title), std::move(windowClass), x, y, width, height, false};
    std::erase(m_stacking, window);
    m_stacking.push_back(window);
}

namespace {

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Const because const queries call it too; m_windows is mutable for this. A due close takes effect
// only when a method that calls this runs.
void FakeInput::SettleCloses() const {
    const int64_t now = SteadyMs();
    for (auto& [id, window] : m_windows)
        if (!window.closed && window.closeDueMs >= 0 && now >= window.closeDueMs) window.closed = true;
}

const FakeInput::Window* FakeInput::FindWindowRecord(WindowId window) const {
    SettleCloses();
    const auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

void FakeInput::SetCloseDelay(WindowId window, int ms) {
    const auto it = m_windows.find(window);
    if (it != m_windows.end()) it->second.closeDelayMs = ms;
}

std::vector<WindowId> FakeInput::TopLevelWindows() {
    SettleCloses();
    std::vector<WindowId> shown;
    for (const WindowId window : m_stacking) {
        // The lookup by [] would create a missing record; AddWindow and RemoveWindow keep the map
        // and the list in step, so each id has one.
        if (!m_windows[window].closed) shown.push_back(window);
    }
    return shown;
}

WindowId FakeInput::WindowAt(ScreenPoint point) {
    const auto shown = TopLevelWindows();
    // Walks from the top down, so the uppermost window wins. Right and bottom edges are outside: x
    // = 10 with width 100 covers 10 to 109, and a window of zero size is never hit.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const Window& w = m_windows[*it];
        if (point.x >= w.x && point.x < w.x + w.width && point.y >= w.y && point.y < w.y + w.height) return *it;
    }
    return 0;
}

QRect FakeInput::WindowGeometry(WindowId window) {
    SettleCloses();
    const auto it = m_windows.find(window);
    if (it == m_windows.end() || it->second.closed) return {};
    return QRect(it->second.x, it->second.y, it->second.width, it->second.height);
}

bool FakeInput::CloseWindow(WindowId window) {
    SettleCloses();
    const auto it = m_windows.find(window);
    if (it == m_windows.end() || it->second.closed) return false;
    if (it->second.closeDelayMs > 0) {
        // Asking again does not postpone the close: with a delay of 200, asked at 1000 and again
        // at 1100, it stays due at 1200. True means that the request was accepted; the window may
        // still be shown.
        if (it->second.closeDueMs < 0) it->second.closeDueMs = SteadyMs() + it->second.closeDelayMs;
    } else {
        it->second.closed = true;
    }
    return true;
}

bool FakeInput::MoveWindow(WindowId window, int x, int y, int width, int height) {
    const auto it = m_windows.find(window);
    if (it == m_windows.end()) return false;
    it->second.x = x;
    it->second.y = y;
    it->second.width = width;
    it->second.height = height;
    return true;
}

} // namespace platform::input

namespace platform::input {

int64_t FakeInput::WindowProcessId(WindowId window) {
    SettleCloses();
    const auto it = m_windows.find(window);
    // 0 stands for an unknown window, a closed one, or one whose process was never set.
    return it == m_windows.end() || it->second.closed ? 0 : it->second.processId;
}

bool FakeInput::ClickInWindow(WindowId window, int x, int y) {
    const auto it = m_windows.find(window);
    if (it == m_windows.end() || it->second.closed) return false;
    m_windowClicks.push_back({window, x, y});
    return true;
}

void FakeInput::SetWindowProcess(WindowId window, int64_t pid) {
    const auto it = m_windows.find(window);
    if (it != m_windows.end()) it->second.processId = pid;
}

// Unlike CloseWindow, which keeps the record marked closed for FindWindowRecord, this erases it.
// The id must leave the stacking list as well, or TopLevelWindows would bring it back as an empty
// window.
void FakeInput::RemoveWindow(WindowId window) {
    m_windows.erase(window);
    std::erase(m_stacking, window);
    if (m_foreground == window) m_foreground = 0;
}

} // namespace platform::input
