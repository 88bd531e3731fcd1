// The fake input backend: records what the program asked for and lets tests play the user and the desktop.
#pragma once

#include "platform/input/input_service.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform::input {

/// An input service without a desktop. Keys sent, characters typed, mouse buttons and window activations
/// are recorded in order; tests press hot keys, inject observed key and mouse events, set key states and
/// describe windows. Handlers are called at once on the calling thread, except the echo of synthesised keys to
/// the keyboard observer, which is queued to the main thread as the real observer's events are.
class FakeInput : public InputService {
public:
    struct SentKey {
        int virtualKey = 0;
        bool down = true;
        bool extended = false;
        bool operator==(const SentKey&) const = default;
    };
    struct HotKey {
        int id = 0;
        unsigned modifiers = 0;
        int virtualKey = 0;
        bool operator==(const HotKey&) const = default;
    };
    struct Window {
        QString title;
        QString windowClass;
        int x = 0, y = 0, width = 0, height = 0;
        bool closed = false;
        int64_t processId = 0;
        int closeDelayMs = 0;    // how long the window takes to close once asked
        int64_t closeDueMs = -1; // when an asked close takes effect (steady clock), -1 when none was asked
    };

    FakeInput();
    ~FakeInput() override;

    bool RegisterHotKey(int id, unsigned modifiers, int virtualKey) override;
    bool UnregisterHotKey(int id) override;
    void SetHotKeyHandler(HotKeyHandler handler) override;
    bool StartKeyboardObserver(KeyObserver observer) override;
    void StopKeyboardObserver() override;
    bool StartMouseObserver(MouseObserver observer) override;
    void StopMouseObserver() override;
    bool GrabMouse(MouseObserver handler) override;
    void UngrabMouse() override;
    ScreenPoint CursorPosition() override;
    /// Records the move and puts the pointer there.
    bool MoveCursor(ScreenPoint point) override;
    bool SendKeyEvent(int virtualKey, bool down, bool extended = false) override;
    bool TypeCharacter(char32_t character) override;
    /// US keys for letters, digits and the blank unless SetKeyScan says otherwise.
    int KeyScan(char32_t character) override;
    bool SendMouseButton(int button, bool down) override;
    bool IsKeyDown(int virtualKey) override;
    bool CapsLockOn() override;
    WindowId ForegroundWindow() override;
    QString WindowTitle(WindowId window) override;
    QString WindowClass(WindowId window) override;
    bool ActivateWindow(WindowId window) override;
    std::vector<WindowId> TopLevelWindows() override;
    WindowId WindowAt(ScreenPoint point) override;
    QRect WindowGeometry(WindowId window) override;
    bool CloseWindow(WindowId window) override;
    bool MoveWindow(WindowId window, int x, int y, int width, int height) override;
    int64_t WindowProcessId(WindowId window) override;
    /// Records the click (ClicksInWindows).
    bool ClickInWindow(WindowId window, int x, int y) override;

    struct WindowClick {
        WindowId window = 0;
        int x = 0, y = 0;
    };
    const std::vector<WindowClick>& ClicksInWindows() const { return m_windowClicks; }
    /// Says which process owns a window (as _NET_WM_PID would).
    void SetWindowProcess(WindowId window, int64_t pid);
    /// Forgets a window, as when its program ended.
    void RemoveWindow(WindowId window);

    // What the program did.
    const std::vector<SentKey>& SentKeys() const { return m_sentKeys; }
    const std::u32string& TypedCharacters() const { return m_typed; }
    const std::vector<std::pair<int, bool>>& SentMouseButtons() const { return m_mouseButtons; }
    const std::vector<ScreenPoint>& CursorMoves() const { return m_cursorMoves; }
    const std::vector<HotKey>& HotKeys() const { return m_hotKeys; }
    const std::vector<WindowId>& Activations() const { return m_activations; }
    bool KeyboardObserved() const { return static_cast<bool>(m_keyObserver); }
    bool MouseObserved() const { return static_cast<bool>(m_mouseObserver); }
    bool MouseGrabbed() const { return static_cast<bool>(m_mouseGrab); }
    void ClearRecord();

    // The desktop and the user.
    /// Plays the user pressing a key with these modifiers: the hot-key handler gets the id of the first hot key
    /// registered for it. Returns whether a hot key took the key.
    bool PressHotKey(unsigned modifiers, int virtualKey);
    /// Makes the desktop refuse hot keys on this key and modifiers (another program holds it).
    void HoldHotKeyElsewhere(unsigned modifiers, int virtualKey);
    /// Delivers a key event to the keyboard observer, when one is running; updates the key state.
    void InjectKey(const KeyEvent& event);
    /// Delivers a mouse event to the grab when the mouse is grabbed, else to the observer.
    void InjectMouse(const MouseEvent& event);
    void SetKeyDown(int virtualKey, bool down);
    void SetCapsLock(bool on) { m_capsLock = on; }
    void SetCursorPosition(ScreenPoint point) { m_cursor = point; }
    /// Adds a shown window on top of the others.
    void AddWindow(WindowId window, QString title, QString windowClass, int x = 0, int y = 0, int width = 0,
                   int height = 0);
    /// A window as the program left it (moved, closed); null when unknown.
    const Window* FindWindowRecord(WindowId window) const;
    /// The window closes only ms after it is asked to, as a program that first ends what it was doing.
    void SetCloseDelay(WindowId window, int ms);
    void SetForegroundWindow(WindowId window) { m_foreground = window; }
    /// What KeyScan gives for a character (-1: no key).
    void SetKeyScan(char32_t character, int value) { m_keyScans[character] = value; }
    /// Characters TypeCharacter refuses (none by default).
    void RefuseCharacter(char32_t character) { m_refused.insert(character); }
    /// Whether synthesised keys reach the keyboard observer (marked injected); on by default.
    void SetEchoInjectedKeys(bool on) { m_echoInjected = on; }

private:
    // Marks closed the windows whose asked close has taken effect.
    void SettleCloses() const;
    std::vector<SentKey> m_sentKeys;
    std::u32string m_typed;
    std::vector<std::pair<int, bool>> m_mouseButtons;
    std::vector<ScreenPoint> m_cursorMoves;
    std::vector<HotKey> m_hotKeys;
    std::vector<std::pair<unsigned, int>> m_heldElsewhere;
    std::vector<WindowId> m_activations;
    std::vector<WindowClick> m_windowClicks;
    std::set<int> m_keysDown;
    std::set<char32_t> m_refused;
    mutable std::map<WindowId, Window> m_windows;
    std::vector<WindowId> m_stacking; // bottom to top
    std::map<char32_t, int> m_keyScans;
    HotKeyHandler m_hotKeyHandler;
    KeyObserver m_keyObserver;
    MouseObserver m_mouseObserver;
    MouseObserver m_mouseGrab;
    ScreenPoint m_cursor;
    WindowId m_foreground = 0;
    bool m_capsLock = false;
    bool m_echoInjected = true;
    std::shared_ptr<bool> m_alive;
};

} // namespace platform::input
