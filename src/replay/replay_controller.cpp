#include "replay/replay_controller.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_player_info.h"
#include "battle/hud/player_plate.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/round_state.h"
#include "battle/records/battle_rule.h"
#include "battle/records/chara_table.h"
#include "battle/records/net_session_state.h"
#include "battle/records/sp_gauge.h"
#include "battle/records/win_marks.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "chara/state/replay_state.h"
#include "chara/input/fighter_input_services.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_numbers.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/select_records.h"
#include "flow/vs_load_thread.h"
#include "platform/os/log.h"
#include "replay/input_recorder.h"
#include "replay/replay_seek.h"
#include "replay/replay_viewer.h"
#include "rollback/btl_state.h"
#include "shell/game_thread.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sound/sync_rand.h"
#include "stage/stage_load.h"

ReplayController g_ReplayCtl;

namespace {

constexpr int32_t kSeedGlobal = kSyncRandCount;  // round word 10 seeds the battle's global generator
constexpr uint32_t kColourNumberBits = 0xFFFFu;
constexpr int32_t kSelectionByteShift = 16;
constexpr uint32_t kSelectionByteBits = 0xFFu;
constexpr uint32_t kColourWordKeptBits = 0xFF000000u;
constexpr int32_t kStockColourWords = 8;
constexpr uint32_t kMarkFlagWord = 0x1u;
constexpr uint32_t kMarkFlagByte = 0x2u;
constexpr uint8_t kInputDirectionBits = 0x0F;
constexpr uint32_t kInputButtonBits = 0x0F;
constexpr int32_t kInputButtonShift = 4;
constexpr uint8_t kDirectionLast = 9;
constexpr size_t kReplayStateBufferBytes = size_t(1) << 20;
// The battle's exit code of a decided versus match: to the winner demo.
constexpr int32_t kExitLeaveForWinDemo = 1;

// Header ranges (the game settings' own ranges for the rule words).
constexpr int32_t kColourNumberMax = 46;  // presets 0-41, custom colours 42-46
constexpr int32_t kSelectionByteMax = 15;
struct RuleRange {
    uint32_t low, high;
    const char* name;
};
constexpr RuleRange kRuleRanges[kReplayRuleWords] = {
    {0, 4, "CPU level"}, {0, 4, "damage level"}, {1, 3, "rounds to win"}, {0, 4, "time kind"}};

ReplayInputSet* CurrentRound() {
    CReplayFile& replay = g_ReplayCtl.replay;
    return replay.currentRound < replay.rounds.size() ? &replay.rounds[replay.currentRound] : nullptr;
}

bool RoundRuns() { return g_BtlRoundFlow.phase >= 2; }

// What the fighters' input and the battle rule read of the mode.
void PublishMode() {
    const int32_t mode = g_ReplayCtl.mode;
    g_BtlReplayState.recorderState = mode == kReplayCtlRecord ? kReplayRecorderRecording : kReplayRecorderOff;
    g_BtlReplayState.playback = mode == kReplayCtlPlay ? 1 : 0;
    g_BtlReplayState.inputDisplay = g_ReplayCtl.inputDisplayShown;
    g_BtlRuleSources.replayMode = mode;
    const uint32_t info = mode == kReplayCtlPlay ? g_ReplayCtl.replay.header.info0 : 0;
    g_BtlRuleSources.replayOnline = (info & kReplayInfoPlayedOnline) != 0 ? 1 : 0;
    g_BtlRuleSources.replayRanked = (info & kReplayInfoPlayedOnline) != 0 && (info & kReplayInfoRanked) != 0 ? 1 : 0;
}

void StoreSideBlocks(ReplayRoundState& state) {
    for (int32_t side = 0; side < kReplaySides; ++side)
        std::copy(std::begin(g_BtlPlayerRecords[side].SP), std::end(g_BtlPlayerRecords[side].SP),
                  std::begin(state.sides[side].record));
}

void RestoreSideBlocks(const ReplayRoundState& state) {
    for (int32_t side = 0; side < kReplaySides; ++side)
        std::copy(std::begin(state.sides[side].record), std::end(state.sides[side].record),
                  std::begin(g_BtlPlayerRecords[side].SP));
}

void StoreRoundStartValues(ReplayRoundState& state) {
    state.roundFlag = g_BtlWinMarks.finalRound;
    for (int32_t side = 0; side < kReplaySides; ++side) {
        const BtlWinMarkSide& marks = g_BtlWinMarks.sides[side];
        ReplaySideBlock& block = state.sides[side];
        block.markCount = uint32_t(std::clamp(marks.count, 0, kReplayMarkKinds));
        std::fill(std::begin(block.markKinds), std::end(block.markKinds), 0u);
        for (uint32_t k = 0; k < block.markCount; ++k) block.markKinds[k] = uint32_t(marks.kinds[k]);
        block.flags = kReplaySideFlagsValid | (marks.matchPoint ? kMarkFlagWord : 0) | (marks.decisive ? kMarkFlagByte : 0);
    }
    for (int32_t slot = 0; slot < kReplaySlots; ++slot)
        state.slots[slot].carried = uint32_t(g_BtlPlayerSpGauges[slot].amount);
}

// The win marks as the round started. A file may hold any count; the battle
// keeps at most ten marks a side, so no more are taken.
void RestoreRoundStartValues(const ReplayRoundState& state) {
    for (int32_t side = 0; side < kReplaySides; ++side) {
        const ReplaySideBlock& block = state.sides[side];
        BtlWinMarkSide& marks = g_BtlWinMarks.sides[side];
        marks.count = int32_t(std::min<uint32_t>(block.markCount, kReplayMarkKinds));
        for (int32_t k = 0; k < marks.count; ++k) marks.kinds[k] = int32_t(block.markKinds[k]);
    }
    for (int32_t slot = 0; slot < kReplaySlots; ++slot) {
        BtlSpGaugeRecord& gauge = g_BtlPlayerSpGauges[slot];
        gauge.amount = std::clamp(int32_t(state.slots[slot].carried), 0, std::max(gauge.maximum, 0));
    }
}

void SeedGenerators(const ReplayInputSet& round) {
    for (int32_t k = 0; k < kSyncRandCount; ++k) SyncRand_SeedOf(k, int32_t(round.words[k]));
    SyncRand_SeedGlobal(int32_t(round.words[kSeedGlobal]));
}

// The header's sides as the battle set them up (record mode).
void StoreHeaderSides() {
    ReplayFileHeader& header = g_ReplayCtl.replay.header;
    for (int32_t side = 0; side < kReplaySides; ++side) {
        const BtlSelectSlot& slot = g_BtlSelectSlots[side];
        const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
        ReplayFileSide& out = header.sides[side];
        out.cpu = uint32_t(slot.control);
        out.chara = uint32_t(record.chara);
        out.memoryOnly = 0;
        out.colour = (uint32_t(record.color) & kColourNumberBits) |
                     (uint32_t(record.charaOption) & kSelectionByteBits) << kSelectionByteShift |
                     (out.colour & kColourWordKeptBits);
        std::fill(std::begin(out.colourDesc), std::end(out.colourDesc), 0u);
        std::fill(out.colourDesc, out.colourDesc + kStockColourWords, uint32_t(record.color));
    }
    std::copy(std::begin(g_BtlRuleSources.replayRule), std::end(g_BtlRuleSources.replayRule),
              std::begin(header.rule));
    // The stage is part of the match: its objects move with the battle.
    header.settingA = uint32_t(BtlBg_GetCurrentStage());
    header.info0 = g_NetSession.onlineBattle ? kReplayInfoPlayedOnline : 0;
    if (g_NetSession.onlineBattle && BtlRound_OnlineRanked()) header.info0 |= kReplayInfoRanked;
}

void TakeRecordedRule(const ReplayFileHeader& header) {
    std::copy(std::begin(header.rule), std::end(header.rule), std::begin(g_BtlRuleSources.replayRule));
}

// FNV-1a over little-endian 64-bit words (the tail byte by byte): the same
// on every machine and build, and eight times fewer steps than over bytes,
// which keeps the hash of a recorded frame cheap.
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;
uint64_t Fnv1a64(uint64_t hash, const uint8_t* bytes, size_t length) {
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word = 0;
        for (int b = 7; b >= 0; --b) word = word << 8 | bytes[i + size_t(b)];
        hash = (hash ^ word) * kFnvPrime;
    }
    for (; i < length; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
    return hash;
}

// The pads' input history: what the pads held, which playback does not
// have (a replay keeps each fighter's input, and playback feeds the history
// from outside as an online battle does).
constexpr std::string_view kPadHistoryBlock = "InputHistory";
// The sides' input displays show the same inputs, but an online battle
// writes the newest entry over where a local one pushes a new entry, so
// the display of a match recorded online never equals its playback's.
constexpr std::string_view kInputDisplayBlock = "InputDisplay";
// The replay controller's own block: the replay being recorded or played is
// not the battle it records.
constexpr std::string_view kReplayBlock = "ReplayController";

// A field of a side's player information in the cockpit; null without a
// cockpit.
int32_t* CockpitInfoField(int32_t side, int32_t CBCockpit_PlayerInfo::*field) {
    CBattleCockpit* cockpit = BtlCockpit_Get();
    return cockpit && cockpit->playerInfo[size_t(side)] ? &(cockpit->playerInfo[size_t(side)].get()->*field) : nullptr;
}

}  // namespace

void ReplayCtl_Construct() {
    g_ReplayCtl = ReplayController{};
    g_ReplayCtl.replay.rounds.reserve(6);
    PublishMode();
}

void ReplayCtl_InstallBattleHooks() {
    FighterInputServices input = FighterInput_Services();
    input.replayInput = [](CHARA_DATA& fighter, uint8_t& direction, uint32_t& buttons) {
        return ReplayCtl_InputHook(fighter.playerNo, direction, buttons);
    };
    FighterInput_SetServices(input);
    BtlProcServices proc = BtlProc_Services();
    proc.roundInit = ReplayCtl_RoundStart;
    BtlProc_SetServices(proc);
}

void ReplayCtl_ClearRounds() {
    g_ReplayCtl.recordingEnabled = 1;
    g_ReplayCtl.paused = 0;
    g_ReplayCtl.replay.ReleaseRounds();
    g_ReplayCtl.replay.currentRound = 0;
    g_ReplayCtl.battleRoundSeen = -1;
    g_ReplayCtl.hashedFrame = 0;
    g_ReplayCtl.inputDisplayShown = 0;
    g_ReplayCtl.guideShown = 1;
}

void ReplayCtl_Reset() {
    g_ReplayCtl.mode = kReplayCtlOff;
    g_ReplayCtl.paused = 0;
    ReplayCtl_ClearRounds();
    g_TakeoverRecorder.input[0] = g_TakeoverRecorder.input[1] = 0;
    g_ReplayTakeover.side = 0;
    ReplaySeek_Reset();
    PublishMode();
}

void ReplayCtl_Stop() {
    // A person who took a side over gives it back with the playback.
    if (g_ReplayTakeover.active) ReplayTakeover_Stop();
    g_ReplayCtl.paused = 0;
    g_ReplayCtl.mode = kReplayCtlOff;
    g_ReplayCtl.inputDisplayShown = 0;
    g_ReplayCtl.guideShown = 1;
    // The seek's snapshots belong to the playback that ended.
    ReplaySeek_Reset();
    PublishMode();
}

void ReplayCtl_SaveToggles() {
    ReplayController& c = g_ReplayCtl;
    c.rememberedToggles[0] = c.inputDisplayShown;
    c.rememberedToggles[1] = c.guideShown;
}

void ReplayCtl_RestoreToggles() {
    ReplayController& c = g_ReplayCtl;
    c.inputDisplayShown = c.rememberedToggles[0];
    c.guideShown = c.rememberedToggles[1];
    PublishMode();
}

void ReplayCtl_DefaultToggles() {
    g_ReplayCtl.rememberedToggles[0] = 0;
    g_ReplayCtl.rememberedToggles[1] = 1;
}

void ReplayCtl_RestoreRoundState() {
    const ReplayInputSet* round = CurrentRound();
    if (!round) return;
    RestoreSideBlocks(round->state);
    RestoreRoundStartValues(round->state);
}

void ReplayCtl_RestoreMarks() {
    const CReplayFile& replay = g_ReplayCtl.replay;
    const ReplayInputSet* round = CurrentRound();
    if (!round) return;
    const ReplayInputSet* before = replay.currentRound > 0 ? &replay.rounds[replay.currentRound - 1] : nullptr;
    // The other side's live count, read before this side's marks change.
    int32_t liveCount[kReplaySides];
    for (int32_t side = 0; side < kReplaySides; ++side) liveCount[side] = g_BtlWinMarks.sides[side].count;
    for (int32_t side = 0; side < kReplaySides; ++side) {
        const ReplaySideBlock& block = round->state.sides[side];
        BtlWinMarkSide& marks = g_BtlWinMarks.sides[side];
        const int32_t count = int32_t(std::min<uint32_t>(block.markCount, kReplayMarkKinds));
        marks.count = marks.shownCount = count;
        for (int32_t k = 0; k < count; ++k) marks.kinds[k] = int32_t(block.markKinds[k]);
        marks.matchPoint = (block.flags & kMarkFlagWord) ? 1 : 0;
        if (block.flags & kReplaySideFlagsValid) {
            marks.decisive = (block.flags & kMarkFlagByte) ? 1 : 0;
            continue;
        }
        // A side block written without the flags' marker: the flag is worked
        // out as the battle does when the other side's last round took it to
        // match point.
        const int32_t other = 1 - side;
        const int64_t otherNow = int64_t(round->state.sides[other].markCount);
        const int64_t otherBefore = before ? int64_t(before->state.sides[other].markCount) : 0;
        const int64_t live = liveCount[other];
        marks.decisive = (round->state.sides[other].flags & kMarkFlagWord) && before && live <= otherNow + 1 &&
                                 live > otherBefore + 1
                             ? 1
                             : 0;
    }
}

void ReplayCtl_ApplyHeaderSettings() {
    ReplayController& c = g_ReplayCtl;
    if (c.mode == kReplayCtlPlay) {
        // Setting A, the stage, reaches the VS screen through the flow's
        // stage query; setting B keeps the replay menu's mark and has no
        // battle word here.
        TakeRecordedRule(c.replay.header);
    } else if (c.mode == kReplayCtlRecord) {
        StoreHeaderSides();
    }
}

void ReplayCtl_StoreSettingB(uint32_t value) {
    if (g_ReplayCtl.mode == kReplayCtlRecord) g_ReplayCtl.replay.header.settingB = value;
}

void ReplayCtl_SetupSidePlayer(int32_t side, const ReplaySidePlayerSetup& setup, const uint8_t* editedColour) {
    if (side < 0 || side >= kReplaySides) return;
    ReplaySidePlayer& player = g_ReplayCtl.sidePlayers[side];
    player.name.clear();
    if (setup.name) player.name = setup.name;
    std::copy(std::begin(setup.values), std::end(setup.values), std::begin(player.values));
    std::copy(std::begin(setup.bytes), std::end(setup.bytes), std::begin(player.bytes));
    std::copy(std::begin(setup.words), std::end(setup.words), std::begin(player.words));
    player.chara = setup.chara;
    std::copy(std::begin(setup.charaValues), std::end(setup.charaValues), std::begin(player.charaValues));
    player.card = setup.card;
    // Stock colours are their number eight times; an edited one is its
    // eight bytes, or the first stock colour when they are not at hand.
    const bool edited = setup.colour >= kReplayEditedColourFirst;
    for (int32_t k = 0; k < kStockColourWords; ++k)
        player.colourDesc[k] = edited ? (editedColour ? editedColour[k] : 0u) : uint32_t(std::max(setup.colour, 0));
}

void ReplayCtl_SetSideOnlineId(int32_t side, const ReplaySideIdRecord& id) {
    if (side < 0 || side >= kReplaySides) return;
    ReplaySidePlayer& player = g_ReplayCtl.sidePlayers[side];
    std::fill(std::begin(player.onlineIdText), std::end(player.onlineIdText), '\0');
    std::snprintf(player.onlineIdText, sizeof player.onlineIdText, "%llu", (unsigned long long)id.id);
    player.onlineId = id.id;
    player.onlineIdSet = id.id != 0 ? 1 : 0;
    player.onlineWord = id.id != 0 ? id.word : 0;
    player.anonymous = id.id != 0 ? 0 : 1;
}

void ReplayRecordSetup() {
    ReplayCtl_Reset();
    g_ReplayCtl.replay.header = ReplayFileHeader{};
    g_ReplayCtl.replay.fileName.clear();
    g_ReplayCtl.mode = kReplayCtlRecord;
    PublishMode();
}

bool ReplayCtl_CheckHeader(const ReplayFileHeader& header, std::string& why) {
    char text[160];
    for (int32_t side = 0; side < kReplaySides; ++side) {
        const ReplayFileSide& s = header.sides[side];
        const int32_t chara = int32_t(s.chara);
        const int32_t colour = int32_t(s.colour & kColourNumberBits);
        const int32_t selection = int32_t((s.colour >> kSelectionByteShift) & kSelectionByteBits);
        if (s.chara > uint32_t(INT32_MAX) || !BtlCharaTbl_GetNameShort(chara)) {
            std::snprintf(text, sizeof text, "side %d names character %u, which this game does not have", side + 1,
                          s.chara);
        } else if (colour > kColourNumberMax || selection > kSelectionByteMax) {
            std::snprintf(text, sizeof text, "side %d names colour %d (selection %d), which does not exist", side + 1,
                          colour, selection);
        } else if (s.cpu > 1) {
            std::snprintf(text, sizeof text, "side %d's control word %u is neither player nor CPU", side + 1, s.cpu);
        } else {
            continue;
        }
        why = text;
        return false;
    }
    for (int32_t w = 0; w < kReplayRuleWords; ++w) {
        const RuleRange& range = kRuleRanges[w];
        if (header.rule[w] >= range.low && header.rule[w] <= range.high) continue;
        std::snprintf(text, sizeof text, "the %s %u lies outside %u-%u", range.name, header.rule[w], range.low,
                      range.high);
        why = text;
        return false;
    }
    return true;
}

bool ReplayCtl_StartPlayback() {
    CReplayFile& replay = g_ReplayCtl.replay;
    std::string why;
    if (!ReplayCtl_CheckHeader(replay.header, why)) {
        g_ReplayCtl.notice = "replay: not played: " + why;
        Log_Line("%s", g_ReplayCtl.notice.c_str());
        return false;
    }
    replay.RewindAll();
    // The recorded rule is the battle's, whatever the game settings say now
    // and whatever mode the controller was in: the rule set-up that runs
    // before the battle takes these words and never writes them back.
    TakeRecordedRule(replay.header);
    int32_t chara[kReplaySides], colour[kReplaySides], control[kReplaySides];
    for (int32_t side = 0; side < kReplaySides; ++side) {
        chara[side] = int32_t(replay.header.sides[side].chara);
        colour[side] = int32_t(replay.header.sides[side].colour & kColourNumberBits);
        control[side] = int32_t(replay.header.sides[side].cpu);
    }
    // Whatever battle ran before (a match whose winner demo is still up)
    // goes as it goes when the winner demo leaves.
    BtlProc_ReleaseResources(true, 0);
    BtlComboPattern_Release();
    CharaSel_ReleaseBattleData();
    const CharaSelLoadResult load = CharaSel_LoadVersus(chara, colour, control);
    if (!load.ok) {
        CharaSel_ReleaseBattleData();
        g_ReplayCtl.notice = "replay: not played: the fighters' data did not load: " + load.message;
        Log_Line("%s", g_ReplayCtl.notice.c_str());
        return false;
    }
    for (int32_t side = 0; side < kReplaySides; ++side)
        g_BtlSelectSlots[side].option =
            int32_t((replay.header.sides[side].colour >> kSelectionByteShift) & kSelectionByteBits);
    CharaSel_FinishBattleData();
    for (int32_t side = 0; side < kReplaySides; ++side) {
        ReplaySidePlayerSetup setup;
        setup.chara = chara[side];
        setup.colour = colour[side];
        ReplayCtl_SetupSidePlayer(side, setup);
    }
    // Snapshots of an earlier playback belong to that one, and so do the
    // names its plates showed.
    ReplaySeek_Reset();
    BtlPcInfo_ForgetReplayNames();
    ReplayViewer_LoadTexts();
    g_ReplayCtl.uncheckedRound = -1;
    g_ReplayCtl.paused = 0;
    g_ReplayCtl.battleRoundSeen = -1;
    g_ReplayCtl.hashedFrame = 0;
    g_ReplayCtl.hashesCompared = 0;
    g_ReplayCtl.result = ReplayPlayResult::Running;
    g_ReplayCtl.notice.clear();
    g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
    g_ReplayCtl.mode = kReplayCtlPlay;
    // The aids as the last playback left them.
    ReplayCtl_RestoreToggles();
    Scene_Change(kSceneVsScreen);
    return true;
}

void ReplayCtl_RoundStart() {
    ReplayController& c = g_ReplayCtl;
    if (c.mode == kReplayCtlOff) return;
    // A new round of the battle moves the replay on; a retried one records
    // or plays the same round again.
    const int32_t battleRound = g_BtlWinMarks.roundWords[kWinWordRoundIndex];
    if (c.battleRoundSeen >= 0 && battleRound != c.battleRoundSeen) {
        if (c.mode == kReplayCtlPlay && c.replay.currentRound + 1 >= c.replay.rounds.size()) {
            char text[160];
            std::snprintf(text, sizeof text, "replay: playback stopped: the battle began round %u, the recording "
                          "holds %zu", c.replay.currentRound + 2, c.replay.rounds.size());
            return ReplayCtl_StopWithNotice(text);
        }
        ReplayCtl_NextRound();
    }
    c.battleRoundSeen = battleRound;
    c.hashedFrame = 0;
    CReplayFile& replay = c.replay;
    if (c.mode == kReplayCtlRecord) {
        ReplayInputSet& round = replay.Round(replay.currentRound);
        ReplayInputSet_Init(round);
        StoreSideBlocks(round.state);
        StoreRoundStartValues(round.state);
        for (int32_t k = 0; k <= kSeedGlobal; ++k) round.words[k] = uint32_t(SyncRand_Raw());
        ReplayCtl_ApplyHeaderSettings();
        SeedGenerators(round);
        return;
    }
    ReplayInputSet* round = CurrentRound();
    if (!round) return;
    replay.RewindCurrent();
    // Where a round begins in the run, for whoever scripts keys over a replay.
    Log_Trace("replay: round %u of %zu begins (frame %lld of the run)", replay.currentRound + 1, replay.rounds.size(),
              (long long)g_GameThread.framesRun + 1);
    ReplayCtl_RestoreRoundState();
    SeedGenerators(*round);
    // The seek keeps the round's first state, for the round jumps.
    g_ReplaySeek.roundStartDue = 1;
}

bool ReplayCtl_InputHook(int32_t slot, uint8_t& direction, uint32_t& buttons) {
    ReplayController& c = g_ReplayCtl;
    if (slot < 0 || slot >= kReplaySlots || !RoundRuns()) return false;
    if (c.mode == kReplayCtlRecord) {
        ReplayCtl_RecordInput(slot, ReplayInput_FromKeys(direction, buttons));
        return false;
    }
    if (c.mode != kReplayCtlPlay) return false;
    // A side a person took over plays from the takeover recorder.
    if (ReplayTakeover_TakesSlot(slot)) return false;
    // Each slot steps its own stream as it takes a byte, so a frame in which
    // the battle takes no input (a halt) moves no stream.
    ReplayInput_ToKeys(ReplayCtl_CurrentInput(slot), direction, buttons);
    ReplayInputSet* round = CurrentRound();
    if (round && !c.paused) ReplayInputStream_Step(round->streams[slot]);
    return true;
}

void ReplayCtl_RecordInput(int32_t slot, uint8_t input) {
    ReplayController& c = g_ReplayCtl;
    if (c.mode != kReplayCtlRecord || slot < 0 || slot >= kReplaySlots || !RoundRuns() || !c.recordingEnabled)
        return;
    c.replay.Append(slot, input);
    if (c.replay.CurrentFrames() > kReplayRecordFrameLimit) {
        c.recordingEnabled = 0;
        Log_Line("replay: round %u ran past %d frames; the rest of the match is not recorded",
                 c.replay.currentRound + 1, kReplayRecordFrameLimit);
    }
}

uint8_t ReplayCtl_CurrentInput(int32_t slot) {
    const ReplayInputSet* round = CurrentRound();
    if (g_ReplayCtl.mode != kReplayCtlPlay || slot < 0 || slot >= kReplaySlots || !RoundRuns() || !round) return 0;
    return ReplayRun_Input(ReplayInputStream_Current(round->streams[slot]));
}

void ReplayCtl_PassStep() {
    ReplayController& c = g_ReplayCtl;
    if (c.mode == kReplayCtlOff) return;
    ReplayInputSet* round = CurrentRound();
    if (!round) return;
    const int32_t frame = ReplayInputSet_Frames(*round);
    if (frame == 0 || frame % kReplayHashInterval != 0 || frame == c.hashedFrame) return;
    // A battle that asked to leave has run its last frame: played back, the
    // exit is served in that same frame and no pass follows it. Online the
    // exit waits for its frame to be confirmed while the passes go on, and a
    // hash taken then would be one its playback never reaches.
    if (c.mode == kReplayCtlRecord && BtlExit_LeavesBattle(g_BtlExitRequest)) return;
    c.hashedFrame = frame;
    const size_t index = size_t(frame / kReplayHashInterval - 1);
    if (c.mode == kReplayCtlRecord) {
        // A frame simulated again (a rollback) writes its hash again, and
        // the later ones go: they are simulated again too.
        if (!c.recordingEnabled || round->stateHashes.size() < index) return;
        round->stateHashes.resize(index);
        round->stateHashes.push_back(ReplayCtl_StateHash());
        return;
    }
    if (index >= round->stateHashes.size() || int64_t(c.replay.currentRound) == c.uncheckedRound) return;
    ++c.hashesCompared;
    if (ReplayCtl_StateHash() == round->stateHashes[index]) return;
    // The rest of the battle would not be the recorded one.
    char text[160];
    std::snprintf(text, sizeof text, "replay: playback stopped: round %u, frame %d differs from the recording",
                  c.replay.currentRound + 1, frame);
    ReplayCtl_StopWithNotice(text);
}

int32_t ReplayCtl_NextRound() {
    ReplayController& c = g_ReplayCtl;
    if (c.mode == kReplayCtlOff) return 1;
    ++c.replay.currentRound;
    if (c.mode != kReplayCtlPlay) return 1;
    c.paused = 0;
    if (c.replay.currentRound < c.replay.rounds.size()) return 1;
    // Past the last recorded round: the playback is over.
    c.result = ReplayPlayResult::Finished;
    if (c.hashesCompared > 0)
        Log_Line("replay: every recorded round played (%d state hashes compared, all equal)", c.hashesCompared);
    else Log_Line("replay: every recorded round played; the replay held no state hash to compare");
    ReplayCtl_Stop();
    return 0;
}

void ReplayCtl_StopWithNotice(const std::string& notice) {
    g_ReplayCtl.notice = notice;
    g_ReplayCtl.result = ReplayPlayResult::Mismatch;
    Log_Line("%s", notice.c_str());
    ReplayCtl_Stop();
    // The battle of a stopped playback has nothing more to show: left
    // running it would play its remaining rounds out with idle fighters.
    // It leaves as a decided match leaves, for the winner demo, where
    // whoever started the playback takes the player back.
    if (g_SceneState.scene == kSceneBattle && !BtlExit_LeavesBattle(g_BtlExitRequest))
        g_BtlExitRequest = kExitLeaveForWinDemo;
}

int32_t ReplayCtl_MatchWinner() {
    return g_BtlRoundState.winner == 0 || g_BtlRoundState.winner == 1 ? g_BtlRoundState.winner : -1;
}

void ReplayCtl_ConcludeIfLeft() {
    if (g_SceneState.scene != kSceneWinDemo) return;
    CReplayFile& replay = g_ReplayCtl.replay;
    const int32_t winner = ReplayCtl_MatchWinner();
    if (g_ReplayCtl.mode == kReplayCtlRecord) replay.header.winner = winner;
    if (g_ReplayCtl.mode != kReplayCtlPlay) return;
    const uint32_t played = replay.currentRound + 1;
    if (played != replay.rounds.size() || winner != replay.header.winner) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "replay: playback stopped: the match ended after round %u with winner %d, the recording after "
                      "round %zu with winner %d",
                      played, winner, replay.rounds.size(), replay.header.winner);
        return ReplayCtl_StopWithNotice(text);
    }
    ReplayCtl_NextRound();
}

ReplayPlayResult ReplayCtl_PlayResult() { return g_ReplayCtl.result; }

uint64_t ReplayCtl_StateHash() {
    static std::vector<uint8_t> buffer(kReplayStateBufferBytes);
    static std::vector<BtlStateBlockSize> blocks;
    BtlModeInfo& mode = g_BtlModeInfo;
    BTL_PLAYER_RECORD& p1 = g_BtlPlayerRecords[0];
    BTL_PLAYER_RECORD& p2 = g_BtlPlayerRecords[1];
    int32_t* const setUp[] = {
        // The mode's set-up.
        &mode.side, &mode.playKind, &mode.subMode, &mode.chosenSubMode, &mode.modeSet, &mode.musicNumber,
        &mode.courseFlagA, &mode.courseFlagB, &mode.courseWord, &mode.ruleWord,
        // A round's winner against the mode's side.
        &g_BtlRoundState.playerLost,
        // The sides' streaks and session counts.
        &p1.winStreak, &p1.bestStreak, &p1.bestStreakChara, &p1.sessionMatches, &p1.sessionWins, &p1.sessionStreak,
        &p1.sessionBestStreak, &p2.winStreak, &p2.bestStreak, &p2.bestStreakChara, &p2.sessionMatches,
        &p2.sessionWins, &p2.sessionStreak, &p2.sessionBestStreak,
        // The cockpit's player information copies the play kind and the
        // side's streak every frame.
        CockpitInfoField(0, &CBCockpit_PlayerInfo::playKind), CockpitInfoField(1, &CBCockpit_PlayerInfo::playKind),
        CockpitInfoField(0, &CBCockpit_PlayerInfo::count), CockpitInfoField(1, &CBCockpit_PlayerInfo::count)};
    int32_t kept[std::size(setUp)];
    for (size_t i = 0; i < std::size(setUp); ++i)
        if (setUp[i]) kept[i] = std::exchange(*setUp[i], 0);
    // The object numbers' frame lists are emptied by draw passes only, so
    // they say how often the recording machine drew, not how the battle went.
    std::vector<int32_t> frameKeys, releasedKeys;
    g_BtlObjNumManager.SwapFrameLists(frameKeys, releasedKeys);
    BtlState_SaveBlocks(false, buffer.data(), buffer.size(), blocks);
    g_BtlObjNumManager.SwapFrameLists(frameKeys, releasedKeys);
    for (size_t i = 0; i < std::size(setUp); ++i)
        if (setUp[i]) *setUp[i] = kept[i];
    uint64_t hash = kFnvOffset;
    for (const BtlStateBlockSize& block : blocks)
        if (block.name != kPadHistoryBlock && block.name != kInputDisplayBlock && block.name != kReplayBlock)
            hash = Fnv1a64(hash, buffer.data() + block.offset, block.bytes);
    return hash;
}

uint8_t ReplayInput_FromKeys(uint8_t direction, uint32_t buttons) {
    const uint8_t dir = direction <= kDirectionLast ? direction : 0;
    return uint8_t((dir & kInputDirectionBits) | (buttons & kInputButtonBits) << kInputButtonShift);
}

void ReplayInput_ToKeys(uint8_t input, uint8_t& direction, uint32_t& buttons) {
    direction = uint8_t(input & kInputDirectionBits);
    buttons = uint32_t(input >> kInputButtonShift) & kInputButtonBits;
}
