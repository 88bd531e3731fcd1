// The state of the ribbon's combos and colour buttons, with their start values.
#include "morello2/frame/ribbon_controls.h"

// Keeps one record per command id with its text, items, selection and colour. Setters create the
// record on demand, update it and then report the id; getters read without creating one. Selection
// follows from looking the text up among the items, so a list is filled here before a value is
// chosen from it. No change handler exists yet, so these start values are reported to nobody.
RibbonControls::RibbonControls() {
    SetItems(viewcmd::kFontSize,
             {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    SetText(viewcmd::kFontSize, "12");
    SetText(viewcmd::kFontName, "Arial");
    SetItems(viewcmd::kCharSpacing, {"x 1", "x 2", "x 3", "x 4", "x 5"});
    SetSelection(viewcmd::kCharSpacing, 0);
    SetItems(viewcmd::kLineSpacing, {"1", "2", "3", "4"});
    SetSelection(viewcmd::kLineSpacing, 0);
    SetColour(viewcmd::kTextColour, 0, true);
    SetColour(viewcmd::kTextColour2, 0, true);
    SetColour(viewcmd::kHighlight, platform::Rgb(255, 255, 0));
    SetColour(kIdPageColourButton, platform::Rgb(255, 255, 255), true);
}

RibbonControls::Control& RibbonControls::At(int id) {
    return m_controls[id];
}

const RibbonControls::Control& RibbonControls::Get(int id) const {
    // An id never set reads as this shared default: empty text, no items, selection -1.
    static const Control empty;
    auto it = m_controls.find(id);
    return it == m_controls.end() ? empty : it->second;
}

void RibbonControls::Changed(int id) {
    if (m_changed) m_changed(id);
}

std::string RibbonControls::Text(int id) const {
    return Get(id).text;
}

void RibbonControls::SetText(int id, const std::string& text) {
    Control& c = At(id);
    c.text = text;
    c.selection = -1;
    // The loop runs on after a match, so among duplicate items the last one is selected, whereas
    // FindItem returns the first.
    for (std::size_t i = 0; i < c.items.size(); ++i)
        if (c.items[i] == text) c.selection = static_cast<int>(i);
    Changed(id);
}

int RibbonControls::Selection(int id) const {
    return Get(id).selection;
}

void RibbonControls::SetSelection(int id, int item) {
    Control& c = At(id);
    if (item < 0 || item >= static_cast<int>(c.items.size())) {
        // The text stays as it was; only the selection is dropped.
        c.selection = -1;
    } else {
        c.selection = item;
        c.text = c.items[static_cast<std::size_t>(item)];
    }
    Changed(id);
}

std::string RibbonControls::SelectedItemText(int id) const {
    const Control& c = Get(id);
    if (c.selection < 0 || c.selection >= static_cast<int>(c.items.size())) return {};
    return c.items[static_cast<std::size_t>(c.selection)];
}

bool RibbonControls::HasItem(int id, const std::string& text) const {
    return FindItem(id, text) >= 0;
}

int RibbonControls::FindItem(int id, const std::string& text) const {
    const Control& c = Get(id);
    for (std::size_t i = 0; i < c.items.size(); ++i)
        if (c.items[i] == text) return static_cast<int>(i);
    return -1;
}

void RibbonControls::SetItems(int id, std::vector<std::string> items) {
    Control& c = At(id);
    c.items = std::move(items);
    // Must follow the move, since FindItem searches the stored list. With text "12", new items
    // {"10", "12"} give selection 1; a text not listed gives -1 and is kept.
    c.selection = FindItem(id, c.text);
    Changed(id);
}

const std::vector<std::string>& RibbonControls::Items(int id) const {
    return Get(id).items;
}

platform::ColorRef RibbonControls::Colour(int id) const {
    return Get(id).colour;
}

bool RibbonControls::IsAutomatic(int id) const {
    return Get(id).automatic;
}

void RibbonControls::SetColour(int id, platform::ColorRef colour, bool automatic) {
    Control& c = At(id);
    c.colour = colour;
    // The colour is stored even when automatic, so Colour alone does not tell the two apart.
    c.automatic = automatic;
    Changed(id);
}
