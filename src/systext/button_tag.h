// Button tags of the system texts: "%OK%", "%START%", "%DPAD_H%" and the
// rest, each naming a mark on the pad mark texture (or, in a keyboard key
// guide, the keys assigned to that button; see key_glyph.h).
#pragma once
#include <cstdint>

enum ButtonTagCode : int32_t {
    kTagNone = -1,
    kTagDpadOff = 0,
    kTagDpadOn = 1,
    kTagDpadV = 2,
    kTagDpadH = 3,
    kTagCircle = 4,
    kTagCross = 5,
    kTagTriangle = 6,
    kTagSquare = 7,
    kTagL1 = 8,
    kTagL2 = 9,
    kTagL3 = 10,
    kTagR1 = 11,
    kTagR2 = 12,
    kTagR3 = 13,
    kTagStart = 14,
    kTagSelect = 15,
    kTagL = 16,
    kTagR = 17,
    kTagReg = 18,
    kTagTm = 19,       // "%TM%" with the Japanese and East Asian fonts (kinds 0-4)
    kTagTmLatin = 20,  // "%TM%" with the Latin fonts (kinds 5-8)
    kTagDpadU = 21,
    kTagDpadD = 22,
    kTagDpadL = 23,
    kTagDpadR = 24,
    kTagMarkWin = 25,
    kTagMarkLose = 26,
    kButtonTagCount = 27,
};

// A mark's rectangle on the pad mark texture.
struct ButtonMark {
    int16_t width, height;
    int16_t srcX, srcY;
};
extern const ButtonMark ButtonMarkTable[kButtonTagCount];

// True for the marks that are symbols rather than buttons (registered and
// trade marks, win and lose): they show as marks in every key-guide mode.
bool ButtonTag_IsSymbol(int32_t code);

// The tag at the start of text: its code, with its length in *length when
// length is given. "%OK%" gives the Cross code and "%CANCEL%" the Circle
// code; "%TM%" gives kTagTmLatin for the font kinds 5-8. kTagNone when no tag
// starts there, and for every text while tags are switched off.
int32_t SysText_ParseTag(int32_t fontKind, const char* text, int32_t* length);

// Nonzero switches the tag parser off: texts that come from players (names,
// room titles) set it so that a "%START%" they contain shows as typed.
void SysText_SetTagsOff(int32_t value);
int32_t SysText_TagsOff();
