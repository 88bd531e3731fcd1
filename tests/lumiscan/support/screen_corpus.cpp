// Drawing the screen and page corpus with QPainter, and the order-free accuracy measure.
#include "support/screen_corpus.h"

#include "support/ocr_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace lumiscan_test {

namespace {

// Fonts, texts and colours differ between the two sets, so what is tuned on one set is checked on the other.
struct Style {
    QString sans;
    QString serif;
    QColor accent;     // default buttons, highlighted menu items, title bars
    QColor accentText; // text on the accent
    QColor panel;      // dialog and menu ground
    QColor dark;       // dark theme ground
    QColor darkText;
};

// The values are matched to the fields of Style by position, so a field added or moved there must
// be added or moved in both lists here.
Style styleOf(CorpusSet set) {
    if (set == CorpusSet::Tuning)
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                QColor(10, 100, 200),          Qt::white,
                QColor(240, 240, 240),         QColor(32, 33, 36),
                QColor(225, 225, 225)};
    return {QStringLiteral("Liberation Sans"),
            QStringLiteral("Liberation Serif"),
            QColor(0, 84, 166),
            Qt::white,
            QColor(246, 245, 244),
            QColor(40, 44, 52),
            QColor(214, 222, 235)};
}

QFont font(const QString& family, int pixels, bool bold = false) {
    QFont f(family);
    // Sizes are given in pixels so that the drawn text does not change with the resolution of the
    // machine's screen.
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QImage canvas(int width, int height, const QColor& ground) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill must come before anything is drawn.
    image.fill(ground);
    return image;
}

// Draws the line with its top-left at (x, y) and adds it to the truth.
void line(QPainter& p, QStringList& truth, int x, int y, const QString& text, const QFont& f, const QColor& ink) {
    p.setFont(f);
    p.setPen(ink);
    // drawText places the baseline at the point it is given, so the ascent is added to make y the
    // top of the line.
    p.drawText(QPoint(x, y + QFontMetrics(f).ascent()), text);
    truth.append(text);
}

// Lines wrapped to the width, drawn one under the other from (x, y); returns the y below the last line.
int paragraph(QPainter& p, QStringList& truth, int x, int y, int width, const QString& text, const QFont& f,
              const QColor& ink, double spacing = 1.35) {
    const QFontMetrics metrics(f);
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString current;
    // The step is cut to whole pixels: a font height of 17 with spacing 1.35 gives 22.95, hence
    // 22.
    const int step = int(metrics.height() * spacing);
    for (const QString& word : words) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        // Breaks greedily, before the word that would pass the width. The second test keeps a word
        // wider than the whole width from sending out an empty line first; such a word is drawn on
        // a line of its own and overruns.
        if (metrics.horizontalAdvance(candidate) > width && !current.isEmpty()) {
            line(p, truth, x, y, current, f, ink);
            y += step;
            current = word;
        } else {
            current = candidate;
        }
    }
    // The last line never meets the break above, so it is drawn here. A text without words draws
    // nothing and returns y unchanged.
    if (!current.isEmpty()) {
        line(p, truth, x, y, current, f, ink);
        y += step;
    }
    return y;
}

const char* const kTuningParagraph =
    "Le petit chat de Lucie dort au soleil sur le rebord de la fenêtre. Chaque matin, elle lui prépare un bol de "
    "lait tiède et quelques croquettes. À l'école, les élèves répètent une chanson pour la fête de fin d'année.";
const char* const kHeldOutParagraph =
    "Au bord du lac, Théo construit une cabane avec son grand-père. Ils coupent des branches, choisissent des "
    "pierres plates et réparent le toit après l'orage. Le soir, ils écoutent les grenouilles et comptent les étoiles.";

QString paragraphText(CorpusSet set) {
    return QString::fromUtf8(set == CorpusSet::Tuning ? kTuningParagraph : kHeldOutParagraph);
}

// Builds the name from kind and set, so "menu" for the tuning set becomes "menu-tuning", and joins
// the truth with line breaks. lineAccuracy splits on those same breaks, so each entry of the list
// must be one visual line.
CorpusImage finish(const QString& kind, CorpusSet set, const QStringList& truth, const QImage& image) {
    return {kind + (set == CorpusSet::Tuning ? QStringLiteral("-tuning") : QStringLiteral("-heldout")), kind,
            truth.join(QLatin1Char('\n')), image};
}

CorpusImage renderPage(CorpusSet set) {
    // A printed page at 300 dpi: 11-point serif text in two paragraphs.
    const Style s = styleOf(set);
    QImage image = canvas(1900, 1100, Qt::white);
    QStringList truth;
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // 11 points at 300 dpi are 11 * 300 / 72 = 45.8 pixels, rounded to 46.
    const QFont f = font(s.serif, 46);
    // The returned y lies below the last wrapped line, so the second paragraph follows at the
    // right place however many lines the font makes of the first.
    int y = paragraph(p, truth, 150, 120, 1600, paragraphText(set), f, Qt::black);
    paragraph(p, truth, 150, y + 40, 1600, paragraphText(set == CorpusSet::Tuning ? CorpusSet::HeldOut : set), f,
              Qt::black);
    return finish(QStringLiteral("page"), set, truth, image);
}

CorpusImage renderLine(CorpusSet set) {
    const Style s = styleOf(set);
    // The strip is little taller than its 16-pixel text, leaving about ten pixels of ground above
    // and below the line.
    QImage image = canvas(620, 40, Qt::white);
    QStringList truth;
    QPainter p(&image);
    line(p, truth, 8, 10,
         set == CorpusSet::Tuning ? QString::fromUtf8("Ouvre ton cahier à la page douze, s'il te plaît.")
                                  : QString::fromUtf8("Les enfants préparent un spectacle pour Noël."),
         font(s.sans, 16), Qt::black);
    return finish(QStringLiteral("line"), set, truth, image);
}

CorpusImage renderBlank(CorpusSet set) {
    // The truth is empty, so the accuracy measures give 1 only when nothing was read and 0 for any
    // text found on the plain ground.
    return finish(QStringLiteral("blank"), set, {}, canvas(800, 400, styleOf(set).panel));
}

// Draws a centred caption on a rounded box and adds it to the truth. Entries follow the order of
// the calls, so callers draw buttons from left to right to keep the reading order.
void button(QPainter& p, QStringList& truth, const QRect& r, const QString& text, const QFont& f, const QColor& ground,
            const QColor& ink, const QColor& frame) {
    p.setPen(frame);
    p.setBrush(ground);
    p.drawRoundedRect(r, 4, 4);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, text);
    truth.append(text);
}

// Label and value share one baseline and are read as one line, so they make a single truth entry,
// such as "Langue : Français". The value box starts 190 pixels to the right of the label, which a
// longer label would run into.
void field(QPainter& p, QStringList& truth, int x, int y, int width, const QString& label, const QString& value,
           const QFont& f) {
    const QFontMetrics metrics(f);
    p.setFont(f);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QPoint(x, y + metrics.ascent() + 6), label);
    // The box is 12 pixels taller than the text; the 6 added to both baselines splits that evenly
    // above and below.
    const QRect box(x + 190, y, width, metrics.height() + 12);
    p.setPen(QColor(150, 150, 150));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setPen(Qt::black);
    p.drawText(QPoint(box.x() + 6, y + metrics.ascent() + 6), value);
    truth.append(label + QLatin1Char(' ') + value);
}

// Only the label enters the truth. The box and its tick are shapes, so letters read out of them
// count as extra text.
void checkBox(QPainter& p, QStringList& truth, int x, int y, const QString& label, bool checked, const QFont& f) {
    const QFontMetrics metrics(f);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(x, y + 2, 13, 13);
    if (checked) {
        // The tick is two strokes meeting at (x + 6, y + 12), inside the 13-pixel box that starts
        // at y + 2.
        p.setPen(QPen(QColor(20, 20, 20), 2));
        p.drawLine(x + 3, y + 9, x + 6, y + 12);
        p.drawLine(x + 6, y + 12, x + 11, y + 5);
    }
    p.setFont(f);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QPoint(x + 22, y + metrics.ascent()), label);
    truth.append(label);
}

} // namespace

// Stands outside the unnamed namespace, which is closed before it and opened again after it,
// because the header declares this function for other tests.
CorpusImage renderDialog(CorpusSet set) {
    const Style s = styleOf(set);
    const bool tuning = set == CorpusSet::Tuning;
    QImage image = canvas(900, 470, s.panel);
    QStringList truth;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont f = font(s.sans, 14);

    // Title bar: light text on the accent colour.
    p.fillRect(0, 0, 900, 34, s.accent.darker(130));
    line(p, truth, 14, 8,
         tuning ? QString::fromUtf8("Paramètres du compte") : QString::fromUtf8("Préférences de lecture"),
         font(s.sans, 15, true), s.accentText);

    // y runs down the page: the three fields start at 60, 106 and 152, the check boxes at 208 and
    // 238, and the status line at 278. The buttons sit at a fixed 410, so there is room for
    // further rows only up to there.
    int y = 60;
    // Labels and values are paired by index, so both lists need the same length and order in each
    // set.
    const QStringList labels = tuning
                                   ? QStringList{QString::fromUtf8("Nom d'utilisateur :"), QStringLiteral("Langue :"),
                                                 QString::fromUtf8("Adresse électronique :")}
                                   : QStringList{QStringLiteral("Police :"), QString::fromUtf8("Taille du texte :"),
                                                 QString::fromUtf8("Voix de lecture :")};
    const QStringList values = tuning ? QStringList{QStringLiteral("marie.dupont"), QString::fromUtf8("Français"),
                                                    QStringLiteral("marie@ecole.fr")}
                                      : QStringList{QStringLiteral("OpenDyslexic"), QStringLiteral("18 points"),
                                                    QString::fromUtf8("Hortense (lente)")};
    for (int i = 0; i < labels.size(); ++i) {
        field(p, truth, 30, y, 320, labels.at(i), values.at(i), f);
        y += 46;
    }
    y += 10;
    checkBox(p, truth, 30, y, tuning ? QStringLiteral("Se souvenir de moi") : QString::fromUtf8("Colorer les syllabes"),
             true, f);
    y += 30;
    checkBox(p, truth, 30, y,
             tuning ? QString::fromUtf8("Recevoir les nouvelles par courriel")
                    : QString::fromUtf8("Lire chaque mot à voix haute"),
             false, f);
    y += 40;
    line(p, truth, 30, y,
         tuning ? QString::fromUtf8("Les modifications prendront effet au prochain démarrage.")
                : QString::fromUtf8("Ces réglages sont gardés dans votre profil."),
         font(s.sans, 12), QColor(110, 110, 110));

    const QFont buttonFont = font(s.sans, 14, true);
    // The accent button comes first because it stands to the left, and both come after the status
    // line, which keeps the truth in reading order.
    button(p, truth, QRect(560, 410, 150, 36), tuning ? QStringLiteral("Enregistrer") : QStringLiteral("Valider"),
           buttonFont, s.accent, s.accentText, s.accent.darker(120));
    button(p, truth, QRect(730, 410, 140, 36), QStringLiteral("Annuler"), buttonFont, QColor(225, 225, 225),
           QColor(20, 20, 20), QColor(170, 170, 170));
    return finish(QStringLiteral("dialog"), set, truth, image);
}

namespace {

CorpusImage renderMenu(CorpusSet set) {
    const Style s = styleOf(set);
    const bool tuning = set == CorpusSet::Tuning;
    QImage image = canvas(320, 300, Qt::white);
    QStringList truth;
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(180, 180, 180));
    // A one-pixel outline reaches one pixel beyond the given width and height, so 319 by 299 puts
    // the frame on the outermost pixels of the 320 by 300 image.
    p.drawRect(0, 0, 319, 299);
    const QFont f = font(s.sans, 14);
    const QStringList items = tuning ? QStringList{QStringLiteral("Nouveau"),     QStringLiteral("Ouvrir..."),
                                                   QStringLiteral("Enregistrer"), QStringLiteral("Enregistrer sous..."),
                                                   QStringLiteral("Imprimer"),    QStringLiteral("Quitter")}
                                     : QStringList{QStringLiteral("Annuler"),
                                                   QStringLiteral("Couper"),
                                                   QStringLiteral("Copier"),
                                                   QStringLiteral("Coller"),
                                                   QString::fromUtf8("Tout sélectionner"),
                                                   QStringLiteral("Rechercher")};
    // Matched to items by index; an empty string marks an item without a shortcut and holds its
    // place so that the later ones stay aligned.
    const QStringList keys =
        tuning ? QStringList{QStringLiteral("Ctrl+N"), QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+S"), QString(),
                             QStringLiteral("Ctrl+P"), QStringLiteral("Ctrl+Q")}
               : QStringList{QStringLiteral("Ctrl+Z"), QStringLiteral("Ctrl+X"), QStringLiteral("Ctrl+C"),
                             QStringLiteral("Ctrl+V"), QStringLiteral("Ctrl+A"), QStringLiteral("Ctrl+F")};
    // Index 2 is "Enregistrer" in the tuning menu and "Copier" in the held-out one.
    const int highlighted = 2;
    int y = 10;
    for (int i = 0; i < items.size(); ++i) {
        const bool lit = i == highlighted;
        // The bar is filled before the text, which it would otherwise cover.
        if (lit) p.fillRect(4, y - 4, 312, 34, s.accent);
        const QColor ink = lit ? s.accentText : QColor(20, 20, 20);
        QString text = items.at(i);
        line(p, truth, 20, y + 4, text, f, ink);
        if (!keys.at(i).isEmpty()) {
            p.setPen(lit ? s.accentText : QColor(100, 100, 100));
            p.drawText(QRect(180, y, 120, 26), Qt::AlignRight | Qt::AlignVCenter, keys.at(i));
            // line() has just added the item, so the shortcut is joined to that last entry:
            // "Ouvrir..." becomes "Ouvrir... Ctrl+O", one line as it is seen.
            truth.last() += QLatin1Char(' ') + keys.at(i);
        }
        y += 40;
        // A separator follows the fourth item. That item starts at y = 130, so y is 170 here; the
        // rule is drawn at 165 and the fifth item starts at 176.
        if (i == 3) {
            p.setPen(QColor(210, 210, 210));
            p.drawLine(10, y - 5, 310, y - 5);
            y += 6;
        }
    }
    return finish(QStringLiteral("menu"), set, truth, image);
}

CorpusImage renderWeb(CorpusSet set) {
    const Style s = styleOf(set);
    const bool tuning = set == CorpusSet::Tuning;
    QImage image = canvas(1000, 640, Qt::white);
    QStringList truth;
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Navigation bar: light links on a dark ground.
    p.fillRect(0, 0, 1000, 48, QColor(34, 49, 63));
    const QStringList links = tuning ? QStringList{QStringLiteral("Accueil"), QStringLiteral("Leçons"),
                                                   QStringLiteral("Exercices"), QStringLiteral("Contact")}
                                     : QStringList{QStringLiteral("Actualités"), QStringLiteral("Sciences"),
                                                   QStringLiteral("Histoire"), QStringLiteral("Jeux")};
    int x = 24;
    // The links are drawn one by one but stand on one baseline, so they are gathered into a single
    // truth line, such as "Accueil Leçons Exercices Contact".
    QString nav;
    const QFont navFont = font(s.sans, 15, true);
    p.setFont(navFont);
    p.setPen(Qt::white);
    for (const QString& link : links) {
        const QString text = QString::fromUtf8(link.toUtf8());
        p.drawText(QPoint(x, 30), text);
        // Moves on by the measured width of the link in the bold font plus a gap of 40 pixels, so
        // the spacing holds for either set's texts.
        x += QFontMetrics(navFont).horizontalAdvance(text) + 40;
        nav += (nav.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    }
    truth.append(nav);

    line(p, truth, 24, 70,
         tuning ? QString::fromUtf8("Les volcans d'Auvergne") : QString::fromUtf8("La vie des abeilles"),
         font(s.serif, 30, true), QColor(20, 20, 20));
    const QString body =
        tuning
            ? QString::fromUtf8("Il y a très longtemps, des volcans étaient actifs au centre de la France. "
                                "Aujourd'hui, ils sont endormis et couverts de forêts où vivent de nombreux animaux.")
            : QString::fromUtf8("Une ruche abrite des milliers d'abeilles qui travaillent ensemble. Les ouvrières "
                                "récoltent le nectar des fleurs et fabriquent le miel pendant tout l'été.");
    // Wrapping at 600 pixels ends the body at x = 624, clear of the side box that starts at 670.
    // The truth takes the body first, then the box, then the button.
    int y = paragraph(p, truth, 24, 130, 600, body, font(s.sans, 16), QColor(40, 40, 40));
    // A shaded side box.
    p.fillRect(670, 120, 300, 220, QColor(232, 240, 250));
    int sy = 135;
    line(p, truth, 685, sy, tuning ? QStringLiteral("A retenir") : QStringLiteral("Le savais-tu ?"),
         font(s.sans, 16, true), QColor(20, 40, 90));
    // The text starts 15 pixels inside the box and may reach x = 955, while the box ends at 970.
    paragraph(p, truth, 685, sy + 34, 270,
              tuning ? QString::fromUtf8("Le puy de Dôme mesure 1465 mètres de haut.")
                     : QString::fromUtf8("Une abeille visite jusqu'à 250 fleurs par heure."),
              font(s.sans, 14), QColor(30, 30, 30));
    // A call-to-action button.
    QRect r(24, y + 20, 220, 44);
    p.fillRect(r, QColor(200, 60, 40));
    p.setFont(font(s.sans, 16, true));
    p.setPen(Qt::white);
    const QString cta = tuning ? QStringLiteral("Commencer le quiz") : QStringLiteral("Voir la vidéo");
    p.drawText(r, Qt::AlignCenter, cta);
    // The caption is centred with drawText rather than placed by line(), so it must be added to
    // the truth by hand.
    truth.append(cta);
    return finish(QStringLiteral("web"), set, truth, image);
}

CorpusImage renderGradient(CorpusSet set) {
    const Style s = styleOf(set);
    QImage image = canvas(800, 220, Qt::white);
    QStringList truth;
    QPainter p(&image);
    // The gradient runs from the top left corner to the bottom right one, so the ground darkens
    // across and down the text and the contrast with the dark ink falls along the way.
    QLinearGradient g(0, 0, 800, 220);
    g.setColorAt(0, QColor(250, 250, 255));
    g.setColorAt(1, set == CorpusSet::Tuning ? QColor(120, 150, 200) : QColor(160, 120, 90));
    p.fillRect(image.rect(), g);
    p.setRenderHint(QPainter::TextAntialiasing);
    paragraph(p, truth, 20, 20, 760, paragraphText(set), font(s.sans, 17), QColor(10, 10, 30));
    return finish(QStringLiteral("gradient"), set, truth, image);
}

// Serves more than one kind: the caller gives the pixel size and the kind under which the image is
// named.
CorpusImage renderSmall(CorpusSet set, int pixels, const QString& kind) {
    const Style s = styleOf(set);
    QImage image = canvas(640, 140, Qt::white);
    QStringList truth;
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    paragraph(p, truth, 10, 10, 620, paragraphText(set), font(s.sans, pixels), Qt::black);
    return finish(kind, set, truth, image);
}

CorpusImage renderDark(CorpusSet set) {
    const Style s = styleOf(set);
    QImage image = canvas(700, 200, s.dark);
    QStringList truth;
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Light ink on a dark ground, the reverse of the other paragraph images; both colours come
    // from the set's style.
    paragraph(p, truth, 20, 20, 660, paragraphText(set), font(s.sans, 15), s.darkText);
    return finish(QStringLiteral("dark"), set, truth, image);
}

CorpusImage renderNote(CorpusSet set) {
    // Text on a shaded note inside a white page, with a coloured heading strip.
    const Style s = styleOf(set);
    QImage image = canvas(760, 260, Qt::white);
    QStringList truth;
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(20, 20, 720, 220, set == CorpusSet::Tuning ? QColor(255, 243, 176) : QColor(214, 236, 214));
    // The strip covers the top 36 pixels of the note, so it is painted after the note and before
    // the white heading.
    p.fillRect(20, 20, 720, 36, set == CorpusSet::Tuning ? QColor(230, 160, 30) : QColor(60, 140, 70));
    line(p, truth, 34, 28, set == CorpusSet::Tuning ? QStringLiteral("Consigne") : QStringLiteral("Attention"),
         font(s.sans, 16, true), Qt::white);
    // The text may reach x = 724, inside the note's right edge at 740, so no line runs out onto
    // the white page.
    paragraph(p, truth, 34, 70, 690, paragraphText(set), font(s.sans, 15), QColor(40, 30, 10));
    return finish(QStringLiteral("note"), set, truth, image);
}

} // namespace

// Sets the order in which renderCorpus draws. Each name here needs its own branch in
// renderCorpusImage, or the corpus gets the empty "none" entry in its place.
QStringList corpusKinds() {
    return {QStringLiteral("page"),     QStringLiteral("line"), QStringLiteral("blank"),    QStringLiteral("dialog"),
            QStringLiteral("menu"),     QStringLiteral("web"),  QStringLiteral("gradient"), QStringLiteral("small10"),
            QStringLiteral("dejavu12"), QStringLiteral("dark"), QStringLiteral("note")};
}

CorpusImage renderCorpusImage(const QString& kind, CorpusSet set) {
    if (kind == QLatin1String("page")) return renderPage(set);
    if (kind == QLatin1String("line")) return renderLine(set);
    if (kind == QLatin1String("blank")) return renderBlank(set);
    if (kind == QLatin1String("dialog")) return renderDialog(set);
    if (kind == QLatin1String("menu")) return renderMenu(set);
    if (kind == QLatin1String("web")) return renderWeb(set);
    if (kind == QLatin1String("gradient")) return renderGradient(set);
    if (kind == QLatin1String("small10")) return renderSmall(set, 10, kind);
    if (kind == QLatin1String("dejavu12")) {
        // Drawn in the tuning set's sans font, DejaVu Sans. For the held-out set this first image
        // is dropped and replaced by one in Liberation Sans, although the kind keeps its name.
        CorpusImage image = renderSmall(CorpusSet::Tuning, 12, kind);
        if (set == CorpusSet::HeldOut) {
            // The same size in the held-out set's own font.
            image = renderSmall(set, 12, kind);
        }
        return image;
    }
    if (kind == QLatin1String("dark")) return renderDark(set);
    if (kind == QLatin1String("note")) return renderNote(set);
    // The image is null and the truth empty, so a caller can recognise an unknown kind by either
    // the kind or the image.
    return {QStringLiteral("none"), QStringLiteral("none"), QString(), QImage()};
}

QVector<CorpusImage> renderCorpus(CorpusSet set) {
    QVector<CorpusImage> all;
    for (const QString& kind : corpusKinds())
        all.append(renderCorpusImage(kind, set));
    return all;
}

double unorderedAccuracy(const QString& expected, const QString& recognised) {
    // Takes its text by value because it may clear it. The marker counts as empty only when it is
    // the whole text apart from surrounding blanks.
    auto wordsOf = [](QString text) {
        if (text.trimmed() == QLatin1String("<Error>")) text.clear();
        return normaliseForComparison(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    const QStringList truth = wordsOf(expected);
    const QStringList read = wordsOf(recognised);
    int truthLength = 0;
    // Counts the code points of the words alone, without the blanks between them, since the costs
    // below are counted over words too.
    for (const QString& word : truth)
        truthLength += int(word.toUcs4().size());
    // Each true word is paired with the read word closest to it, closest pairs first; a pair costs its edit
    // distance, a word left without a partner (missing or extra) its length.
    struct Pair {
        int distance, t, r;
    };
    std::vector<Pair> pairs;
    for (int t = 0; t < truth.size(); ++t)
        for (int r = 0; r < read.size(); ++r) {
            const int d = editDistance(truth.at(t), read.at(r));
            // A pair whose distance reaches the longer word's length has nothing useful in common,
            // so it is left out and both words pay in full: "le" against "un" has distance 2 and
            // costs 2 + 2.
            if (d < std::max(truth.at(t).size(), read.at(r).size())) pairs.push_back({d, t, r});
        }
    // The stable sort keeps pairs of equal distance in the order of the true words, then of the
    // read words, so ties are settled the same way on each run.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
    std::vector<bool> truthUsed(std::size_t(truth.size()), false), readUsed(std::size_t(read.size()), false);
    int cost = 0;
    // Takes the closest pairs first and uses each word once. For the truth "chat dort" read as
    // "dort chot", "dort" pairs at 0 and "chat" with "chot" at 1, so the cost is 1 over 8 letters
    // and the score 0.875.
    for (const Pair& pair : pairs) {
        if (truthUsed[std::size_t(pair.t)] || readUsed[std::size_t(pair.r)]) continue;
        truthUsed[std::size_t(pair.t)] = readUsed[std::size_t(pair.r)] = true;
        cost += pair.distance;
    }
    for (int t = 0; t < truth.size(); ++t)
        if (!truthUsed[std::size_t(t)]) cost += int(truth.at(t).toUcs4().size());
    for (int r = 0; r < read.size(); ++r)
        if (!readUsed[std::size_t(r)]) cost += int(read.at(r).toUcs4().size());
    // With no true words there is no length to divide by, so only an empty reading scores.
    if (truthLength == 0) return cost == 0 ? 1.0 : 0.0;
    // Many extra words can cost more than the truth is long: "un" read as five times "xx" costs 2
    // + 10 over 2, which would give -5, so the score stops at 0.
    return std::max(0.0, 1.0 - double(cost) / double(truthLength));
}

namespace {

// Applies the same marker rule as unorderedAccuracy and then the shared normalising, so that both
// sides of lineAccuracy and wordRecall are treated alike.
QString comparable(QString text) {
    if (text.trimmed() == QLatin1String("<Error>")) text.clear();
    return normaliseForComparison(text);
}

// The least edit distance between the needle and any run of the haystack.
int bestRunDistance(const QVector<uint>& needle, const QVector<uint>& haystack) {
    // Differs from editDistance in its first row: all zeros, so a run may begin at any place in
    // the haystack at no cost.
    std::vector<int> previous(std::size_t(haystack.size()) + 1, 0);
    std::vector<int> current(previous.size());
    for (int i = 1; i <= needle.size(); ++i) {
        // Needle characters placed before any haystack character are all missing, so column 0
        // still costs i.
        current[0] = i;
        for (int j = 1; j <= haystack.size(); ++j) {
            const int substitution = previous[std::size_t(j - 1)] + (needle[i - 1] == haystack[j - 1] ? 0 : 1);
            current[std::size_t(j)] =
                std::min({previous[std::size_t(j)] + 1, current[std::size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
    // The smallest value in the last row lets the run end anywhere: "chat" in "le chot dort" gives
    // 1. The result never exceeds the needle's length, which is the cost of matching an empty run,
    // and is that length when the haystack is empty.
    return *std::min_element(previous.begin(), previous.end());
}

// Only the plain blank is skipped, so the text should have been through comparable() first, which
// turns the other blanks into it.
int visibleLength(const QString& text) {
    int n = 0;
    for (uint c : text.toUcs4())
        n += c == ' ' ? 0 : 1;
    return n;
}

} // namespace

double lineAccuracy(const QString& expected, const QString& recognised) {
    const QString read = comparable(recognised);
    const QVector<uint> haystack = read.toUcs4();
    int truthLength = 0;
    int found = 0;
    // The truth is split before it is normalised, because normalising folds line breaks into
    // blanks and would leave one long line.
    for (const QString& rawLine : expected.split(QLatin1Char('\n'))) {
        const QString line = comparable(rawLine);
        if (line.isEmpty()) continue;
        const QVector<uint> needle = line.toUcs4();
        truthLength += int(needle.size());
        // Credits the line with its length less the edits its closest run needs; a line of 10
        // characters found with 2 errors adds 8.
        found += std::max(0, int(needle.size()) - bestRunDistance(needle, haystack));
    }
    if (truthLength == 0) return read.isEmpty() ? 1.0 : 0.0;
    // Counts only what was read over and above the visible truth, without blanks. "Langue :
    // Français" has 17 characters, 15 of them visible; read with a stray "||" behind it, the
    // reading has 17 visible, so 2 are beyond and the score is 17 / 19, about 0.89.
    const int beyond = std::max(0, visibleLength(read) - visibleLength(comparable(expected)));
    return double(found) / double(truthLength + beyond);
}

double wordRecall(const QString& expected, const QString& recognised) {
    const QStringList truth = comparable(expected).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A copy that can be changed, because matched words are taken out of it.
    QStringList read = comparable(recognised).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (truth.isEmpty()) return read.isEmpty() ? 1.0 : 0.0;
    int found = 0;
    for (const QString& word : truth) {
        const int at = int(read.indexOf(word));
        if (at < 0) continue;
        // Taking the word out means a repeated word must also be read repeatedly: "le chat le"
        // read as "le chat" finds 2 of 3. Words must be equal to the letter, so "chat." does not
        // match "chat", while extra read words cost nothing.
        read.removeAt(at);
        ++found;
    }
    return double(found) / double(truth.size());
}

RecordedScreen recordedScreen(const QString& folder, const QString& name) {
    RecordedScreen screen{name, QDir(folder).filePath(name + QStringLiteral(".png")), QString()};
    QFile truth(QDir(folder).filePath(name + QStringLiteral(".txt")));
    // Trimming drops the line break at the end of the file. If the text file cannot be opened, the
    // truth stays empty and the screen is still returned with its name and path.
    if (truth.open(QIODevice::ReadOnly)) screen.truth = QString::fromUtf8(truth.readAll()).trimmed();
    return screen;
}

QVector<RecordedScreen> recordedScreens(const QString& folder) {
    QVector<RecordedScreen> all;
    // Sorted by name so that the screens come in the same order whatever order the file system
    // lists them in.
    const QStringList images = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& image : images)
        all.append(recordedScreen(folder, image.chopped(4)));
    return all;
}

} // namespace lumiscan_test
