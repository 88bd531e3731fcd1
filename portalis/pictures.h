// The launcher's pictures, drawn in code at the sizes of their bitmaps: tiles, notice page, prompt, logo.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace portalis {

/// The picture of a bitmap id: 138 (voices window text), 143 (voice prompt question), 145 (notice page), 147
/// (panel background), 148 (logo), 149 and 150 (program tiles), 151 and 152 (XP choice ticked and not), 153
/// (voices tile). Another id gives a null picture.
QPixmap PanelPicture(int id);

/// The program icon (icon 128).
QIcon ProgramIcon();

} // namespace portalis
