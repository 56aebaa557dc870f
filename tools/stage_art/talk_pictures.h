// The talk scenes' pictures, made from the sample stage's paintings: two
// backgrounds of the whole screen and two event pictures framed in a border,
// written under GAMEDIR/BattleRes/talk/st_bg and st_ev.
#pragma once
#include <filesystem>

void PaintTalkPictures(const std::filesystem::path& gameDir);
