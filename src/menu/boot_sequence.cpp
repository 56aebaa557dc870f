/*
 * Runs two scenes as state machines stepped once a frame, both ending in a request for the title.
 * The boot scene moves from caution to logos to movie, raising justEntered at each change so that
 * the next state can set itself up. The notice scene counts frames to pick the opacity of a black
 * cover over its picture. Both treat a g_SceneEntered other than kEnteredNone as the order to
 * start afresh, and clear it so that the setup is not repeated on the next frame.
 */
#include "menu/boot_sequence.h"

#include "boot/boot_services.h"
#include "boot/scene_requests.h"
#include "chara/state/battle_flow_state.h"
#include "flow/app_credit.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/screen_target.h"
#include "input/pad_state.h"
#include "menu/boot_logo.h"
#include "scene/movie_screen.h"
#include "scene/scene_leave.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/bgm_player.h"
#include "sound/sound_settings.h"

BootSceneState g_BootScene;
NoticeSceneState g_NoticeScene;

namespace {
constexpr const char* kNoticePicture = "./grpdat/System/_Fair";
constexpr int32_t kBootOpeningMovie = 0;

// The alpha is shifted into the top byte of the colour, so it must stay within 0 to 255; the zero
// bytes below it make the black.
void Black(int32_t alpha, int32_t layer) {
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight, uint32_t(alpha) << 24, layer, 0);
}

// Several paths call this, so the handle is cleared to keep a later call from releasing the same
// texture again.
void ReleaseNoticePicture() {
    DxTex_Release(g_NoticeScene.picture);
    g_NoticeScene.picture = nullptr;
}

// The black state covers the screen for any frames this scene still gets after the request, and
// keeps StepMovie from running again.
void LeaveForTitle() {
    SceneReq_Title(kEnteredJust);
    g_BootScene.state = kBootStateBlack;
}

void EnterBoot() {
    SoundSetting_ApplyAll();
    BootCaution_SetEntered(g_SceneEntered);
    g_BootScene.state = g_BootLogo.cautionShown ? kBootStateLogos : kBootStateCaution;
    g_BootScene.justEntered = g_SceneEntered;
    Bgm_Stop();
    Hook_Call(g_BootServices.battle.releaseCharacterResources);
    // Cleared last because the lines above still copy its value. It must be cleared before
    // BootScene_Step tests it again, or the scene would take its own entry for a departure and
    // clean up.
    g_SceneEntered = kEnteredNone;
}

// The opening movie (movie 0) over the whole screen: decide or START on any
// pad skips it, and a movie that does not open ends the sequence at once.
void StepMovie() {
    BootSceneState& s = g_BootScene;
    if (s.justEntered) {
        if (MovieScreen_Open(kBootOpeningMovie)) MovieScreen_Play();
        s.justEntered = 0;
    }
    PadState view;
    PadState_GetAnyPad(view);
    const bool skipped =
        PadState_CheckDecide(view, kPadTestPressed) || PadState_CheckSubButton(view, kPadTestPressed);
    MovieScreen_Update();
    MovieScreen_Draw();
    if (!g_MovieScreen.opened || skipped || g_MovieScreen.finished) {
        LeaveForTitle();
        MovieScreen_Close();
    }
}

void StepBootState() {
    BootSceneState& s = g_BootScene;
    switch (s.state) {
    case kBootStateCaution:
        if (BootCaution_Step() == 1) s.state = kBootStateLogos, s.justEntered = 1;
        return;
    case kBootStateLogos:
        if (BootLogo_Step() == 1) s.state = kBootStateMovie, s.justEntered = 1;
        return;
    case kBootStateMovie: StepMovie(); return;
    case kBootStateBlack: Black(255, 0); return;
    default: return;
    }
}
}  // namespace

int32_t BootScene_Step() {
    BootSceneState& s = g_BootScene;
    if (g_SceneEntered != kEnteredNone) EnterBoot();
    // This has to come before StepBootState, because StepMovie clears justEntered.
    if (s.justEntered) CreditDisplayFlag = s.state == kBootStateCaution ? 1 : 0;
    StepBootState();
    SceneLeaveAllowed = 1;
    // Tested after the step, so a state entered in this frame already counts. Logos that were seen
    // before may be left early.
    if (s.state == kBootStateCaution || (s.state == kBootStateLogos && !BootLogo_WasSeen())) SceneLeaveAllowed = 0;
    if (Scene_MustReturnToTitle()) Scene_ReturnToTitle();
    // EnterBoot has cleared g_SceneEntered by now, so a value here means that a scene change was
    // requested during this frame.
    if (g_SceneState.scene != kSceneBoot || g_SceneEntered != kEnteredNone) {
        BootLogo_MarkSeen();
        BootLogo_ReleaseTexture();
        ReleaseNoticePicture();
        MovieScreen_Close();
    }
    ++g_BootLogo.frame;
    return 1;
}

// The integer division rounds down: at counter 15 the fade-in gives 255 - 63 = 192 and the
// fade-out gives 63. The done state falls to the default and stays fully black.
int32_t NoticeImage_CoverAlpha() {
    const NoticeSceneState& s = g_NoticeScene;
    switch (s.state) {
    case kNoticeFadeIn: return 255 - s.counter * 255 / kNoticeFadeFrames;
    case kNoticeHold: return 0;
    case kNoticeFadeOut: return s.counter * 255 / kNoticeFadeFrames;
    default: return 255;
    }
}

int32_t NoticeImageScene_Step() {
    NoticeSceneState& s = g_NoticeScene;
    if (g_SceneEntered != kEnteredNone) {
        ReleaseNoticePicture();
        s.picture = DxTex_LoadFromFile(kNoticePicture);
        s.counter = 0;
        s.state = kNoticeFadeIn;
        g_SceneEntered = kEnteredNone;
    }
    const int32_t cover = NoticeImage_CoverAlpha();
    // Each fade ends on the frame whose counter reaches kNoticeFadeFrames, where the cover is
    // exactly 0 or 255, so the alpha stays in range.
    if (s.state == kNoticeFadeIn && s.counter >= kNoticeFadeFrames) {
        s.state = kNoticeHold, s.counter = 0;
    } else if (s.state == kNoticeHold) {
        const bool skipped = s.counter >= kNoticeSkipFrom && (Pad_CheckSubButton(0) || Pad_CheckSubButton(1));
        if (s.counter >= kNoticeHoldFrames || skipped) s.state = kNoticeFadeOut, s.counter = 0;
    } else if (s.state == kNoticeFadeOut && s.counter >= kNoticeFadeFrames) {
        s.state = kNoticeDone, s.counter = 0;
    }
    if (s.picture)
        DrawList_AddTexRect(nullptr, s.picture, 0, 0, kScreenTargetWidth, kScreenTargetHeight, 0, 0,
                            kScreenTargetWidth, kScreenTargetHeight, 0xFFFFFFFFu, 0, 0, 0);
    if (cover != 0) Black(cover, 1);
    SceneLeaveAllowed = 1;
    // This also runs on the frame of a state change, so the hold and the fade-out begin their
    // first full frame at 1.
    ++s.counter;
    const bool abandoned = Scene_MustReturnToTitle() != 0;
    if (abandoned) Scene_ReturnToTitle();
    if (s.state != kNoticeDone && !abandoned) return 1;
    ReleaseNoticePicture();
    MovieScreen_Close();
    // The 0 keeps NoticeScene_Proc from requesting the title again and from setting the return
    // values of a normal finish.
    return abandoned ? 0 : -1;
}

int32_t NoticeScene_Proc() {
    if (NoticeImageScene_Step() != -1) return 1;
    SceneReq_Title(kEnteredJust);
    g_SceneState.titleReturnValue = 1;
    g_BtlModeInfo.titleReturn[0] = 1;
    return 1;
}

void BootSequence_Register() {
    SceneProc_Register(kSceneBoot, BootScene_Step);
    SceneProc_Register(kSceneNotice, NoticeScene_Proc);
}

void BootSequence_Reset() {
    // Released before the state is overwritten, or the handle would be lost.
    ReleaseNoticePicture();
    g_BootScene = BootSceneState{};
    g_NoticeScene = NoticeSceneState{};
}
