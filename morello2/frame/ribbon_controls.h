// The values of the ribbon's controls that the editor reads and writes, addressed by their command ids.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/richedit/formats.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The state of the ribbon's combos and colour buttons. The ribbon shows it and writes what the user chooses
// into it before it sends the command; the editor reads it in the command and writes back what the text has.
// Every change made here is reported to the change handler, so the ribbon follows.
class RibbonControls {
public:
    struct Control {
        std::string text;               // the typed text of a combo (1252)
        std::vector<std::string> items; // the items of a combo (1252)
        int selection = -1;             // the selected item, -1 for none
        platform::ColorRef colour = 0;  // a colour button's colour
        bool automatic = false;         // a colour button set to "Automatique"
    };

    RibbonControls();

    std::string Text(int id) const;
    void SetText(int id, const std::string& text);
    int Selection(int id) const;
    // Selects an item (its text becomes the typed text); -1 selects none.
    void SetSelection(int id, int item);
    std::string SelectedItemText(int id) const;
    bool HasItem(int id, const std::string& text) const;
    int FindItem(int id, const std::string& text) const;
    void SetItems(int id, std::vector<std::string> items);
    const std::vector<std::string>& Items(int id) const;
    platform::ColorRef Colour(int id) const;
    bool IsAutomatic(int id) const;
    void SetColour(int id, platform::ColorRef colour, bool automatic = false);

    // Called with the id of each control changed through the setters above.
    void SetChangeHandler(std::function<void(int id)> handler) { m_changed = std::move(handler); }

private:
    Control& At(int id);
    const Control& Get(int id) const;
    void Changed(int id);

    std::map<int, Control> m_controls;
    std::function<void(int)> m_changed;
};
