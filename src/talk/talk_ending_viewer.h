// The ending viewer: the talk's own scene (43) playing the talk side's
// ending as the game's last scene would, the ending talk 90 through its
// staff roll and last pictures, then the title. The menu key skips ahead,
// as in any talk of this scene.
#pragma once
#include <cstdint>

// Registers the scene (once) and switches to it.
void TalkEndingViewer_Start();
