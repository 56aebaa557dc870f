// What the HUD natives of "BMvEff" (notices, the cockpit's view, the combo
// display, character messages, the stage background) ask of the battle HUD,
// the stage and the character engine's message objects, which own them and
// hand this table over whole. An empty entry does nothing, and an empty
// query gives the answer written beside it. The combo display itself comes
// through the gauge natives' table (gauge_natives.h).
#pragma once
#include <cstdint>

class CHARA_DATA;
struct BtlTalk;

// The cockpit's view word (0 shown, 1 hidden, 2 a third view) and its layer.
struct BtlCockpitLayer {
    int32_t view = 0;
    int32_t upper = 0;
    int32_t priority = 320;
};

// The stage words scripts set: the background colours and the background
// priorities of side 0, side 1 and both.
struct BtlStageWords {
    int32_t bgPrio[3] = {};
};

// What a message shows: its place (relative to the speaker it follows, if
// any), its text (none: the text stays), its time and its kind.
struct BtlMessageShow {
    int32_t x = 0;
    int32_t y = 0;
    const char* text = nullptr;
    int32_t time = 0;
    int32_t kind = 0;
};

struct BtlHudNativeServices {
    // A side's notices: a text line, a hit label started (1 "low_counter",
    // 10 "punish"), the TUG-break label reset and shown.
    void (*addNotice)(int32_t side, const char* text) = nullptr;
    void (*startHitNotice)(int32_t side, int32_t kind) = nullptr;
    void (*showTugBreakNotice)(int32_t side) = nullptr;
    // The cockpit (none: the battle has none), a side's combo display reset.
    BtlCockpitLayer* (*cockpit)() = nullptr;
    void (*resetComboView)(int32_t side) = nullptr;
    // The stage: its number (none: 0), its words (none: none), and its
    // colour and specular colour (none: nothing).
    int32_t (*stageNo)() = nullptr;
    BtlStageWords* (*stageWords)() = nullptr;
    void (*setStageColour)(uint32_t colour) = nullptr;
    void (*setStageSpecular)(uint32_t colour) = nullptr;
    // Message objects: follow a speaker (none: stay put where it is shown),
    // show, clear, font size, delay.
    void (*messageFollow)(BtlTalk& message, CHARA_DATA* speaker) = nullptr;
    void (*messageShow)(BtlTalk& message, const BtlMessageShow& show) = nullptr;
    void (*messageClear)(BtlTalk& message) = nullptr;
    void (*messageFontSize)(BtlTalk& message, int32_t size) = nullptr;
    void (*messageDelay)(BtlTalk& message, int32_t delay) = nullptr;
    // Set while frames are stepped again without presentation: character
    // messages play no sound (none: 0).
    int32_t (*soundSuppressed)() = nullptr;
};

void BtlHudNatives_SetServices(const BtlHudNativeServices& services);
const BtlHudNativeServices& BtlHudNatives_Services();
