// The string table of the running program, by id ("strings.json" of the resource folders).
#pragma once

#include <QString>

namespace platform::ui {

/// The string of id, or an empty string when the table has none.
QString StringById(int id);

/// A command's texts in the string table, written "description\ntooltip": the text before the line break is
/// the description, the text after it the tooltip (the whole text when there is no line break).
struct CommandTexts {
    QString description;
    QString tooltip;
};
CommandTexts CommandTextsById(int id);

/// Forgets the table read so far (tests that change the resource folders).
void ResetStringCache();

} // namespace platform::ui
