// Command handlers by id and their routing along the chain of targets.
#include "platform/ui/command.h"

#include <QAction>

#include <cstdio>
#include <cstdlib>

namespace platform::ui {
namespace {

// Binds handlers to command ids and finds the handler for an id by walking a chain of targets.
// Each target keeps one table for commands and one for updates, searched in binding order, so the
// first range that holds the id wins. A command stops at the first target that handles it; a state
// request stops at the first update handler, and the result can then be applied to a menu action.
// The application target and the handler for unknown ids are single values shared by the whole
// program.
CommandTarget*& Application() {
    static CommandTarget* target = nullptr;
    return target;
}

UnknownIdHandler& UnknownIds() {
    static UnknownIdHandler handler;
    return handler;
}

} // namespace

UnknownIdHandler SetUnknownIdHandler(UnknownIdHandler handler) {
    UnknownIdHandler previous = std::move(UnknownIds());
    UnknownIds() = std::move(handler);
    return previous;
}

void ReportUnknownId(const QString& message) {
    // A handler put in place replaces both the message and the abort, so a test can catch the
    // report and go on.
    if (UnknownIds()) {
        UnknownIds()(message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (std::getenv("TELLARO_TEST")) {
        std::fprintf(stderr, "an id that no template has was used: the test run stops here\n");
        std::fflush(stderr);
        std::abort();
    }
}

void CommandTarget::OnCommand(int id, std::function<void()> handler) {
    // A single id is stored as a range of one, and the wrapper drops the id, so both kinds of
    // binding share one table and one search.
    m_commands.push_back({id, id, [handler = std::move(handler)](int) { handler(); }});
}

void CommandTarget::OnCommandRange(int first, int last, std::function<void(int)> handler) {
    m_commands.push_back({first, last, std::move(handler)});
}

void CommandTarget::OnUpdateCommand(int id, std::function<void(CommandUI&)> handler) {
    m_updates.push_back({id, id, std::move(handler)});
}

void CommandTarget::OnUpdateCommandRange(int first, int last, std::function<void(CommandUI&)> handler) {
    m_updates.push_back({first, last, std::move(handler)});
}

bool CommandTarget::HandleCommand(int id) {
    for (const CommandBinding& binding : m_commands)
        if (id >= binding.first && id <= binding.last) {
            // A copy: the handler may bind handlers or destroy views, not this target's table.
            auto handler = binding.handler;
            handler(id);
            return true;
        }
    return false;
}

bool CommandTarget::HandleUpdate(CommandUI& ui) {
    for (const UpdateBinding& binding : m_updates)
        if (ui.Id() >= binding.first && ui.Id() <= binding.last) {
            binding.handler(ui);
            return true;
        }
    return false;
}

bool CommandTarget::HasCommandHandler(int id) const {
    for (const CommandBinding& binding : m_commands)
        if (id >= binding.first && id <= binding.last) return true;
    return false;
}

bool RouteCommand(const std::vector<CommandTarget*>& chain, int id) {
    for (CommandTarget* target : chain)
        if (target && target->HandleCommand(id)) return true;
    return false;
}

CommandUI RouteUpdate(const std::vector<CommandTarget*>& chain, int id) {
    CommandUI ui(id);
    for (CommandTarget* target : chain)
        if (target && target->HandleUpdate(ui)) {
            // A handler that only checks or renames leaves the element enabled when the command has a handler.
            if (!ui.enabled()) {
                // The whole chain is asked, not just the targets after this one. If a view's
                // handler only sets the text and the application handles the command, the element
                // ends up enabled; if no target handles it, it is disabled and marked unhandled.
                bool handled = false;
                for (CommandTarget* t : chain)
                    handled = handled || (t && t->HasCommandHandler(id));
                ui.Enable(handled);
                ui.SetUnhandled(!handled);
            }
            return ui;
        }
    bool handled = false;
    for (CommandTarget* target : chain)
        handled = handled || (target && target->HasCommandHandler(id));
    ui.Enable(handled);
    ui.SetUnhandled(!handled);
    return ui;
}

void SetApplicationCommandTarget(CommandTarget* target) {
    Application() = target;
}
CommandTarget* ApplicationCommandTarget() {
    return Application();
}

ActionElement::ActionElement(QAction* action, int id) : m_action(action), m_id(id) {}

void ActionElement::ApplyCommandState(const CommandUI& ui) {
    if (!m_action) return;
    if (ui.enabled()) m_action->setEnabled(*ui.enabled());
    if (ui.check()) {
        // An action that is not checkable shows no mark, so this comes before setChecked; state 2
        // counts as checked here.
        m_action->setCheckable(true);
        m_action->setChecked(*ui.check() != 0);
    }
    if (ui.text()) m_action->setText(*ui.text());
}

} // namespace platform::ui
