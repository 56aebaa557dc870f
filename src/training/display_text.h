// The texts the training displays queue: each a line of the system font
// placed by its anchor x and its centre line y. The displays build these
// lists from their state (so tests read exactly what would be drawn) and
// DisplayText_Draw queues them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kDisplayWhite = 0xFFFFFFFFu;
constexpr uint32_t kDisplayGrey = 0xFF808080u;
constexpr int32_t kDisplayLayer = 287;

enum DisplayTextAlign : int32_t {
    kDisplayAlignLeft = 0,
    kDisplayAlignRight = 2,
};

struct DisplayText {
    int32_t x = 0;
    int32_t centreY = 0;
    std::string text;
    uint32_t colour = kDisplayWhite;
    int32_t align = kDisplayAlignRight;

    bool operator==(const DisplayText&) const = default;
};
using DisplayTexts = std::vector<DisplayText>;

// Queues each text at layer 287, its top half the font's line height above
// its centre line; empty texts queue nothing.
void DisplayText_Draw(const DisplayTexts& texts);
