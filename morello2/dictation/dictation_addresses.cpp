// The addresses a dictation opens: the recognition page, the mail command's mail, the web search.
#include "morello2/dictation/dictation_addresses.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/dictation/recognized_text.h"
#include "platform/system/cp1252.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace {

// Percent-encodes a 1252 text as UTF-8; the characters of `keep` stay as they are.
std::string Encode(std::string_view text, const QByteArray& keep = {}) {
    // The 1252 byte E9 (é) goes out as "%C3%A9".
    return QUrl::toPercentEncoding(platform::FromCp1252(text), keep).toStdString();
}

// Positions are returned as int, with -1 for not found, so that callers can compare the order of
// words directly.
int Find(std::string_view text, std::string_view what, size_t from) {
    if (from > text.size()) return -1;
    const size_t at = text.find(what, from);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

// Any server number other than 1 falls back to the first folder.
std::string RecognitionPageFolder(const std::string& appFolder, int server) {
    return appFolder + (server == 1 ? "/reconnaissance/public_html/SpeechTellaro" : "/reconnaissance");
}

std::string RecognitionPageAddress(const std::string& appFolder, int server, int language) {
    // Language 3 on server 0 gives a file name of "cl3a4X.html" in the "/reconnaissance" folder.
    const std::string path = RecognitionPageFolder(appFolder, server) + "/cl" + std::to_string(language) + "a4X.html";
    return QUrl::fromLocalFile(platform::FromCp1252(path)).toString(QUrl::FullyEncoded).toStdString();
}

std::string MicrophoneTestAddress(const std::string& appFolder, int server) {
    const std::string path = RecognitionPageFolder(appFolder, server) + "/TestMicro.html";
    return QUrl::fromLocalFile(platform::FromCp1252(path)).toString(QUrl::FullyEncoded).toStdString();
}

// Only what follows the last "courrier" counts. In "courrier paul sujet réunion copier ouvrir", p
// is 0, s 14, k 28 and o 35; the subject is cut from 19 for 9 characters and trimmed to "réunion".
std::optional<MailCommand> ParseMailCommand(std::string_view spoken, const std::vector<VoiceCommand>& commands) {
    std::string text = platform::ToLower1252(spoken);
    const size_t p = text.rfind("courrier");
    if (p == std::string::npos) return std::nullopt;
    for (const char* f : {"copy", "copie", "copies", "poppys", "copi\xE9", "copi\xE9s"})
        ReplaceTokens(text, f, "copier", false);
    ReplaceTokens(text, "world", "ouvrir", false);
    ReplaceTokens(text, "subject", "sujet", false);
    const int o = Find(text, "ouvrir", p);
    const int s = Find(text, "sujet", p);
    const int k = Find(text, "copier", p);
    MailCommand mail;
    mail.subject = " ";
    if (s > 0) {
        // The subject ends at "copier" when that was said, otherwise at "ouvrir". If the end does
        // not lie beyond the word "sujet", the subject stays one blank.
        const int end = k >= 0 ? k : o;
        if (end > s + 5) {
            std::string subject = text.substr(size_t(s) + 5, size_t(end - s - 5));
            const size_t a = subject.find_first_not_of(' ');
            const size_t b = subject.find_last_not_of(' ');
            if (a != std::string::npos) mail.subject = subject.substr(a, b - a + 1);
        }
    }
    int q = -1;
    for (const VoiceCommand& c : commands) {
        const std::string phrase = platform::ToLower1252(c.phrase);
        // An empty phrase would be found at p itself, end the loop there and make the order check
        // below reject the whole command.
        if (phrase.empty()) continue;
        const int at = Find(text, phrase, p);
        if (at >= 0) {
            q = at;
            mail.address = c.mail;
            break;
        }
    }
    // "ouvrir" is required after "courrier". A phrase that was found must stand between the two;
    // when none was found the mail still opens, with an empty address.
    if (o < 0 || int(p) >= o) return std::nullopt;
    if (q >= 0 && !(int(p) < q && q < o)) return std::nullopt;
    mail.withBody = k > 0;
    return mail;
}

std::string MailAddress(const MailCommand& mail, std::string_view body, bool* cut) {
    std::string url = "mailto:" + Encode(mail.address, "@") + "?subject=" + Encode(mail.subject);
    // Set before the early return, so the caller's flag is valid for a mail without a body too.
    if (cut) *cut = false;
    if (!mail.withBody) return url;
    // Line ends of any form become one CR LF pair.
    std::string lines;
    for (size_t k = 0; k < body.size(); ++k) {
        const char c = body[k];
        if (c == '\r' || c == '\n') {
            lines += "\r\n";
            // Skips the LF of a CR LF pair, which would otherwise give a second line end.
            if (c == '\r' && k + 1 < body.size() && body[k + 1] == '\n') ++k;
        } else {
            lines += c;
        }
    }
    // The limit counts characters after the line ends became two characters each and before
    // percent-encoding, so the address itself can be longer: 1800 times "é" takes 10800
    // characters. A text of exactly 1800 is not cut.
    if (lines.size() > kMailBodyLimit) {
        lines.resize(kMailBodyLimit);
        if (cut) *cut = true;
    }
    return url + "&body=" + Encode(lines);
}

std::optional<std::string> ParseSearchCommand(std::string_view spoken) {
    std::string text = platform::ToLower1252(spoken);
    // These forms do not contain "chercher", which the search below needs; "rechercher" does.
    for (const char* f : {"recherchez", "recherchais", "recherchait", "recherchai"})
        ReplaceTokens(text, f, "rechercher", false);
    // The literals are split after \xE9 because a hex escape takes in every hex digit that
    // follows, and "c" is one.
    for (const char* f : {"ex\xE9"
                          "cut\xE9",
                          "ex\xE9"
                          "cut\xE9"
                          "e",
                          "ex\xE9"
                          "cutai",
                          "ex\xE9"
                          "cutait",
                          "ex\xE9"
                          "cutais",
                          "ex\xE9"
                          "cutaientt"})
        ReplaceTokens(text, f,
                      "ex\xE9"
                      "cuter",
                      false);
    // Looked for in the whole utterance, not just after "chercher"; inside the query it also
    // remains a search word.
    const int m = Find(text, "image", 0);
    const size_t h = text.rfind("chercher");
    if (h == std::string::npos) return std::nullopt;
    bool lucky = false;
    // "chercher" and a blank take 9 characters, so starting at h + 10 demands a query of at least
    // one: "chercher ouvrir" alone gives nothing. "ouvrir" wins over the other two closing words
    // wherever it stands, and only those two set lucky.
    int e = Find(text, "ouvrir", h + 10);
    if (e < 0) {
        e = Find(text,
                 "ex\xE9"
                 "cuter",
                 h + 10);
        if (e < 0) e = Find(text, "lire", h + 10);
        lucky = e >= 0;
    }
    if (e < 0) return std::nullopt;
    std::string query;
    std::string run;
    const size_t start = std::min(h + 9, text.size());
    // Characters outside words are dropped and leave a "+". "chercher chat noir ouvrir" runs from
    // 9 to 19 and gives "chat+noir+", whose last "+" is then removed.
    for (size_t k = start; k < size_t(e); ++k) {
        if (IsTokenCharAt(int(k), text)) {
            run += text[k];
        } else {
            query += Encode(run) + "+";
            run.clear();
        }
    }
    query += Encode(run);
    while (!query.empty() && query.back() == '+')
        query.pop_back();
    std::string url = "https://www.google.com/search?q=" + query;
    if (m > 0) url += "&tbm=isch";
    if (lucky) url += "&btnI=I'm%20feeling%20lucky";
    return url;
}
