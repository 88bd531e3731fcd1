// Fuzz target of the RTF reader: any input loads without a crash, a hang or a leak, and what was read,
// written again by our writer, reads back to the same text.
#include "platform/richedit/rich_document.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
QGuiApplication* g_app = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_app = new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string input = "{\\rtf1 ";
    input.append(reinterpret_cast<const char*>(data), size);
    platform::RichDocument doc;
    doc.LoadRtf(input);
    const std::string text = doc.Text();
    const std::string written = doc.ToRtf();
    platform::RichDocument again;
    again.LoadRtf(written);
    if (again.Text() != text) std::abort(); // our own output must read back to the same text
    // Formats and paragraphs of a round trip are read too (they must not crash either).
    if (doc.Length() > 0) {
        doc.GetCharFormat(0, -1);
        doc.GetParaFormat(0, -1);
        doc.Find("e", 0, -1, platform::kFindDown | platform::kFindWholeWord);
    }
    return 0;
}
