// The profile file's reader and writer: version words 1000-1004, absent fields, conversions, bounds.
#include "morello2/adaptation/profile_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Converts profile files between bytes and the profile tables. ParseProfileFile reads the version
// words, the profiles and the optional sections into a ParsedProfileFile without touching the
// tables; InstallParsedProfiles then copies that result into them. SerializeProfiles goes the
// other way and writes the newest layout. The fields carry no names or lengths, so reader and
// writer must agree on their exact order, and Versions tells the reader which fields an older file
// lacks.
constexpr int kVersion1000 = 1000, kVersion1001 = 1001, kVersion1002 = 1002, kVersion1003 = 1003, kVersion1004 = 1004;
// Two sections share the number 113 and are told apart by position: directly after the profiles it
// opens the word list, after that list or the keep-formatting section it opens the reading bar's
// choice.
constexpr int kMarkerWordList = 113, kMarkerOldWordList = 111, kMarkerKeepFormatting = 112, kMarkerReadingBar = 113;
constexpr platform::ColorRef kWhite = 0xFFFFFF;

// The oldest files numbered the 39 complex sounds in another order.
constexpr int kOldSoundOrder[39] = {0,  9,  19, 26, 8,  23, 10, 24, 15, 29, 30, 25, 2,  16, 13, 14, 22, 4,  6, 7,
                                    31, 32, 33, 34, 35, 36, 37, 38, 11, 12, 17, 18, 27, 28, 1,  3,  5,  20, 21};

// w1001 and w1002 exclude each other, as they come from the same first word; w1003 and w1004 come
// from further words behind it and can be set in addition.
struct Versions {
    bool any = false; // a version word at all
    bool w1001 = false, w1002 = false, w1003 = false, w1004 = false;
};

// A cursor over the bytes, which must outlive it. A read that does not fit sets truncated, returns
// false and leaves the position where it was.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    // Little-endian whatever the machine: the bytes E8 03 00 00 give 0x3E8, which is 1000.
    bool Int(int& out) {
        if (m_pos + 4 > m_bytes.size()) return Short();
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k)
            v = (v << 8) | static_cast<unsigned char>(m_bytes[m_pos + k]);
        out = static_cast<int>(v);
        m_pos += 4;
        return true;
    }
    bool Colour(platform::ColorRef& out) {
        int v = 0;
        if (!Int(v)) return false;
        out = static_cast<platform::ColorRef>(v);
        return true;
    }
    // The text ends at the first zero byte, or fills the whole field when there is none; the
    // position moves on by the full field either way.
    bool Text(std::string& out) {
        if (m_pos + kProfileFieldBytes > m_bytes.size()) return Short();
        const std::string_view field = m_bytes.substr(m_pos, kProfileFieldBytes);
        out = std::string(field.substr(0, std::min(field.find('\0'), field.size())));
        m_pos += kProfileFieldBytes;
        return true;
    }
    bool Skip(size_t n) {
        if (m_pos + n > m_bytes.size()) return Short();
        m_pos += n;
        return true;
    }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    bool truncated = false;

private:
    bool Short() {
        truncated = true;
        return false;
    }
    std::string_view m_bytes;
    size_t m_pos = 0;
};

class Writer {
public:
    void Int(int v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
    }
    // Longer text is cut at kProfileTextLimit, which must not exceed kProfileFieldBytes or the
    // padding count would wrap around.
    void Text(std::string_view text) {
        const size_t n = std::min<size_t>(text.size(), kProfileTextLimit);
        bytes.append(text.data(), n);
        bytes.append(kProfileFieldBytes - n, '\0');
    }
    std::string bytes;
};

// Fields 263 to 848 of the font record: font name to use-highlight flag.
bool ReadRecordBody(Reader& in, const Versions& v, AdaptationRecord& r) {
    // Each read hangs on ok, so after the first failure nothing more is read. Fields the version
    // lacks are not consumed and keep the value the caller gave the record.
    bool ok = in.Text(r.fontName) && in.Int(r.fontSizeChoice);
    for (int& s : r.spare)
        ok = ok && in.Int(s);
    for (auto& c : r.textColours)
        ok = ok && in.Colour(c);
    if (v.w1002)
        for (auto& c : r.backColours)
            ok = ok && in.Colour(c);
    for (int& f : r.textInUse)
        ok = ok && in.Int(f);
    if (v.w1002)
        for (int& f : r.backInUse)
            ok = ok && in.Int(f);
    ok = ok && in.Text(r.spareText) && in.Int(r.value) && in.Int(r.useText);
    if (v.w1002) ok = ok && in.Int(r.useBack);
    return ok;
}

// Must mirror the w1002 layout of ReadRecordBody, field for field.
void WriteRecordBody(Writer& out, const AdaptationRecord& r) {
    out.Text(r.fontName);
    out.Int(r.fontSizeChoice);
    for (int s : r.spare)
        out.Int(s);
    for (auto c : r.textColours)
        out.Int(static_cast<int>(c));
    for (auto c : r.backColours)
        out.Int(static_cast<int>(c));
    for (int f : r.textInUse)
        out.Int(f);
    for (int f : r.backInUse)
        out.Int(f);
    out.Text(r.spareText);
    out.Int(r.value);
    out.Int(r.useText);
    out.Int(r.useBack);
}

// Files without background colours give white.
AdaptationRecord AbsentFieldRecord() {
    AdaptationRecord r;
    r.backColours = {kWhite, kWhite, kWhite};
    return r;
}

// Brings an older record to today's numbering. The font record gets the syllable correction only.
void ConvertRecord(const Versions& v, AdaptationRecord& r, bool isRow) {
    if (!v.w1002 && r.mode == kModeSyllables && r.value >= 1) --r.value;
    if (!isRow) return;
    // Before the 1003 word, modes above 10 were numbered 14 lower: a stored 12 becomes 26. This
    // must come before the sound conversion, which compares with today's numbers.
    if (!v.w1003 && r.mode > 10) r.mode += 14;
    // Only files without any version word use the old order: the sound at old place 1 moves to
    // place 9, the one at place 2 to 19.
    if (!v.any && r.mode >= kModeFirstSound && r.mode <= kModeLastSound)
        r.mode = kModeFirstSound + kOldSoundOrder[r.mode - kModeFirstSound];
}

// Returns false with error empty when the bytes run out; the caller supplies that message.
bool ReadProfile(Reader& in, const Versions& v, ParsedProfile& p, std::string& error) {
    ProfileHeader& h = p.header;
    if (!in.Int(h.identifier) || !in.Text(h.name) || !in.Int(h.rowCount) || !in.Int(h.applyFont)) return false;
    if (h.rowCount < 0) {
        error = "nombre de lignes n\xE9gatif";
        return false;
    }
    // The loop needs the file's own count, not the limited one: surplus rows still have to be
    // consumed or the next profile would start in the middle of them.
    const int stored = h.rowCount;
    h.rowCount = std::min(stored, kProfileRowLimit);
    h.applyFont = std::min(h.applyFont, kProfileRowLimit);
    AdaptationRecord& f = p.font = AbsentFieldRecord();
    if (!in.Text(f.label) || (v.w1002 && !in.Int(f.panelPosition)) || !in.Int(f.mode) || !ReadRecordBody(in, v, f))
        return false;
    ConvertRecord(v, f, false);
    const bool wordFields = v.w1001 || v.w1002;
    for (int r = 0; r < stored; ++r) {
        AdaptationRecord row = AbsentFieldRecord();
        // The row's index stands in where the file has no panel position.
        row.panelPosition = r;
        if (!in.Text(row.label) || (v.w1004 && !in.Int(row.separator)) || (v.w1002 && !in.Int(row.panelPosition)) ||
            !in.Int(row.mode) || !ReadRecordBody(in, v, row))
            return false;
        if (wordFields && (!in.Text(row.word) || !in.Int(row.soundFlag))) return false;
        if (r >= kProfileRowLimit) continue; // the rows above the limit are read past, never kept
        // The stored word and flag were read only to move past them; both are derived again from
        // the label.
        if (wordFields) {
            row.word = ExtractQuotedText(row.label);
            row.soundFlag = SoundFlagOfLabel(row.label);
        }
        ConvertRecord(v, row, true);
        p.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace

// A file with an error gives no profiles: those already read are thrown away, so the caller never
// gets part of a damaged table.
ParsedProfileFile ParseProfileFile(std::string_view bytes) {
    ParsedProfileFile file;
    if (bytes.size() > static_cast<size_t>(kProfileFileMaxBytes)) {
        file.error = "fichier trop grand";
        return file;
    }
    Reader in(bytes);
    Versions v;
    int first = 0;
    if (!in.Int(first)) {
        file.error = "fichier vide";
        return file;
    }
    // A file without a version word starts directly with its number of profiles, so a first value
    // of 12 means twelve profiles in the oldest layout.
    int count = first;
    if (first == kVersion1000 || first == kVersion1001 || first == kVersion1002) {
        v.any = file.versioned = true;
        v.w1001 = first == kVersion1001;
        v.w1002 = first == kVersion1002;
        if (!in.Int(count)) {
            file.error = "fichier tronqu\xE9";
            return file;
        }
        // The further version words stand where the count would be, 1003 before 1004; each one
        // found moves the count one word along.
        if (count == kVersion1003) {
            v.w1003 = true;
            if (!in.Int(count)) {
                file.error = "fichier tronqu\xE9";
                return file;
            }
        }
        if (count == kVersion1004) {
            v.w1004 = true;
            if (!in.Int(count)) {
                file.error = "fichier tronqu\xE9";
                return file;
            }
        }
    }
    if (count <= 0) {
        file.error = "aucun profil";
        return file;
    }
    if (count > kProfileTableCapacity) {
        file.error = "plus de 200 profils";
        return file;
    }
    for (int k = 0; k < count; ++k) {
        ParsedProfile p;
        if (!ReadProfile(in, v, p, file.error)) {
            if (file.error.empty()) file.error = "fichier tronqu\xE9";
            file.profiles.clear();
            return file;
        }
        file.profiles.push_back(std::move(p));
    }
    // The sections after the profiles are optional: a file may end before any of them.
    int marker = 0;
    // Running out here is a normal end, so the profiles are kept.
    if (!in.Int(marker)) return file;
    if (marker == kMarkerWordList || marker == kMarkerOldWordList) {
        int entries = 0;
        if (!in.Int(entries) || entries < 0) {
            file.error = in.truncated ? "fichier tronqu\xE9" : "liste de mots invalide";
            file.profiles.clear();
            return file;
        }
        file.hasWordList = true;
        for (int k = 0; k < entries; ++k) {
            // Entries under the old marker have no kind field and count as words.
            int kind = 1;
            std::string text;
            if ((marker == kMarkerWordList && !in.Int(kind)) || !in.Text(text)) {
                file.error = "fichier tronqu\xE9";
                file.profiles.clear();
                return file;
            }
            // Entries above the capacity are read but dropped, which keeps the position right for
            // the next section.
            if (k < kWordListCapacity) file.wordList.emplace_back(kind ? 1 : 0, std::move(text));
        }
        if (!in.Int(marker)) return file;
    }
    if (marker == kMarkerKeepFormatting) {
        int value = 0;
        if (!in.Int(value)) return file;
        file.keepFormatting = value ? 1 : 0;
        if (!in.Int(marker)) return file;
    }
    // The last section; a marker that fits no section is ignored, as is a missing value.
    if (marker == kMarkerReadingBar) {
        int value = 0;
        if (in.Int(value)) file.readingBarChoice = value;
    }
    return file;
}

// A negative exportIndex writes all profiles, any other just that one; it must be a valid table
// index, as it is not checked here.
std::string SerializeProfiles(int exportIndex, int readingBarChoice) {
    Writer out;
    out.Int(kVersion1002);
    out.Int(kVersion1003);
    out.Int(kVersion1004);
    std::vector<int> which;
    if (exportIndex < 0)
        for (int p = 0; p < g_profileCount; ++p)
            which.push_back(p);
    else
        which.push_back(exportIndex);
    out.Int(static_cast<int>(which.size()));
    for (int p : which) {
        const ProfileHeader& h = g_profileHeaders[p];
        const int rows = std::clamp(h.rowCount, 0, kProfileRowLimit);
        out.Int(h.identifier);
        out.Text(h.name);
        out.Int(rows);
        out.Int(h.applyFont);
        const AdaptationRecord& f = g_profileFonts[p];
        out.Text(f.label);
        out.Int(f.panelPosition);
        out.Int(f.mode);
        WriteRecordBody(out, f);
        for (int r = 0; r < rows; ++r) {
            // A reference on purpose: word and flag are also updated in the table itself, not only
            // in the output.
            AdaptationRecord& row = g_profileAdaptations[p][r];
            // The written word and flag always follow the label.
            row.word = ExtractQuotedText(row.label);
            row.soundFlag = SoundFlagOfLabel(row.label);
            out.Text(row.label);
            out.Int(row.separator);
            out.Int(row.panelPosition);
            out.Int(row.mode);
            WriteRecordBody(out, row);
            out.Text(row.word);
            out.Int(row.soundFlag);
        }
    }
    // The word list is written even when empty, so the first 113 after the profiles is never the
    // reading bar's.
    out.Int(kMarkerWordList);
    out.Int(g_wordListCount);
    for (int k = 0; k < g_wordListCount; ++k) {
        out.Int(g_wordListIsWord[k]);
        out.Text(g_wordListWords[k]);
    }
    out.Int(kMarkerKeepFormatting);
    out.Int(g_keepExistingFormatting);
    out.Int(kMarkerReadingBar);
    out.Int(readingBarChoice);
    // A member of a local is not moved implicitly; without std::move the whole buffer would be
    // copied.
    return std::move(out.bytes);
}

// Callers should look at file.error first: a failed parse has no profiles, and installing it sets
// the profile count to 0. The reading bar's choice is not handled here.
void InstallParsedProfiles(const ParsedProfileFile& file) {
    const int count = std::min<int>(static_cast<int>(file.profiles.size()), kProfileTableCapacity);
    for (int p = 0; p < count; ++p) {
        const ParsedProfile& parsed = file.profiles[p];
        g_profileHeaders[p] = parsed.header;
        // The count follows the rows really kept, so old rows left in the slots behind them stay
        // out of reach.
        g_profileHeaders[p].rowCount = static_cast<int>(parsed.rows.size());
        g_profileFonts[p] = parsed.font;
        for (size_t r = 0; r < parsed.rows.size(); ++r)
            g_profileAdaptations[p][r] = parsed.rows[r];
    }
    g_profileCount = count;
    for (int p = 0; p < count; ++p)
        AssignPanelPositions(p);
    // Without a word-list section the present list stays; an empty section clears it.
    if (file.hasWordList) {
        g_wordListCount = 0;
        for (const auto& [isWord, text] : file.wordList) {
            if (g_wordListCount >= kWordListCapacity) break;
            g_wordListWords[g_wordListCount] = text;
            g_wordListIsWord[g_wordListCount] = isWord;
            ++g_wordListCount;
        }
    }
    if (file.keepFormatting) g_keepExistingFormatting = *file.keepFormatting;
}
