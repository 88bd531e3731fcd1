// CMorello2App: Morello2's application object: the start-up sequence, new documents and quitting.
#pragma once

#include "platform/ui/command.h"

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class CMainFrame;

class CMorello2App : public platform::ui::CommandTarget {
public:
    // Where the start-up looks: the launch folder (the current folder at launch, where "cext19" is looked
    // for), the program folder, the folder of the single-instance lock and the files named on the command
    // line. Empty values take the process's own.
    struct StartOptions {
        std::string launchFolder;
        std::string programFolder;
        QString lockFolder;
        QStringList files;
    };

    CMorello2App();
    ~CMorello2App() override;

    // Brings the program up; true when the main frame is up, false to end the program.
    bool InitInstance(const StartOptions& options);
    // Writes the last trace line.
    void ExitInstance();

    // The new-document command with the editor's default font and size.
    void NewDocumentWithDefaults();
    // Recent file n (0-based); empty for an index outside the list.
    std::string GetRecentFileName(int index) const;
    // Command 57601: opens an RTF or text file.
    void OnFileOpen();

    CMainFrame* MainFrame() const { return m_frame; }

    // The wait cursor on or off; never shown while the ribbon's "AUTO" box applies the profile while typing.
    void DoWaitCursor(bool on);

    // The one application object, or null.
    static CMorello2App* Instance();

private:
    std::unique_ptr<QLockFile> m_instanceLock;
    CMainFrame* m_frame = nullptr;
    int m_waitCursors = 0;
};

// Ends the program from anywhere: work backup, documents closed without asking, the OCR program ended, the
// main window closed.
void QuitApplication();

// Name of the single-instance lock file in the lock folder.
inline constexpr const char* kInstanceLockName = "MutexTel.lock";
