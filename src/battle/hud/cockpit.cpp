/*
 * Holds the one battle cockpit with its elements and graphics, and fades and slides it in and out.
 * Show, Hide and ResetForRound set the mode, counter and levels; StepFade, run by Update after the
 * elements, carries them on, and FadeAlpha and SlideOffset turn them into what is drawn. Draw
 * swaps in the fade and layer state of the previous draw and puts the current one back afterwards.
 * The free functions share a global pointer that is null until BtlCockpit_Create succeeds, so
 * those that reach into the cockpit check it.
 */
#include "battle/hud/cockpit.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "battle/hud/cockpit_life_gauge.h"
#include "battle/hud/cockpit_player_info.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/hud/cockpit_round_info.h"
#include "battle/hud/cockpit_sp_meter.h"
#include "battle/hud/cockpit_win_count.h"
#include "battle/hud/tug_effects.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "files/det_math.h"
#include "files/snapshot_archive.h"
#include "gfx/draw_list.h"
#include "shell/play_modes.h"

namespace {

CBattleCockpit* g_cockpit = nullptr;
CPaniData g_cockpitEffectData;

// One slide step: the slide takes 35 updates to run its course.
constexpr float kSlideStep = 1.0f / 35.0f;

}  // namespace

void CBattleCockpit::QueueRect(DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                               int32_t sw, int32_t sh, uint32_t colour, uint32_t secondColour, int32_t layer) const {
    if (!texture) return;
    int32_t atX = 0, atY = 0;
    // The picture may sit inside a shared atlas, so the source corner is shifted by its place
    // there.
    const DxTexHandle from = atlas.Place(texture, &atX, &atY);
    DrawList_AddTexRect(drawList, from, x, y, w, h, sx + atX, sy + atY, sw, sh, colour, secondColour, layer, 1);
}

void BtlCockpit_QueueSolidRect(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                               int32_t layer, int32_t scale) {
    int32_t whiteX = 0, whiteY = 0;
    // A solid rect stretches the atlas's white patch, tinted by the colour; with no cockpit or no
    // patch it is queued untextured.
    const DxTexHandle white = g_cockpit ? g_cockpit->atlas.White(&whiteX, &whiteY) : nullptr;
    if (white)
        DrawList_AddTexRect(list, white, x, y, w, h, whiteX, whiteY, kCockpitAtlasWhiteSide, kCockpitAtlasWhiteSide,
                            colour, 0, layer, scale);
    else
        DrawList_AddSolidRect(list, x, y, w, h, colour, layer, scale);
}

void IBCockpit_Interface::DrawRect(int32_t texture, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                                   int32_t layerDelta) const {
    const DxTexHandle tex = cockpit_.Texture(texture);
    cockpit_.QueueRect(tex, x, y, w, h, sx, sy, w, h, 0xFFFFFFFFu, 0, cockpit_.baseLayer + layerDelta);
}

void IBCockpit_Interface::DrawRectFaded(int32_t texture, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                                        int32_t h, uint32_t secondColour, int32_t layerDelta) const {
    const DxTexHandle tex = cockpit_.Texture(texture);
    const uint32_t colour = uint32_t(cockpit_.FadeAlpha(255)) << 24 | 0x00FFFFFFu;
    cockpit_.QueueRect(tex, x, y, w, h, sx, sy, w, h, colour, secondColour, cockpit_.baseLayer + layerDelta);
}

void IBCockpit_Interface::Capture(uint8_t* record, size_t bytes) const {
    SnapWriter ar(record, bytes);
    VisitState(ar);
}

void IBCockpit_Interface::RestoreFrom(const uint8_t* record, size_t bytes) {
    SnapReader ar(record, bytes);
    VisitState(ar);
}

// The elements get a reference to a cockpit still being built, so their constructors must not
// reach for other elements that are made later.
CBattleCockpit::CBattleCockpit(int32_t cockpitKind) : kind(cockpitKind), effectData(g_cockpitEffectData) {
    effectData.Reset();
    winCount = std::make_unique<CBCockpit_WinCount>(*this, 0);
    info = std::make_unique<CBCockpit_Info>(*this, 0);
    for (int32_t side = 0; side < 2; ++side) {
        life[size_t(side)] = std::make_unique<CBCockpit_HP>(*this, side);
        meter[size_t(side)] = std::make_unique<CBCockpit_Reactor>(*this, side);
        portrait[size_t(side)] = std::make_unique<CBCockpit_CharaGrp>(*this, side);
        playerInfo[size_t(side)] = std::make_unique<CBCockpit_PlayerInfo>(*this, side);
    }
}

CBattleCockpit::~CBattleCockpit() { ReleaseResources(); }

void CBattleCockpit::ReleaseResources() {
    atlas.Release();
    animations.Release();
    BtlTug_ReleaseGraphics();
    effectData.Free();
    // Handles are cleared as they are released, so a later call, such as the destructor's, cannot
    // release one twice.
    for (DxTexHandle& texture : textures) {
        DxTex_Release(texture);
        texture = nullptr;
    }
    loaded = 0;
}

// Scales an alpha by the fade level, rounding down. At half level 255 gives 127, and 100 gives 100
// * 127 / 255 = 49.
int32_t CBattleCockpit::FadeAlpha(int32_t alpha) const {
    // Wide, so that no level a snapshot holds overflows the product.
    const int64_t b = int64_t(level) * 255 / kCockpitLevelFull;
    if (b <= 0) return 0;
    const int32_t c = int32_t(std::min<int64_t>(b, 255));
    if (alpha > 254) return c;
    return std::min(alpha, 255) * c / 255;
}

// Squaring slows the slide as it arrives: at 0.5 a quarter of the distance is left. Outside the
// showing mode the slide value is ignored, so an immediate Show stands in place even while slide
// is still 1.
int32_t CBattleCockpit::SlideOffset() const {
    if (FadeAlpha(255) == 0) return kCockpitSlideDistance;
    if (fadeMode == kCockpitFadeShowing) return Trunc_ToInt32(slide * slide * float(kCockpitSlideDistance));
    return 0;
}

// A level already full skips the reset, so showing a visible cockpit does not replay the slide.
// Otherwise the normal path returns in the showing mode and leaves the rest to StepFade; skill
// training appears at once.
void CBattleCockpit::Show(bool immediate) {
    fadeMode = kCockpitFadeShowing;
    if (level < kCockpitLevelFull) {
        fadeCounter = level = level2 = 0;
        levelDone[0] = levelDone[1] = 0;
        if (!immediate && kind != kCockpitSkillTraining) return;
    }
    level = level2 = kCockpitLevelFull;
    fadeMode = kCockpitFadeIdle;
    levelDone[0] = levelDone[1] = 0;
}

// The zero level hides the cockpit straight away. setSlide makes the next gradual Show start from
// fully out.
void CBattleCockpit::Hide(bool setSlide) {
    fadeMode = kCockpitFadeHiding;
    if (setSlide) slide = 1.0f;
    fadeCounter = level = level2 = 0;
    levelDone[0] = levelDone[1] = 0;
}

void CBattleCockpit::SetUpperLayer(bool upper) {
    upperLayer = upper ? 1 : 0;
    baseLayer = upper ? kCockpitUpperLayer : kCockpitBaseLayer;
}

void CBattleCockpit::SyncLayerFlag() {
    if (previousUpperLayer != upperLayer) previousUpperLayer = upperLayer;
}

void CBattleCockpit::StepFade() {
    if (fadeMode == kCockpitFadeShowing) {
        // After a Show the twelfth update is the first to see counter 11; by counter 30 twenty
        // steps have gone and the slide is near 15/35. Reaching 0 ends the showing mode, and the
        // default case below then fills a partly risen level in the same update.
        if (fadeCounter > 10) {
            slide -= kSlideStep;
            if (slide <= 0.0f) {
                slide = 0.0f;
                fadeMode = kCockpitFadeIdle;
            }
        }
    } else if (fadeMode == kCockpitFadeHiding) {
        slide += kSlideStep;
        if (slide >= 1.0f) {
            slide = 1.0f;
            fadeMode = kCockpitFadeIdle;
        }
    }
    switch (fadeMode) {
    case kCockpitFadeShowing:
        // The level waits 30 updates at 0 (out of view), then rises.
        if (level != 0) {
            level += 222;
            if (level2 == 0 && fadeCounter >= 35) level2 = 1;
            if (level > kCockpitLevelFull || fadeCounter >= 75) {
                fadeMode = kCockpitFadeIdle;
                level = kCockpitLevelFull;
            }
        } else if (fadeCounter >= 30) {
            level = 1;
        }
        break;
    case kCockpitFadeHiding:
        // A hide takes effect at once; a slide not yet out stays where it is.
        level = 0;
        fadeMode = kCockpitFadeIdle;
        break;
    default:
        if (level > 0 && level < kCockpitLevelFull) {
            level = kCockpitLevelFull;
            level2 = 1;
        }
        break;
    }
    // The second level climbs by 333 an update on its own, even after the mode has gone idle, and
    // sets both done flags when full.
    if (level2 >= 1 && level2 < kCockpitLevelFull) {
        level2 += 333;
        if (level2 >= kCockpitLevelFull) {
            level2 = kCockpitLevelFull;
            levelDone[0] = levelDone[1] = 1;
        }
    }
    ++fadeCounter;
}

void CBattleCockpit::Update() {
    // Elements see the fade as the last update left it, since it moves on only after them.
    ForEachElement([](IBCockpit_Interface& element) { element.Update(); });
    StepFade();
    animations.Update();
    ++animations.frameCounter;
    if (triggerTimer > 0) --triggerTimer;
}

// Six fields of 4 bytes, 24 in all, in the order DecodeDrawState reads them; slide is the one
// little-endian value. The levels are not in the record, so a draw uses the live ones.
void CBattleCockpit::EncodeDrawState(uint8_t* record) const {
    ByteWriter out(record, kDrawStateBytes);
    out.BeI32(fadeMode);
    out.LeF32(slide);
    out.BeI32(fadeCounter);
    out.BeI32(baseLayer);
    out.BeI32(upperLayer);
    out.BeI32(previousUpperLayer);
}

void CBattleCockpit::DecodeDrawState(const uint8_t* record) {
    ByteReader in(record, kDrawStateBytes);
    fadeMode = in.BeI32();
    slide = in.LeF32();
    fadeCounter = in.BeI32();
    baseLayer = in.BeI32();
    upperLayer = in.BeI32();
    previousUpperLayer = in.BeI32();
}

void CBattleCockpit::Draw() {
    uint8_t record[kDrawStateBytes];
    EncodeDrawState(record);
    drawState_.Push(record, kDrawStateBytes);
    // From here on the members hold the previous draw's values, if there are any, and IsShown and
    // the elements work from those.
    if (drawState_.ReadPrevious(record, kDrawStateBytes)) DecodeDrawState(record);
    const bool shown = IsShown();
    if (shown) {
        life[0]->DrawFrame();
        meter[0]->DrawExtra();
        // Queued ahead of the elements, the sheens are drawn after them:
        // both additive strips in a row instead of one between the sides.
        life[0]->DrawSheen();
        life[1]->DrawSheen();
        ForEachElement([](IBCockpit_Interface& element) { element.Draw(); });
    }
    SyncLayerFlag();
    if (shown) {
        effectData.drawList = drawList;
        animations.Draw();
    }
    // Without this the next Update would step on from the older state.
    if (drawState_.ReadCurrent(record, kDrawStateBytes)) DecodeDrawState(record);
}

// Leaves the cockpit hidden and fully slid out, waiting for Show. The trigger timer of 2 holds
// back PlayEffect until two updates have passed.
void CBattleCockpit::ResetForRound() {
    SetUpperLayer(false);
    displayState = kCockpitShown;
    triggerTimer = 2;
    for (size_t side = 0; side < 2; ++side) {
        meter[side]->Clear();
        portrait[side]->Clear();
    }
    fadeCounter = level = level2 = 0;
    levelDone[0] = levelDone[1] = 0;
    fadeMode = kCockpitFadeHiding;
    slide = 1.0f;
}

void CBattleCockpit::PlayEffect(const char* format, int32_t side, int32_t x, int32_t y) {
    // The position below takes no slide offset, so an effect starts only when the cockpit is
    // visible and in its final place.
    if (!loaded || triggerTimer != 0 || FadeAlpha(255) == 0 || SlideOffset() != 0) return;
    char name[32];
    // The format has to take exactly one int, the side; a name longer than 31 characters is cut.
    std::snprintf(name, sizeof name, format, side);
    CPaniData_Anime* anime = animations.GetAnime(name);
    if (!anime) return;
    anime->ResetPlayState();
    anime->offsetX = x;
    anime->offsetY = y;
    anime->visible = 1;
}

CBattleCockpit* BtlCockpit_Create(int32_t kind) {
    // The old cockpit goes first: its destructor calls BtlTug_ReleaseGraphics, which takes no
    // cockpit and so cannot tell the old one's graphics from the new one's.
    BtlCockpit_Delete();
    try {
        g_cockpit = new CBattleCockpit(kind);
    } catch (const std::bad_alloc&) {
        // Running out of memory gives the caller null; other exceptions pass through.
        g_cockpit = nullptr;
    }
    return g_cockpit;
}

void BtlCockpit_Delete() {
    delete g_cockpit;
    g_cockpit = nullptr;
}

CBattleCockpit* BtlCockpit_Get() { return g_cockpit; }

int32_t BtlCockpit_KindForPlayKind(int32_t playKind) {
    if (playKind == kPlayKindSkillTraining) return kCockpitSkillTraining;
    if (playKind == kPlayKindTutorial) return kCockpitTutorial;
    return kCockpitNormal;
}

void BtlCockpit_SetPortraitShake(int32_t side, int32_t frames) {
    // With no cockpit, or a side other than 0 and 1, the request is dropped.
    if (g_cockpit && (side == 0 || side == 1)) g_cockpit->portrait[size_t(side)]->shake = frames;
}

void BtlCockpit_ShakePortrait(int32_t side) { BtlCockpit_SetPortraitShake(side, 10); }

void BtlCockpit_MarkLife(int32_t side) {
    if (g_cockpit && (side == 0 || side == 1)) g_cockpit->life[size_t(side)]->flags[0] = 1;
}

void BtlCockpit_ResetDisplay() {
    if (g_cockpit) g_cockpit->displayState = kCockpitShown;
}
