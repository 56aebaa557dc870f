// Input histories for tests, written as the frames a player gave: tokens
// separated by blanks, each a numpad digit (none: neutral) and button letters
// ("A" is button 0), optionally "*n" for n frames. "5*10 2*3 3 6 6A" is ten
// neutral frames, down for three, down-forward, forward, then forward with A
// pressed. Directions are as the history stores them: for a fighter facing
// right.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "input/input_history.h"

// One frame's stick and buttons.
struct TestKeyFrame {
    uint8_t direction = 5;
    uint32_t buttons = 0;
};

// The frames of a written sequence, one element a frame.
inline std::vector<TestKeyFrame> KeyFramesOf(const std::string& frames) {
    std::vector<TestKeyFrame> out;
    std::istringstream tokens(frames);
    std::string token;
    while (tokens >> token) {
        const size_t star = token.find('*');
        const int32_t count = star == std::string::npos ? 1 : std::atoi(token.c_str() + star + 1);
        TestKeyFrame frame;
        for (char c : token.substr(0, star)) {
            if (c >= '0' && c <= '9') frame.direction = uint8_t(c - '0');
            if (c >= 'A' && c <= 'L') frame.buttons |= 1u << (c - 'A');
        }
        out.insert(out.end(), size_t(count), frame);
    }
    return out;
}

inline void AppendFrames(InputHistory& history, const std::string& frames) {
    for (const TestKeyFrame& frame : KeyFramesOf(frames))
        InputHistory_Add(history, InputHistory_Word(frame.direction, frame.buttons));
}

inline InputHistory HistoryOf(const std::string& frames) {
    InputHistory history;
    AppendFrames(history, frames);
    return history;
}
