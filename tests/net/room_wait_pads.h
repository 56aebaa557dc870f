// The pads of a whole-game room run: a player readies itself in the room's
// wait before its battle presses, which follow after it (after the script's
// "battle" line, counted from the battle's start).
#pragma once
#include <string>

// A player's pad in the room's wait: decide (the keyboard's and the pad's)
// tapped every half second over the frames [from, to). A player's decide
// there readies it; pressed again while ready it does nothing.
inline std::string ReadyScript(int from, int to) {
    std::string script;
    for (int frame = from; frame < to; frame += 30)
        script += std::to_string(frame) + " key J\n" + std::to_string(frame) + " pad1 a\n" +
                  std::to_string(frame + 4) + " key\n" + std::to_string(frame + 4) + " pad1\n";
    return script;
}

// The frames in which the players ready themselves in the room, and the
// first after them.
constexpr int kReadyFrom = 600;
constexpr int kReadyTo = 2100;
