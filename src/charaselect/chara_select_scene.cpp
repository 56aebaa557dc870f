/*
 * Runs character select as a set of phases, stepped once per CharaSelect_Step call. Entering the
 * scene calls Start, which fills both side records from the select slots, and Update then goes to
 * the handler of the current phase. StepChoosing takes the sides through choosing, colouring and
 * decided, writes the picks back to the slots and hands on to a room, a menu, the missions, the
 * stage select or the load. Backing out of the stage or mission select, or closing the dialog of a
 * failed load, leads back to choosing. The side records are globals that the drawing code reads
 * too.
 */
#include "charaselect/chara_select_scene.h"

#include <algorithm>
#include <utility>

#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/bg_select.h"
#include "charaselect/colour_rules.h"
#include "charaselect/music_select.h"
#include "charaselect/random_picks.h"
#include "charaselect/select_keys.h"
#include "charaselect/select_online_setup.h"
#include "charaselect/select_records.h"
#include "charaselect/select_services.h"
#include "charaselect/select_texts.h"
#include "input/input_devices.h"
#include "input/input_lock.h"
#include "input/input_services.h"
#include "input/numpad_direction.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "shell/hook_call.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/sync_rand.h"

namespace {
// Numpad directions of the pad view.

struct SideInput {
    uint8_t dir = 0;  // a direction entered this frame (with key repeat), else 0
    bool decide = false;
    bool cancel = false;
};

// Direction positions in a player's key list (input/pad_input.h, PadKeys_Get).
constexpr int32_t kKeyUp = 0, kKeyRight = 1, kKeyDown = 2, kKeyLeft = 3;

// In this scene the pad conversion leaves a keyboard side's direction and
// attack keys to the screen, which takes their presses itself.
// `level` is the input-lock level the reader holds (0 for the screen).
void ReadKeyboard(int32_t side, int32_t level, SideInput& input) {
    // Leaves the input untouched when the keyboard may not be read, so what the pad gave still
    // counts.
    if (!PadInput_HasKeyboardSlot(side) || !PadInputLock_Allows(level)) return;
    uint8_t keys[kPadKeyCount];
    PadKeys_Get(side, 0, keys);
    const struct {
        int32_t position;
        uint8_t dir;
    } directions[] = {{kKeyUp, kDirUp}, {kKeyRight, kDirRight}, {kKeyDown, kDirDown}, {kKeyLeft, kDirLeft}};
    // One direction is kept per frame and a later match replaces an earlier one: with up and left
    // pressed together, left wins. A key also replaces the pad's direction, while decide and
    // cancel are added to the pad's.
    for (const auto& direction : directions)
        if (Key_IsPressed(keys[direction.position])) input.dir = direction.dir;
    input.decide = input.decide || Key_IsPressed(KeyConfig_GetDecideKey(side));
    input.cancel = input.cancel || Key_IsPressed(KeyConfig_GetCancelKey(side));
}

// Side n reads pad n of the menu pads, and the keyboard when it stands for
// that pad.
SideInput ReadSide(int32_t side) {
    PadState view;
    PadState_GetPad(view, side, 0);
    SideInput input;
    if (view.dir.Changed()) input.dir = view.dir.newDir;
    input.decide = PadState_CheckDecide(view, kPadTestPressed) != 0;
    input.cancel = PadState_CheckCancel(view, kPadTestPressed) != 0;
    ReadKeyboard(side, 0, input);
    return input;
}

bool SideIsCpu(int32_t side) {
    // StartSides writes the answer back to the slot's control, so a slot once marked CPU answers
    // true again on the next entry until other code clears it.
    if (g_CpuVersusCpuAuto.flag != 0 || g_BtlSelectSlots[side].control != 0) return true;
    const int32_t kind = g_BtlModeInfo.playKind;
    // Training is not among these kinds: there the second fighter may be chosen by the player, see
    // DummyPickedByPlayer.
    const bool oneHuman = kind == kPlayKindVersusCpu || kind == kPlayKindSingle || kind == kPlayKindSkillTraining;
    return oneHuman && side != g_BtlModeInfo.humanSide;
}

int32_t GridRows() { return int32_t(g_BtlCharaTable.selectGrid.size()); }

int32_t CellAt(int32_t row, int32_t column) {
    // A position outside the grid reads as no fighter, so callers need no range test of their own,
    // even when the grid is empty.
    if (row < 0 || row >= GridRows() || column < 0 || column >= g_BtlCharaTable.selectColumns) return kCharaNone;
    return g_BtlCharaTable.selectGrid[size_t(row)][size_t(column)];
}

// The first cell that holds `chara` (row 0, column 0 when none does).
void PlaceCursor(CharaSelSideRecord& record, int32_t chara) {
    // Set before the search, so a fighter without a cell leaves the cursor in a defined place.
    record.cursorRow = record.cursorColumn = 0;
    for (int32_t row = 0; row < GridRows(); ++row)
        for (int32_t column = 0; column < g_BtlCharaTable.selectColumns; ++column)
            if (CellAt(row, column) == chara) {
                record.cursorRow = row;
                record.cursorColumn = column;
                return;
            }
}

void MoveCursor(CharaSelSideRecord& record, uint8_t dir) {
    // At least 1, as an empty grid would otherwise make the modulo below divide by zero.
    const int32_t rows = std::max(GridRows(), 1), columns = std::max(g_BtlCharaTable.selectColumns, 1);
    // Adding columns - 1 instead of taking 1 off keeps the value from going negative: from column
    // 0 of 5, (0 + 4) % 5 = 4. Cells that cannot be picked are not skipped; the decide test
    // refuses them.
    if (dir == kDirLeft) record.cursorColumn = (record.cursorColumn + columns - 1) % columns;
    if (dir == kDirRight) record.cursorColumn = (record.cursorColumn + 1) % columns;
    if (dir == kDirUp) record.cursorRow = (record.cursorRow + rows - 1) % rows;
    if (dir == kDirDown) record.cursorRow = (record.cursorRow + 1) % rows;
}

// The next colour of the side's list in `step`'s direction that the other
// side does not hold.
void StepColour(int32_t side, int32_t step) {
    CharaSelSideRecord& record = g_CharaSelSides[side];
    const CharaSelSideRecord& other = g_CharaSelSides[1 - side];
    const size_t count = CharaSel_ColourList(side, record.chara).size();
    int32_t colour = record.color;
    // Bounded by the length of the list, so it ends even when no colour is free; the last one
    // tried is then set. With an empty list the present colour is set again.
    for (size_t tried = 0; tried < count; ++tried) {
        colour = CharaSel_StepColour(side, record.chara, colour, step);
        // A colour counts as held only when the other side has left choosing with the same
        // fighter. If that side holds 2, a step right from 1 passes over 2 and goes on to the
        // next.
        if (other.state == kSideChoosing || !CharaSel_SameFighter(other.chara, record.chara) || other.color != colour)
            break;
    }
    CharaSel_SetSideColor(side, colour);
}

// Picks the character: a random cell draws one.
void Pick(int32_t side, int32_t chara) {
    CharaSelSideRecord& record = g_CharaSelSides[side];
    record.randomChoice = chara == kSelectCellRandom ? 1 : 0;
    // The random cell is turned into a fighter here, before a colour is applied. Only randomChoice
    // still tells that the fighter was drawn.
    if (record.randomChoice) chara = CharaSel_ListRandomCandidates(-1);
    CharaSel_ApplyColor(side, chara, 0);
    record.state = kSideColouring;
}

// A CPU side keeps the character its slot holds, else takes its default,
// else (or when asked to) draws one.
void CpuDecides(int32_t side, bool draw) {
    CharaSelSideRecord& record = g_CharaSelSides[side];
    const std::vector<int32_t>& defaults = g_BtlCharaTable.selectDefaults;
    // The error path passes draw as true, so that the slot's fighter, which may be what failed to
    // load, is not simply taken again.
    int32_t chara = draw ? kCharaNone : g_BtlSelectSlots[side].chara;
    if (chara < 0 && !draw && !g_CharaSelWords.cpuRandomPick && size_t(side) < defaults.size())
        chara = defaults[size_t(side)];
    // Catches both no fighter and a number that cannot be selected, such as one left in the slot
    // from elsewhere.
    if (chara < 0 || !BtlCharaTbl_IsSelectable(chara)) chara = kSelectCellRandom;
    Pick(side, chara);
    // Has to follow Pick, since a drawn fighter is known only then.
    PlaceCursor(record, record.chara);
    // Pick leaves the side colouring, and a CPU side gets no input to go on from there, so it is
    // decided at once.
    record.state = kSideDecided;
    record.decided = 1;
}

// A humanSide other than 1 counts as side 0, so the result can be used as an index and 1 -
// HumanSide() is the other side.
int32_t HumanSide() { return g_BtlModeInfo.humanSide == 1 ? 1 : 0; }

// Training played alone (no controller on the other side): the player picks
// a fighter, then the dummy's with the same keys.
bool DummyPickedByPlayer() {
    return g_BtlModeInfo.playKind == kPlayKindTraining && g_PlayerPadTable.pad[1 - HumanSide()] == kNoPad;
}

bool BothDecided() {
    return std::all_of(std::begin(g_CharaSelSides), std::end(g_CharaSelSides),
                       [](const CharaSelSideRecord& record) { return record.state == kSideDecided; });
}
}  // namespace

CCharaSelectScene::CCharaSelectScene() = default;

CCharaSelectScene::~CCharaSelectScene() = default;

void CCharaSelectScene::Start(int32_t entered) {
    // Frees what an earlier visit still holds before LoadTextures overwrites the handles, and
    // closes a stage select or mission list left open.
    Release();
    frame = 0;
    message.clear();
    const int32_t previous = SceneProc_PreviousScene();
    // Going back to character select itself, or to no scene, would lead nowhere, so cancelling
    // then goes to the title.
    returnScene = previous == kSceneCharaSelect || previous == kSceneNone ? kSceneTitle : previous;
    if (g_CharaSelOnlinePick.active) returnScene = g_CharaSelOnlinePick.afterScene;
    // Comes before StartSides, which may already draw a fighter for a CPU side.
    CharaSel_SeedRandom(SyncRand_ClockSeed());
    CharaSelText_Load();
    LoadTextures();
    // StartSides looks up each slot's music in this list, so it has to be loaded first.
    MusicSelect_Load(g_MusicSelectList);
    BtlPlayerName_ClearAll();
    StartSides(entered);
    onlineHold_ = 0;
    phase = kCharaSelPhaseChoosing;
}

void CCharaSelectScene::StartSides(int32_t entered) {
    const bool repeat = entered == kCharaSelEnteredRepeat;
    repeat_ = repeat;
    for (int32_t side = 0; side < kCharaSelSides; ++side) {
        BtlSelectSlot& slot = g_BtlSelectSlots[side];
        slot.side = side;
        slot.control = SideIsCpu(side) ? 1 : 0;
        CharaSelSideRecord& record = g_CharaSelSides[side];
        const int32_t chara = slot.chara, colour = slot.color;
        // Starts from a blank record, so that decided and randomChoice of the last visit do not
        // carry over.
        record = CharaSelSideRecord{};
        record.side = side;
        record.isCpu = slot.control;
        record.chara = chara;
        record.color = colour;
        record.music = MusicSelect_IndexOf(g_MusicSelectList, slot);
        PlaceCursor(record, chara);
        // On a repeat entry a slot with a fighter counts as decided. When both do, the next
        // StepChoosing goes straight on without input; a slot without one is chosen as usual.
        if (repeat && chara >= 0) {
            record.state = kSideDecided;
            record.decided = 1;
        }
    }
    // A loop of its own, so that both records are filled before a CPU side picks and the pick does
    // not run beside a stale record of the other side.
    for (int32_t side = 0; side < kCharaSelSides; ++side)
        if (g_CharaSelSides[side].isCpu && g_CharaSelSides[side].state != kSideDecided) CpuDecides(side, false);
}

void CCharaSelectScene::StepSide(int32_t side, bool dummyTurn) {
    CharaSelSideRecord& record = g_CharaSelSides[side];
    if (record.isCpu) return;
    // A room battle's side played on another machine shows the room's pick.
    if (CharaSelOnline_FollowRoom(side, &record)) {
        // The room's pick changes the fighter without moving a cursor here, so the cursor is put
        // on that fighter's cell.
        if (record.state != kSideChoosing) PlaceCursor(record, record.chara);
        return;
    }
    // In a room battle the local player uses side 0's pad and keys, whichever side it plays.
    int32_t reader = CharaSelOnline_Active() ? 0 : side;
    if (DummyPickedByPlayer()) {
        // The dummy's side listens once the player's fighter is decided; the
        // player's side then only takes back to its colour while the dummy
        // is still being chosen.
        const int32_t human = HumanSide();
        if (side != human) {
            if (!dummyTurn) return;
            reader = human;
        } else if (dummyTurn && g_CharaSelSides[1 - human].state != kSideChoosing) {
            // Both sides read the same keys here, so this keeps one cancel press from stepping
            // back the dummy and the player's fighter together. The player's side answers again
            // once the dummy is back to choosing.
            return;
        }
    }
    // The room's menu over the select takes the pad while it shows.
    const SideInput input = CharaSelOnline_PadTaken() ? SideInput() : ReadSide(reader);
    switch (record.state) {
    case kSideChoosing: {
        // The move comes before the cell is read, so a direction and decide in one frame pick the
        // cell moved to.
        if (input.dir) MoveCursor(record, input.dir);
        const int32_t cell = CellAt(record.cursorRow, record.cursorColumn);
        if (input.decide && (cell == kSelectCellRandom || BtlCharaTbl_IsSelectable(cell))) {
            Pick(side, cell);
        } else if (input.cancel && side == 0 && reader == side && !CharaSelOnline_Active()) {
            // Tells the waiting menu that the visit is over. The picked flag is not set here,
            // which tells a cancel from a choice. The reader == side test above keeps a cancel
            // meant for the dummy from leaving the screen.
            g_CharaSelOnlinePick.done = g_CharaSelOnlinePick.active;
            phase = kCharaSelPhaseDone;
            Scene_Change(returnScene);
        }
        return;
    }
    case kSideColouring:
        if (input.dir == kDirLeft || input.dir == kDirRight) StepColour(side, input.dir == kDirLeft ? -1 : 1);
        if (input.dir == kDirUp || input.dir == kDirDown)
            record.music = MusicSelect_Step(g_MusicSelectList, record.music, input.dir == kDirUp ? -1 : 1);
        if (input.decide) {
            CharaSel_SetSideColor(side, record.color);
            record.state = kSideDecided;
            record.decided = 1;
        } else if (input.cancel) {
            // The fighter stays in the record, but the preview follows the cursor again from this
            // frame on.
            record.state = kSideChoosing;
        }
        return;
    case kSideDecided:
        if (input.cancel && !CharaSelOnline_Active()) {
            record.state = kSideColouring;
            record.decided = 0;
            // Once a side is taken back, the repeat no longer holds, so a versus match asks for
            // the stage again.
            repeat_ = false;
        }
        return;
    }
}

void CCharaSelectScene::StepChoosing() {
    // Worked out once before the sides step. The decide press that settles the player's fighter
    // would otherwise be read again by the dummy's side in the same frame when that side steps
    // second.
    const bool dummyTurn = DummyPickedByPlayer() && g_CharaSelSides[HumanSide()].state == kSideDecided;
    // Ends as soon as a side leaves the screen, so the other side cannot act on a scene that is
    // closing.
    for (int32_t side = 0; side < kCharaSelSides && phase == kCharaSelPhaseChoosing; ++side) StepSide(side, dummyTurn);
    CharaSelOnline_ReportLocal(g_CharaSelSides);
    for (int32_t side = 0; side < kCharaSelSides; ++side) {
        const CharaSelSideRecord& record = g_CharaSelSides[side];
        // While choosing, the preview follows the cell under the cursor, and afterwards the picked
        // fighter. The random cell and empty cells ask for no fighter.
        const int32_t shown = record.state == kSideChoosing ? CellAt(record.cursorRow, record.cursorColumn) : record.chara;
        previews_[side].Request(BtlCharaTbl_IsSelectable(shown) ? shown : kCharaNone, record.color);
    }
    if (phase != kCharaSelPhaseChoosing || !BothDecided()) {
        // The hold counts frames in a row with both sides decided, so an interruption starts it
        // over.
        onlineHold_ = 0;
        return;
    }
    for (int32_t side = 0; side < kCharaSelSides; ++side) {
        g_BtlSelectSlots[side].chara = g_CharaSelSides[side].chara;
        g_BtlSelectSlots[side].color = g_CharaSelSides[side].color;
        g_BtlSelectSlots[side].option = g_CharaSelSides[side].variation;
        MusicSelect_Apply(g_MusicSelectList, g_CharaSelSides[side].music, g_BtlSelectSlots[side]);
    }
    // Asked after the slots are filled, since the room or menu goes on from them, and before the
    // play kind is looked at.
    if (HandOverToRoom() || HandOverToMenus()) return;
    const int32_t kind = g_BtlModeInfo.playKind;
    // Without a mission service, skill training falls through to the test below and goes straight
    // to loading.
    if (kind == kPlayKindSkillTraining && CharaSel_Services().missionsBegin) {
        CharaSel_Services().missionsBegin(g_CharaSelSides[HumanSide()].chara);
        phase = kCharaSelPhaseMissions;
        return;
    }
    // Only the two versus kinds ask for a stage, and a repeat keeps the one already in
    // g_CharaSelWords.
    if ((kind != kPlayKindVersusPlayers && kind != kPlayKindVersusCpu) || repeat_) {
        StartLoading();
        return;
    }
    CBgSelect& select = BgSelect_Get();
    select.LoadResources();
    select.Open(kBgSelectModeVersus, 1);
    stageSide_ = -1;
    // Counting down lets the lowest human side win: with two humans side 0 chooses, with a human
    // on side 1 alone that side does, and with none it stays -1.
    for (int32_t side = kCharaSelSides - 1; side >= 0; --side)
        if (!g_CharaSelSides[side].isCpu) stageSide_ = side;
    if (stageSide_ < 0) {
        // Nobody to ask: the CPU sides fight on a random stage.
        select.Start(0);
        // The cursor is on entry 0, the random position, so this made-up decide press draws a
        // stage at once.
        BgSelectInput decide;
        decide.decide = true;
        select.Step(decide);
        g_CharaSelWords.stage = select.stage;
        select.Close();
        StartLoading();
        return;
    }
    // Opens on the last stage used; one that is not in the list gives entry 0, the random
    // position.
    select.Start(select.IndexOfStage(g_CharaSelWords.stage));
    phase = kCharaSelPhaseStage;
}

// The room loads the battle's data itself, for every member alike: the
// select ends with the fighters in the select slots and its scene given.
bool CCharaSelectScene::HandOverToRoom() {
    CharaSelOnlineSetup& setup = g_CharaSelOnlineSetup;
    if (!setup.active || setup.afterScene < 0) return false;
    // Answering true during the hold keeps StepChoosing from going on to another branch. With a
    // hold of 3, the first two calls return here and the third changes the scene.
    if (++onlineHold_ < kCharaSelOnlineHoldFrames) return true;
    setup.finished = true;
    phase = kCharaSelPhaseDone;
    Scene_Change(setup.afterScene);
    return true;
}

bool CCharaSelectScene::HandOverToMenus() {
    CharaSelOnlinePick& pick = g_CharaSelOnlinePick;
    if (!pick.active || pick.afterScene < 0) return false;
    // Both flags are set for a finished choice, whereas a cancel in StepSide sets done without
    // picked.
    pick.done = pick.picked = true;
    phase = kCharaSelPhaseDone;
    Scene_Change(pick.afterScene);
    return true;
}

void CCharaSelectScene::StepStage() {
    CBgSelect& select = BgSelect_Get();
    const SideInput input = ReadSide(stageSide_);
    BgSelectInput stageInput;
    stageInput.dir = input.dir;
    stageInput.decide = input.decide;
    stageInput.cancel = input.cancel;
    const int32_t result = select.Step(stageInput);
    if (result == kBgSelectRunning) return;
    select.Close();
    if (result == kBgSelectChosen) {
        // The pick is read after Close, so Close must leave the stage member as it is.
        g_CharaSelWords.stage = select.stage;
        StartLoading();
        return;
    }
    // Reopens only the side that was asked. The other stays decided, so a single decide press
    // brings the stage select back.
    CharaSelSideRecord& record = g_CharaSelSides[stageSide_];
    record.state = kSideColouring;
    record.decided = 0;
    phase = kCharaSelPhaseChoosing;
}

// The mission's battle is set up and loaded by the VS screen, for the
// fighters the mission names.
void CCharaSelectScene::StepMissions() {
    // Without a step service the answer is that the player left, so this phase cannot get stuck.
    const int32_t result = Hook_Ask(CharaSel_Services().missionsStep, int32_t(kCharaSelMissionsLeft));
    if (result == kCharaSelMissionsRunning) return;
    if (result == kCharaSelMissionsChosen) {
        phase = kCharaSelPhaseDone;
        Scene_Change(kSceneVsScreen);
        return;
    }
    CharaSelSideRecord& record = g_CharaSelSides[HumanSide()];
    record.state = kSideColouring;
    record.decided = 0;
    phase = kCharaSelPhaseChoosing;
}

void CCharaSelectScene::StartLoading() {
    loader_ = std::make_unique<CCharaSelLoadThread>();
    CharaSelLoad_Start(*loader_, g_BtlModeInfo.playKind);
    phase = kCharaSelPhaseLoading;
}

void CCharaSelectScene::StepLoading() {
    // Polled once per frame, so the screen goes on being drawn while the load runs.
    if (!CharaSelLoad_Finished(*loader_)) return;
    // Copied out first, because the next line destroys the loader that owns it.
    const CharaSelLoadResult result = loader_->result;
    loader_.reset();
    if (result.ok) {
        CharaSel_FinishBattleData();
        auto* next = CharaSel_Services().nextScene;
        phase = kCharaSelPhaseDone;
        Scene_Change(next ? next(g_BtlModeInfo.playKind) : kSceneBattle);
        return;
    }
    // A failed load may have filled part of the battle data, which is freed before a new attempt.
    CharaSel_ReleaseBattleData();
    message = result.message;
    for (CharaSelSideRecord& record : g_CharaSelSides) {
        // Human sides start over, while CPU sides stay decided because they take no input.
        record.state = record.isCpu ? kSideDecided : kSideChoosing;
        record.decided = record.isCpu;
    }
    if (std::all_of(std::begin(g_CharaSelSides), std::end(g_CharaSelSides),
                    [](const CharaSelSideRecord& record) { return record.isCpu != 0; })) {
        // Nobody could choose again: leave with the message in the log.
        phase = kCharaSelPhaseDone;
        Scene_Change(returnScene);
        return;
    }
    dialog.Reset();
    dialog.SetButtons(kDlgButtonsOk);
    dialog.SetMessage(("The battle cannot start.\n" + message).c_str());
    dialog.SetInputPlayer(1, 0);
    dialog.SetModalLayer(kCharaSelDialogLayer);
    dialog.Open();
    // Published while the dialog is open; StepError and Release take the pointer back.
    g_CharaSelWords.openDialog = &dialog;
    phase = kCharaSelPhaseError;
}

void CCharaSelectScene::StepError() {
    dialog.Update();
    // The keyboard's decide and cancel keys reach the screen, not the pads.
    for (int32_t side = 0; side < kCharaSelSides && dialog.result == kDlgResultNone; ++side) {
        SideInput keys;
        // Reads at the dialog's own layer, since the dialog was opened as modal on it and the
        // screen's level is 0.
        ReadKeyboard(side, kCharaSelDialogLayer, keys);
        // The dialog has just an OK button, so cancel closes it in the same way as decide.
        if (keys.decide || keys.cancel) dialog.result = kDlgResultAccepted;
    }
    if (dialog.result == kDlgResultNone) return;
    dialog.Close(1);
    dialog.Reset();
    g_CharaSelWords.openDialog = nullptr;
    // A CPU side draws another character, in case its own was the broken one.
    for (int32_t side = 0; side < kCharaSelSides; ++side)
        if (g_CharaSelSides[side].isCpu) CpuDecides(side, true);
    // Set after the CPU sides have drawn again, so both records are ready for the next
    // StepChoosing.
    phase = kCharaSelPhaseChoosing;
}

void CCharaSelectScene::Update() {
    ++frame;
    switch (phase) {
    case kCharaSelPhaseChoosing: StepChoosing(); return;
    case kCharaSelPhaseStage: StepStage(); return;
    case kCharaSelPhaseMissions: StepMissions(); return;
    case kCharaSelPhaseLoading: StepLoading(); return;
    case kCharaSelPhaseError: StepError(); return;
    default: return;
    }
}

void CCharaSelectScene::Release() {
    loader_.reset();
    // These two tests need the phase that was running, so the phase is reset at the very end.
    if (phase == kCharaSelPhaseStage) BgSelect_Get().Close();
    if (phase == kCharaSelPhaseMissions) Hook_Call(CharaSel_Services().missionsAbandon);
    dialog.Reset();
    g_CharaSelWords.openDialog = nullptr;
    for (CharaSelPreview& preview : previews_) preview.Release();
    // The handle is cleared as it is released. Release runs at the end of a visit and again from
    // Start, and the second run must not free a texture twice.
    for (DxTexHandle& texture : faces_) DxTex_Release(std::exchange(texture, nullptr));
    for (DxTexHandle& texture : names_) DxTex_Release(std::exchange(texture, nullptr));
    phase = kCharaSelPhaseIdle;
}

namespace {
CCharaSelectScene& TheScene() {
    static CCharaSelectScene scene;
    return scene;
}
}  // namespace

CCharaSelectScene& CharaSelect_Scene() { return TheScene(); }

int32_t CharaSelect_Step() {
    CCharaSelectScene& scene = TheScene();
    // The entry mark is cleared once used, so Start runs one time per entry. Update follows in the
    // same call, so the first frame already takes input.
    if (g_SceneEntered) {
        scene.Start(g_SceneEntered);
        g_SceneEntered = kEnteredNone;
    }
    scene.Update();
    // Looked at after Update, which may have ended the scene: that frame is not drawn, and the
    // textures are released at once.
    if (scene.phase != kCharaSelPhaseDone) {
        scene.Draw();
        CharaSelOnline_StepOverlay();
    } else {
        scene.Release();
    }
    return 1;
}

void CharaSel_ReleaseResources() { TheScene().Release(); }
