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
    kRowMenuTitle = 24,
    // The confirmation of leaving a talk that no fight follows.
    kRowLeaveTalkOnlyAsk = 39,
};
// The help lines of TalkModePauseMenuHelpText.csv.
enum HelpRow : int32_t {
    kHelpLeaveToFight = 0,
    kHelpBackLog = 1,
    kHelpHideWindow = 2,
    kHelpCharaSelect = 3,
    kHelpMainMenu = 4,
    kHelpContinue = 5,
    kHelpLeaveTalk = 6,
    kHelpMessageOptions = 7,
    kHelpEndStory = 8,
};
// The talks a fight follows: the course's start, the talk before a stage's
// fight and the one on its stage.
constexpr uint32_t kFightFollowsKinds = kTalkKindPlain | kTalkKindCode1 | kTalkKindCode2;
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
    // Each item takes the help line that describes it, wherever it stands.
    auto add = [&](int32_t id, int32_t label, int32_t ask, int32_t help, bool closeOnDecide = true) {
        const int32_t index =
            pauseMenu.AddItem(id, row(label), ask >= 0 ? 1 : 0, ask >= 0 ? row(ask) : "", caption, closeOnDecide);
        pauseMenu.items[size_t(index)].helpRow = help;
    };
    pauseMenu.title = row(kRowMenuTitle);
    if (Hook_Ask(services.category, -1) == kNormalCategory) {
        // Only a talk before a fight says the fight comes next.
        const bool fightFollows = (kindFlags & kFightFollowsKinds) != 0;
        add(kItemLeaveTalk, kRowLeaveTalk, fightFollows ? kRowLeaveTalkAsk : kRowLeaveTalkOnlyAsk,
            fightFollows ? kHelpLeaveToFight : kHelpLeaveTalk);
    }
    add(kItemBackLog, kRowBackLog, -1, kHelpBackLog);
    add(kItemHideWindow, kRowHideWindow, -1, kHelpHideWindow);
    if (story) add(kItemEndStory, kRowEndStory, kRowEndStoryAsk, kHelpEndStory);
    // The message options open over the menu, which stays where it is.
    if (TalkPause_OptionPages().open) add(kItemMessageOptions, kRowMessageOptions, -1, kHelpMessageOptions, false);
    add(kItemCharaSelect, kRowCharaSelect, story ? kRowCharaSelectStoryAsk : kRowCharaSelectAsk, kHelpCharaSelect);
    add(kItemMainMenu, kRowMainMenu, story ? kRowMainMenuStoryAsk : kRowMainMenuAsk, kHelpMainMenu);
    add(kItemContinue, kRowContinue, -1, kHelpContinue);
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
