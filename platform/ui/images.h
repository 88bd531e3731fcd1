// Icons, pictures and image lists by resource id, from the icon theme or drawn in code.
#pragma once

#include <QIcon>
#include <QJsonObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform::ui {

/// An image list: images of one size, addressed by index (the ribbon's small and large images).
struct ImageList {
    int size = 16;
    std::vector<QIcon> images;
    /// The image at index, or a null icon for -1, indexes past the end and indexes the list leaves out.
    QIcon At(int index) const;
};

/// The icon of a resource id, as the program's "images.json" describes it ("icons" table). A missing id gives
/// a drawn neutral square, never a crash, so missing art shows plainly in the window.
QIcon IconById(int id);

/// The picture of a resource id ("pictures" table of "images.json", then the "icons" table), at the size
/// the table gives (32 pixels by default).
QPixmap PictureById(int id);

/// The image list of a resource id ("imageLists" table of "images.json"); an empty list when missing. Its
/// images are given either as an array (index = place) or as an object keyed by index, which may leave
/// indexes out.
const ImageList& ImageListById(int id);

/// One image drawn from a description, on a square of size pixels. Kinds: {"theme": "<icon name>", "tint":
/// colour} an icon of the installed themes (Adwaita first) painted in the tint; {"draw": "badge"|"swatch"|
/// "cursor"|"text"|"lines"|"words"|"flag"|"pointer"|"symbol"|"numbering"|"blank", ...} a picture drawn in code;
/// {"layers": [...]} descriptions placed on a 16-unit grid; {"file": "pictures/x.png"} a file of the resource
/// folders. Any description may name a shape of the "shapes" table ("use"), add a corner picture
/// ("overlay") and give a simpler form for 16 pixels and less ("small"). Colours are "#rrggbb" or a name of
/// the pictures' palette. resources/README.md describes every field. What cannot be drawn gives the neutral
/// square.
QPixmap RenderImage(const QJsonObject& description, int size);

/// What keeps a description from drawing as intended: unknown kinds, shapes, symbols or colours, theme icons
/// or files that are not installed, a description of nothing. Empty when it draws as described.
QStringList ImageProblems(const QJsonObject& description);

/// True when the icon is the neutral square that stands in for missing art (or is null).
bool IsPlaceholderIcon(const QIcon& icon);

/// The path of a themed icon by name, searched in Adwaita then hicolor (scalable first), or empty.
QString ThemeIconPath(const QString& name);

/// Forgets every image read so far, so that tests that change the resource folders see their own tables.
void ResetImageCache();

} // namespace platform::ui
