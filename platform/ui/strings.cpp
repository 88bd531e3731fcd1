// The string table by id.
#include "platform/ui/strings.h"

#include "platform/ui/resources.h"

#include <QFile>
#include <QJsonObject>

#include <optional>

namespace platform::ui {
namespace {

// Looks texts up by number in one JSON object, merged from the string files at the first lookup
// and kept afterwards. Emptying that cache makes the next lookup read the files again.
std::optional<QJsonObject>& Table() {
    static std::optional<QJsonObject> table;
    return table;
}

const QJsonObject& Strings() {
    auto& table = Table();
    if (!table) {
        // Set before any file is read, so a table that found no files still counts as read and the
        // folders are not searched again.
        table = QJsonObject();
        const QStringList files = FindResources(QStringLiteral("strings.json"));
        // Earlier folders win: read the last first.
        for (auto it = files.crbegin(); it != files.crend(); ++it) {
            QFile file(*it);
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QJsonObject json = ParseJsonObject(file.readAll(), *it);
            for (auto entry = json.begin(); entry != json.end(); ++entry)
                table->insert(entry.key(), entry.value());
        }
    }
    return *table;
}

} // namespace

QString StringById(int id) {
    return Strings().value(QString::number(id)).toString();
}

CommandTexts CommandTextsById(int id) {
    const QString text = StringById(id);
    const int cut = text.indexOf(QLatin1Char('\n'));
    if (cut < 0) return {text, text};
    // With "Open\nOpen a file", cut is 4. Only the first break splits; later ones stay in the
    // tooltip.
    return {text.left(cut), text.mid(cut + 1)};
}

void ResetStringCache() {
    Table().reset();
}

} // namespace platform::ui
