// Drawing of the launcher's pictures: rounded tiles with the programs' names, and pages of French text.
#include "portalis/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace portalis {

namespace {

// Every picture is drawn in code on a new pixmap and handed out by number through PanelPicture.
// Small helpers prepare the pixmap and painter and add shapes, and the functions that return a
// whole picture lay text over them at fixed pixel positions. Nothing is cached, so each call draws
// again. Pixmaps need the application object, so it must exist before a picture or the icon is
// asked for.
const QColor kInk(0x26, 0x32, 0x38);
const QColor kBlue(0x15, 0x65, 0xc0);
const QColor kGreen(0x2e, 0x7d, 0x32);
const QColor kOrange(0xe6, 0x51, 0x00);

QFont Font(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixels rather than points: the text must fit rectangles given in pixels, whatever the
    // screen's resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QPixmap Blank(int width, int height, const QColor& colour = Qt::white) {
    QPixmap pixmap(width, height);
    // A new QPixmap has undefined content until it is filled.
    pixmap.fill(colour);
    return pixmap;
}

void Begin(QPainter& painter) {
    // The hints belong to the painter, not the pixmap, so each new painter needs this call.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

// A rounded tile in a colour with a light top.
void Tile(QPainter& painter, const QRectF& rect, const QColor& colour) {
    // Both ends lie on the left edge, so the colour changes only from top to bottom.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, colour.lighter(125));
    gradient.setColorAt(1, colour);
    QPainterPath path;
    path.addRoundedRect(rect, 10, 10);
    painter.fillPath(path, gradient);
}

// A tile with a program's initial in a disc, its name and what it does.
QPixmap ProgramTile(const QString& name, const QString& role, const QColor& colour) {
    QPixmap pixmap = Blank(200, 80);
    QPainter painter(&pixmap);
    Begin(painter);
    // One pixel is left free on each side, which keeps the smoothed edge inside the pixmap.
    Tile(painter, QRectF(1, 1, 198, 78), colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(12, 16, 48, 48));
    painter.setPen(colour);
    painter.setFont(Font(30, true));
    // The initial uses the disc's own rectangle and is thus centred in it: "M" for "Morello2".
    painter.drawText(QRectF(12, 16, 48, 48), Qt::AlignCenter, name.left(1));
    painter.setPen(Qt::white);
    painter.setFont(Font(20, true));
    // The disc ends at 12 + 48 = 60, so text at 70 keeps a gap of 10, and its column ends at 196,
    // inside the tile's 199.
    painter.drawText(QRectF(70, 14, 126, 30), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setFont(Font(11));
    painter.drawText(QRectF(70, 44, 126, 24), Qt::AlignLeft | Qt::AlignVCenter, role);
    return pixmap;
}

// A speaking head in profile with sound waves, in a box of the given size at (x, y).
void SpeakingHead(QPainter& painter, qreal x, qreal y, qreal size, const QColor& colour) {
    // The shape is laid out on a grid of 32 units: size 32 gives s = 1, size 72 gives s = 2.25.
    const qreal s = size / 32.0;
    QPainterPath head;
    // One closed outline facing right: from the foot of the neck up the back, over the skull in
    // two curves, out to the nose at (23, 16), then down the chin and the front of the neck.
    head.moveTo(x + 8 * s, y + 30 * s);
    head.lineTo(x + 8 * s, y + 22 * s);
    head.cubicTo(x + 2 * s, y + 18 * s, x + 2 * s, y + 4 * s, x + 12 * s, y + 3 * s);
    head.cubicTo(x + 20 * s, y + 2 * s, x + 22 * s, y + 8 * s, x + 21 * s, y + 11 * s);
    head.lineTo(x + 23 * s, y + 16 * s);
    head.lineTo(x + 20 * s, y + 17 * s);
    head.lineTo(x + 20 * s, y + 22 * s);
    head.lineTo(x + 15 * s, y + 22 * s);
    head.lineTo(x + 15 * s, y + 30 * s);
    head.closeSubpath();
    painter.fillPath(head, colour);
    QPen pen(colour, 2 * s, Qt::SolidLine, Qt::RoundCap);
    // This pen and the empty brush stay set on return, so callers choose their own before drawing
    // on.
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        // Radii of 5 and 9 units around (24, 14). With half the pen's width the outer wave reaches
        // 34 units, past the 32 of the box: from x = 8 at size 32 that is 42, still left of the
        // text at 48 in VoicesTile.
        const qreal r = (5 + 4 * i) * s;
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock; from -40
        // over 80 degrees the arc opens evenly to the right.
        painter.drawArc(QRectF(x + 24 * s - r, y + 14 * s - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
    }
}

QPixmap VoicesTile() {
    QPixmap pixmap = Blank(200, 40);
    QPainter painter(&pixmap);
    Begin(painter);
    Tile(painter, QRectF(1, 1, 198, 38), kOrange);
    SpeakingHead(painter, 8, 4, 32, Qt::white);
    painter.setPen(Qt::white);
    painter.setFont(Font(12, true));
    painter.drawText(QRectF(48, 2, 148, 36), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QString::fromUtf8("Installer les voix de synthèse"));
    return pixmap;
}

QPixmap XpChoice(bool ticked) {
    QPixmap pixmap = Blank(200, 40);
    QPainter painter(&pixmap);
    Begin(painter);
    const QRectF box(6, 10, 20, 20);
    painter.setPen(QPen(kInk, 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 3, 3);
    if (ticked) {
        QPen tick(kGreen, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        QPainterPath path;
        // The three points are fixed for a box from (6, 10) to (26, 30) and must move with it. The
        // brush is still white, so the area inside the bend is filled white on white and only the
        // stroke shows.
        path.moveTo(10, 20);
        path.lineTo(15, 25);
        path.lineTo(23, 14);
        painter.drawPath(path);
    }
    painter.setPen(kInk);
    painter.setFont(Font(10));
    painter.drawText(QRectF(34, 2, 164, 36), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QString::fromUtf8("Ancienne version, pour Windows XP, Vista et 2000"));
    return pixmap;
}

QPixmap Logo() {
    QPixmap pixmap = Blank(36, 36);
    QPainter painter(&pixmap);
    Begin(painter);
    Tile(painter, QRectF(1, 1, 34, 34), kBlue);
    painter.setPen(Qt::white);
    painter.setFont(Font(24, true));
    painter.drawText(QRectF(0, 0, 36, 36), Qt::AlignCenter, QStringLiteral("T"));
    return pixmap;
}

// A page of text: a title in colour and paragraphs below it, each optionally with a bullet.
struct Paragraph {
    QString text;
    bool bullet = false;
};

// The page is filled from top to bottom, y being the top of the next text. Nothing checks the
// total height beforehand, so texts, sizes and page in PanelPicture must be chosen to fit
// together.
QPixmap TextPage(int width, int height, const QString& title, const std::vector<Paragraph>& paragraphs, int textPixels,
                 bool withHead, const QString& note = QString()) {
    QPixmap pixmap = Blank(width, height);
    QPainter painter(&pixmap);
    Begin(painter);
    qreal left = 20;
    if (withHead) {
        SpeakingHead(painter, 20, 20, 72, kOrange);
        // The head's box spans 20 to 92; another 20 of gap gives 112.
        left = 112;
    }
    qreal y = 16;
    if (!title.isEmpty()) {
        painter.setPen(kBlue);
        painter.setFont(Font(textPixels + 8, true));
        const QRectF titleRect(left, y, width - left - 20, textPixels * 3);
        QRectF used;
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title, &used);
        // drawText reports the space really taken, so a title that wraps to two lines pushes the
        // paragraphs down. Without a title y stays at 16.
        y = used.bottom() + textPixels;
    }
    painter.setFont(Font(textPixels));
    for (const Paragraph& paragraph : paragraphs) {
        qreal x = left;
        if (paragraph.bullet) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kOrange);
            // At 17 pixels the dot is 8.5 wide and 5.95 below the line's top, and the text starts
            // 20.4 to its right.
            painter.drawEllipse(QRectF(x, y + textPixels * 0.35, textPixels * 0.5, textPixels * 0.5));
            x += textPixels * 1.2;
        }
        // Set again for each paragraph, because a bullet leaves no pen and text drawn without one
        // is invisible.
        painter.setPen(kInk);
        QRectF used;
        painter.drawText(QRectF(x, y, width - x - 20, height - y), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         paragraph.text, &used);
        y = used.bottom() + textPixels * 0.6;
    }
    if (!note.isEmpty()) {
        // A tinted box along the bottom of the page.
        const QRectF box(left, height - 20 - textPixels * 4.2, width - left - 20, textPixels * 4.2);
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, QColor(0xe3, 0xf2, 0xfd));
        painter.setPen(kInk);
        painter.setFont(Font(textPixels - 2));
        painter.drawText(box.adjusted(14, 8, -14, -8), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, note);
    }
    return pixmap;
}

// The accented literals are read as UTF-8, whatever the system's locale.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

QPixmap PanelPicture(int id) {
    // The numbers are a contract with the dialogs, which pass them as plain integers; 151 and 152
    // are the same picture with and without the tick.
    switch (id) {
    case 138:
        return TextPage(700, 170, U("Installation des voix françaises"),
                        {{U("Windows 8 possède par défaut la voix française Hortense. Sur les autres versions, "
                            "vous pouvez l'installer depuis cette fenêtre.")},
                         {U("D'autres voix SAPI 5, gratuites ou payantes, se trouvent sur Internet.")}},
                        15, true);
    case 143:
        return TextPage(642, 202, U("Voix de synthèse française"),
                        {{U("La voix française gratuite de Microsoft, Hortense, ne semble pas installée sur cet "
                            "ordinateur.")},
                         {U("Voulez-vous l'installer ?")}},
                        16, true);
    case 145:
        return TextPage(664, 430, U("Bienvenue dans Tellaro"),
                        {{U("Tellaro aide à lire et à écrire :")},
                         {U("lire un texte à voix haute ;"), true},
                         {U("dicter un texte par la reconnaissance vocale ;"), true},
                         {U("mettre en forme les syllabes pour mieux lire ;"), true},
                         {U("compléter les mots par la prédiction de mots."), true},
                         {U("Cliquez sur une image du panneau pour lancer un programme.")}},
                        17, false,
                        U("Conseil : le panneau se ferme dès que Morello2 ou Penwick démarre ; "
                          "l'installation des voix le laisse ouvert."));
    case 147:
        return Blank(280, 410);
    case 148:
        return Logo();
    case 149:
        return ProgramTile(QStringLiteral("Morello2"), U("Traitement de texte"), kBlue);
    case 150:
        return ProgramTile(QStringLiteral("Penwick"), U("Aide à l'écriture"), kGreen);
    case 151:
        return XpChoice(true);
    case 152:
        return XpChoice(false);
    case 153:
        return VoicesTile();
    default:
        // An unknown number gives a null pixmap, with which a label shows no picture.
        return {};
    }
}

QIcon ProgramIcon() {
    QIcon icon;
    // The logo is 36 pixels square, so it is shrunk for 16 and 32 and enlarged for 48; being
    // square, it fills each size exactly.
    for (int size : {16, 32, 48})
        icon.addPixmap(Logo().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return icon;
}

} // namespace portalis
