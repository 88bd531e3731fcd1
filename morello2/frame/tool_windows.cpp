// The table of the tool windows and their creation, each from its own class in the folder of its subsystem.
#include "morello2/frame/tool_windows.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/documents/document_windows.h"
#include "morello2/frame/colouring_link.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"

const std::array<ToolWindowEntry, kToolWindowCount> kToolWindowTable{{
    {1, "DialogAbr", 203, "AbbreviationsWindow"},
    {2, "CCABR2", 470, "RecognitionSettingsWindow"},
    {3, "Cpronon", 759, "PronunciationsWindow"},
    {4, "CDialSuppr", 362, "OcrSettingsWindow"},
    {5, "CSaveSyl", 419, "SyllableConfigWindow"},
    {6, "CClavier", 109, "VirtualKeyboardWindow"},
    {7, "CDialkey", 339, "KeyboardSettingsWindow"},
    {8, "CConsigne", 491, "InstructionWindow"},
    {9, "CConfig", 103, "ConfigWindow"},
    {10, "ConfigCV", 813, "ConsonantVowelWindow"},
    {11, "CCDelayOpen", 492, "DelayOpenWindow"},
    {12, "CCalc2", 108, "CalculatorWindow"},
    {13, "DialogSynt", 931, "SynthesisSettingsWindow"},
    {14, "CASound", 683, "RecorderWindow"},
    {15, "CDialEnregMenu", 766, "RecordMenuWindow"},
    {16, "CColorcue", 13034, "PrompterColourWindow"},
    {17, "GestionDico", 13330, "DictionaryManagerWindow"},
    {18, "DialogProgress", 13046, "UpdateProgressWindow"},
    {19, "CDialogDC", 195, "PredictionSettingsWindow"},
    {20, "CDialogDico", 134, "SuggestionWindow"},
    {21, "CCursor", 821, "EnlargedCursorsWindow"},
    {22, "CConfigMenu", 765, "MenuCustomisationWindow"},
    {23, "Clettres", 413, "LetterTreatmentWindow"},
    {24, "CCOMMA", 457, "RecognitionBar"},
    {25, "DialogHook", 776, "OcrZoneWindow"},
    {26, "CColorMot", 760, "WordColourWindow"},
    {27, "CLignes", 770, "AlternateLinesWindow"},
    {28, "CHortho", 762, "SpellingWindow"},
    {29, "CESPL", 444, "LetterSpacingWindow"},
    {30, "DVoxygen", 805, "DemoVoicesWindow"},
    {31, "CDialSpace", 420, "TextSpacingWindow"},
    {32, "CDialogToolBara", 13000, "ReadingBar"},
    {33, "DialogSP", 13313, "ComplexSoundsWindow"},
    {34, "CDialogLoupe", 752, "MagnifierWindow"},
    {35, "CDialConfigLoupe", 753, "MagnifierSettingsWindow"},
    {36, "CDialSyl", 367, "SyllableToolBar"},
    {37, "CDialogAjout2", 364, "AddWordWindow"},
    {38, "CHTMLDialog", 166, "WebBrowserWindow"},
    {39, "CCopy", 764, "CopyWindow"},
    {40, "CWebUrl", 820, "WebPageWindow"},
    {41, "CCue", 700, "PrompterWindow"},
    {42, "CProfils", 816, "ProfilesWindow"},
}};

namespace {

// How one window of the table is made, found, made later and forgotten.
struct WindowSlot {
    std::function<platform::ui::Dialog*()> create;
    std::function<platform::ui::Dialog*()> get;
    std::function<void()> destroy;
    std::function<void(std::function<void(platform::ui::Dialog&)>)> defer;
    std::function<bool()> waiting;
};

template <class W> W* Made(platform::ui::LazyWindow<W>& pointer) {
    W* window = new W;
    pointer = window; // before its controls are filled, as its own making may look for it
    window->Create();
    window->hide();
    return window;
}

template <class W> WindowSlot Slot(platform::ui::LazyWindow<W>& pointer) {
    return {[&pointer]() -> platform::ui::Dialog* {
                if (W* window = pointer.Make()) return window;
                return Made(pointer);
            },
            [&pointer]() -> platform::ui::Dialog* { return pointer.Make(); },
            [&pointer] {
                delete pointer.Made();
                pointer = nullptr;
            },
            [&pointer](std::function<void(platform::ui::Dialog&)> starting) {
                if (W* window = pointer.Made()) {
                    if (starting) starting(*window);
                    return;
                }
                pointer.MakeWith([&pointer, starting] {
                    W* window = Made(pointer);
                    if (starting) starting(*window);
                });
            },
            [&pointer] { return pointer.Waiting(); }};
}

WindowSlot ColouringSlot(int number) {
    return {[number] { return CreateColouringWindow(number); }, [number] { return ColouringWindow(number); }, [] {},
            [number](std::function<void(platform::ui::Dialog&)> starting) {
                platform::ui::Dialog* window = CreateColouringWindow(number);
                if (window && starting) starting(*window);
            },
            [] { return false; }};
}

const std::array<WindowSlot, kToolWindowCount>& Slots() {
    static const std::array<WindowSlot, kToolWindowCount> table{
        Slot(AbbreviationsWindow),
        Slot(RecognitionSettingsWindow),
        Slot(PronunciationsWindow),
        Slot(OcrSettingsWindow),
        ColouringSlot(5),
        Slot(VirtualKeyboardWindow),
        Slot(KeyboardSettingsWindow),
        Slot(InstructionWindow),
        ColouringSlot(9),
        Slot(ConsonantVowelWindow),
        Slot(DelayOpenWindow),
        Slot(CalculatorWindow),
        Slot(SynthesisSettingsWindow),
        Slot(RecorderWindow),
        Slot(RecordMenuWindow),
        Slot(PrompterColourWindow),
        Slot(DictionaryManagerWindow),
        Slot(UpdateProgressWindow),
        Slot(PredictionSettingsWindow),
        Slot(SuggestionWindow),
        Slot(EnlargedCursorsWindow),
        Slot(MenuCustomisationWindow),
        ColouringSlot(23),
        Slot(RecognitionBar),
        Slot(OcrZoneWindow),
        Slot(WordColourWindow),
        Slot(AlternateLinesWindow),
        Slot(SpellingWindow),
        Slot(LetterSpacingWindow),
        Slot(DemoVoicesWindow),
        Slot(TextSpacingWindow),
        Slot(ReadingBar),
        ColouringSlot(33),
        Slot(MagnifierWindow),
        Slot(MagnifierSettingsWindow),
        ColouringSlot(36),
        Slot(AddWordWindow),
        Slot(WebBrowserWindow),
        Slot(CopyWindow),
        Slot(WebPageWindow),
        Slot(PrompterWindow),
        Slot(ProfilesWindow),
    };
    return table;
}

} // namespace

const ToolWindowEntry* FindToolWindowEntry(int number) {
    if (number < 1 || number > kToolWindowCount) return nullptr;
    return &kToolWindowTable[number - 1];
}

platform::ui::Dialog* ToolWindow(int number) {
    if (number < 1 || number > kToolWindowCount) return nullptr;
    return Slots()[number - 1].get();
}

platform::ui::Dialog* CreateToolWindow(int number) {
    if (number < 1 || number > kToolWindowCount) return nullptr;
    return Slots()[number - 1].create();
}

void DeferToolWindow(int number, std::function<void(platform::ui::Dialog&)> starting) {
    if (number < 1 || number > kToolWindowCount) return;
    Slots()[number - 1].defer(std::move(starting));
}

bool ToolWindowWaiting(int number) {
    if (number < 1 || number > kToolWindowCount) return false;
    return Slots()[number - 1].waiting();
}

bool MakeNextWaitingToolWindow() {
    for (const WindowSlot& slot : Slots())
        if (slot.waiting()) {
            slot.get();
            return true;
        }
    return false;
}

void DestroyToolWindows() {
    for (const WindowSlot& slot : Slots())
        slot.destroy();
    DestroyColouringWindowsLink();
}
