// The staff roll after an ending: the ending's staff-roll images scroll up
// the right side while the character's card stands on the left, turns a
// little away in perspective and at last narrows to nothing and darkens.
// A cover (the ending's last event picture) may lie over the start and fade
// away first.
//
// Stages: 1 cover fade, 2 wait, 3 card turn (the scroll starts at its end),
// 4 scroll until the last image's top has come up to the screen, 5 card
// squeeze, 6 done. The scroll itself ends with a 120-frame closing fade
// once the last image has left the top; the roll is finished when both the
// stages and the scroll are done.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "gfx/dx_math.h"
#include "gfx/dx_texture.h"
#include "talk/ending/ending_info.h"

class TalkHandOver;

constexpr int32_t kStaffRollLayer = 775;
constexpr const char* kStaffRollCardFolder = "BattleRes/talk/st_ev";
// The card at full width, in squeeze units.
constexpr int32_t kStaffRollFullCard = 100000;
constexpr size_t kStaffRollCardNameMax = 127;

// A value counted towards a target by a step: mode 0 down, 1 up. The step
// that reaches or passes the target sets the value to it and reports the end;
// any other mode ends at once.
struct StepFade {
    int32_t mode = 0;
    int32_t value = 0;
    int32_t target = 0;
    int32_t step = 0;

    void Start(int32_t from, int32_t to, int32_t by);
    bool Step();
};

// The scroll step in sub-pixels per frame: the default length's speed for
// the images' total height, scaled by the ending's length value. A length
// of 0 or less takes the default; the product is computed in 64 bits and
// kept within 32.
int32_t StaffRoll_Speed(const EndingDefaults& defaults, int32_t length, int32_t totalHeight);

class TalkStaffRoll {
public:
    enum State : int32_t { kOff = 0, kRunning = 1, kFinished = 2 };
    enum ScrollState : int32_t { kScrolling = 2, kClosing = 3, kScrollDone = 4 };

    // Loader thread: 1 when cancelled; decodes the record's images and the
    // card into the hand-over; -1 when one fails.
    int32_t Load(int32_t length, const std::atomic<bool>& cancel, TalkHandOver& handOver);
    // The cover is the roll's from now on.
    void Start(DxTexHandle cover, int32_t extraWait);
    // One frame: 30 steps instead of one while fast-forward is allowed, its
    // 60-frame delay has passed and the key is held (1) or fast is set.
    bool Step(int32_t heldKey, bool fast, bool fastAllowed);
    // 0 while off, Step's answer while running, 1 once finished.
    int32_t Update(int32_t heldKey, bool fast, bool fastAllowed);
    void Draw() const;
    // The card's brightness (255 down to 31) and visible half-width.
    int32_t CardBrightness() const;
    // Card x World x View x Projection x the screen centre.
    DxMatrix CardMatrix() const;

    // Off, without its cover; the images stay until released.
    void Stop();
    void SetCardName(const char* text);
    void SetCardFromCharacter(int32_t modeValue, int32_t character, const char* shortName);
    void Release();
    void Reset();

    int32_t state = kOff;
    int32_t scrollState = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t remainder = 0;
    StepFade closing;
    int32_t speed = 0;
    int32_t modeValue = 0;
    int32_t character = -1;
    int32_t stage = 0;
    DxTexHandle cover = nullptr;
    StepFade coverFade;
    DxTexHandle card = nullptr;
    int32_t cardWidth = 0;
    int32_t cardHeight = 0;
    std::string cardName;
    StepFade squeeze;
    StepFade wait;
    int32_t turnCurve = 0;
    int32_t turnCounter = 0;
    int32_t turnDuration = 1;
    float turnValue = 1.0f;
    // 0 before the scroll starts, 1 once it has; the ending music sets 2
    // when it starts.
    int32_t scrollStarted = 0;
    DxTexHandle images[kEndingMaxRollImages] = {};
    int32_t imageWidths[kEndingMaxRollImages] = {};
    int32_t imageHeights[kEndingMaxRollImages] = {};
    int32_t imageCount = 0;
    int32_t totalHeight = 0;
    int32_t layer = kStaffRollLayer;
    int32_t fastDelay = 0;
    std::string cardOverride;

private:
    bool StepOnce();
    // Top of the last image.
    int32_t LastImageTop() const;
};
