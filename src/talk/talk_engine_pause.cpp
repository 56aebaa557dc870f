// The player's ways out of the running talk: the back log (state 14), the
// pause menu (20) with its items, the hidden message window (21) and the
// message options page opened from the menu (23).
#include "input/player_pad.h"
#include "scene/menu_sound.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "shell/hook_call.h"
#include "talk/talk_engine.h"
#include "talk/talk_services.h"

namespace {
// The menu's items; each label and confirmation is a BackLog row.
enum PauseItemId : int32_t {
    kItemContinue = 0,
    kItemHideWindow = 1,
    kItemBackLog = 2,
    kItemEndStory = 4,
    kItemCharaSelect = 5,
    kItemMainMenu = 6,
    kItemLeaveTalk = 7,
    kItemMessageOptions = 9,
};
enum BackLogRow : int32_t {
    kRowCaption = 1,
    kRowHiddenCaption = 6,
    kRowHideWindow = 8,
    kRowMessageOptions = 10,
    kRowBackLog = 11,
    kRowLeaveTalk = 13,
    kRowLeaveTalkAsk = 14,
    kRowEndStory = 15,
    kRowEndStoryAsk = 16,
    kRowCharaSelect = 17,
    kRowCharaSelectAsk = 18,
    kRowCharaSelectStoryAsk = 19,
    kRowMainMenu = 20,
    kRowMainMenuAsk = 21,
    kRowMainMenuStoryAsk = 22,
    kRowContinue = 23,
};
constexpr int32_t kNormalCategory = 0;
constexpr int32_t kHiddenCaptionY = 656;
constexpr int32_t kHiddenCaptionLayer = 785;
constexpr int32_t kPulseFrames = 120;
// The message options page, over the talk and its pause menu.
constexpr int32_t kMessageOptionsPage = 15;
constexpr int32_t kOptionPagesLayer = 798;
// System commands that fade the message window, its title and bars.
constexpr int32_t kShowWindow = 20;
constexpr int32_t kHideWindow = 21;
}  // namespace

void TalkEngine::BuildPauseItems() {
    pauseMenu.ClearItems();
    pauseMenu.cursor = 0;
    const TalkServices& services = Talk_Services();
    if (g_SceneState.scene == kTalkOwnScene || Hook_Ask(services.playKind, 0) != 0) return;
    pauseMenu.LoadHelpText();
    const bool story = Hook_Ask(services.storyMode, false);
    const char* caption = tables.BackLogRow(kRowCaption);
    auto row = [this](int32_t n) { return tables.BackLogRow(n); };
    if (Hook_Ask(services.category, -1) == kNormalCategory)
        pauseMenu.AddItem(kItemLeaveTalk, row(kRowLeaveTalk), 1, row(kRowLeaveTalkAsk), caption, true);
    pauseMenu.AddItem(kItemBackLog, row(kRowBackLog), 0, "", caption, true);
    pauseMenu.AddItem(kItemHideWindow, row(kRowHideWindow), 0, "", caption, true);
    if (story) pauseMenu.AddItem(kItemEndStory, row(kRowEndStory), 1, row(kRowEndStoryAsk), caption, true);
    // The message options open over the menu, which stays where it is.
    if (TalkPause_OptionPages().open)
        pauseMenu.AddItem(kItemMessageOptions, row(kRowMessageOptions), 0, "", caption, false);
    pauseMenu.AddItem(kItemCharaSelect, row(kRowCharaSelect), 1,
                      row(story ? kRowCharaSelectStoryAsk : kRowCharaSelectAsk), caption, true);
    pauseMenu.AddItem(kItemMainMenu, row(kRowMainMenu), 1, row(story ? kRowMainMenuStoryAsk : kRowMainMenuAsk),
                      caption, true);
    pauseMenu.AddItem(kItemContinue, row(kRowContinue), 0, "", caption, true);
}

int32_t TalkEngine::ConfirmPad() const {
    // The talk side's pad, as the talk keys read it, so the confirmation
    // can always be answered.
    return PlayerPad_Get(TalkSide());
}

void TalkEngine::OpenPauseMenu(bool saveState, bool showAtOnce) {
    if (saveState) {
        savedState = state;
        PauseVoices();
    }
    if (showAtOnce) {
        pauseMenu.Reactivate();
    } else {
        pauseMenu.Reset();
        pauseMenu.Open();
    }
    state = kTalkPauseMenu;
}

bool TalkEngine::StepPauseMenu() {
    if (pauseMenu.state == CTalkModePauseMenu::kActive && !pauseMenu.dialogOpen) {
        if (keys.Take(kTalkKeyUp)) pauseMenu.CursorUp();
        if (keys.Take(kTalkKeyDown)) pauseMenu.CursorDown();
        if (keys.Take(kTalkKeyCancel) || keys.Take(kTalkKeyMenu)) {
            pauseMenu.Cancel();
        } else if (keys.Take(kTalkKeyMenuDecide)) {
            // The same press is the advance key: it must not also turn the
            // page once the talk goes on.
            keys.Take(kTalkKeyDecide);
            pauseMenu.Decide(ConfirmPad());
        }
    }
    pauseMenu.Update();
    if (!pauseMenu.finished) return false;
    const int32_t result = pauseMenu.result;
    const TalkPauseItem* item = pauseMenu.Current();
    const int32_t id = item ? item->id : kItemContinue;
    pauseMenu.Reset();
    state = savedState;
    autoMode = g_TalkMessageOptions.autoSetting == 0;
    HideKeyMarks();
    if (state == kTalkKeyWait) ShowKeyMark();
    if (result != CTalkModePauseMenu::kDecided) {
        ResumeSounds();
        return true;
    }
    return RunPauseItem(id);
}

bool TalkEngine::RunPauseItem(int32_t id) {
    switch (id) {
    case kItemContinue: ResumeSounds(); break;
    case kItemHideWindow:
        HideKeyMarks();
        SystemCommand(kHideWindow);
        hiddenPulse = 0;
        state = kTalkWindowHidden;
        break;
    case kItemBackLog: OpenBackLog(true); break;
    case kItemMessageOptions:
        Hook_Call(TalkPause_OptionPages().open, kMessageOptionsPage, kOptionPagesLayer);
        state = kTalkOtherOptions;
        break;
    case kItemLeaveTalk:
        endedFromMenu = true;
        SkipToEnd();
        break;
    case kItemEndStory:
    case kItemCharaSelect:
    case kItemMainMenu:
        endedFromMenu = true;
        endingMode = id == kItemEndStory       ? kTalkEndingMenuStory
                     : id == kItemCharaSelect ? kTalkEndingMenuCharaSelect
                                              : kTalkEndingMenuMainMenu;
        Finish();
        break;
    default: break;
    }
    return true;
}

bool TalkEngine::StepOptionPage() {
    const TalkOptionPages& pages = TalkPause_OptionPages();
    if (!Hook_Ask(pages.step, true)) return false;
    Hook_Call(pages.close);
    // The page may have changed how the talk sends its pages.
    autoMode = g_TalkMessageOptions.autoSetting == 0;
    OpenPauseMenu(false, true);
    return false;
}

bool TalkEngine::StepWindowHidden() {
    if (keys.Take(kTalkKeyCancel) || keys.Take(kTalkKeyMenu) || keys.Take(kTalkKeyMenuDecide)) {
        keys.Take(kTalkKeyDecide);
        SystemCommand(kShowWindow);
        OpenPauseMenu(false, false);
        return false;
    }
    hiddenPulse = (hiddenPulse + 1) % kPulseFrames;
    return false;
}

void TalkEngine::OpenBackLog(bool fromMenu) {
    backLogFromMenu = fromMenu;
    if (!fromMenu) {
        savedState = state;
        PauseVoices();
    }
    HideKeyMarks();
    window.HideWindow(true);
    backLog.Open();
    state = kTalkBackLog;
}

bool TalkEngine::StepBackLog() {
    if (backLog.Step(keys, false)) return false;
    backLog.state = CTalkBackLog::kClosed;
    window.HideWindow(false);
    if (backLogFromMenu) {
        OpenPauseMenu(false, true);
        return false;
    }
    state = savedState;
    ResumeSounds();
    if (state == kTalkKeyWait) ShowKeyMark();
    return false;
}

void TalkEngine::RenderPauseScreens() {
    if (state == kTalkBackLog) backLog.Draw(tables.BackLogRow(kRowCaption), tables.backLogPicture);
    if (pauseMenu.visible || pauseMenu.dialogOpen) pauseMenu.Draw();
    if (state == kTalkOtherOptions) Hook_Call(TalkPause_OptionPages().draw);
    if (state != kTalkWindowHidden) return;
    const int32_t c = hiddenPulse;
    const int32_t alpha = (c < kPulseFrames / 2 ? c * 255 : 30600 - c * 255) / 60;
    SysWin_DrawCaptionBar(kHiddenCaptionY, tables.BackLogRow(kRowHiddenCaption),
                          uint32_t(alpha & 0xFF) << 24 | 0xFFFFFFu, kHiddenCaptionLayer);
}
