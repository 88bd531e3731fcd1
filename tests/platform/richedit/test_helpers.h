// Small helpers shared by the rich-text tests: fixtures, formats and event-loop waits.
#pragma once

#include "platform/richedit/formats.h"
#include "support/bounded_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace platform {
// Readable failures.
inline void PrintTo(const CharFormat& f, std::ostream* os) {
    *os << "{mask " << std::hex << f.mask << " effects " << f.effects << std::dec << " h " << f.height << " off "
        << f.offset << " col " << std::hex << f.textColor << " back " << f.backColor << std::dec << " cs "
        << int(f.charSet) << " pf " << int(f.pitchAndFamily) << " face '" << f.faceName << "' w " << f.weight << " sp "
        << f.spacing << " ul " << int(f.underlineType) << " link '" << f.linkTarget << "'}";
}
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// ParaFormat. Hex stays set on a stream, hence the switch back to decimal right after the mask.
inline void PrintTo(const ParaFormat& p, std::ostream* os) {
    *os << "{mask " << std::hex << p.mask << std::dec << " num " << p.numbering << " start " << p.startIndent
        << " right " << p.rightIndent << " off " << p.offset << " align " << p.alignment << " tabs " << p.tabCount
        << " before " << p.spaceBefore << " after " << p.spaceAfter << " ls " << p.lineSpacing << " rule "
        << p.lineSpacingRule << " nstart " << p.numberingStart << " nstyle " << p.numberingStyle << " ntab "
        << p.numberingTab << "}";
}
} // namespace platform

namespace richedit_test {

// Binary mode keeps the fixture's bytes as stored, line ends included. A file that cannot be
// opened gives an empty string, just like an empty file, so a wrong name shows only in what the
// test then checks.
inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(TELLARO_TEST_DATA_DIR) + "/richedit/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The mask names the colour alone; the other fields keep their defaults.
inline platform::CharFormat Colour(platform::ColorRef c) {
    platform::CharFormat f;
    f.mask = platform::kCfmColor;
    f.textColor = c;
    return f;
}

// Uses the same bits for mask and effects, so it suits only attributes whose two constants share a
// value. With on false the mask stays set and effects is 0: Effect(kCfmBold, false) asks for bold
// off, not for bold unchanged.
inline platform::CharFormat Effect(std::uint32_t mask, bool on) {
    platform::CharFormat f;
    f.mask = mask;
    f.effects = on ? mask : 0;
    return f;
}

/// Runs the event loop until cond holds or the bound passes.
using tellaro_test::WaitFor;

} // namespace richedit_test
