// The addresses a dictation opens: the recognition page, the mail of the mail command, the web search.
#pragma once

#include "morello2/dictation/voice_command_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The recognition page: the chosen server's base, the language's item index and "a4X.html". Server 0 is the
// page folder shipped in the program folder, server 1 its second copy; both are given as file addresses.
std::string RecognitionPageAddress(const std::string& appFolder, int server, int language);
// The microphone test page of a server (shipped beside the recognition pages).
std::string MicrophoneTestAddress(const std::string& appFolder, int server);
// The folder of the shipped recognition pages of a server.
std::string RecognitionPageFolder(const std::string& appFolder, int server);

// A mail to open: the address, the subject and, when "copier" was said, the editor's text as its body.
struct MailCommand {
    std::string address; // 1252
    std::string subject; // 1252; one blank when none was said
    bool withBody = false;
};
// The mail command of an utterance ("courrier ... sujet ... copier ... ouvrir"), or nothing when the text holds
// none. The address is the mail of the first listed command whose phrase was said after "courrier".
std::optional<MailCommand> ParseMailCommand(std::string_view text, const std::vector<VoiceCommand>& commands);

// Bodies longer than this are cut, after a message.
inline constexpr size_t kMailBodyLimit = 1800;
// The "mailto:" address of a mail, every part percent-encoded (UTF-8), so that no "&", "?" or "#" of the texts
// can add a header or cut the text; line ends of the body become "%0D%0A". The body is cut at kMailBodyLimit
// characters, and *cut says whether it was.
std::string MailAddress(const MailCommand& mail, std::string_view body, bool* cut = nullptr);

// The web search of an utterance ("chercher ... ouvrir / exécuter / lire"), as a secure address with its query
// percent-encoded; nothing when the text holds none.
std::optional<std::string> ParseSearchCommand(std::string_view text);
