// Reading dialog templates from JSON resources.
#include "platform/ui/dialog_template.h"

#include "platform/ui/resources.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace platform::ui {
namespace {

// Reads dialog templates from JSON into a tree of controls and can list that tree flat.
// LoadDialogTemplate fetches the resource and passes its object to ParseDialogTemplate, from where
// ParseControls and ParseControl call each other down through group boxes and tab pages. A bad
// entry does not stop the reading: it is noted in an optional error list and the rest still loads.
// The table below ties kinds to their JSON names for lookups both ways, so a new kind needs an
// entry here and a larger array size.
constexpr std::array<std::pair<ControlKind, const char*>, 17> kKindNames = {{
    {ControlKind::Static, "static"},
    {ControlKind::Picture, "picture"},
    {ControlKind::Button, "button"},
    {ControlKind::PictureButton, "picture-button"},
    {ControlKind::Check, "check"},
    {ControlKind::Radio, "radio"},
    {ControlKind::Edit, "edit"},
    {ControlKind::Combo, "combo"},
    {ControlKind::DropList, "droplist"},
    {ControlKind::List, "list"},
    {ControlKind::Trackbar, "trackbar"},
    {ControlKind::Spin, "spin"},
    {ControlKind::Group, "group"},
    {ControlKind::Progress, "progress"},
    {ControlKind::Tabs, "tabs"},
    {ControlKind::RichEdit, "richedit"},
    {ControlKind::Colour, "colour"},
}};

// A null list means that the caller does not want the messages, so the parsing code can report
// without testing for it.
void Report(QStringList* errors, const QString& text) {
    if (errors) *errors << text;
}

// Declared ahead because the two parsers call each other: a control may hold a further array of
// controls.
std::vector<ControlTemplate> ParseControls(const QJsonArray& array, QStringList* errors);

// Fields that are missing or of another JSON type take a default, so {"kind": "check", "id": 5} is
// a complete entry. An unknown kind is the one failure: ok turns false and the result is not to be
// used. The row is provisional, as ParseControls replaces it when the key is absent.
ControlTemplate ParseControl(const QJsonObject& json, bool* ok, QStringList* errors) {
    ControlTemplate control;
    *ok = true;
    // A missing kind gives an empty name, which matches no table entry, so it is reported like a
    // misspelt one.
    const QString kindName = json.value("kind").toString();
    const auto kind = ControlKindFromName(kindName);
    if (!kind) {
        Report(errors, QStringLiteral("control %1: unknown kind \"%2\"").arg(json.value("id").toInt(-1)).arg(kindName));
        *ok = false;
        // Leaving here also skips the nested controls: a container of unknown kind takes its whole
        // content with it, under one message.
        return control;
    }
    control.kind = *kind;
    control.id = json.value("id").toInt(kStaticId);
    control.text = json.value("text").toString();
    control.tooltip = json.value("tooltip").toString();
    control.placeholder = json.value("placeholder").toString();
    control.row = json.value("row").toInt(0);
    control.col = json.value("col").toInt(0);
    // A span of 0 or less would cover no grid cell, so it becomes 1.
    control.rowSpan = std::max(1, json.value("rowSpan").toInt(1));
    control.colSpan = std::max(1, json.value("colSpan").toInt(1));
    control.width = json.value("width").toInt(0);
    control.height = json.value("height").toInt(0);
    for (const QJsonValue& item : json.value("items").toArray())
        control.items << item.toString();
    control.selected = json.value("selected").toInt(-1);
    control.checked = json.value("checked").toBool(false);
    control.hidden = json.value("hidden").toBool(false);
    control.disabled = json.value("disabled").toBool(false);
    control.isDefault = json.value("default").toBool(false);
    control.multiline = json.value("multiline").toBool(false);
    control.readOnly = json.value("readOnly").toBool(false);
    control.upperCase = json.value("upperCase").toBool(false);
    control.vertical = json.value("vertical").toBool(false);
    control.align = json.value("align").toString();
    control.group = json.value("group").toString();
    control.minimum = json.value("min").toInt(0);
    control.maximum = json.value("max").toInt(control.kind == ControlKind::Spin ? 100 : 100);
    // Falls back to the minimum read above rather than to 0: with "min" 5 and no "pos" the control
    // starts at 5.
    control.position = json.value("pos").toInt(control.minimum);
    control.picture = json.value("picture").toInt(0);
    control.palette = json.value("palette").toString();
    // An absent colour and an unreadable one both leave the field unset; the second is also
    // reported, and the control is kept.
    if (json.contains("colour")) {
        const QColor colour(json.value("colour").toString());
        if (colour.isValid())
            control.colour = colour;
        else
            Report(errors, QStringLiteral("control %1: bad colour").arg(control.id));
    }
    control.columns = std::max(1, json.value("columns").toInt(10));
    // Set only when the key is there, so that a missing label can be told from an empty one.
    if (json.contains("automatic")) control.automatic = json.value("automatic").toString();
    if (json.contains("other")) control.other = json.value("other").toString();
    // The recursion ends by itself, since a missing "controls" reads as an empty array.
    control.controls = ParseControls(json.value("controls").toArray(), errors);
    for (const QJsonValue& page : json.value("pages").toArray()) {
        const QJsonObject object = page.toObject();
        control.pages.push_back(
            {object.value("text").toString(), ParseControls(object.value("controls").toArray(), errors)});
    }
    // Tab texts given in "items" win; the page texts step in when there are none. This has to come
    // after the pages are read.
    if (control.kind == ControlKind::Tabs && control.items.isEmpty())
        for (const PageTemplate& page : control.pages)
            control.items << page.text;
    return control;
}

// Places follow the order of the file when they are left out: a control without "row" goes on the next row,
// one with only "col" goes on the row of the control before it.
std::vector<ControlTemplate> ParseControls(const QJsonArray& array, QStringList* errors) {
    std::vector<ControlTemplate> controls;
    // Starting at -1 puts a first control without a place on row 0. Three entries with no place,
    // only "col", and no place again get rows 0, 0 and 1.
    int lastRow = -1;
    for (const QJsonValue& value : array) {
        const QJsonObject json = value.toObject();
        bool ok = false;
        ControlTemplate control = ParseControl(json, &ok, errors);
        // A dropped control leaves lastRow alone, so it makes no empty row.
        if (!ok) continue;
        if (!json.contains("row")) control.row = json.contains("col") ? std::max(0, lastRow) : lastRow + 1;
        // Keeps the largest row so far, not the latest: after explicit rows 4 and 1, a control
        // without a place goes on row 5.
        lastRow = std::max(lastRow, control.row);
        controls.push_back(std::move(control));
    }
    return controls;
}

// Depth first: a control comes before its nested controls, then those of its pages, and all of
// these before its next sibling.
void Collect(const std::vector<ControlTemplate>& controls, std::vector<const ControlTemplate*>* out) {
    for (const ControlTemplate& control : controls) {
        out->push_back(&control);
        Collect(control.controls, out);
        for (const PageTemplate& page : control.pages)
            Collect(page.controls, out);
    }
}

} // namespace

QString ControlKindName(ControlKind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind) return QString::fromLatin1(name);
    return {};
}

// The match is exact, so "Check" does not find "check".
std::optional<ControlKind> ControlKindFromName(const QString& name) {
    for (const auto& [kind, text] : kKindNames)
        if (name == QLatin1String(text)) return kind;
    return std::nullopt;
}

DialogTemplate ParseDialogTemplate(const QJsonObject& json, QStringList* errors) {
    DialogTemplate result;
    result.id = json.value("id").toInt(0);
    result.caption = json.value("caption").toString();
    result.icon = json.value("icon").toInt(0);
    const QJsonObject font = json.value("font").toObject();
    result.fontFamily = font.value("family").toString();
    result.fontPoints = font.value("points").toInt(0);
    result.width = json.value("width").toInt(0);
    result.height = json.value("height").toInt(0);
    result.controls = ParseControls(json.value("controls").toArray(), errors);
    return result;
}

// Nothing is returned only when the resource is not found. Problems with single controls go to
// stderr, and the template comes back with what could be read.
std::optional<DialogTemplate> LoadDialogTemplate(int id) {
    const QString name = QStringLiteral("dialogs/%1.json").arg(id);
    const auto bytes = ReadResource(name);
    if (!bytes) return std::nullopt;
    QStringList errors;
    DialogTemplate result = ParseDialogTemplate(ParseJsonObject(*bytes, name), &errors);
    for (const QString& error : errors)
        std::fprintf(stderr, "dialog template %d: %s\n", id, qPrintable(error));
    // A template without an id takes the number it was asked for by; an id in the JSON is kept
    // even if it differs.
    if (result.id == 0) result.id = id;
    return result;
}

// The pointers lead into the argument's own vectors, so the template must outlive the list and its
// controls must not be added or removed meanwhile.
std::vector<const ControlTemplate*> AllControls(const DialogTemplate& dialogTemplate) {
    std::vector<const ControlTemplate*> out;
    Collect(dialogTemplate.controls, &out);
    return out;
}

} // namespace platform::ui
