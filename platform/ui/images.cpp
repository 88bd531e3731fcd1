// Icons, pictures and image lists by resource id: the tables of "images.json", theme icons and drawn images.
#include "platform/ui/images.h"

#include "platform/ui/cursors.h"
#include "platform/ui/resources.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace platform::ui {
namespace {

constexpr int kDefaultPictureSize = 32;
const QStringList kThemeRoots = {QStringLiteral("/usr/share/icons/Adwaita"),
                                 QStringLiteral("/usr/share/icons/hicolor")};
const QStringList kSizeFolders = {QStringLiteral("scalable"), QStringLiteral("48x48"), QStringLiteral("32x32"),
                                  QStringLiteral("24x24"), QStringLiteral("16x16")};

struct Tables {
    bool loaded = false;
    QJsonObject icons;
    QJsonObject pictures;
    QJsonObject imageLists;
    std::map<int, QIcon> iconCache;
    std::map<int, QPixmap> pictureCache;
    std::map<int, ImageList> listCache;
    QHash<QString, QString> themeIndex;
    bool themeIndexed = false;
};

Tables& State() {
    static Tables tables;
    return tables;
}

// Tables of earlier folders win over later ones, entry by entry.
void LoadTables() {
    Tables& t = State();
    if (t.loaded) return;
    t.loaded = true;
    const QStringList files = FindResources(QStringLiteral("images.json"));
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        QFile file(*it);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QJsonObject json = ParseJsonObject(file.readAll(), *it);
        for (const auto& [key, target] : {std::pair{"icons", &t.icons}, std::pair{"pictures", &t.pictures},
                                          std::pair{"imageLists", &t.imageLists}}) {
            const QJsonObject table = json.value(QLatin1String(key)).toObject();
            for (auto entry = table.begin(); entry != table.end(); ++entry)
                target->insert(entry.key(), entry.value());
        }
    }
}

void IndexThemes() {
    Tables& t = State();
    if (t.themeIndexed) return;
    t.themeIndexed = true;
    for (const QString& root : kThemeRoots)
        for (const QString& sizeFolder : kSizeFolders) {
            QDir base(root + QLatin1Char('/') + sizeFolder);
            for (const QString& category : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                for (const QFileInfo& info : QDir(base.filePath(category)).entryInfoList(QDir::Files)) {
                    QString name = info.fileName();
                    for (const char* suffix : {".symbolic.png", ".svg", ".png"})
                        if (name.endsWith(QLatin1String(suffix))) {
                            name.chop(int(qstrlen(suffix)));
                            break;
                        }
                    if (!t.themeIndex.contains(name)) t.themeIndex.insert(name, info.filePath());
                }
        }
}

QColor ColourOf(const QJsonObject& description, const char* key, QColor fallback) {
    const QColor colour(description.value(QLatin1String(key)).toString());
    return colour.isValid() ? colour : fallback;
}

QPixmap Transparent(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap DrawBadge(const QJsonObject& description, int size) {
    QPixmap pixmap = Transparent(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = ColourOf(description, "colour", QColor(0x60, 0x7d, 0x8b));
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    QPainterPath path;
    if (description.value("shape").toString() == QLatin1String("circle"))
        path.addEllipse(box);
    else
        path.addRoundedRect(box, size / 5.0, size / 5.0);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, colour.lighter(125));
    gradient.setColorAt(1, colour.darker(115));
    painter.fillPath(path, gradient);
    painter.setPen(QPen(colour.darker(150), 1));
    painter.drawPath(path);
    const QString text = description.value("text").toString();
    if (!text.isEmpty()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(std::max(6, int(size * (text.size() > 2 ? 0.36 : text.size() > 1 ? 0.46 : 0.62))));
        painter.setFont(font);
        painter.setPen(ColourOf(description, "textColour", Qt::white));
        painter.drawText(box, Qt::AlignCenter, text);
    }
    return pixmap;
}

QPixmap DrawSwatch(const QJsonObject& description, int size) {
    QPixmap pixmap = Transparent(size);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(1, 1, size - 2, size - 2), ColourOf(description, "colour", Qt::black));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(QRect(0, 0, size - 1, size - 1));
    return pixmap;
}

QPixmap Tinted(QPixmap pixmap, const QColor& tint) {
    if (!tint.isValid()) return pixmap;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), tint);
    return pixmap;
}

QPixmap Neutral(int size) {
    QJsonObject description;
    description.insert("colour", "#b0bec5");
    return DrawBadge(description, size);
}

QIcon IconFromDescription(const QJsonObject& description) {
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(RenderImage(description, size));
    return icon;
}

} // namespace

QIcon ImageList::At(int index) const {
    if (index < 0 || index >= int(images.size())) return {};
    return images[size_t(index)];
}

QString ThemeIconPath(const QString& name) {
    IndexThemes();
    return State().themeIndex.value(name);
}

QPixmap RenderImage(const QJsonObject& description, int size) {
    const QString draw = description.value("draw").toString();
    if (draw == QLatin1String("badge")) return DrawBadge(description, size);
    if (draw == QLatin1String("swatch")) return DrawSwatch(description, size);
    if (description.contains("theme")) {
        const QString path = ThemeIconPath(description.value("theme").toString());
        if (!path.isEmpty()) {
            const QPixmap pixmap = QIcon(path).pixmap(size, size);
            if (!pixmap.isNull()) return Tinted(pixmap, ColourOf(description, "tint", QColor()));
        }
    }
    if (description.contains("file")) {
        const QStringList paths = FindResources(description.value("file").toString());
        if (!paths.isEmpty()) {
            const QPixmap pixmap(paths.first());
            if (!pixmap.isNull()) return pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    return Neutral(size);
}

QIcon IconById(int id) {
    LoadTables();
    Tables& t = State();
    if (auto it = t.iconCache.find(id); it != t.iconCache.end()) return it->second;
    const QString key = QString::number(id);
    QJsonObject description = t.icons.value(key).toObject();
    if (description.isEmpty()) description = t.pictures.value(key).toObject();
    const QIcon icon = IconFromDescription(description);
    t.iconCache.emplace(id, icon);
    return icon;
}

QPixmap PictureById(int id) {
    LoadTables();
    Tables& t = State();
    if (auto it = t.pictureCache.find(id); it != t.pictureCache.end()) return it->second;
    const QString key = QString::number(id);
    QJsonObject description = t.pictures.value(key).toObject();
    if (description.isEmpty()) description = t.icons.value(key).toObject();
    const int size = description.value("size").toInt(kDefaultPictureSize);
    const QPixmap pixmap = RenderImage(description, size);
    t.pictureCache.emplace(id, pixmap);
    return pixmap;
}

const ImageList& ImageListById(int id) {
    LoadTables();
    Tables& t = State();
    if (auto it = t.listCache.find(id); it != t.listCache.end()) return it->second;
    const QJsonObject json = t.imageLists.value(QString::number(id)).toObject();
    ImageList list;
    list.size = json.value("size").toInt(16);
    for (const QJsonValue& image : json.value("images").toArray())
        list.images.push_back(IconFromDescription(image.toObject()));
    return t.listCache.emplace(id, std::move(list)).first->second;
}

void ResetImageCache() {
    Tables& t = State();
    t.loaded = false;
    t.icons = {};
    t.pictures = {};
    t.imageLists = {};
    t.iconCache.clear();
    t.pictureCache.clear();
    t.listCache.clear();
}

} // namespace platform::ui
