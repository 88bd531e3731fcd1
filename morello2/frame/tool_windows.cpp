// The table of the tool windows and their creation, each from its own class in the folder of its subsystem.
#include "morello2/frame/tool_windows.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/documents/document_windows.h"
#include "morello2/frame/colouring_link.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"

// Serves the tool windows by number through two parallel arrays: this one describes each window,
// and Slots holds the functions that act on it. The public functions check the number, take one
// off it for the array index and call the matching function. Ordinary windows go through their
// process-wide LazyWindow pointer, while the colouring windows go through the functions of
// colouring_link.h. A window may be created at once or deferred, and a deferred one is made by its
// first lookup or by MakeNextWaitingToolWindow. Both arrays must keep the same order, since
// position alone ties an entry to its slot.
const std::array<ToolWindowEntry, kToolWindowCount> kToolWindowTable{{
    {1, "DialogAbr", DialogAbr::kTemplateId, "AbbreviationsWindow"},
    {2, "CCABR2", CCABR2::kTemplateId, "RecognitionSettingsWindow"},
    {3, "Cpronon", Cpronon::kTemplateId, "PronunciationsWindow"},
    {4, "CDialSuppr", CDialSuppr::kTemplateId, "OcrSettingsWindow"},
    {5, "CSaveSyl", sylsaveid::kDialog, "SyllableConfigWindow"},
    {6, "CClavier", CClavier::kTemplateId, "VirtualKeyboardWindow"},
    {7, "CDialkey", CDialkey::kTemplateId, "KeyboardSettingsWindow"},
    {8, "CConsigne", CConsigne::kTemplateId, "InstructionWindow"},
    {9, "CConfig", cfgid::kDialog, "ConfigWindow"},
    {10, "ConfigCV", ConfigCV::kTemplateId, "ConsonantVowelWindow"},
    {11, "CCDelayOpen", CCDelayOpen::kTemplateId, "DelayOpenWindow"},
    {12, "CCalc2", CCalc2::kTemplateId, "CalculatorWindow"},
    {13, "DialogSynt", DialogSynt::kTemplateId, "SynthesisSettingsWindow"},
    {14, "CASound", CASound::kTemplateId, "RecorderWindow"},
    {15, "CDialEnregMenu", CDialEnregMenu::kTemplateId, "RecordMenuWindow"},
    {16, "CColorcue", CColorcue::kTemplateId, "PrompterColourWindow"},
    {17, "GestionDico", GestionDico::kTemplateId, "DictionaryManagerWindow"},
    {18, "DialogProgress", DialogProgress::kTemplateId, "UpdateProgressWindow"},
    {19, "CDialogDC", CDialogDC::kTemplateId, "PredictionSettingsWindow"},
    {20, "CDialogDico", CDialogDico::kTemplateId, "SuggestionWindow"},
    {21, "CCursor", CCursor::kTemplateId, "EnlargedCursorsWindow"},
    {22, "CConfigMenu", CConfigMenu::kTemplateId, "MenuCustomisationWindow"},
    {23, "Clettres", letterid::kDialog, "LetterTreatmentWindow"},
    {24, "CCOMMA", CCOMMA::kTemplateId, "RecognitionBar"},
    {25, "DialogHook", DialogHook::kTemplateId, "OcrZoneWindow"},
    {26, "CColorMot", CColorMot::kTemplateId, "WordColourWindow"},
    {27, "CLignes", CLignes::kTemplateId, "AlternateLinesWindow"},
    {28, "CHortho", CHortho::kTemplateId, "SpellingWindow"},
    {29, "CESPL", CESPL::kTemplateId, "LetterSpacingWindow"},
    {30, "DVoxygen", DVoxygen::kTemplateId, "DemoVoicesWindow"},
    {31, "CDialSpace", CDialSpace::kTemplateId, "TextSpacingWindow"},
    {32, "CDialogToolBara", CDialogToolBara::kTemplateId, "ReadingBar"},
    {33, "DialogSP", soundid::kDialog, "ComplexSoundsWindow"},
    {34, "CDialogLoupe", CDialogLoupe::kTemplateId, "MagnifierWindow"},
    {35, "CDialConfigLoupe", CDialConfigLoupe::kTemplateId, "MagnifierSettingsWindow"},
    {36, "CDialSyl", sylbarid::kDialog, "SyllableToolBar"},
    {37, "CDialogAjout2", CDialogAjout2::kTemplateId, "AddWordWindow"},
    {38, "CHTMLDialog", CHTMLDialog::kTemplateId, "WebBrowserWindow"},
    {39, "CCopy", CCopy::kTemplateId, "CopyWindow"},
    {40, "CWebUrl", CWebUrl::kTemplateId, "WebPageWindow"},
    {41, "CCue", CCue::kTemplateId, "PrompterWindow"},
    {42, "CProfils", CProfils::kTemplateId, "ProfilesWindow"},
}};

namespace {

// How one window of the table is made, found, made later and forgotten.
struct WindowSlot {
    // Gives back the existing window, or makes one when there is none.
    std::function<platform::ui::Dialog*()> create;
    // A lookup that can have a side effect: a window still waiting is made by it.
    std::function<platform::ui::Dialog*()> get;
    std::function<void()> destroy;
    // Takes the step to run on the finished window; the step may be empty, so it is tested before
    // each call.
    std::function<void(std::function<void(platform::ui::Dialog&)>)> defer;
    std::function<bool()> waiting;
};

// Assigns the pointer without looking at what it held, so Slot tests for an existing window before
// it comes here or registers this as the later maker.
template <class W> W* Made(platform::ui::LazyWindow<W>& pointer) {
    W* window = new W;
    pointer = window; // before its controls are filled, as its own making may look for it
    window->Create();
    // Windows are handed out hidden, so showing one is left to whoever asked for it.
    window->hide();
    return window;
}

// The lambdas capture the pointer by reference and so see its state at the time of each call, not
// at the time the table was built. This requires a pointer that outlives the table, as the
// process-wide ones do.
template <class W> WindowSlot Slot(platform::ui::LazyWindow<W>& pointer) {
    return {[&pointer]() -> platform::ui::Dialog* {
                // Make comes first so that a waiting window is made through its deferred maker,
                // with its starting step, and not a second time by the plain path.
                if (W* window = pointer.Make()) return window;
                return Made(pointer);
            },
            [&pointer]() -> platform::ui::Dialog* { return pointer.Make(); },
            [&pointer] {
                // Made only reads the pointer, where Make would build a waiting window just to
                // delete it. With no window the delete acts on null and does nothing.
                delete pointer.Made();
                // Clears the address of the deleted window, so that a later lookup does not return
                // it.
                pointer = nullptr;
            },
            [&pointer](std::function<void(platform::ui::Dialog&)> starting) {
                // Made is used here because asking must not itself trigger the making; an existing
                // window gets its starting step at once.
                if (W* window = pointer.Made()) {
                    if (starting) starting(*window);
                    return;
                }
                // The starting step is copied into the maker, since this call has returned by the
                // time the maker runs. It then receives a window already created, stored and
                // hidden.
                pointer.MakeWith([&pointer, starting] {
                    W* window = Made(pointer);
                    if (starting) starting(*window);
                });
            },
            [&pointer] { return pointer.Waiting(); }};
}

// Gives the colouring windows the same five functions without a LazyWindow. Deferring creates the
// window immediately, so waiting is always false, and destroy is empty because DestroyToolWindows
// handles these windows together at its end.
WindowSlot ColouringSlot(int number) {
    return {[number] { return CreateColouringWindow(number); }, [number] { return ColouringWindow(number); }, [] {},
            [number](std::function<void(platform::ui::Dialog&)> starting) {
                platform::ui::Dialog* window = CreateColouringWindow(number);
                // The creation may yield null, in which case the starting step is skipped.
                if (window && starting) starting(*window);
            },
            [] { return false; }};
}

// Built on the first call and kept for the rest of the program; building it creates no window.
// Slot n sits at index n - 1, so ColouringSlot(5) is the fifth line. A line left out would shift
// the later windows and leave an empty last slot, whose call throws.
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

// Numbers start at 1 and indexes at 0: 42 reads index 41, while 0 and 43 give null.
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

// A number outside the table is ignored, and its starting step never runs.
void DeferToolWindow(int number, std::function<void(platform::ui::Dialog&)> starting) {
    if (number < 1 || number > kToolWindowCount) return;
    Slots()[number - 1].defer(std::move(starting));
}

bool ToolWindowWaiting(int number) {
    if (number < 1 || number > kToolWindowCount) return false;
    return Slots()[number - 1].waiting();
}

// Makes at most one window per call, so the caller can spread the work over several turns. The
// search restarts at the first slot each time; windows already made no longer wait and are passed
// over.
bool MakeNextWaitingToolWindow() {
    for (const WindowSlot& slot : Slots())
        if (slot.waiting()) {
            // The lookup is called for its side effect of making the window; its result is not
            // needed.
            slot.get();
            return true;
        }
    return false;
}

void DestroyToolWindows() {
    for (const WindowSlot& slot : Slots())
        slot.destroy();
    // The colouring slots did nothing in the loop above, so their windows are destroyed here,
    // after all the others.
    DestroyColouringWindowsLink();
}
