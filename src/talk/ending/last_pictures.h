// The last pictures of an ending ("BattleRes/talk/st_ending/ed_last00" ...):
// shown one after another, each held for the record's hold frames and
// cross-faded into the next over its fade frames; after the skip delay a
// press ends the sequence.
//
// States: 0 off, 1 holding, 2 fading out, 3 fading in, 4 done.
#pragma once
#include <atomic>
#include <cstdint>

#include "gfx/dx_texture.h"
#include "talk/ending/ending_info.h"

class TalkHandOver;

constexpr int32_t kLastPicturesLayer = 400;

struct LastPictureFade {
    bool visible = false;
    int32_t start = 0;
    int32_t change = 0;
    int32_t duration = 1;
    int32_t counter = 0;

    int32_t Alpha() const { return start + change * counter / (duration > 0 ? duration : 1); }
    bool Done() const { return counter >= duration; }
};

class TalkLastPictures {
public:
    enum State : int32_t { kOff = 0, kHolding = 1, kFadingOut = 2, kFadingIn = 3, kDone = 4 };

    // Loader thread: 1 at once when cancelled; decodes the first picture
    // count pictures of the record into the hand-over; -1 when one fails.
    int32_t Load(const std::atomic<bool>& cancel, TalkHandOver& handOver);
    void Start();
    void Step(const EndingCgInfo& info);
    // The advance key's word: once skippable, it is marked used and a press
    // (1) ends the sequence.
    bool TryEnd(int32_t* padValue);
    void Draw(const EndingCgInfo& info) const;
    bool IsAllLoaded(const EndingCgInfo& info) const;
    void Release();
    void Reset();

    int32_t state = kOff;
    bool skippable = false;
    int32_t frames = 0;
    int32_t timer = 0;
    DxTexHandle textures[kEndingMaxPictures] = {};
    LastPictureFade fades[kEndingMaxPictures];
    int32_t layer = kLastPicturesLayer;
    int32_t current = 0;
};
