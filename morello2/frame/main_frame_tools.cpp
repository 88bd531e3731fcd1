// CMainFrame's commands that bring up the tool windows created at start-up and start the suite's outside programs:
// the writing aid, the user manual, the dictation program or its video, the speech recognition bar.
#include "morello2/frame/main_frame.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/dictation/dictation_page.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>

std::string g_dictationProgramPath;

namespace {

enum class ShowMode { Normal, Restore, NormalForeground, RestoreFrameForeground };

// A command that shows one tool window.
struct ToolWindowCommand {
    int command;
    platform::ui::Dialog* (*window)();
    ShowMode mode;
};

template <auto* pointer> platform::ui::Dialog* WindowOf() {
    return *pointer;
}

const ToolWindowCommand kToolWindowCommands[] = {
    {kIdCalculator, WindowOf<&CalculatorWindow>, ShowMode::Restore},
    {kIdSyllableCutSettings, WindowOf<&ConfigWindow>, ShowMode::Normal},
    {kIdComplexSoundsWindow, WindowOf<&ComplexSoundsWindow>, ShowMode::Normal},
    {kIdSynthesisSettings, WindowOf<&SynthesisSettingsWindow>, ShowMode::NormalForeground},
    {kIdRecognitionSettings, WindowOf<&RecognitionSettingsWindow>, ShowMode::Normal},
    {kIdMagnifierSettings, WindowOf<&MagnifierSettingsWindow>, ShowMode::Normal},
    {kIdMenuCustomisation, WindowOf<&MenuCustomisationWindow>, ShowMode::Normal},
    {kIdOcrSettings2, WindowOf<&OcrSettingsWindow>, ShowMode::Normal},
    {kIdOcrSettings, WindowOf<&OcrSettingsWindow>, ShowMode::Normal},
    {kIdEnlargedCursors, WindowOf<&EnlargedCursorsWindow>, ShowMode::Normal},
    {kIdMagnifier, WindowOf<&MagnifierWindow>, ShowMode::Normal},
    {kIdRecorder, WindowOf<&RecorderWindow>, ShowMode::Normal},
    {kIdVirtualKeyboard, WindowOf<&VirtualKeyboardWindow>, ShowMode::RestoreFrameForeground},
    {kIdShowInstruction, WindowOf<&InstructionWindow>, ShowMode::Normal},
};

} // namespace

bool OpenWithDesktop(const std::string& path) {
    return platform::OpenFileWithDesktop(path);
}

OcrZoneRect CentredOcrZone(int cx, int cy) {
    OcrZoneRect zone;
    zone.left = cx / 2 - 300;
    zone.right = cx / 2 + 300;
    zone.top = (cy - 40) / 2 - 200;
    zone.bottom = (cy - 40) / 2 + 200;
    return zone;
}

void CMainFrame::BindToolCommands() {
    BindWordLookupCommands(*this);
    // "Insérer une note vocale": the note window shows, and its tag goes at the caret once recording starts.
    OnCommand(wordtoolsmenuid::kInsertVoiceNote, [] {
        if (CMorello2View* view = GetActiveEditView()) StartVoiceNoteAtCaret(*view);
    });
    // "Lecture vocale de la consigne": the instruction the teacher typed is spoken.
    OnCommand(kIdReadInstruction, [] {
        if (CConsigne* instruction = InstructionWindow) instruction->ReadAloud();
    });
    for (const ToolWindowCommand& entry : kToolWindowCommands)
        OnCommand(entry.command, [this, entry] {
            platform::ui::Dialog* window = entry.window();
            if (!window) return;
            switch (entry.mode) {
            case ShowMode::Normal:
                window->showNormal();
                break;
            case ShowMode::Restore:
                window->showNormal();
                break;
            case ShowMode::NormalForeground:
                window->showNormal();
                window->raise();
                window->activateWindow();
                break;
            case ShowMode::RestoreFrameForeground:
                // The keyboard shows without the focus; the frame stays in front and becomes its target.
                if (window == VirtualKeyboardWindow)
                    VirtualKeyboardWindow->ShowKeyboard();
                else
                    window->showNormal();
                raise();
                activateWindow();
                break;
            }
        });
    OnCommand(kIdOcrCentredZone, [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(1024, 768);
        g_ocrZoneRect = CentredOcrZone(size.width(), size.height());
        if (OcrZoneWindow) OcrZoneWindow->showNormal();
    });
    // The prompter shows with the settings of its file.
    OnCommand(kIdPrompter, [] {
        if (!PrompterWindow) return;
        PrompterWindow->showNormal();
        PrompterWindow->LoadDefaults();
    });
    OnCommand(kIdExternalReading, [this] { OnShowReadingBar(); });
    OnCommand(kIdSpeechRecognition, [this] { OnSpeechRecognitionBar(); });
    OnCommand(kIdDictationProgram, [this] { OnDictationProgram(); });
    OnCommand(kIdWritingAid, [this] { OnStartWritingAid(); });
    OnCommand(kIdShowUserManual, [this] { OnUserManual(); });
    OnCommand(kIdSystemSpeechRecognition, [this] { OnSystemSpeechRecognition(); });
    OnCommand(kIdWordProcessor, [this] { OnOpenWordProcessor(); });
    OnCommand(kIdOcrTabRow, [this] { OnOcrZone(); });
    OnCommand(kIdOcr, [this] { OnOcrZone(); });
}

void CMainFrame::OnSpeechRecognitionBar() {
    // The recognition page runs in the desktop's chromium: without it the bar would start nothing.
    if (RecognitionBrowserProgram().empty()) {
        IncompleteVersionMessage();
        return;
    }
    if (!RecognitionBar) return;
    RecognitionBar->ShowNoActivate();
    const QRect r = RecognitionBar->frameGeometry();
    char line[128];
    std::snprintf(line, sizeof line, "Open dcom MainFrame Mic L%d T%d W%d H%d\n", r.left(), r.top(), r.width(),
                  r.height());
    WriteLog(g_debugLogPath, line);
}

void CMainFrame::OnDictationProgram() {
    if (!g_dictationProgramPath.empty()) {
        OpenWithDesktop(g_dictationProgramPath);
        return;
    }
    const std::string folder = g_appFolder + "/videod";
    if (!IsDirectory(folder)) return;
    // The first entry with a name longer than five characters, in a stable order.
    QStringList names = QDir(QString::fromStdString(platform::PathFrom1252(folder).string()))
                            .entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const std::string name1252 = platform::ToCp1252(name);
        if (name1252.size() > 5) {
            OpenWithDesktop(folder + "/" + name1252);
            return;
        }
    }
}

void CMainFrame::OnStartWritingAid() {
    platform::Processes().StartDetached(platform::InAppFolder("Penwick.exe"), {}, g_appFolder);
}

void CMainFrame::OnUserManual() {
    std::string manual = g_appFolder + "/manuel-utilisateurPXTL2.pdf";
    if (!platform::PathExists(manual)) manual = g_appFolder + "/manuel-utilisateurPXTL3.pdf";
    // The manual is not shipped with every installation: a click that opens nothing says why.
    if (!platform::PathExists(manual)) {
        platform::ui::Warning(QString::fromUtf8("Le manuel utilisateur est introuvable :\n") +
                              platform::FromCp1252(manual));
        return;
    }
    // The desktop's PDF viewer stands for the viewer the Windows installation carries.
    if (!OpenWithDesktop(manual))
        platform::ui::Warning(QString::fromUtf8("Aucun lecteur de documents PDF n'est installé."));
}
