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

#include "input/input_history.h"

inline uint32_t HistoryWordOf(const std::string& token) {
    uint8_t direction = 5;
    uint32_t buttons = 0;
    for (char c : token) {
        if (c >= '0' && c <= '9') direction = uint8_t(c - '0');
        if (c >= 'A' && c <= 'L') buttons |= 1u << (c - 'A');
    }
    return InputHistory_Word(direction, buttons);
}

inline void AppendFrames(InputHistory& history, const std::string& frames) {
    std::istringstream tokens(frames);
    std::string token;
    while (tokens >> token) {
        const size_t star = token.find('*');
        const int32_t count = star == std::string::npos ? 1 : std::atoi(token.c_str() + star + 1);
        const uint32_t word = HistoryWordOf(token.substr(0, star));
        for (int32_t i = 0; i < count; ++i) InputHistory_Add(history, word);
    }
}

inline InputHistory HistoryOf(const std::string& frames) {
    InputHistory history;
    AppendFrames(history, frames);
    return history;
}
