// Internal: a shown text laid out left to right without each paragraph's direction being looked for, while it
// holds no right-to-left letter.
#pragma once

#include <QString>

class QTextDocument;

namespace platform::richedit_detail {

/// True when the text holds a letter (or mark) of a right-to-left script: what makes Qt lay a paragraph out right
/// to left when it comes before any left-to-right letter.
bool HoldsRightToLeft(const QString& text);

/// Keeps the document's text direction left to right while the document holds no right-to-left letter, and
/// automatic (each paragraph by its first letter) from the first one on, until the document is emptied. Every
/// paragraph then shows as with the automatic direction, but a change no longer makes Qt read the first letters
/// of every paragraph after it. Watches the document for as long as it lives.
void KeepLeftToRightWhileNoRightToLeft(QTextDocument* document);

} // namespace platform::richedit_detail
