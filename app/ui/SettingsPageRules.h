#pragma once

// Rules of the settings pages that need no widget.

#include <QString>
#include <cstdint>

// The protection level as the page shows it: round((36 - Position) x 100 / 36)
// followed by "%"; position 0 shows "100%", 36 shows "0%".
QString ProtectionText(int32_t Position);
