// Handing a web address or a file to the desktop's own program (the browser, the viewer of its kind), checked.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Opens a web address in the desktop's browser. Only an http or https address with a host is handed on, as the
/// one argument of the desktop opener (xdg-open), encoded: never a file, a file: or other address, an option or
/// a command, whatever a setting or a document holds. False when refused or the opener did not start.
bool OpenWebAddress(std::string_view address1252);

/// The address as OpenWebAddress would hand it on, encoded; empty when it would refuse it.
std::string CheckedWebAddress(std::string_view address1252);

/// Opens an existing file with the desktop's program for its kind, by its absolute path (so a name starting with
/// "-" is never read as an option). False when the file does not exist or no opener could be started.
bool OpenFileWithDesktop(std::string_view path1252);

} // namespace platform
