// A sample frame for the tests: a ribbon with a few categories, the application menu, the tab row, the
// quick-access bar, a status bar and the task pane, built the way the programs build theirs.
#pragma once

#include "platform/ui/mdi.h"
#include "platform/ui/panes.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/status_bar.h"

namespace uitest {

/// Fills the ribbon with the sample categories.
void BuildSampleRibbon(platform::ui::Ribbon& ribbon);

/// Fills the status bar with the sample elements (progress bar, STOP, zoom pane and slider: samplecmd in
/// control_ids.h).
void BuildSampleStatusBar(platform::ui::StatusBar& bar);

/// Fills the task pane with two groups.
void BuildSampleTaskPane(platform::ui::TaskPane& pane);

} // namespace uitest
