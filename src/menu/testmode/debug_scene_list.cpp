/*
 * Runs a plain text list of game modes and reports which one was picked and by which side.
 * Registering puts its functions into the boot services' menu hooks: one builds the list, one
 * takes a frame of input, one draws, one releases, and one hands out the choice. They share
 * g_SceneMainMenu, whose state switches between choosing an entry and selecting pads. Modes for
 * one or two players pass through pad selection before they count as decided; the rest are decided
 * at once.
 */
#include "menu/testmode/debug_scene_list.h"

#include <cstring>
#include <iterator>

#include "boot/boot_services.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/screen_target.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "scene/pad_select.h"

CSceneMainMenu g_SceneMainMenu;

namespace {
// The order matters: the chosen index is looked up here again after the working copy of the list
// has been emptied.
const DebugListEntry kDebugListEntries[] = {
    {"TRAINING", "Training"},           {"TRAINING + AC", "TrainingAC"},
    {"CS STORY MODE", "CsStory"},       {"Tutorial", "Tutorial"},
    {"SKILL TRAINING", "SkillTraining"}, {"ARCADE Normal", "NormalBattle"},
    {"TIME ATTACK", "TimeAttack"},      {"SCORE ATTACK", "ScoreAttack"},
    {"SURVIVAL", "Survival"},           {"VERSUS PLAYER", "VersusPcBattle"},
    {"VERSUS CPU", "VersusCpuBattle"},  {"VS CvC AUTO", "VersusCvC_Auto"},
    {"REPLAY VIEW", "ReplayViewer"},    {"OPTION", "Option"},
    {"TEST", "ProcTest"},               {"RANKING VIEW", "RankingView"},
    {"RETURN TITLE", "ReturnTitle"},    {"NETWORK", "NetWork"},
};
// A key that is neither here nor the two-player one counts as needing no players, so its entry
// skips pad selection.
const char* const kOnePlayerKeys[] = {"Training",    "TrainingAC",      "CpuBattle",      "NormalBattle",
                                      "TimeAttack",  "ScoreAttack",     "Survival",       "VersusCpuBattle",
                                      "VersusCvC_Auto", "Tutorial",     "SkillTraining"};

constexpr int32_t kListPads = 2;
constexpr int32_t kPadSelectModeIdle = 100;
constexpr int32_t kListTop = 100;
constexpr int32_t kLineHeight = 24;
constexpr int32_t kListLayer = 10;
constexpr uint32_t kLightGrey = 0xFFEBEBEBu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kListGreen = 0xFF008C40u;

void Decide(CSceneMainMenu& m, int32_t side) {
    m.chosenSide = side;
    m.decided = 1;
}

// One pad's directions, cancel and decide; true once the pad ended the
// frame's input.
bool StepPad(CSceneMainMenu& m, int32_t pad) {
    PadState view;
    PadState_GetPad(view, pad, 0);
    const int32_t count = int32_t(m.entries.size());
    // Direction 8 moves up and 2 moves down, wrapping at both ends: with 18 entries, up from 0
    // goes to 17.
    if (view.dir.newDir == 8) m.cursor = m.cursor <= 0 ? count - 1 : m.cursor - 1;
    else if (view.dir.newDir == 2) m.cursor = m.cursor >= count - 1 ? 0 : m.cursor + 1;
    // Cancel is tested before decide and wins if both are pressed. It picks the "ReturnTitle"
    // entry wherever the cursor stands, or entry 0 if the list has no such key.
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        m.chosen = 0;
        for (int32_t i = 0; i < count; ++i)
            if (std::strcmp(m.entries[size_t(i)].key, "ReturnTitle") == 0) {
                m.chosen = i;
                break;
            }
        Decide(m, pad);
        return true;
    }
    // The sub button works exactly like decide.
    if (!PadState_CheckDecide(view, kPadTestPressed) && !PadState_CheckSubButton(view, kPadTestPressed)) return false;
    m.chosen = m.cursor;
    const char* key = m.chosen < count ? m.entries[size_t(m.chosen)].key : nullptr;
    if (MainMenu_PlayerCount(key) > 0) {
        m.state = kDebugListPadSelect;
        // DebugList_Input raises this to 1 at the end of the same frame, which is the value
        // StepPadSelect waits for to set itself up.
        m.stateFrames = 0;
    } else {
        Decide(m, pad);
    }
    return true;
}

void StepPadSelect(CSceneMainMenu& m) {
    CPadSelect& pads = PadSelect_Get();
    // True on the first frame of pad selection only, so the reset and the load start once per
    // visit.
    if (m.stateFrames == 1) {
        const int32_t players = MainMenu_PlayerCount(m.entries[size_t(m.chosen)].key);
        pads.Reset(players == 2 ? kPadSelectBothSides : kPadSelectOneSide);
        pads.StartLoad();
    }
    pads.Update();
    if (pads.result == kPadSelectDone) {
        // The side comes from the pad selection here, not from the pad that picked the entry.
        m.chosenSide = pads.decidedSide;
        pads.Commit();
        m.decided = 1;
        pads.Release();
    } else if (pads.result == kPadSelectCancelled) {
        // Back to the list with the cursor untouched; decided is still 0, so choosing simply goes
        // on.
        m.state = kDebugListChoosing;
        m.stateFrames = 0;
        pads.Release();
    }
}
}  // namespace

int32_t MainMenu_PlayerCount(const char* key) {
    if (!key) return 0;
    if (std::strcmp(key, "VersusPcBattle") == 0) return 2;
    for (const char* one : kOnePlayerKeys)
        if (std::strcmp(key, one) == 0) return 1;
    return 0;
}

void MainMenu_BuildItems() {
    CSceneMainMenu& m = g_SceneMainMenu;
    m.decided = m.frames = m.state = m.stateFrames = m.chosenSide = m.cursor = 0;
    // The list works on a copy, which the release can empty without touching the table.
    m.entries.assign(std::begin(kDebugListEntries), std::end(kDebugListEntries));
    CPadSelect& pads = PadSelect_Get();
    pads.Reset(kPadSelectOff);
    pads.mode = kPadSelectModeIdle;
}

void DebugList_Input() {
    CSceneMainMenu& m = g_SceneMainMenu;
    if (m.state == kDebugListChoosing) {
        // Pad 0 goes first. The second pad is skipped once the first has decided or opened pad
        // selection, but if neither does, both can move the cursor in one frame.
        for (int32_t pad = 0; pad < kListPads && !m.decided && m.state == kDebugListChoosing; ++pad)
            if (StepPad(m, pad)) break;
    } else {
        StepPadSelect(m);
    }
    ++m.frames;
    ++m.stateFrames;
}

void DebugList_Draw() {
    const CSceneMainMenu& m = g_SceneMainMenu;
    CBMFont* font = BMFont_Get(-1);
    int32_t y = kListTop;
    // The row position advances in the loop header, so it stays in step with the index even when a
    // row is skipped for want of a font.
    for (size_t i = 0; i < m.entries.size(); ++i, y += kLineHeight) {
        const char* label = m.entries[i].label;
        if (!font) continue;
        if (int32_t(i) == m.cursor) {
            // The selected label is drawn twice, two pixels apart, light under black, and set
            // further left than the other rows, with a line beneath it.
            font->DrawString(nullptr, 64, y, label, kLightGrey, kListLayer);
            font->DrawString(nullptr, 66, y, label, kBlack, kListLayer);
            DrawList_AddSolidRect(nullptr, 0, y + 22, 640, 2, kLightGrey, kListLayer, 1);
        } else {
            font->DrawString(nullptr, 96, y, label, kLightGrey, kListLayer);
        }
    }
    if (m.state == kDebugListPadSelect) PadSelect_Get().Draw();
    // The full-screen fill is issued last but on layer 0, while the rows use layer 10; it relies
    // on the layer, not the call order, to stay behind them.
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight, kListGreen, 0, 1);
}

void DebugList_Release() {
    CSceneMainMenu& m = g_SceneMainMenu;
    // The key has to be taken before the entries are cleared. The range check covers an index that
    // no longer fits the list.
    if (m.chosen >= 0 && m.chosen < int32_t(m.entries.size())) m.chosenKey = m.entries[size_t(m.chosen)].key;
    m.entries.clear();
    PadSelect_Get().Release();
}

void DebugList_Register() {
    // Works on a copy of the current services and replaces just the five list hooks, so the other
    // services are handed back as they were.
    BootServices boot = g_BootServices;
    boot.menu.buildModeList = MainMenu_BuildItems;
    boot.menu.updateModeList = DebugList_Input;
    boot.menu.drawModeList = DebugList_Draw;
    boot.menu.releaseModeList = DebugList_Release;
    boot.menu.modeListChoice = [](const char** key, int32_t* side) {
        // Until something is decided the caller gets false and its key and side are left as they
        // were.
        if (!g_SceneMainMenu.decided) return false;
        // The scene function starts the key after the release has emptied
        // the list: it gets the constant table's text.
        const int32_t chosen = g_SceneMainMenu.chosen;
        // The index fits the table because the list was copied from it in the same order. An index
        // outside it gives a null key but still reports a choice.
        const bool inList = chosen >= 0 && chosen < int32_t(std::size(kDebugListEntries));
        *key = inList ? kDebugListEntries[chosen].key : nullptr;
        *side = g_SceneMainMenu.chosenSide;
        return true;
    };
    Boot_SetServices(boot);
}
