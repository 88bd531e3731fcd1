// Deleting and copying whole folder trees with the questions and copy names of the program, and the reset of
// the portable browser's profile to its shipped template.
#pragma once

#include <string>
#include <string_view>

// A failure of a folder operation: the system's message for an error number, or a text of the class itself
// with the code 0 (a cancelled question, a path not found).
struct CFExeption {
    std::string message; // 1252
    int code = 0;
    static CFExeption FromSystem(int errorNumber);
    static CFExeption FromText(std::string text);
};

class CFolderOps {
public:
    CFolderOps() { Reset(); }
    void Reset();

    // Deletes a file or a whole folder tree. True on success; false on any failure, a cancelled question
    // included, with the error fields telling why.
    bool Delete(const std::string& path);
    // Copies a file or a folder tree. True without doing anything when source is a folder whose parent folder
    // is target. False on failure, the error fields telling why.
    bool Copy(const std::string& source, const std::string& target);

    const std::string& ErrorText() const { return m_errorText; }
    int ErrorCode() const { return m_errorCode; }

    bool askReadOnly = true; // ask before deleting a read-only file
    bool overwrite = false;  // copies replace existing files (else they take copy names)

private:
    void DoDelete(const std::string& path);
    bool CanDelete(const std::string& file);
    void DoOperation(const std::string& source, const std::string& target, bool move);
    void CopyContents(const std::string& source, const std::string& target);
    void CopyOneFile(const std::string& source, std::string target, bool move);
    void Keep(const CFExeption& error);

    std::string m_errorText;
    int m_errorCode = 0;
    bool m_skipped = false; // a read-only file was left, so its folder cannot go either
    int m_depthGuard = -1;  // folder levels a copy into its own sub-folder may still descend; -1 no limit
};

// The next copy name of a path, on its file name without folder and extension: "notes.txt" gives
// "Copy of notes.txt", then "Copy (1) of notes.txt", "Copy (2) of notes.txt" and so on.
std::string MakeCopyName(const std::string& path);

// Asks the question about a read-only file (file name without its folder); answered on the main thread
// whatever thread asks. Yes, No or Cancel as 1, 0, -1.
int AskDeleteReadOnly(const std::string& fileName);

// The folders of the portable browser, below the program folder.
inline constexpr const char* kBrowserFolder = "GoogleChromePortable";

// Resets the portable browser's profile: its live data deleted, the shipped template copied in its place and
// the reference preferences copied over the live ones; each step traced, a failed step not stopping the next.
// Without the portable browser (as on this system) only the failures are traced. Called on the main thread
// while the start-up reset runs, it first waits for that one to end.
void ResetChromeProfile();
// The start-up reset, on a thread of its own. True while it runs.
void StartChromeProfileThread();
bool ChromeProfileResetRunning();
// Waits for the start-up reset to end (tests, and the program's exit).
void WaitForChromeProfileThread();
