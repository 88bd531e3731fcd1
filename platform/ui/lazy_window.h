// A window made at its first use rather than with the program: the pointer of a window that a program makes once
// and keeps hidden until it is asked for. Once its maker is given, any read of the pointer (->, *, a test, a
// comparison, a conversion) makes the window first, so code written for a window that always exists finds it
// made, with everything its making sets. Before the maker is given, and after the window is forgotten, it reads
// as the null pointer it was.
#pragma once

#include <functional>
#include <utility>

namespace platform::ui {

template <class W> class LazyWindow {
public:
    LazyWindow() = default;
    LazyWindow(const LazyWindow&) = delete;
    LazyWindow& operator=(const LazyWindow&) = delete;

    // The window set directly (made by hand, or null to forget it); a maker not yet used is dropped.
    LazyWindow& operator=(W* window) {
        m_window = window;
        m_maker = nullptr;
        return *this;
    }

    // Gives how the window is made; it is made at the first read. The maker sets the pointer (operator=) as soon
    // as the window exists, before its controls are filled, so that its own making finds it.
    void MakeWith(std::function<void()> maker) {
        if (!m_window) m_maker = std::move(maker);
    }
    // Makes the window now if it has a maker and is not made yet.
    W* Make() const {
        if (!m_window && m_maker) {
            std::function<void()> maker = std::move(m_maker);
            m_maker = nullptr;
            maker();
        }
        return m_window;
    }
    // The window if it is made, without making it.
    W* Made() const { return m_window; }
    // True while the window waits for its first read.
    bool Waiting() const { return !m_window && m_maker != nullptr; }

    // Reading the pointer makes the window: that is why a const one makes it too.
    W* operator->() const { return Make(); }
    W& operator*() const { return *Make(); }
    operator W*() const { return Make(); }

private:
    mutable W* m_window = nullptr;
    mutable std::function<void()> m_maker;
};

} // namespace platform::ui
