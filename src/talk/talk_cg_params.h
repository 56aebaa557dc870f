// The small decimal numbers with which picture tags and engine operations
// choose their presentation (fade speed, opaque start or end, mirroring,
// layer, speaker mark), decoded digit by digit from the units digit up into
// short-lived records. Presets are digit strings such as "01101" read with
// atoi. Frames come from the fade-time code of talk_picture_sprite.h.
#pragma once
#include <cstdint>

#include "talk/talk_chara_placement.h"

// Digit n of value (0 the units digit).
int32_t TalkDigit(int32_t value, int32_t n);
// The units digit; value is divided by 10 in place.
int32_t TalkDigit_Split(int32_t* value);
// Event layers of a layer digit: 0 780, 1 590, 2 500, 3 460, other 0; the
// loose form (callers without a record) gives 780 for other digits.
int32_t TalkEventLayer(int32_t digit);
int32_t TalkEventLayerLoose(int32_t digit);
// Speed codes 1-4 are the fade-time codes 3-6; any other code is 2 (at once).
int32_t TalkSpeedToFadeCode(int32_t speed);

struct TalkAlphas {
    int32_t start = 0;
    int32_t end = 0;
};
// Show: from (keep ? 255 : 0) to 255. Hide: from 255 to (keep ? 255 : 0).
TalkAlphas TalkShowAlphas(int32_t keep);
TalkAlphas TalkHideAlphas(int32_t keep);

class CTalkCGParseParamBase {
public:
    virtual ~CTalkCGParseParamBase() = default;
};

// Background show and hide: d0 fade-time code, d1 keep. Presets 0-3 are
// "00" to "03"; other kinds decode 0.
class TalkBgParam : public CTalkCGParseParamBase {
public:
    static TalkBgParam FromValue(int32_t value);
    static TalkBgParam FromPreset(int32_t kind);
    int32_t Frames() const;
    TalkAlphas ShowAlphas() const { return TalkShowAlphas(keep); }
    TalkAlphas HideAlphas() const { return TalkHideAlphas(keep); }

    int32_t fadeCode = 0;
    int32_t keep = 0;
};

// A wait: -1, -2 and -3 are 60, 120 and 180 frames, other values are frames.
class TalkWaitParam : public CTalkCGParseParamBase {
public:
    int32_t Frames() const;
    void Set(int32_t value) { frames = value; }
    void Clear() { frames = 0; }
    int32_t frames = 0;
};

// The long wait: 0 is 120 frames, -1 60, -2 180, -3 240.
class TalkLongWaitParam : public CTalkCGParseParamBase {
public:
    int32_t Frames() const;
    void Set(int32_t value) { frames = value; }
    void Clear() { frames = 0; }
    int32_t frames = 0;
};

// A character's entrance: d0 layer order (1 front, 2 behind), d1 speaker
// mark, d2 flip type, d3 fade-time code, d4 keep, for the talk side.
class TalkCharaEnterParam : public CTalkCGParseParamBase {
public:
    static TalkCharaEnterParam FromValue(int32_t side, int32_t value);
    // Kinds 0, 1, 2, 10, 20, 100, 101 and 110; other kinds decode 0.
    static TalkCharaEnterParam FromPreset(int32_t side, int32_t kind);
    int32_t Frames() const;
    TalkAlphas Alphas() const { return TalkShowAlphas(keep); }
    int32_t MirrorCode(int32_t x) const { return TalkMirrorCode(flipType, x); }
    TalkMotion Motion(int32_t code, int32_t currentX) const { return TalkEnterMotion(code, side, currentX); }

    int32_t side = 0;
    int32_t layerOrder = 0;
    int32_t speakerMark = 0;
    int32_t fadeCode = 0;
    int32_t keep = 0;
    int32_t flipType = 0;
};

// A character's exit: d1 flip type, d2 fade-time code, d3 keep, d4 the
// after-exit mode, for the talk side. Presets 0 "10000", 1 "00000",
// 2 "20000".
class TalkCharaExitParam : public CTalkCGParseParamBase {
public:
    static TalkCharaExitParam FromValue(int32_t side, int32_t value);
    static TalkCharaExitParam FromPreset(int32_t side, int32_t kind);
    int32_t Frames() const;
    TalkAlphas Alphas() const { return TalkHideAlphas(keep); }
    int32_t MirrorCode(int32_t x) const { return TalkMirrorCode(flipType, x); }
    int32_t EndX(int32_t code, int32_t currentX) const { return TalkExitMotionEnd(code, side, currentX); }

    int32_t side = 0;
    int32_t unused = 0;
    int32_t flipType = 0;
    int32_t fadeCode = 0;
    int32_t keep = 0;
    int32_t afterExit = 0;
};

// An event picture's show: units 1-3 the layer digit, tens 4-6 the
// fade-time code (other digits 0); never kept opaque.
class TalkEventShowParam : public CTalkCGParseParamBase {
public:
    static TalkEventShowParam FromValue(int32_t value);
    int32_t Frames() const;
    int32_t Layer() const { return TalkEventLayer(layerDigit); }
    TalkAlphas Alphas() const { return TalkShowAlphas(keep); }

    int32_t fadeCode = 0;
    int32_t keep = 0;
    int32_t layerDigit = 0;
};

// An event picture's hide: units 4-6 the fade-time code (other digits 0).
class TalkEventHideParam : public CTalkCGParseParamBase {
public:
    static TalkEventHideParam FromValue(int32_t value);
    int32_t Frames() const;
    TalkAlphas Alphas() const { return TalkHideAlphas(keep); }

    int32_t fadeCode = 0;
    int32_t keep = 0;
};

// Where the speaker's name plate goes for the talk side.
class TalkNamePlateParam : public CTalkCGParseParamBase {
public:
    struct Place {
        int32_t x = 0;
        int32_t y = 0;
    };
    // Kind 0 is (0, 0); 1 the side's own edge, 2 the other edge, 3 the
    // centre, any other kind the left edge. fontBaseY is the name base y of
    // the talk font draw information.
    Place Position(int32_t kind, int32_t textW, int32_t textH, int32_t fontBaseY) const;
    int32_t side = 0;
};

// Two options; the preset "1" sets the second.
class TalkOptionPairParam : public CTalkCGParseParamBase {
public:
    static TalkOptionPairParam FromPreset();
    int32_t first = 0;
    int32_t second = 0;
};

// One option; the flag picks the preset "0" (flag 0) or "4" (flag 1).
class TalkSingleOptionParam : public CTalkCGParseParamBase {
public:
    static TalkSingleOptionParam FromFlag(int32_t flag);
    int32_t value = 0;
};
