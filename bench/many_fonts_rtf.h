// An RTF that names as many fonts and colours as it has words, each word a link in a face and colour of its
// own: with 100,000 words it is about 14 MB, the shape of a document that once kept Morello2 busy for minutes
// after it was read. Its fonts are installed nowhere ("Police0", "Police1"...).
#pragma once

#include <string>

namespace bench_rtf {

inline std::string ManyFontsColoursLinks(int count) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    rtf.reserve(static_cast<size_t>(count) * 150 + 64);
    for (int i = 0; i < count; ++i)
        rtf += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 Police" + std::to_string(i) + ";}";
    rtf += "}{\\colortbl;";
    for (int i = 0; i < count; ++i)
        rtf += "\\red" + std::to_string(i % 256) + "\\green" + std::to_string(i / 256 % 256) + "\\blue" +
               std::to_string(i * 7 % 256) + ";";
    rtf += "}\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        rtf += "{\\field{\\*\\fldinst HYPERLINK \"http://exemple.invalid/" + n + "\"}{\\fldrslt \\f" + n + "\\cf" +
               std::to_string(i + 1) + " mot" + n + "}} ";
        if (i % 50 == 49) rtf += "\\par\n";
    }
    rtf += "}";
    return rtf;
}

} // namespace bench_rtf
