/*
 * Recognises button tags at the start of a text and holds the mark rectangles they lead to. The
 * parser walks a table of tag texts and returns a code, which is also the index of the tag's
 * rectangle in ButtonMarkTable. One switch shared by all callers turns the parser off.
 */
#include "systext/button_tag.h"

#include <cstring>

#include "gfx/bm_font.h"

// Indexed by ButtonTagCode, so the order must follow the enum: entry 4, kTagCircle, is 32 x 32 at
// (0, 0), and entry 20, kTagTmLatin, is 18 x 32 at (226, 224).
const ButtonMark ButtonMarkTable[kButtonTagCount] = {
    {40, 46, 128, 0},   {40, 46, 176, 0},   {40, 46, 128, 48},  {40, 46, 176, 48}, {32, 32, 0, 0},
    {32, 32, 32, 0},    {32, 32, 64, 0},    {32, 32, 96, 0},    {44, 32, 0, 32},   {44, 32, 48, 32},
    {48, 32, 0, 128},   {44, 32, 0, 64},    {44, 32, 48, 64},   {48, 32, 0, 160},  {36, 32, 4, 96},
    {36, 32, 52, 96},   {32, 32, 224, 0},   {32, 32, 224, 32},  {20, 32, 230, 64}, {21, 32, 229, 128},
    {18, 32, 226, 224}, {40, 46, 128, 128}, {40, 46, 176, 128}, {40, 46, 128, 176}, {40, 46, 176, 176},
    {18, 18, 231, 168}, {18, 18, 231, 200},
};

namespace {
int32_t g_tagsOff = 0;

struct TagText {
    const char* text;
    int32_t code;
};

// Compared in this order; the first tag the text starts with wins.
constexpr TagText kTagTexts[] = {
    {"%DPAD_OFF%", kTagDpadOff}, {"%DPAD_ON%", kTagDpadOn}, {"%DPAD_V%", kTagDpadV},
    {"%DPAD_H%", kTagDpadH},     {"%CIRCLE%", kTagCircle},  {"%CROSS%", kTagCross},
    {"%TRIANGLE%", kTagTriangle}, {"%SQUARE%", kTagSquare}, {"%L1%", kTagL1},
    {"%L2%", kTagL2},            {"%L3%", kTagL3},          {"%R1%", kTagR1},
    {"%R2%", kTagR2},            {"%R3%", kTagR3},          {"%START%", kTagStart},
    {"%SELECT%", kTagSelect},    {"%L%", kTagL},            {"%R%", kTagR},
    {"%REG%", kTagReg},          {"%TM%", kTagTm},          {"%DPAD_U%", kTagDpadU},
    {"%DPAD_D%", kTagDpadD},     {"%DPAD_L%", kTagDpadL},   {"%DPAD_R%", kTagDpadR},
    {"%MARK_WIN%", kTagMarkWin}, {"%MARK_LOSE%", kTagMarkLose}, {"%OK%", kTagCross},
    {"%CANCEL%", kTagCircle},
};
}  // namespace

bool ButtonTag_IsSymbol(int32_t code) {
    return code == kTagReg || code == kTagTm || code == kTagTmLatin || code == kTagMarkWin || code == kTagMarkLose;
}

int32_t SysText_ParseTag(int32_t fontKind, const char* text, int32_t* length) {
    // On every path that returns kTagNone, *length is left as it was, so callers must test the
    // code first.
    if (g_tagsOff != 0 || !text || text[0] != '%') return kTagNone;
    for (const TagText& tag : kTagTexts) {
        const size_t size = std::strlen(tag.text);
        // The closing percent sign is part of the comparison, so "%L%" cannot match the start of
        // "%L1%".
        if (std::strncmp(text, tag.text, size) != 0) continue;
        // For "%OK% Start" the length is 4, both percent signs included, and the code is
        // kTagCross.
        if (length) *length = int32_t(size);
        return tag.code == kTagTm && BMFont_IsSingleByteKind(fontKind) ? kTagTmLatin : tag.code;
    }
    return kTagNone;
}

void SysText_SetTagsOff(int32_t value) { g_tagsOff = value; }

int32_t SysText_TagsOff() { return g_tagsOff; }
