// Menus read from the resources, built as QMenus of command ids, and shown through the dialog seam.
#include "platform/ui/menus.h"

#include "platform/ui/dialog_service.h"
#include "platform/ui/mdi.h"
#include "platform/ui/resources.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>

namespace platform::ui {
namespace {

// Turns JSON menu descriptions into a tree of MenuItem values, and that tree into QMenus whose
// actions carry command ids. LoadMenuTemplate reads and parses the resource, BuildMenu makes the
// widgets and, given a frame, ties the actions to its commands, and MenuActionId reads back the
// "commandId" property that BuildMenu wrote. Parsing, building and id collection recurse into
// nested items; absent JSON fields take defaults, so a missing "items" array ends the parsing
// recursion.
std::vector<MenuItem> ParseItems(const QJsonArray& array) {
    std::vector<MenuItem> items;
    for (const QJsonValue& value : array) {
        const QJsonObject json = value.toObject();
        MenuItem item;
        item.id = json.value("id").toInt(0);
        item.text = json.value("text").toString();
        item.separator = json.value("separator").toBool(false);
        item.checked = json.value("checked").toBool(false);
        item.disabled = json.value("disabled").toBool(false);
        item.items = ParseItems(json.value("items").toArray());
        items.push_back(std::move(item));
    }
    return items;
}

void CollectIds(const QMenu& menu, std::vector<int>* ids) {
    for (QAction* action : menu.actions()) {
        // A sub-menu contributes its children's ids, not one of its own. Separators carry no
        // "commandId" property and read as 0, so 57635, a separator and a sub-menu holding 57636
        // give {57635, 57636}.
        if (action->menu())
            CollectIds(*action->menu(), ids);
        else if (const int id = MenuActionId(action))
            ids->push_back(id);
    }
}

} // namespace

std::optional<MenuTemplate> LoadMenuTemplate(int id) {
    const QString name = QStringLiteral("menus/%1.json").arg(id);
    const auto bytes = ReadResource(name);
    if (!bytes) return std::nullopt;
    const QJsonObject json = ParseJsonObject(*bytes, name);
    // Without an "id" in the JSON, the template takes the requested id.
    return MenuTemplate{json.value("id").toInt(id), ParseItems(json.value("items").toArray())};
}

QMenu* BuildMenu(const std::vector<MenuItem>& items, QWidget* parent, MdiFrame* frame) {
    auto* menu = new QMenu(parent);
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        if (!item.items.empty()) {
            // The new menu is the sub-menu's parent, so deleting the top menu deletes the whole
            // tree.
            QMenu* sub = BuildMenu(item.items, menu, frame);
            sub->setTitle(item.text);
            menu->addMenu(sub);
            continue;
        }
        QAction* action = menu->addAction(item.text);
        action->setData(item.id);
        action->setProperty("commandId", item.id);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setEnabled(!item.disabled);
        // Id 0 means no command, so such an action is never bound. Without a frame the actions
        // keep the checked and enabled state of the template.
        if (frame && item.id) frame->AddCommandAction(action, item.id);
    }
    return menu;
}

int MenuActionId(const QAction* action) {
    return action ? action->property("commandId").toInt() : 0;
}

std::vector<int> MenuCommandIds(const QMenu& menu) {
    std::vector<int> ids;
    CollectIds(menu, &ids);
    return ids;
}

int TrackPopupMenu(QMenu& menu, const QPoint& globalPosition) {
    return Dialogs().ShowPopupMenu(menu, globalPosition);
}

} // namespace platform::ui
