// The fighter icons of the customize colour screens: one animation per
// entry of an icon layout file ("./grpdat/Customize/CharaSelAnim.ini"), over
// the icon patterns "./grpdat/Customize/customize_icon00.pat". Entry n
// stands for character n and is named "CharaIcon_<n>"; it plays its intro
// frames ("<icon>_000" on, 5 frames each) and stops on the last, and has the
// labels "out" (frames 3 to 0) and "in" (frames 0 to 4); at most 60 intro
// frames, and an icon name holding a "%" gets none. A character that is
// not in the table shows the darkened frames ("<icon>_000l" on). Each stands
// at the screen's centre plus the entry's position, starting after its
// delay.
#pragma once
#include <cstdint>

#include "gfx/icon_layout.h"
#include "playercard/customize/customize_menu.h"

constexpr const char* kCustomizeIconPatterns = "./grpdat/Customize/customize_icon00.pat";
constexpr const char* kCustomizeIconLayout = "./grpdat/Customize/CharaSelAnim.ini";
constexpr int32_t kCustomizeIconPriority = 121;

// The layout's entries, read on the loader (none when the file is missing).
IconLayoutList CustomizeIcons_ReadLayout(const char* path);
// The animations of every entry in the icon patterns (adopted already).
void CustomizeIcons_Build(CustomizePatterns& icons, const IconLayoutList& layout);
