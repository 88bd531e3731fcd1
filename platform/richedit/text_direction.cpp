// A shown text's direction: left to right while no right-to-left letter is in it, automatic from the first one.
//
// With the automatic direction, Qt finds each paragraph's direction by reading it up to its first letter that has
// one, and at each change it does so for every paragraph after the change, however long the text: about a sixth
// of a key typed in a long text. A paragraph is laid out right to left only when a right-to-left letter comes
// before any left-to-right one, so in a text that holds none every paragraph is left to right anyway, and saying
// so for the whole document gives the same layout without the reading.
#include "platform/richedit/text_direction.h"

#include <QObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace platform::richedit_detail {

bool HoldsRightToLeft(const QString& text) {
    const QChar* c = text.constData();
    const QChar* const end = c + text.size();
    for (; c < end; ++c) {
        const char16_t unit = c->unicode();
        // The scripts written right to left start at U+0590; below it only the surrogates and what follows
        // them need a closer look.
        if (unit < 0x0590) continue;
        uint code = unit;
        if (QChar::isHighSurrogate(unit) && c + 1 < end && QChar::isLowSurrogate(c[1].unicode())) {
            code = QChar::surrogateToUcs4(unit, c[1].unicode());
            ++c;
        }
        const QChar::Direction direction = QChar::direction(code);
        if (direction == QChar::DirR || direction == QChar::DirAL) return true;
    }
    return false;
}

namespace {

// The characters of [from, from + length) of a document, a paragraph at a time.
bool RangeHoldsRightToLeft(const QTextDocument& document, int from, int length) {
    const int end = from + length;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < end; block = block.next()) {
        const int start = std::max(0, from - block.position());
        const int stop = std::min(block.length(), end - block.position());
        if (stop > start && HoldsRightToLeft(block.text().mid(start, stop - start))) return true;
    }
    return false;
}

void SetDirection(QTextDocument& document, Qt::LayoutDirection direction) {
    QTextOption option = document.defaultTextOption();
    if (option.textDirection() == direction) return;
    option.setTextDirection(direction);
    document.setDefaultTextOption(option);
}

constexpr const char* kName = "tellaro-direction-watch";

// Lives as the document's child: it watches the document's changes for as long as the document lives.
class DirectionWatch : public QObject {
public:
    explicit DirectionWatch(QTextDocument* document) : QObject(document), m_document(*document) {
        setObjectName(QString::fromLatin1(kName));
        m_leftToRight = !RangeHoldsRightToLeft(m_document, 0, m_document.characterCount());
        SetDirection(m_document, m_leftToRight ? Qt::LeftToRight : Qt::LayoutDirectionAuto);
        connect(document, &QTextDocument::contentsChange, this, &DirectionWatch::Changed);
    }

private:
    void Changed(int from, int /*removed*/, int added) {
        if (m_document.characterCount() <= 1) {
            // An empty text: left to right again (nothing to lay out again).
            if (!m_leftToRight) {
                m_leftToRight = true;
                SetDirection(m_document, Qt::LeftToRight);
            }
            return;
        }
        // A right-to-left letter comes in: each paragraph by its first letter from now on, before the change is
        // laid out. Taking it out again would mean reading the whole text at each removal: the direction stays
        // automatic until the text is emptied.
        if (m_leftToRight && added > 0 && RangeHoldsRightToLeft(m_document, from, added)) {
            m_leftToRight = false;
            SetDirection(m_document, Qt::LayoutDirectionAuto);
        }
    }

    QTextDocument& m_document;
    bool m_leftToRight = false;
};

} // namespace

void KeepLeftToRightWhileNoRightToLeft(QTextDocument* document) {
    if (!document || document->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly)) return;
    new DirectionWatch(document);
}

} // namespace platform::richedit_detail
