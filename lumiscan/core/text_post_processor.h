// Cleaning of recognised text (line breaks, blanks, the user's replacement list) and the list's stored form.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Ordered pairs of (find regular expression, replacement text), applied one after the other.
using ReplacementList = QList<QPair<QString, QString>>;

// The separator of the stored form of a ReplacementList.
inline constexpr QChar kReplacementSeparator = QChar(0x001F);

// For each pair: find, U+001F, replacement, U+001F. An empty list gives the empty string.
QString replacementListToString(const ReplacementList& list);
// Splits at every U+001F (empty parts kept) and pairs the parts; an unpaired last part is dropped.
ReplacementList stringToReplacementList(const QString& text);

bool isJapanese(const QString& language);
bool isJapaneseOrChinese(const QString& language);

class TextPostProcessor {
public:
    TextPostProcessor(const QString& language, bool keepLineBreaks);

    void setReplacementList(const ReplacementList& list);
    // Joins or keeps lines, trims both ends, then applies the replacement list in order.
    QString postProcess(QString text) const;

private:
    QString m_language;
    bool m_keepLineBreaks;
    ReplacementList m_replacementList;
};
