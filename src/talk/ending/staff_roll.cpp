/*
 * Scrolls a column of pictures up the right of the screen beside a card that turns, narrows and
 * darkens, all counted in frame steps. Load runs on the loader thread, records the picture sizes
 * and derives the speed from their summed height; Start arms the counters, Update advances them
 * through Step and StepOnce, and Draw reads the result. StepOnce runs two machines side by side:
 * stage orders the cover, wait, turn and squeeze, while scrollState moves y and is set going by
 * the end of the turn. Stop switches the roll off, Release lets go of the textures, and Reset does
 * that and restores the defaults.
 */
#include "talk/ending/staff_roll.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "shell/ease_timer.h"
#include "talk/talk_start_resources.h"

namespace {
// Right edge of the first image: one 400 wide gives x = 840 in Start, and the images below share
// that x whatever their own widths.
constexpr int32_t kRollRight = 1240;
constexpr int32_t kRollStartY = 1040;
constexpr int32_t kRollScreenW = 1280;
constexpr int32_t kRollScreenH = 720;
constexpr int32_t kFastDelay = 60;
constexpr int32_t kFastSteps = 30;
// 255 to 0 takes 64 steps: 63 leave 3, and the next passes 0 and is set to it.
constexpr int32_t kCoverFadeStep = 4;
constexpr int32_t kWaitFrames = 60;
// From 100000 the squeeze takes 445 steps: 444 leave 100, and the next ends it.
constexpr int32_t kSqueezeStep = 225;
constexpr int32_t kTurnCurve = 2;
constexpr int32_t kTurnFrames = 180;
constexpr int32_t kClosingFrames = 120;
constexpr float kTurnDegrees = -15.0f;
constexpr float kPi = 3.14159265358979f;
// The card's perspective: a 125-degree field of view whose vertical scale
// is also the camera's distance, so that the plane z = 0 shows one pixel per
// unit; the card's depth is squeezed by 1024 so that its turn bends the
// picture only a little.
constexpr float kFovRadians = 2.18166f;
constexpr float kCardDepthScale = 1.0f / 1024.0f;

// On failure the target and sizes stay untouched. The sizes are copied before the pixels are moved
// away, so the layout can be worked out from them without a texture.
bool DecodeInto(const std::string& path, TalkHandOver& handOver, DxTexHandle* target, int32_t* w, int32_t* h) {
    ImagePixels pixels;
    if (!DxImage_Decode(path.c_str(), &pixels)) return false;
    *w = pixels.width;
    *h = pixels.height;
    handOver.AddPicture(std::move(pixels), target);
    return true;
}
}  // namespace

void StepFade::Start(int32_t from, int32_t to, int32_t by) {
    // Equal ends count as up, so with a step of 0 or more the first Step already reports the end.
    mode = to < from ? 0 : 1;
    value = from;
    target = to;
    step = by;
}

bool StepFade::Step() {
    if (mode == 0) {
        value -= step;
        if (value > target) return false;
    } else if (mode == 1) {
        value += step;
        if (value < target) return false;
    }
    value = target;
    return true;
}

// Divides from left to right, dropping fractions: with a default length of 100, base speed 50 and
// divisor 1000, a length of 200 gives 5000 / 200 = 25, and a total height of 4000 makes that 100.
// Twice the length thus halves the speed.
int32_t StaffRoll_Speed(const EndingDefaults& d, int32_t length, int32_t totalHeight) {
    const int64_t len = length > 0 ? length : d.length;
    const int64_t divisor = d.speedDivisor != 0 ? d.speedDivisor : EndingDefaults{}.speedDivisor;
    const int64_t scaled = int64_t(d.length) * d.baseSpeed / len * totalHeight / divisor;
    return int32_t(std::clamp<int64_t>(scaled, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t TalkStaffRoll::Load(int32_t length, const std::atomic<bool>& cancel, TalkHandOver& handOver) {
    if (cancel) return 1;
    const EndingDefaults& defaults = EndingInfo_Tables().defaults;
    // Stays in force when a cancel or a failed picture ends the load early; the final speed needs
    // the complete totalHeight and so is set last.
    speed = defaults.baseSpeed;
    totalHeight = imageCount = 0;
    const EndingCgInfo& info = EndingCg_Current();
    for (const std::string& name : info.rollImages) {
        if (cancel) return 1;
        // The arrays hold this many entries; further names are left out without failing the load.
        if (imageCount >= kEndingMaxRollImages) break;
        const int32_t i = imageCount;
        if (!DecodeInto(std::string(kEndingFolder) + "/" + name, handOver, &images[i], &imageWidths[i],
                        &imageHeights[i]))
            return -1;
        totalHeight += imageHeights[i];
        ++imageCount;
    }
    // The override wins over the character's card. With both empty there is no card to decode, and
    // the load still succeeds.
    const std::string& name = cardOverride.empty() ? cardName : cardOverride;
    if (!name.empty() &&
        !DecodeInto(std::string(kStaffRollCardFolder) + "/" + name, handOver, &card, &cardWidth, &cardHeight))
        return -1;
    speed = StaffRoll_Speed(defaults, length, totalHeight);
    return 0;
}

// Leaves scrollState alone: Stop and Reset put it back to 0, so one of them belongs between two
// runs.
void TalkStaffRoll::Start(DxTexHandle coverTexture, int32_t extraWait) {
    state = kRunning;
    x = imageCount > 0 ? kRollRight - imageWidths[0] : 0;
    y = kRollStartY;
    remainder = 0;
    fastDelay = kFastDelay;
    stage = 1;
    DxTex_Release(cover);
    cover = coverTexture;
    if (cover) {
        coverFade.Start(255, 0, kCoverFadeStep);
        wait.Start(kWaitFrames, 0, 1);
    } else {
        // extraWait lengthens the wait only without a cover: 30 gives 90 steps.
        wait.Start(extraWait + kWaitFrames, 0, 1);
        // Mode 0 with value and target both 0 ends at its first Step, so stage 1 lasts one step.
        coverFade = StepFade{0, 0, 0, 0};
    }
    squeeze.Start(kStaffRollFullCard, 0, kSqueezeStep);
    turnCurve = kTurnCurve;
    turnCounter = 0;
    turnDuration = kTurnFrames;
    turnValue = Ease_Calc(turnCurve - 1, 0.0f);
}

// Adds the heights of all images but the last: with heights 1000 and 800 and y = -280 the answer
// is 720. With one image or none it is y.
int32_t TalkStaffRoll::LastImageTop() const {
    int32_t top = y;
    for (int32_t i = 0; i + 1 < imageCount; ++i) top += imageHeights[i];
    return top;
}

bool TalkStaffRoll::StepOnce() {
    const int32_t unit = EndingInfo_Tables().defaults.subPixelUnit != 0 ? EndingInfo_Tables().defaults.subPixelUnit
                                                                         : EndingDefaults{}.subPixelUnit;
    if (scrollState == kScrolling) {
        // The division's rest is carried over, so slow speeds lose no movement. With a unit of 100
        // and a speed of -250, y moves by -2 and keeps -50, then by -3 and keeps 0. Moving up
        // needs a negative speed.
        remainder += speed;
        y += remainder / unit;
        remainder %= unit;
        if (totalHeight + y < 0) {
            scrollState = kClosing;
            closing.Start(kClosingFrames, 0, 1);
        }
    } else if (scrollState == kClosing && closing.Step()) {
        scrollState = kScrollDone;
    }
    switch (stage) {
    case 1:
        if (coverFade.Step()) stage = 2;
        return false;
    case 2:
        if (wait.Step()) stage = 3;
        return false;
    case 3:
        if (turnCounter < turnDuration) ++turnCounter;
        turnValue = turnCurve >= 1 && turnCurve <= 5
                        ? Ease_Calc(turnCurve - 1, float(turnCounter) / float(turnDuration > 0 ? turnDuration : 1))
                        : 1.0f;
        // The counter stops at turnDuration, so a duration below kTurnFrames would never leave
        // this stage. The scroll was handled above, so y first moves on the following step.
        if (turnCounter >= kTurnFrames) {
            stage = 4;
            scrollState = kScrolling;
            if (scrollStarted == 0) scrollStarted = 1;
        }
        return false;
    case 4:
        if (imageCount == 0 || LastImageTop() <= kRollScreenH) stage = 5;
        return false;
    case 5:
        if (squeeze.Step()) stage = 6;
        return false;
    default: return true;
    }
}

bool TalkStaffRoll::Step(int32_t heldKey, bool fast, bool fastAllowed) {
    int32_t steps = 1;
    if (fastAllowed) {
        // The delay runs down only in frames where fast-forward is allowed, whether or not the key
        // is held.
        if (fastDelay > 0) --fastDelay;
        else if (heldKey == 1 || fast) steps = kFastSteps;
    }
    bool done = false;
    for (int32_t i = 0; i < steps; ++i) done = StepOnce();
    // Step's answer covers the stages alone, so it can be true while the closing still runs;
    // kFinished needs both.
    if (scrollState == kScrollDone && done) state = kFinished;
    return done;
}

int32_t TalkStaffRoll::Update(int32_t heldKey, bool fast, bool fastAllowed) {
    if (state == kOff) return 0;
    if (state == kFinished) return 1;
    return Step(heldKey, fast, fastAllowed) ? 1 : 0;
}

// Falls in line with the squeeze: 100000 gives 255, 50000 gives 255 - 112 = 143, and 0 gives 31.
int32_t TalkStaffRoll::CardBrightness() const {
    return 255 + int32_t(int64_t(squeeze.value - kStaffRollFullCard) * 224 / kStaffRollFullCard);
}

// The depth scale follows the rotation because a flat card has no depth to squeeze until it is
// turned. The last translation follows the projection, so it is a plain shift on the screen by 640
// and 360.
DxMatrix TalkStaffRoll::CardMatrix() const {
    const float p = 1.0f / std::tan(kFovRadians / 2.0f);
    const DxMatrix world = DxMatrix_Multiply(
        DxMatrix_Multiply(DxMatrix_RotationAxis({0.0f, 1.0f, 0.0f}, turnValue * kTurnDegrees * kPi / 180.0f),
                          DxMatrix_Scaling(1.0f, 1.0f, kCardDepthScale)),
        DxMatrix_Translation(-kRollScreenW / 2.0f, 0.0f, 0.0f));
    const DxMatrix view = DxMatrix_LookAtLH({0.0f, 0.0f, -p}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    const DxMatrix projection = DxMatrix_PerspectiveFovLH(kFovRadians, 1.0f, 0.2f, 1000.0f);
    return DxMatrix_Multiply(DxMatrix_Multiply(DxMatrix_Multiply(world, view), projection),
                             DxMatrix_Translation(kRollScreenW / 2.0f, kRollScreenH / 2.0f, 0.0f));
}

void TalkStaffRoll::Draw() const {
    if (state == kOff) return;
    int32_t top = y;
    for (int32_t i = 0; i < imageCount; ++i) {
        if (images[i])
            DrawList_AddTexRect(nullptr, images[i], x, top, imageWidths[i], imageHeights[i], 0, 0, imageWidths[i],
                                imageHeights[i], 0xFFFFFFFFu, 0, layer, 1);
        // Advances past an image without a texture too, so the ones below keep their places.
        top += imageHeights[i];
    }
    if (cover && coverFade.value > 0) {
        const int32_t w = DxTex_GetSurfaceWidth(cover), h = DxTex_GetSurfaceHeight(cover);
        DrawList_AddTexRect(nullptr, cover, 0, 0, w, h, 0, 0, w, h, uint32_t(coverFade.value & 0xFF) << 24 | 0xFFFFFFu,
                            0, layer, 1);
    }
    if (!card) return;
    const int32_t half = cardWidth / 2;
    // Half the visible width. For a card 600 wide at squeeze 50000, b is 150 and the picture's
    // columns 150 to 450 are drawn: the card is cropped towards its middle, not shrunk.
    const int32_t b = int32_t(int64_t(squeeze.value) * half / kStaffRollFullCard);
    if (b <= 0) return;
    const uint32_t grey = uint32_t(std::clamp(CardBrightness(), 0, 255));
    const uint32_t colour = 0xFF000000u | grey << 16 | grey << 8 | grey;
    DrawList_AddTexRectTransformed(card, CardMatrix(), 2 * b, cardHeight, float(b - half), float(cardHeight / 2),
                                   half - b, 2 * b, cardHeight, colour, layer);
}

// Null or empty text clears the override, which brings cardName back at the next Load; longer text
// is cut at 127 characters.
void TalkStaffRoll::SetCardName(const char* text) {
    cardOverride.assign(text ? text : "", 0, kStaffRollCardNameMax);
}

// The old name is cleared first, so a null or empty short name leaves no character card. "abc"
// gives "abc_ed001".
void TalkStaffRoll::SetCardFromCharacter(int32_t mode, int32_t chara, const char* shortName) {
    modeValue = mode;
    character = chara;
    cardName.clear();
    if (shortName && *shortName) {
        char name[64];
        std::snprintf(name, sizeof name, "%s_ed001", shortName);
        cardName = name;
    }
}

void TalkStaffRoll::Stop() {
    state = kOff;
    scrollState = 0;
    DxTex_Release(cover);
    cover = nullptr;
}

// Handles are nulled and the count cleared so that Draw finds nothing to draw; state and stage
// stay as they are.
void TalkStaffRoll::Release() {
    DxTex_Release(cover);
    DxTex_Release(card);
    cover = card = nullptr;
    for (DxTexHandle& image : images) {
        DxTex_Release(image);
        image = nullptr;
    }
    imageCount = totalHeight = 0;
}

void TalkStaffRoll::Reset() {
    // Must come before the assignment, which overwrites the handles and would lose the textures
    // they hold.
    Release();
    *this = TalkStaffRoll{};
}
