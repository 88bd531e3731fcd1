// Line-break handling, trimming and regular-expression replacements on recognised text.
#include "lumiscan/core/text_post_processor.h"

#include <QRegularExpression>

// Converts the replacement list to one stored string and back, and cleans recognised text. Writing
// ends each half of a pair with the separator, and reading counts on that to rebuild the pairs.
// The processor keeps only its settings; postProcess() edits its own copy of the text.
QString replacementListToString(const ReplacementList& list) {
    QString out;
    for (const auto& pair : list) {
        out += pair.first;
        out += kReplacementSeparator;
        out += pair.second;
        out += kReplacementSeparator;
    }
    return out;
}

ReplacementList stringToReplacementList(const QString& text) {
    ReplacementList list;
    if (text.isEmpty()) return list;
    const QStringList parts = text.split(kReplacementSeparator, Qt::KeepEmptyParts);
    // One pair splits into find, replacement and an empty part after the last separator; with
    // three parts the loop stops after i = 0.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        list.append({parts.at(i), parts.at(i + 1)});
    return list;
}

bool isJapanese(const QString& language) {
    return language == QLatin1String("Japanese");
}

bool isJapaneseOrChinese(const QString& language) {
    return language == QLatin1String("Japanese") || language == QLatin1String("Chinese - Simplified") ||
           language == QLatin1String("Chinese - Traditional");
}

TextPostProcessor::TextPostProcessor(const QString& language, bool keepLineBreaks)
    : m_language(language), m_keepLineBreaks(keepLineBreaks) {}

void TextPostProcessor::setReplacementList(const ReplacementList& list) {
    m_replacementList = list;
}

QString TextPostProcessor::postProcess(QString text) const {
    if (!m_keepLineBreaks) {
        if (isJapaneseOrChinese(m_language)) {
            // These scripts need no blank where two lines are joined.
            text.remove(QLatin1Char('\n'));
            text.remove(QLatin1Char('\r'));
        } else {
            // The pair goes first, or a Windows line end would become two blanks.
            text.replace(QLatin1String("\r\n"), QLatin1String(" "));
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        }
    }
    // Done before the replacements, so blanks they add at the ends stay.
    text = text.trimmed();
    for (const auto& pair : m_replacementList) {
        const QRegularExpression expression(pair.first);
        // An invalid pattern is skipped; valid ones each work on the previous result, so a to b,
        // then b to c turns a into c.
        if (!expression.isValid()) continue;
        text.replace(expression, pair.second);
    }
    return text;
}
