// The text holder of the message scripts (the unlock notice, the win screen
// and a tutorial object): a font, sizes, colours, the lines and tags of the
// text, and the text itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MessageScriptText {
    std::string fontName;
    int32_t fontKind = 0;
    int32_t fontWeight = 0;
    // Font width and height, line height, letter spacing, ruby size.
    int32_t sizes[5] = {};
    int32_t x = 0, y = 0;
    int32_t layer = 0;
    uint32_t textColour = 0;
    uint32_t edgeColour = 0;
    int32_t flags = 0;
    std::vector<std::string> lines;
    std::vector<std::string> tags;
    int32_t displayCount = 0;
    std::string text;
};

// The start values: font "MS Gothic", sizes 32, 32, 32, 0, 32, white text
// with an opaque black edge, every other word 0, no lines, tags or text.
void MessageScriptText_Construct(MessageScriptText& holder);
// Back to exactly the start values.
void MessageScriptText_Reset(MessageScriptText& holder);
// Frees the texts and the lists.
void MessageScriptText_Destroy(MessageScriptText& holder);
