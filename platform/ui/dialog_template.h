// Dialog templates: the controls of a window (id, kind, caption, items, ranges, grid place) read from JSON.
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::ui {

/// The control kinds a template can hold.
enum class ControlKind {
    Static,        ///< a text
    Picture,       ///< a picture by resource id
    Button,        ///< a push button
    PictureButton, ///< a picture that notifies clicks and flashes its border first
    Check,         ///< a check box
    Radio,         ///< a radio button; radios of one container and one "group" name are exclusive
    Edit,          ///< a one-line edit, or several lines with "multiline"
    Combo,         ///< a drop-down combo with an edit field
    DropList,      ///< a drop-down list
    List,          ///< a list box
    Trackbar,      ///< a slider
    Spin,          ///< a spin control with its number
    Group,         ///< a group box holding its own grid of controls
    Progress,      ///< a progress bar
    Tabs,          ///< a tab control: tabs only, or pages each holding a grid of controls
    RichEdit,      ///< a rich-edit control (from the rich-edit factory)
    Colour,        ///< a colour button with its palette popup
};

/// The template name of a kind ("check", "picture-button", ...) and back.
QString ControlKindName(ControlKind kind);
std::optional<ControlKind> ControlKindFromName(const QString& name);

/// Id of a control that is never addressed (labels), as the resource compiler's IDC_STATIC.
inline constexpr int kStaticId = -1;

struct ControlTemplate;

/// One page of a tab control.
struct PageTemplate {
    QString text;
    std::vector<ControlTemplate> controls;
};

/// One control of a template. Unset numbers keep their defaults.
struct ControlTemplate {
    int id = kStaticId;
    ControlKind kind = ControlKind::Static;
    QString text;
    QString tooltip;
    QString placeholder; ///< an edit's grey hint while it is empty
    int row = 0;
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
    int width = 0;  ///< minimum width in pixels, 0 for the natural width
    int height = 0; ///< minimum height in pixels, 0 for the natural height
    QStringList items;
    int selected = -1;
    bool checked = false;
    bool hidden = false;
    bool disabled = false;
    bool isDefault = false;
    bool multiline = false;
    bool readOnly = false;
    bool upperCase = false; ///< lists and combos show their items in capitals
    bool vertical = false;  ///< trackbars and progress bars
    QString align;          ///< statics: "left", "center" or "right"
    QString group;          ///< radios: the exclusive group within the container
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int picture = 0; ///< pictures and picture buttons: the picture's resource id
    QString palette; ///< colour buttons: "text" or "highlight"
    std::optional<QColor> colour;
    int columns = 10;                      ///< colour buttons: columns of the colour grid
    std::optional<QString> automatic;      ///< colour buttons: label of the automatic entry
    std::optional<QString> other;          ///< colour buttons: label of the entry that opens the colour dialog
    std::vector<ControlTemplate> controls; ///< group boxes: their controls
    std::vector<PageTemplate> pages;       ///< tab controls: their pages
};

/// A whole dialog template.
struct DialogTemplate {
    int id = 0;
    QString caption;
    int icon = 0;
    QString fontFamily;
    int fontPoints = 0;
    int width = 0;
    int height = 0;
    std::vector<ControlTemplate> controls;
};

/// Reads a template from its JSON text. Unknown kinds and malformed entries are reported in `errors` and
/// skipped; the rest of the template still loads.
DialogTemplate ParseDialogTemplate(const QJsonObject& json, QStringList* errors = nullptr);

/// The template "dialogs/<id>.json" of the resource folders (see SetResourceFolders), or nothing when no
/// folder has it.
std::optional<DialogTemplate> LoadDialogTemplate(int id);

/// Every control of the template, nested ones included, in template order.
std::vector<const ControlTemplate*> AllControls(const DialogTemplate& dialogTemplate);

} // namespace platform::ui
