// The writing aid's windowed library: its view, windows and editor are added by their folders' sources.cmake.
namespace penwick {
extern const char* const kWindowedLibrary;
const char* const kWindowedLibrary = "penwick_core";
} // namespace penwick
