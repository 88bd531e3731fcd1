// The browser of the recognition page: Debian's chromium, started by the program with a profile folder of its own,
// and the windows of that one browser process (never the user's own browser windows).
#pragma once

#include "platform/input/input_service.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The titles of the recognition page's window and of the microphone test page's.
inline constexpr const char* kRecognitionPageTitle = "Quenmar-Speech";
inline constexpr const char* kMicrophoneTestTitle = "Quenmar-TestMicro";

// The browser program (full path), empty when none is installed.
std::string RecognitionBrowserProgram();
// Says that the installation is incomplete (no browser for the recognition page).
void IncompleteVersionMessage();
// The browser's own profile folder, under the user's cache folder.
std::string RecognitionProfileFolder();
// The folder of the clipboard relay that the page writes its text through (shipped beside the pages).
std::string RecognitionRelayFolder();
// Starts the browser's profile afresh: the old profile removed, the microphone allowed for the shipped pages.
void ResetRecognitionProfile();
// The arguments that show the page as an application window of its own, off-screen, with our profile and relay.
std::vector<std::string> RecognitionBrowserArguments(const std::string& address, int screenWidth);
// Starts the browser on the page (no shell); returns its process id, 0 when it could not be started.
int64_t LaunchRecognitionBrowser(const std::string& program, const std::string& address, int screenWidth);
// The browser process of our profile: the one we started, or the one that holds the profile's lock; 0 for none.
int64_t RecognitionBrowserProcess();
// The page window: a window of our browser process whose title is the page's, exactly (exact) or in part.
platform::input::WindowId FindRecognitionPageWindow(bool exactTitle = true);
// A window of our browser process with this title, exactly (exact) or in part; 0 when none.
platform::input::WindowId FindRecognitionBrowserWindowTitled(const char* title, bool exactTitle = true);
// Any shown window of our browser process, whatever its title; 0 when none.
platform::input::WindowId FindRecognitionBrowserWindow();
// Ends our browser process when it still runs (after its windows were asked to close).
void EndRecognitionBrowser();
// Tests choose the browser program (an empty text: none is installed); nothing puts back the search.
void SetRecognitionBrowserProgram(std::optional<std::string> program);
// Forgets the started process (tests).
void ResetRecognitionBrowser();
