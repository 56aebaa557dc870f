// Steps of the gallery's running-game tests: a scripted pad press and a
// screenshot, each followed by the frames it needs.
#pragma once
#include <cstdint>
#include <string>

#include "support/game_run.h"

// One press of a pad button (or direction), then frames for it to settle.
inline void GalleryPad_Press(GameRun& game, const std::string& what, int32_t settle = 12) {
    game.Input("1 pad1 " + what + "\n3 pad1\n");
    for (int32_t i = 0; i < settle; ++i) game.Step();
}

// A screenshot of the next frame.
inline void GalleryPad_Shot(GameRun& game) {
    game.Screenshot();
    game.Step();
}
