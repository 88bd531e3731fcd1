// Images of the kinds a pupil captures (pages, lines, dialogs, menus, web pages, shaded and dark backgrounds), drawn
// with their true text, in two sets of fonts, texts and colours: one to tune the preprocessing on, one held out.
#pragma once

#include <QImage>
#include <QString>
#include <QVector>

namespace lumiscan_test {

enum class CorpusSet { Tuning, HeldOut };

struct CorpusImage {
    QString name;  // kind and set, such as "dialog-tuning"
    QString kind;  // "page", "line", "blank", "dialog", "menu", "web", "gradient", "small", "dark", "note", ...
    QString truth; // the text in reading order, one line per visual line
    QImage image;
};

// Every kind of the set, each drawn once.
QVector<CorpusImage> renderCorpus(CorpusSet set);
// One kind of the set; an image of kind "none" for an unknown kind.
CorpusImage renderCorpusImage(const QString& kind, CorpusSet set);
QStringList corpusKinds();

// A settings dialog of about 900 x 470: a dark title bar, labels with their values, check boxes, a white-on-blue
// default button beside a grey one, and a status line. The lines are those the user can read on it.
CorpusImage renderDialog(CorpusSet set);

// Character accuracy that does not depend on the order in which the blocks of a screen were read: each true word
// is paired with its closest read word; the cost is the edit distance of each pair plus the length of every word
// left over on either side, over the length of the true words. "<Error>" (the program's no-text marker) counts
// as empty text.
double unorderedAccuracy(const QString& expected, const QString& recognised);

// Character accuracy by lines, as a person reads a screen: each true line is looked for as one run of the read text
// (the closest run by edit distance, wherever it stands, so blocks may come in any order); the characters found
// count, over the true characters plus what was read beyond them (garbage, frames read as letters). A line parted
// in two (a file's name away from its size, a label away from its field) loses what was parted. Empty truth scores
// 1 only for an empty reading.
double lineAccuracy(const QString& expected, const QString& recognised);
// The share of the true words (with their repeats) found among the read words, exactly.
double wordRecall(const QString& expected, const QString& recognised);

// The screens captured from real programs, kept with their truth in tests/data/screens: NAME.png and NAME.txt.
struct RecordedScreen {
    QString name;
    QString path;
    QString truth;
};
QVector<RecordedScreen> recordedScreens(const QString& folder);
RecordedScreen recordedScreen(const QString& folder, const QString& name);

} // namespace lumiscan_test
