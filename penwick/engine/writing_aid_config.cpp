// Writer and reader of the writing aid's configuration file.
#include "penwick/engine/writing_aid_config.h"

#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace penwick {

namespace {

// A configuration becomes a fixed little-endian record and is read back value by value, never as a
// memory image of the struct. EncodeConfiguration and DecodeConfiguration must visit the fields in
// the same order, since a field's place is just the sum of the sizes before it. PutInt and PutFace
// append on one side, FieldReader consumes on the other, and OptionFields gives both the order of
// the options. The file functions wrap these two, and a short file changes just the fields it
// reaches.
void PutInt(std::string& out, std::uint32_t value) {
    // Lowest byte first, whatever the machine's own order: 1000 (0x3E8) is written E8 03 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The text is cut, then filled with NULs to the full field, so the next value keeps its offset:
// "Comic Sans MS" gives 13 bytes and 242 NULs. maxChars must stay below the field's size for a
// closing NUL to remain.
void PutFace(std::string& out, std::string_view face, int maxChars) {
    std::string field(face.substr(0, std::min<std::size_t>(face.size(), static_cast<std::size_t>(maxChars))));
    // Text behind an inner NUL is dropped, so the rest of the field holds nothing but NULs.
    field = field.substr(0, field.find('\0'));
    field.resize(kConfigurationFaceField, '\0');
    out += field;
}

// Reads the fields in order while the bytes last; each Take returns false once the bytes have ended.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t Offset() const { return m_at; }

    // On failure value is left untouched, which is how a missing field keeps its former setting.
    // Negative numbers pass through the unsigned form: FE FF FF FF gives -2.
    bool Int(int& value) {
        std::uint32_t u = 0;
        if (!Raw(u)) return false;
        value = static_cast<int>(u);
        return true;
    }
    bool Col(Colour& value) { return Raw(value); }
    bool Face(std::string& face, int maxChars) {
        if (m_bytes.size() - m_at < static_cast<std::size_t>(kConfigurationFaceField)) {
            // Moving to the end makes every later read fail too. Otherwise the 100 bytes left of a
            // cut face could be taken for the integers that follow it.
            m_at = m_bytes.size();
            return false;
        }
        std::string_view field = m_bytes.substr(m_at, kConfigurationFaceField);
        // find gives npos when there is no NUL, and min turns that into the whole field.
        field = field.substr(0, std::min(field.find('\0'), field.size()));
        face.assign(field.substr(0, std::min<std::size_t>(field.size(), static_cast<std::size_t>(maxChars))));
        // The step is the whole field, not the length of the text found in it.
        m_at += kConfigurationFaceField;
        return true;
    }
    // A marker and the fields behind it: read only when the marker has its value. A marker with another value
    // is passed over with its fields, which keep their current values.
    bool Marker(int expected) {
        // The marker's four bytes are consumed whether it matches or not. False means another
        // value or the end of the bytes, and passing over the fields behind it is the caller's
        // task.
        int marker = 0;
        if (!Int(marker)) return false;
        return marker == expected;
    }

private:
    bool Raw(std::uint32_t& value) {
        if (m_bytes.size() - m_at < 4) {
            m_at = m_bytes.size();
            return false;
        }
        std::uint32_t u = 0;
        // From the highest byte down, so E8 03 00 00 gives 1000. The cast to unsigned char stops
        // bytes from 0x80 up from being extended with their sign.
        for (int i = 3; i >= 0; --i)
            u = (u << 8) | static_cast<unsigned char>(m_bytes[m_at + static_cast<std::size_t>(i)]);
        value = u;
        m_at += 4;
        return true;
    }

    // A view, not a copy: the bytes must outlive the reader.
    std::string_view m_bytes;
    // Never greater than the size of m_bytes; the subtractions that count the remaining bytes
    // would wrap around otherwise.
    std::size_t m_at = 0;
};

// The order of this list is the file's order: 17 integers from offset 813 to 881. Changing it
// would give saved files another meaning. The pointers lead into c and are valid only as long as
// it lives.
int* OptionFields(WritingAidConfig& c, std::array<int*, 17>& fields) {
    fields = {&c.limitFive,        &c.keypadChoice,     &c.hideNumbers,   &c.spaceSelectsFirst,     &c.insertWithSpace,
              &c.inlineCompletion, &c.useAbbreviations, &c.addNewWords,   &c.spellCheckWhileTyping, &c.listFollowsCaret,
              &c.noRepeatFirst,    &c.noRepeatList,     &c.readTypedWord, &c.readTypedCharacter,    &c.spelling,
              &c.readSentence,     &c.followText};
    return fields[0];
}

} // namespace

std::string EncodeConfiguration(const WritingAidConfig& config) {
    // OptionFields needs a configuration it can point into for writing, so a copy is used and the
    // caller's stays const.
    WritingAidConfig c = config;
    std::string out;
    out.reserve(kConfigurationFileSize);
    for (Colour colour : c.syllableColours)
        PutInt(out, colour);
    PutInt(out, c.listTextColour);
    PutInt(out, c.listBackColour);
    // The face limits here and in DecodeConfiguration have to agree, or a face would not come back
    // as it was saved.
    PutFace(out, c.listFontFace, kListFaceMax);
    PutInt(out, static_cast<std::uint32_t>(c.listFontHeight));
    PutFace(out, c.editorFontFace, kConfigurationFaceField - 1);
    PutInt(out, static_cast<std::uint32_t>(c.editorFontSize));
    PutFace(out, c.suggestionFontFace, kConfigurationFaceField - 1);
    PutInt(out, static_cast<std::uint32_t>(c.suggestionFontSize));
    PutInt(out, c.suggestionColour);
    std::array<int*, 17> options{};
    OptionFields(c, options);
    for (int* option : options)
        PutInt(out, static_cast<std::uint32_t>(*option));
    PutInt(out, static_cast<std::uint32_t>(c.speedPosition));
    PutInt(out, static_cast<std::uint32_t>(c.spellingSpeedPosition));
    PutInt(out, static_cast<std::uint32_t>(c.volumePosition));
    PutInt(out, c.speechWindowColour);
    // The markers are written whatever the settings are. Three markers and four values add 28
    // bytes to the 897 before them, which makes 925.
    PutInt(out, kMarker1);
    PutInt(out, static_cast<std::uint32_t>(c.dictionaryOff));
    PutInt(out, kMarker2);
    PutInt(out, static_cast<std::uint32_t>(c.voiceLine));
    PutInt(out, kMarker3);
    PutInt(out, static_cast<std::uint32_t>(c.readSuggestionNumber));
    PutInt(out, static_cast<std::uint32_t>(c.keypadPlusReads));
    return out;
}

ConfigurationReadResult DecodeConfiguration(std::string_view bytes, WritingAidConfig& config) {
    ConfigurationReadResult result;
    result.opened = true;
    result.size = static_cast<int>(bytes.size());
    // Fields are decoded into a copy and the copy is kept whole: every field the bytes reach has its new value,
    // every other one its former value.
    WritingAidConfig c = config;
    FieldReader in(bytes);
    // The lambda is called on the spot: its returns end the decoding where the bytes end, while
    // the lines after it still store the copy and set the problem.
    [&] {
        for (Colour& colour : c.syllableColours)
            if (!in.Col(colour)) return;
        if (!in.Col(c.listTextColour) || !in.Col(c.listBackColour)) return;
        if (!in.Face(c.listFontFace, kListFaceMax) || !in.Int(c.listFontHeight)) return;
        if (!in.Face(c.editorFontFace, kConfigurationFaceField - 1) || !in.Int(c.editorFontSize)) return;
        if (!in.Face(c.suggestionFontFace, kConfigurationFaceField - 1) || !in.Int(c.suggestionFontSize) ||
            !in.Col(c.suggestionColour))
            return;
        std::array<int*, 17> options{};
        OptionFields(c, options);
        for (int* option : options)
            if (!in.Int(*option)) return;
        if (!in.Int(c.speedPosition) || !in.Int(c.spellingSpeedPosition) || !in.Int(c.volumePosition) ||
            !in.Col(c.speechWindowColour))
            return;
        // Set before the markers, so an older file of 897 bytes counts as complete and brings no
        // message.
        result.complete = true;
        int value = 0;
        const bool m1 = in.Marker(kMarker1);
        // The value is read before m1 is tested. With the test first, a wrong marker would leave
        // its value unread, and that value would be taken for the second marker.
        if (in.Int(value) && m1) {
            c.dictionaryOff = value;
            result.marked1 = true;
        }
        const bool m2 = in.Marker(kMarker2);
        if (in.Int(value) && m2) {
            c.voiceLine = value;
            result.marked2 = true;
        }
        const bool m3 = in.Marker(kMarker3);
        int second = 0;
        // Nothing follows this group, so the marker can be tested first. Both values are needed: a
        // file ending at 921 bytes has just the first, and then neither setting changes.
        if (m3 && in.Int(value) && in.Int(second)) {
            c.readSuggestionNumber = value;
            c.keypadPlusReads = second;
            result.marked3 = true;
        }
    }();
    config = c;
    if (!result.complete)
        result.problem = "Le fichier de configuration est incomplet (" + std::to_string(bytes.size()) +
                         " octets) : les r\xE9glages qu'il ne contient pas gardent leur valeur.";
    return result;
}

bool WriteConfigurationFile(const std::string& path, const WritingAidConfig& config, std::string* error) {
    return platform::WriteFileSafely(platform::PathFrom1252(path), EncodeConfiguration(config), error);
}

ConfigurationReadResult ReadConfigurationFile(const std::string& path, WritingAidConfig& config) {
    std::ifstream in = platform::OpenRegularFile1252(path);
    if (!in) return {};
    // A configuration is small; a foreign file is not read past what the record can use.
    std::string bytes(kConfigurationFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short file puts the stream in a failed state, but gcount still tells how many bytes came.
    // Without this cut the zeros of the buffer would be decoded as settings.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > static_cast<std::size_t>(kConfigurationFileSize)) bytes.resize(kConfigurationFileSize);
    return DecodeConfiguration(bytes, config);
}

std::string DefaultConfigurationReadPath() {
    return platform::ReadFilePath(kDefaultConfigurationName);
}

std::string DefaultConfigurationWritePath() {
    return platform::UserFilePath(kDefaultConfigurationName);
}

} // namespace penwick
