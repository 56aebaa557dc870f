// The endings' pictures under GAMEDIR/BattleRes/talk: the three last
// pictures (st_ending/ed_last00-02, the sample stage at dusk, at night and
// at dawn), the four staff-roll images (st_ending/staff00-03, lettered
// credits of known heights), each sample fighter's card (st_ev/<name>_ed001)
// and the back log's sheet (st_grp/talk00: its title bar, selection frame and
// voice mark).
#pragma once
#include <filesystem>

void PaintTalkEndingPictures(const std::filesystem::path& gameDir);
