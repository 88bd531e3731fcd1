// Icons, pictures and image lists by resource id, from the icon theme or drawn in code.
#pragma once

#include <QIcon>
#include <QJsonObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <vector>

namespace platform::ui {

/// An image list: images of one size, addressed by index (the ribbon's small and large images).
struct ImageList {
    int size = 16;
    std::vector<QIcon> images;
    /// The image at index, or a null icon for -1 and indexes past the end.
    QIcon At(int index) const;
};

/// The icon of a resource id, as the program's "images.json" describes it ("icons" table). A missing id gives
/// a drawn neutral square, never a crash, so missing art shows plainly in the window.
QIcon IconById(int id);

/// The picture of a resource id ("pictures" table of "images.json", then the "icons" table), at the size
/// the table gives (32 pixels by default).
QPixmap PictureById(int id);

/// The image list of a resource id ("imageLists" table of "images.json"); an empty list when missing.
const ImageList& ImageListById(int id);

/// One image drawn from a description: {"theme": "<icon name>", "tint": "#rrggbb"} takes an icon of the
/// installed themes (Adwaita first) and paints it in the tint; {"draw": "badge", "text": "A", "colour":
/// "#rrggbb", "shape": "circle" or "square"} draws a coloured badge with a letter; {"draw": "swatch",
/// "colour": ...} a colour square; {"draw": "cursor", "cursor": <id>} the picture of a drawn pointer;
/// {"file": "pictures/x.png"} a file of the resource folders.
QPixmap RenderImage(const QJsonObject& description, int size);

/// The path of a themed icon by name, searched in Adwaita then hicolor (scalable first), or empty.
QString ThemeIconPath(const QString& name);

/// Forgets every image read so far, so that tests that change the resource folders see their own tables.
void ResetImageCache();

} // namespace platform::ui
