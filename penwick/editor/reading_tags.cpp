// Finding the reading tags of a text.
#include "penwick/editor/reading_tags.h"

#include "penwick/app/control_ids.h"

namespace penwick {

// Finds reading tags in one left-to-right scan, and maps menu commands to the tag text they
// insert.
std::vector<TagRange> FindReadingTags(std::string_view text) {
    std::vector<TagRange> tags;
    std::size_t at = 0;
    while ((at = text.find("<#", at)) != std::string_view::npos) {
        std::size_t end = at + 2;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        // At least one digit is required, so "<#>" is no tag; "a<#12>b" gives start 1, end 6.
        if (end > at + 2 && end < text.size() && text[end] == '>') {
            tags.push_back({static_cast<int>(at), static_cast<int>(end + 1)});
            at = end + 1;
        } else {
            // Skips only the "<#", so the tag inside "<#<#5>" is still found.
            at += 2;
        }
    }
    return tags;
}

std::string TagForCommand(int command) {
    switch (command) {
    case viewcmd::kInsertStopTag:
        return "<#0>";
    case viewcmd::kInsertPauseTag1:
        return "<#1>";
    case viewcmd::kInsertPauseTag2:
        return "<#2>";
    case viewcmd::kInsertPauseTag5:
        return "<#5>";
    case viewcmd::kInsertPauseTag10:
        return "<#10>";
    case viewcmd::kInsertPauseTag20:
        return "<#20>";
    case viewcmd::kInsertPauseTag30:
        return "<#30>";
    default:
        // OnEditorCommand relies on this empty result to recognise other commands.
        return {};
    }
}

} // namespace penwick
