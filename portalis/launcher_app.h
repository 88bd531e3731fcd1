// The launcher's application object: the profile key, the resources and the panel shown modally.
#pragma once

namespace portalis {

class CLauncherApp {
public:
    /// Sets up the program (program folder, resources, speech voices), shows the panel modally and returns
    /// false: the program ends when the panel does.
    bool InitInstance();
};

} // namespace portalis
