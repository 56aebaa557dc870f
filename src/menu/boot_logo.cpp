#include "menu/boot_logo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "boot/mode_start.h"
#include "files/csv_cell_table.h"
#include "flow/app_credit.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/screen_target.h"
#include "input/pad_state.h"
#include "shell/scene_state.h"
#include "sound/sound_effect_manager.h"

BootLogoState g_BootLogo;

namespace {
constexpr const char* kBootLogoTable = "grpdat/BootLogo/boot_logo.csv";
constexpr uint32_t kCautionRed = 0xFFFF0000u;
constexpr uint32_t kCautionWhite = 0xFFFFFFFFu;
constexpr int32_t kCautionScale = 200;
constexpr int32_t kCautionLayer = 10;
constexpr int32_t kLogoCoverLayer = 10;

int32_t Decimal(const char* cell) { return cell ? int32_t(std::strtol(cell, nullptr, 10)) : 0; }

void FillEntries(const CsvFileTable& file) {
    for (int32_t i = 0; i < kBootLogoEntries; ++i) {
        const char* picture = file.GetSectionCell(1, uint32_t(i));
        if (!picture || std::strcmp(picture, "-1") == 0) return;
        BootLogoEntry& entry = g_BootLogo.entries[i];
        // The field is 64 bytes: a longer path is cut, never written past it.
        std::snprintf(entry.picture, sizeof entry.picture, "%s", picture);
        entry.duration = Decimal(file.GetSectionCell(2, uint32_t(i)));
        entry.skipFrom = Decimal(file.GetSectionCell(3, uint32_t(i)));
        entry.skipJump = Decimal(file.GetSectionCell(4, uint32_t(i)));
        const char* sound = file.GetSectionCell(5, uint32_t(i));
        entry.sound = sound ? Decimal(sound) : -1;
    }
}

void ClearEntries() {
    for (BootLogoEntry& entry : g_BootLogo.entries) entry = BootLogoEntry{};
}

void DrawCautionBanner() {
    CBMFont* font = BMFont_Get(-1);
    if (!font) return;
    font->userScaleX = font->userScaleY = kCautionScale;
    font->DrawStringCentered(nullptr, 640, 52, "CAUTION", kCautionRed, kCautionLayer);
    font->DrawStringCentered(nullptr, 640, 124, "UNRELEASED EXE !!!!!", kCautionRed, kCautionLayer);
    font->DrawStringCentered(nullptr, 640, 196, "RELEASE BUILD", kCautionWhite, kCautionLayer);
    font->DrawStringCentered(nullptr, 640, 244, "Ver.0.10.0 : LINUX PC", kCautionWhite, kCautionLayer);
    font->DrawStringCentered(nullptr, 640, 292, "[ " __DATE__ " : " __TIME__ " ]", kCautionWhite, kCautionLayer);
    font->userScaleX = font->userScaleY = 100;
}

void FullScreenBlack(int32_t alpha, int32_t layer) {
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight, uint32_t(alpha) << 24, layer, 0);
}

// The skip rules on decide.
void StepSkip(const BootLogoEntry& entry, const PadState& view) {
    BootLogoState& s = g_BootLogo;
    if (!BootLogo_CanSkip() || !PadState_CheckDecide(view, kPadTestPressed) || s.skipping) return;
    if (entry.skipJump == kBootLogoSkipEndsAll) {
        s.frame = entry.duration + kBootLogoTailFrames;
        s.skipping = 1;
    } else if (BootLogo_WasSeen()) {
        s.skipAll = 1;
        s.skipping = 1;
    } else {
        s.frame = s.frame < kBootLogoFadeFrames ? s.frame - kBootLogoFadeFrames + entry.duration
                                                : entry.duration - kBootLogoFadeFrames;
        s.skipping = 1;
    }
}

// The logo is over: the next entry, or 1 when the sequence ends.
int32_t NextLogo(const BootLogoEntry& entry) {
    BootLogoState& s = g_BootLogo;
    BootLogo_ReleaseTexture();
    if (s.skipping == 1) {
        if (entry.skipJump == kBootLogoSkipEndsAll) return 1;
        s.index += entry.skipJump;
        s.skipping = 0;
    } else {
        s.index += 1;
    }
    // A jump the data supplies may lead anywhere: outside the eight entries
    // the sequence ends rather than reading past them.
    if (s.index < 0 || s.index >= kBootLogoEntries || s.entries[s.index].picture[0] == '\0') return 1;
    s.frame = 0;
    return 0;
}
}  // namespace

void BootLogo_ReadTable() {
    ClearEntries();
    CsvFileTable file;
    if (file.Load(kBootLogoTable) && file.SeekSection(CsvSection_Jp)) FillEntries(file);
    file.Release();
}

int32_t BootCaution_Step() {
    BootLogoState& s = g_BootLogo;
    s.cautionShown = 1;
    if (s.cautionCalls >= 2) DrawCautionBanner();
    FullScreenBlack(255, 0);
    // The counter only ever rises, so every call ends the step; the banner
    // shows on the one frame of a third run.
    ++s.cautionCalls;
    BootLogo_ReleaseTexture();
    return 1;
}

int32_t BootLogo_CoverAlpha(int32_t frame, int32_t duration) {
    if (frame < kBootLogoFadeFrames) return 255 - frame * 255 / kBootLogoFadeFrames;
    if (frame >= duration - kBootLogoFadeFrames)
        return std::min(255, (frame - duration + kBootLogoFadeFrames) * 255 / kBootLogoFadeFrames);
    return 0;
}

int32_t BootLogo_Step() {
    BootLogoState& s = g_BootLogo;
    if (s.restart) {
        AppCredit().SetHidden(0);
        SceneState_SetDemoPlay(1);
        s.restart = 0;
        s.index = 0;
        s.frame = 1;
        s.skipping = 0;
        s.skipAll = 0;
    }
    if (s.index < 0 || s.index >= kBootLogoEntries) return 1;
    const BootLogoEntry& entry = s.entries[s.index];
    PadState view;
    PadState_GetAnyPad(view);
    const bool loadNow = s.frame == 1 || s.skipAll;
    const bool startNow = s.frame == kBootLogoFadeFrames || s.skipAll;
    if (s.skipAll) {
        s.skipAll = 0;
        s.frame = kBootLogoFadeFrames;
    }
    if (loadNow && entry.picture[0] != '\0' && !s.texture) s.texture = DxTex_LoadFromFile(entry.picture);
    const int32_t cover = BootLogo_CoverAlpha(s.frame, entry.duration);
    if (startNow && entry.sound >= 0) SoundEffect_GetManager().Play("normal_se", entry.sound);
    if (s.texture)
        DrawList_AddTexRect(nullptr, s.texture, 0, 0, kScreenTargetWidth, kScreenTargetHeight, 0, 0,
                            DxTex_GetWidth(s.texture), DxTex_GetHeight(s.texture), 0xFFFFFFFFu, 0, 0, 0);
    if (cover != 0) FullScreenBlack(cover, kLogoCoverLayer);
    StepSkip(entry, view);
    if (s.frame >= entry.duration + kBootLogoTailFrames || s.skipAll) return NextLogo(entry);
    return 0;
}

void BootLogo_Start() {
    g_BootLogo.restart = 1;
    Scene_Change(kSceneBoot);
}

void BootLogo_ReleaseTexture() {
    DxTex_Release(g_BootLogo.texture);
    g_BootLogo.texture = nullptr;
}

bool BootLogo_CanSkip() {
    const BootLogoState& s = g_BootLogo;
    if (BootLogo_WasSeen()) return true;
    return s.index >= 0 && s.index < kBootLogoEntries && s.frame > s.entries[s.index].skipFrom;
}

bool BootLogo_WasSeen() { return g_BootLogo.seen == kBootLogosSeen; }
void BootLogo_MarkSeen() { g_BootLogo.seen = kBootLogosSeen; }

int32_t BootCaution_SetEntered(int32_t entered) {
    if (entered & kBootEnteredCautionAgain) g_BootLogo.cautionShown = 0;
    return entered & ~0xF0;
}

void BootLogo_Reset() {
    BootLogo_ReleaseTexture();
    g_BootLogo = BootLogoState{};
}
