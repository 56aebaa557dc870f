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

// A player's battle lines (after the script's "battle" line) against one
// who does not strike back: from the left, it walks right at the other
// fighter (the keyboard's D) and strikes a heavy blow (K) every second. The
// blow is over before the next, and a fighter that walks stands settled,
// which the knock-out's call waits for (it holds for a fighter still
// attacking, up to 960 frames: a blow every 40 or 48 frames kept it held);
// each blow after the knock-out skips the winner's poses and calls, as a
// person's presses do. The knock-out comes by battle frame 1100 or so and
// the battle ends some 160 frames later, where two fighters the CPU plays
// take 3,440.
inline std::string StrikeScript() {
    std::string script;
    for (int frame = 1; frame < 3000; frame += 60)
        script += std::to_string(frame) + " key D K\n" + std::to_string(frame + 4) + " key D\n";
    return script;
}
