/*
 * Turns small decimal numbers into the settings of picture, wait, name plate and option
 * operations. The FromValue methods split a number into digits and store them as fields, and the
 * FromPreset methods pick the number from a fixed string first. Frames and Layer translate the
 * stored codes only when they are asked, so a record can be filled first and read later.
 */
#include "talk/talk_cg_params.h"

#include <cstdlib>

#include "talk/talk_message_config.h"
#include "talk/talk_picture_sprite.h"

namespace {

constexpr int32_t kOpaque = 255;

// atoi reads base ten, so a leading zero only marks an empty high digit: "01101" becomes 1101.
int32_t PresetValue(const char* preset) { return preset ? std::atoi(preset) : 0; }

int32_t DigitIn(int32_t digit, int32_t low, int32_t high) { return digit >= low && digit <= high ? digit : 0; }

}  // namespace

// Digits count from the right: 1203 gives 3 for n 0 and 2 for n 2. Past the top digit the result
// is 0.
int32_t TalkDigit(int32_t value, int32_t n) {
    for (int32_t i = 0; i < n; ++i) value /= 10;
    return value % 10;
}

// Takes digits off one by one: 123 returns 3 and leaves 12 for the next call.
int32_t TalkDigit_Split(int32_t* value) {
    const int32_t units = *value % 10;
    *value /= 10;
    return units;
}

int32_t TalkEventLayer(int32_t digit) {
    switch (digit) {
    case 0: return 780;
    case 1: return 590;
    case 2: return 500;
    case 3: return 460;
    default: return 0;
    }
}

int32_t TalkEventLayerLoose(int32_t digit) { return digit >= 1 && digit <= 3 ? TalkEventLayer(digit) : 780; }

int32_t TalkSpeedToFadeCode(int32_t speed) { return speed >= 1 && speed <= 4 ? speed + 2 : 2; }

// Any nonzero keep counts, so a digit 2 acts like 1; start and end are then equal and the alpha
// does not change.
TalkAlphas TalkShowAlphas(int32_t keep) { return {keep ? kOpaque : 0, kOpaque}; }

TalkAlphas TalkHideAlphas(int32_t keep) { return {kOpaque, keep ? kOpaque : 0}; }

TalkBgParam TalkBgParam::FromValue(int32_t value) {
    TalkBgParam p;
    p.fadeCode = TalkDigit(value, 0);
    p.keep = TalkDigit(value, 1);
    return p;
}

TalkBgParam TalkBgParam::FromPreset(int32_t kind) {
    static constexpr const char* kPresets[] = {"00", "01", "02", "03"};
    // The range test guards the table index. The presets differ in fade code alone; keep is 0 in
    // each.
    return FromValue(kind >= 0 && kind <= 3 ? PresetValue(kPresets[kind]) : 0);
}

int32_t TalkBgParam::Frames() const { return TalkFadeTime_Frames(fadeCode); }

int32_t TalkWaitParam::Frames() const {
    switch (frames) {
    case -1: return 60;
    case -2: return 120;
    case -3: return 180;
    // Other negative values pass through unchanged as well, so -4 stays -4.
    default: return frames;
    }
}

// The codes differ from those of TalkWaitParam: -2 is 180 frames here and 120 there, and 0 is a
// real wait.
int32_t TalkLongWaitParam::Frames() const {
    switch (frames) {
    case 0: return 120;
    case -1: return 60;
    case -2: return 180;
    case -3: return 240;
    default: return frames;
    }
}

TalkCharaEnterParam TalkCharaEnterParam::FromValue(int32_t side, int32_t value) {
    TalkCharaEnterParam p;
    p.side = side;
    p.layerOrder = TalkDigit(value, 0);
    p.speakerMark = TalkDigit(value, 1);
    p.flipType = TalkDigit(value, 2);
    p.fadeCode = TalkDigit(value, 3);
    p.keep = TalkDigit(value, 4);
    return p;
}

TalkCharaEnterParam TalkCharaEnterParam::FromPreset(int32_t side, int32_t kind) {
    struct Preset {
        int32_t kind;
        const char* digits;
    };
    // The kinds have gaps, so the table is searched and not indexed. Kinds 100, 101 and 110 repeat
    // 0, 1 and 10 with layer order 2 instead of 1. Read from the right, "02011" is layer order 1,
    // speaker mark 1, flip type 0, fade code 2, keep 0.
    static constexpr Preset kPresets[] = {{0, "01101"},  {1, "02011"},   {2, "11111"},   {10, "02101"},
                                          {20, "11100"}, {100, "01102"}, {101, "02012"}, {110, "02102"}};
    for (const Preset& preset : kPresets)
        if (preset.kind == kind) return FromValue(side, PresetValue(preset.digits));
    return FromValue(side, 0);
}

int32_t TalkCharaEnterParam::Frames() const { return TalkFadeTime_Frames(fadeCode); }

TalkCharaExitParam TalkCharaExitParam::FromValue(int32_t side, int32_t value) {
    TalkCharaExitParam p;
    p.side = side;
    p.unused = TalkDigit(value, 0);
    p.flipType = TalkDigit(value, 1);
    p.fadeCode = TalkDigit(value, 2);
    p.keep = TalkDigit(value, 3);
    p.afterExit = TalkDigit(value, 4);
    return p;
}

TalkCharaExitParam TalkCharaExitParam::FromPreset(int32_t side, int32_t kind) {
    static constexpr const char* kPresets[] = {"10000", "00000", "20000"};
    // The presets set afterExit alone, to 1, 0 and 2. A kind outside the table decodes like preset
    // 1.
    return FromValue(side, kind >= 0 && kind <= 2 ? PresetValue(kPresets[kind]) : 0);
}

int32_t TalkCharaExitParam::Frames() const { return TalkFadeTime_Frames(fadeCode); }

TalkEventShowParam TalkEventShowParam::FromValue(int32_t value) {
    TalkEventShowParam p;
    // 52 gives layer digit 2 and fade code 5. Digits out of range become 0, for which Layer gives
    // 780.
    p.layerDigit = DigitIn(TalkDigit(value, 0), 1, 3);
    p.fadeCode = DigitIn(TalkDigit(value, 1), 4, 6);
    return p;
}

int32_t TalkEventShowParam::Frames() const { return TalkFadeTime_Frames(fadeCode); }

TalkEventHideParam TalkEventHideParam::FromValue(int32_t value) {
    TalkEventHideParam p;
    p.fadeCode = DigitIn(TalkDigit(value, 0), 4, 6);
    return p;
}

int32_t TalkEventHideParam::Frames() const { return TalkFadeTime_Frames(fadeCode); }

TalkNamePlateParam::Place TalkNamePlateParam::Position(int32_t kind, int32_t textW, int32_t textH,
                                                       int32_t fontBaseY) const {
    if (kind == 0) return {};
    struct Entry {
        int32_t x, alignment;
    };
    const Entry entries[] = {{TalkConfig_NamePlateLeftLimit(), 1},
                             {TalkConfig_NamePlateRightLimit(), 2},
                             {kTalkScreenCentreX, 3}};
    const int32_t own = side != 0 ? 1 : 0;
    // own ^ 1 swaps the two edge entries, so kind 2 lands opposite the talk side.
    const Entry& entry = kind == 1 ? entries[own] : kind == 2 ? entries[own ^ 1] : kind == 3 ? entries[2] : entries[0];
    Place place;
    // Alignment 2 ends the text at x and 3 centres it there: a right limit of 1000 with textW 200
    // puts the plate at 800.
    place.x = entry.alignment == 2 ? entry.x - textW : entry.alignment == 3 ? entry.x - textW / 2 : entry.x;
    place.y = TalkConfig_NamePlateBaseY(fontBaseY) - textH;
    return place;
}

TalkOptionPairParam TalkOptionPairParam::FromPreset() {
    const int32_t value = PresetValue("1");
    TalkOptionPairParam p;
    p.second = TalkDigit(value, 0);
    p.first = TalkDigit(value, 1);
    return p;
}

TalkSingleOptionParam TalkSingleOptionParam::FromFlag(int32_t flag) {
    TalkSingleOptionParam p;
    // A flag other than 1 takes the "0" preset.
    p.value = PresetValue(flag == 1 ? "4" : "0");
    return p;
}
