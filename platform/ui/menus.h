// Menus by resource id ("menus/<id>.json"): items that send command ids, and popup menus through the seam.
#pragma once

#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace platform::ui {

class MdiFrame;

/// One item of a menu: a command, a separator or a sub-menu (items not empty).
struct MenuItem {
    int id = 0;
    QString text;
    bool separator = false;
    bool checked = false;
    bool disabled = false;
    std::vector<MenuItem> items;
};

/// A menu of the resources: {"id": 119, "items": [{"id": 57635, "text": "Couper"}, {"separator": true},
/// {"text": "Edition", "items": [...]}]}.
struct MenuTemplate {
    int id = 0;
    std::vector<MenuItem> items;
};

/// The menu "menus/<id>.json" of the resource folders, or nothing.
std::optional<MenuTemplate> LoadMenuTemplate(int id);

/// A menu of the items; each command action holds its id as its data ("commandId" property too). With a
/// frame, the actions send their ids to it and follow the update handlers.
QMenu* BuildMenu(const std::vector<MenuItem>& items, QWidget* parent, MdiFrame* frame = nullptr);

/// The command id of an action of a menu built here (0 for none).
int MenuActionId(const QAction* action);

/// The ids of the menu's command actions, sub-menus included, in order.
std::vector<int> MenuCommandIds(const QMenu& menu);

/// Shows a menu at a screen position and waits for the choice, through the dialog seam (tests answer it);
/// returns the chosen command id, 0 when the menu was closed without one.
int TrackPopupMenu(QMenu& menu, const QPoint& globalPosition);

} // namespace platform::ui
