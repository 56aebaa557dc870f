// The memory-episode list of the single-player menu (sub-state 6): opened
// from the arcade page's episode item over the page, and reopened on the
// remembered row when scene 48 comes back.
#include "battle/records/chara_table.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "menu/option_apply.h"
#include "menu/option_rule_page.h"
#include "menu/options_scene.h"
#include "menu/single/single_menu.h"

namespace {
constexpr int32_t kEpisodeClosingText = 15;
// Frames of the arcade page stepped on the way back, so that it stands open.
constexpr int32_t kEpisodeReturnPageFrames = 30;

EpisodeListInput SingleEpisodeInput(const CSingleMenuCS& m) {
    EpisodeListInput input;
    const int32_t pad = PlayerPad_Get(m.side);
    if (pad == kNoPad) return input;
    PadState view;
    PadState_GetPad(view, pad, 0);
    input.up = view.dir.Changed() && view.dir.newDir == 8;
    input.down = view.dir.Changed() && view.dir.newDir == 2;
    input.decide = PadState_CheckDecide(view, kPadTestPressed);
    input.cancel = PadState_CheckCancel(view, kPadTestPressed);
    return input;
}
}  // namespace

void SingleMenu_BuildEpisodeList(CSingleMenuCS& m, int32_t previousSub) {
    EpisodeList_Build(m.episodeList, m.episodes, m.chara, SingleModeText_Get(kEpisodeClosingText), previousSub);
    m.sub = kSingleEpisodes;
}

int32_t SingleMenu_StepEpisodeList(CSingleMenuCS& m) {
    EpisodeListWindow& w = m.episodeList;
    // Back from an episode the page may still be loading: it runs alone
    // until it stands open, the request kept.
    if (OptionsScene_State() < kOptionsPage) {
        OptionsScene_Update();
        Option_ApplySettings();
        m.episodeRequest = true;
        return 0;
    }
    if (w.state == kEpisodeWindowOpen || w.state == kEpisodeWindowClosing) {
        if (EpisodeList_Step(w, m.episodes, SingleEpisodeInput(m)) == kEpisodeListChose) m.episodePlaying = true;
    }
    if (w.state != kEpisodeWindowGone) return 0;
    if (w.chosen) {
        m.episodePlaying = false;
        m.episodeRequest = false;
        OptionsScene_Release();
        return -1;
    }
    m.episodeRequest = false;
    w.state = kEpisodeWindowClosed;
    m.sub = kSingleOptionPage;
    return m.episodePlaying ? -1 : 0;
}

void SingleMenu_DrawEpisodeList(const CSingleMenuCS& m) {
    EpisodeList_Draw(m.episodeList, BtlCharaTbl_GetDisplayName(m.episodeList.chara));
}

void SingleMenu_RestoreEpisodeList(CSingleMenuCS& m) {
    SingleMenu_OpenPage(0);
    for (int32_t i = 0; i < kEpisodeReturnPageFrames; ++i) OptionsScene_Update();
    Option_ApplySettings();
    m.episodeRequest = true;
    m.episodeList.cursorRow = SingleMenuMemory.episodeRow;
    m.episodeList.topRow = SingleMenuMemory.episodeTop;
    SingleMenu_BuildEpisodeList(m, kSingleOptionPage);
    SingleMenu_StepEpisodeList(m);
}

void SingleMenu_RegisterEpisodes() {
    OptionEpisodeServices services;
    services.request = [] {
        if (CSingleMenuCS* m = SingleMenu_Get()) m->episodeRequest = true;
    };
    services.requested = [] {
        const CSingleMenuCS* m = SingleMenu_Get();
        return m && m->episodeRequest;
    };
    OptionHub_SetEpisodeServices(services);
}
