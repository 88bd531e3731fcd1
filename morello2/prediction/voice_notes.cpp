// Voice-note tags and the checks on clicked links.
#include "morello2/prediction/voice_notes.h"

#include "platform/system/folders.h"

#include <QString>
#include <QUrl>

#include <cstdio>

// Builds voice-note tags and reduces the text of a clicked link to something that may be played or
// opened. A number becomes a tag, and the clicked tag's text becomes a file name again, to be
// joined to this folder. Other links first get their target extracted and are then checked by
// scheme.
std::string VoiceNoteFolder() {
    return platform::UserFilePath(kVoiceNoteFolder);
}

std::string VoiceNoteTag(int number) {
    char tag[64];
    std::snprintf(tag, sizeof tag, "  E<%04d.wav>  ", number < 0 ? 0 : number);
    return tag;
}

std::optional<std::string> VoiceNoteFileOfTag(std::string_view linkText) {
    std::string name(linkText);
    // Each search starts again from the front, so an E< formed by an earlier removal goes too.
    for (std::size_t at; (at = name.find("E<")) != std::string::npos;)
        name.erase(at, 2);
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '>') out += c;
    constexpr std::string_view kExtension = ".wav";
    if (out.size() <= kExtension.size() || out.compare(out.size() - kExtension.size(), kExtension.size(), kExtension))
        return std::nullopt;
    // Digits alone before the extension leave no room for a path: "  E<0007.wav>  " gives
    // 0007.wav, while "../1.wav" is refused.
    for (std::size_t i = 0; i + kExtension.size() < out.size(); ++i)
        if (out[i] < '0' || out[i] > '9') return std::nullopt;
    return out;
}

std::string LinkTargetOfText(std::string_view linkText) {
    std::size_t start = 0;
    while (start < linkText.size() &&
           (linkText[start] == ' ' || linkText[start] == '\t' || linkText[start] == '\r' || linkText[start] == '\n'))
        ++start;
    std::string text(linkText.substr(start));
    std::string target = text;
    if (!text.empty() && text[0] == '$') {
        const std::size_t open = text.find('<');
        if (open != std::string::npos) {
            std::string inner;
            for (char c : text.substr(open + 1))
                if (c != '>') inner += c;
            if (!inner.empty()) target = inner;
        }
    }
    if (target.rfind("www.", 0) == 0) target = "https://" + target;
    return target;
}

bool IsOpenableLinkTarget(std::string_view target) {
    const QUrl url(QString::fromLatin1(target.data(), static_cast<int>(target.size())), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    // Schemes outside these three, such as file, fall through to false.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty() && url.path().contains('@');
    return false;
}
