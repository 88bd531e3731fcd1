// Commands by id: targets with command maps, update handlers (enable, check, text) and routing along a chain.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAction;

namespace platform::ui {

/// The state an update handler gives a command's elements (ribbon buttons, menu items, tasks).
class CommandUI {
public:
    explicit CommandUI(int id) : m_id(id) {}
    int Id() const { return m_id; }
    void Enable(bool enabled = true) { m_enabled = enabled; }
    /// 0 unchecked, 1 checked, 2 indeterminate.
    void SetCheck(int state = 1) { m_check = state; }
    void SetRadio(bool on = true) { m_check = on ? 1 : 0; }
    void SetText(const QString& text) { m_text = text; }

    /// What the handler set; an unset value leaves the element as it is.
    std::optional<bool> enabled() const { return m_enabled; }
    std::optional<int> check() const { return m_check; }
    std::optional<QString> text() const { return m_text; }
    /// True when the command has no handler and no update handler decided its state: the element is disabled for
    /// that reason alone (a button that only opens its drop-down may still be used).
    bool unhandled() const { return m_unhandled; }
    void SetUnhandled(bool unhandled) { m_unhandled = unhandled; }

private:
    int m_id;
    bool m_unhandled = false;
    std::optional<bool> m_enabled;
    std::optional<int> m_check;
    std::optional<QString> m_text;
};

/// Anything commands are routed to: a view, a document, a frame, the application. Handlers are bound by id
/// (BindCommandMap, or the On... functions).
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    void OnCommand(int id, std::function<void()> handler);
    void OnCommandRange(int first, int last, std::function<void(int id)> handler);
    void OnUpdateCommand(int id, std::function<void(CommandUI&)> handler);
    void OnUpdateCommandRange(int first, int last, std::function<void(CommandUI&)> handler);

    /// Runs this target's handler of the command; false when it has none.
    virtual bool HandleCommand(int id);
    /// Runs this target's update handler of the command; false when it has none.
    virtual bool HandleUpdate(CommandUI& ui);
    /// True when this target has a handler of the command.
    virtual bool HasCommandHandler(int id) const;

    template <class T> struct Entry;

private:
    struct CommandBinding {
        int first;
        int last;
        std::function<void(int)> handler;
    };
    struct UpdateBinding {
        int first;
        int last;
        std::function<void(CommandUI&)> handler;
    };
    std::vector<CommandBinding> m_commands;
    std::vector<UpdateBinding> m_updates;
};

/// One entry of a command map of class T, made with CommandEntry, CommandRangeEntry, UpdateEntry and
/// UpdateRangeEntry.
template <class T> struct CommandMapEntry {
    int first;
    int last;
    void (T::*command)() = nullptr;
    void (T::*commandRange)(int) = nullptr;
    void (T::*update)(CommandUI&) = nullptr;
};

template <class T> using CommandMap = std::vector<CommandMapEntry<T>>;

template <class T> CommandMapEntry<T> CommandEntry(int id, void (T::*handler)()) {
    return {id, id, handler, nullptr, nullptr};
}
template <class T> CommandMapEntry<T> CommandRangeEntry(int first, int last, void (T::*handler)(int)) {
    return {first, last, nullptr, handler, nullptr};
}
template <class T> CommandMapEntry<T> UpdateEntry(int id, void (T::*handler)(CommandUI&)) {
    return {id, id, nullptr, nullptr, handler};
}
template <class T> CommandMapEntry<T> UpdateRangeEntry(int first, int last, void (T::*handler)(CommandUI&)) {
    return {first, last, nullptr, nullptr, handler};
}

/// Binds a command map's entries to a target (usually `self` is the target itself).
template <class T> void BindCommandMap(T* self, const CommandMap<T>& map) {
    for (const CommandMapEntry<T>& entry : map) {
        if (entry.command) {
            auto member = entry.command;
            self->OnCommand(entry.first, [self, member] { (self->*member)(); });
        } else if (entry.commandRange) {
            auto member = entry.commandRange;
            self->OnCommandRange(entry.first, entry.last, [self, member](int id) { (self->*member)(id); });
        } else if (entry.update) {
            auto member = entry.update;
            self->OnUpdateCommandRange(entry.first, entry.last, [self, member](CommandUI& ui) { (self->*member)(ui); });
        }
    }
}

/// An id that reaches nothing is reported here: a control id that the dialog's template does not have, or a
/// command that no target handles and that no ribbon element or menu item carries. Such an id would do nothing,
/// silently. The message goes to the standard error; in a test run (TELLARO_TEST set in the environment) the
/// program stops there, so the test that used the id fails. The tests of this check put their own handler in
/// place; SetUnknownIdHandler returns the one it replaces (an empty handler restores the default).
using UnknownIdHandler = std::function<void(const QString& message)>;
UnknownIdHandler SetUnknownIdHandler(UnknownIdHandler handler);
void ReportUnknownId(const QString& message);

/// Offers the command to each target of the chain in order until one handles it; true when one did.
bool RouteCommand(const std::vector<CommandTarget*>& chain, int id);

/// The state of a command along the chain: the first update handler found decides; with none, the command is
/// enabled when some target of the chain handles it and disabled otherwise.
CommandUI RouteUpdate(const std::vector<CommandTarget*>& chain, int id);

/// An element that sends a command id and shows its state (a ribbon button, a menu item, a task).
class CommandElement {
public:
    virtual ~CommandElement() = default;
    virtual int CommandId() const = 0;
    virtual void ApplyCommandState(const CommandUI& ui) = 0;
};

/// A menu action that follows its command's state: enabled, check or radio mark, and text.
class ActionElement : public CommandElement {
public:
    ActionElement(QAction* action, int id);
    int CommandId() const override { return m_id; }
    void ApplyCommandState(const CommandUI& ui) override;

private:
    QPointer<QAction> m_action;
    int m_id;
};

/// The application's own target, last in every chain (set once by the application object).
void SetApplicationCommandTarget(CommandTarget* target);
CommandTarget* ApplicationCommandTarget();

} // namespace platform::ui
