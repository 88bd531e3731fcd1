// The pointers of the adaptation display, tool and profile windows, and their settings outside the controls.
#include "morello2/adaptation/settings_windows.h"

Cpronon* PronunciationsWindow = nullptr;
CConsigne* InstructionWindow = nullptr;
ConfigCV* ConsonantVowelWindow = nullptr;
CCursor* EnlargedCursorsWindow = nullptr;
CConfigMenu* MenuCustomisationWindow = nullptr;
CColorMot* WordColourWindow = nullptr;
CLignes* AlternateLinesWindow = nullptr;
CESPL* LetterSpacingWindow = nullptr;
CDialSpace* TextSpacingWindow = nullptr;
CDialConfigLoupe* MagnifierSettingsWindow = nullptr;
CCopy* CopyWindow = nullptr;
CProfils* ProfilesWindow = nullptr;

int g_currentProfile = 0;
int g_useCustomPronunciations = 1;
int g_enlargedCursor = 0;

void ResetAdaptationWindowState() {
    g_currentProfile = 0;
    g_useCustomPronunciations = 1;
    g_enlargedCursor = 0;
}
