/*
 * Keeps replays in a slot file through a chain of message dialogs, run as a state machine stepped
 * from outside. Entering a state opens its dialog and does its disk work at once; later steps wait
 * for an answer or for the dialog to close, then enter the state that follows. Everything shares
 * g_repFlow, and file results are read from g_SaveFileStatus right after each call.
 * ReplaySaveFlow_Init must have made the dialog before a flow can start. Reaching idle drops the
 * slots, the new replay's bytes and the caller's slot pointer.
 */
#include "replay/replay_save_flow.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "battle/hud/player_plate.h"
#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/text_table.h"
#include "platform/gpu/window.h"
#include "platform/os/log.h"
#include "replay/replay_controller.h"
#include "replay/replay_slots.h"
#include "replay/save/save_io.h"
#include "replay/save/system_save.h"
#include "scene/scene_message_dlg.h"
#include "shell/app_options.h"
#include "shell/settings_file.h"

namespace {
constexpr const char* kRepFlowTextsFile = "System/str_jp/SaveLoadReplayText.csv";
constexpr const char* kRepFlowFileName = "REP-DATA";
constexpr int32_t kRepFlowDialogLayer = 1150;
// Frames an unattended question takes input before it is answered for the player.
constexpr int32_t kRepFlowHeadlessFrames = 12;
// Pads 1 and 2 answer the flow's questions.
constexpr uint32_t kRepFlowPlayerPads = 3;

// Row numbers of the text table, so the values must match the rows of the CSV file.
enum RepFlowRow : int32_t {
    kRepRowChecking = 0,
    kRepRowMissing = 1,
    kRepRowGiveUp = 2,
    kRepRowSaving = 3,
    kRepRowWriteFailed = 4,
    kRepRowLoading = 7,
    kRepRowNoFile = 8,
    kRepRowLoadFailed = 9,
    kRepRowTooLong = 11,
    kRepRowQuietGiveUp = 14,
    kRepRowPlayOn = 19,
    kRepRowCreating = 21,
};

// Wait and QuietNotice both show no buttons: RepFlowStepWait closes the first, the frame count in
// RepFlowAnswer the second. The two question kinds differ only in the declined result that
// Question passes to SetButtons.
enum class RepDialog { Wait, Question, QuestionNoCursor, Notice, QuietNotice };

struct ReplaySaveFlow {
    std::unique_ptr<CSceneMessageDlg> dialog;
    CCsvTextData texts;
    // 1 while a flow runs, 0 when none does, -1 after a replay was refused as too long or absent.
    // The -1 lasts until the next start, Init or Release.
    int32_t running = 0;
    int32_t state = kRepFlowIdle;
    // Where a wait state leads once its dialog has closed. RepFlowGoTo sets it to idle first, so a
    // state that names no successor ends the flow.
    int32_t next = kRepFlowIdle;
    int32_t mode = kRepFlowInteractive;
    uint32_t inputMask = 1;
    // The new replay: one slot's bytes, and whether one is being saved.
    std::vector<uint8_t> newSlot;
    bool newReplay = false;
    std::unique_ptr<ReplaySlots> slots;
    // The slot chosen for the new replay, -1 before one is chosen. Idle leaves it alone, so it can
    // still be asked for after the flow has ended.
    int32_t taken = -1;
    // The caller's slots that a load fills. They are not owned here and must live until the flow
    // is idle.
    ReplaySlots* outside = nullptr;
    // Set by a successful load and cleared only by ReplaySaveFlow_ClearLoaded or Init. Starting
    // another load does not clear it.
    bool loaded = false;
    bool available = false;
    // The file on disk could not be read: kept as a .bak before it is
    // written over.
    bool keepDamaged = false;
    // Whether the flow has already told the current wait dialog to close.
    bool closing = false;
    bool autoAnswer = false;
    int32_t shownFrames = 0;
    // The states entered since the last start, in order, including the final idle.
    std::vector<int32_t> trail;
};
ReplaySaveFlow g_repFlow;

bool RepFlowIsQuiet() { return g_repFlow.mode == kRepFlowQuiet; }

void RepFlowShowDialog(int32_t row, RepDialog kind) {
    CSceneMessageDlg& dialog = *g_repFlow.dialog;
    // The position is carried over the reset, so one set through ReplaySaveFlow_SetDialogPosition
    // holds for every dialog of the flow.
    const int32_t x = dialog.x, y = dialog.y;
    dialog.Reset();
    switch (kind) {
    case RepDialog::Wait: dialog.SetButtons(kDlgButtonsNoInput); break;
    case RepDialog::Question: dialog.SetButtons(kDlgButtonsYesNo, kDlgResultDeclined); break;
    case RepDialog::QuestionNoCursor: dialog.SetButtons(kDlgButtonsYesNo); break;
    case RepDialog::Notice: dialog.SetButtons(kDlgButtonsOk); break;
    case RepDialog::QuietNotice: dialog.SetButtons(kDlgButtonsNoInput); break;
    }
    if (kind != RepDialog::Wait) dialog.acceptedPlayers = g_repFlow.inputMask;
    dialog.x = x;
    dialog.y = y;
    dialog.layer = dialog.textLayer = kRepFlowDialogLayer;
    dialog.SetMessage(ReplaySaveFlow_Text(row));
    dialog.Open();
}

ReplaySlots& RepFlowSlots() {
    // Made on first use, because idle frees the slots and some flows, such as a load into the
    // caller's slots, never need them.
    if (!g_repFlow.slots) g_repFlow.slots = std::make_unique<ReplaySlots>();
    return *g_repFlow.slots;
}

void RepFlowTakeSlot() { g_repFlow.taken = ReplaySlots_TakeSlot(RepFlowSlots()); }

// Reads REP-DATA into `into`; status 0 only for the whole file. An open that
// fails after the file was seen counts as a failed read.
int32_t RepFlowReadSlots(ReplaySlots& into) {
    SaveIo_ReadFile(ReplaySaveFlow_FilePath(), into.Bytes(), kReplaySlotFileBytes);
    if (g_SaveFileStatus.io == kSaveIoOpenFailed) g_SaveFileStatus.io = kSaveIoFailed;
    return g_SaveFileStatus.io;
}

// A file that could not be read is kept as REP-DATA.bak as soon as that is
// found; when the copy fails the file is not written over later either.
void RepFlowKeepDamaged(const char* why) {
    Log_Line("talvorin: %s could not be read: %s", ReplaySaveFlow_FilePath().c_str(), why);
    // True means the copy is still owed. After a good copy the flag is false and the damaged file
    // may be written over.
    g_repFlow.keepDamaged = !SaveIo_KeepBackup(ReplaySaveFlow_FilePath());
}

// The start-up check looks at the size only (the slots are read when the
// list or a new replay needs them): a file of another size is no slot file.
void RepFlowCheckSize() {
    std::error_code error;
    const std::string disk = DiskPath_Locate(ReplaySaveFlow_FilePath(), DiskPathUse::Read);
    const uintmax_t size = std::filesystem::file_size(disk, error);
    // A size that cannot be read says nothing about the content, so the file is not called damaged
    // for it.
    if (error || size == kReplaySlotFileBytes) return;
    char why[96];
    std::snprintf(why, sizeof why, "it holds %ju bytes, not %zu", size, kReplaySlotFileBytes);
    RepFlowKeepDamaged(why);
}

void RepFlowWriteSlots() {
    const std::string path = ReplaySaveFlow_FilePath();
    SaveFolder_Ensure();
    // The replays of a file that could not be read stay beside the new one
    // until the next damaged file replaces them.
    if (g_repFlow.keepDamaged && !SaveIo_KeepBackup(path)) {
        // Reported like a failed write, so the flow asks about a retry, and each retry attempts
        // the copy again before it touches the file.
        g_SaveFileStatus.io = kSaveIoFailed;
        return;
    }
    SaveIo_WriteFile(kReplaySlotFileBytes, path, RepFlowSlots().Data());
    // Only a finished write settles the flag; after a failed one the next attempt makes the backup
    // again.
    if (g_SaveFileStatus.io == kSaveIoDone) g_repFlow.keepDamaged = false;
}

void RepFlowEnter(int32_t state);

// Moves on from a finished state. Clearing next here, and not in RepFlowEnter, lets a state that
// enters another directly share this one reset.
void RepFlowGoTo(int32_t state) {
    g_repFlow.next = kRepFlowIdle;
    RepFlowEnter(state);
}

// Does all the work of a state in one call, file access included, and sets next for the wait
// states. It uses the dialog unchecked, so the public starts must return early when there is none.
void RepFlowEnter(int32_t state) {
    ReplaySaveFlow& f = g_repFlow;
    f.state = state;
    f.closing = false;
    f.shownFrames = 0;
    f.trail.push_back(state);
    Log_Trace("replay slot flow: state %d", state);
    switch (state) {
    case kRepFlowCheckForSave:
        RepFlowShowDialog(kRepRowChecking, RepDialog::Wait);
        // A new replay has to join the slots already in the file, so those are read first. A
        // StartWrite flow holds the full set already and replaces the file without reading it.
        if (SaveIo_CheckExists(ReplaySaveFlow_FilePath())) return RepFlowEnter(f.newReplay ? kRepFlowReadForSave : kRepFlowWrite);
        f.next = kRepFlowAskCreate;
        break;
    case kRepFlowReadForSave:
        // Opens no dialog of its own: the checking message from the state before stays up until
        // the wait step closes it.
        if (RepFlowReadSlots(RepFlowSlots()) == kSaveIoDone) {
            f.next = kRepFlowWrite;
        } else {
            RepFlowKeepDamaged("it is not a whole slot file");
            // Drops whatever the failed read left, so the new replay goes into an empty set. The
            // player is asked before that set replaces the file.
            RepFlowSlots().Clear();
            f.next = kRepFlowAskRetryWrite;
        }
        // Must follow the read or the clear, since the slot is chosen from what the set then
        // holds.
        RepFlowTakeSlot();
        break;
    case kRepFlowAskCreate:
    case kRepFlowAskCreateAtStart: RepFlowShowDialog(kRepRowMissing, RepDialog::Question); break;
    case kRepFlowAskGiveUp:
        if (RepFlowIsQuiet()) RepFlowShowDialog(kRepRowQuietGiveUp, RepDialog::QuietNotice);
        else RepFlowShowDialog(kRepRowGiveUp, RepDialog::Question);
        break;
    case kRepFlowWrite:
        // Copied in just before writing, once the set is final. A retry copies the same bytes into
        // the same slot again.
        if (f.newReplay && f.taken >= 0) std::memcpy(RepFlowSlots().Slot(f.taken), f.newSlot.data(), kReplaySlotBytes);
        RepFlowShowDialog(kRepRowSaving, RepDialog::Wait);
        RepFlowWriteSlots();
        f.next = g_SaveFileStatus.io == kSaveIoDone ? kRepFlowWritten : kRepFlowAskRetryWrite;
        break;
    // These end states set no next, so the flow goes idle when their dialog closes.
    case kRepFlowWritten:
    case kRepFlowLoaded:
    case kRepFlowStartChecked: f.dialog->Open(); break;
    case kRepFlowAskRetryWrite: RepFlowShowDialog(kRepRowWriteFailed, RepDialog::Question); break;
    case kRepFlowTooLong: RepFlowShowDialog(kRepRowTooLong, RepDialog::Notice); break;
    case kRepFlowCheckForLoad:
        RepFlowShowDialog(kRepRowChecking, RepDialog::Wait);
        if (SaveIo_CheckExists(ReplaySaveFlow_FilePath())) return RepFlowEnter(kRepFlowLoad);
        f.next = kRepFlowMissingOnLoad;
        break;
    case kRepFlowLoad:
        RepFlowShowDialog(kRepRowLoading, RepDialog::Wait);
        // The read goes straight into the caller's slots. A null pointer counts as a failed load,
        // but then the file is not marked as damaged.
        if (f.outside && RepFlowReadSlots(*f.outside) == kSaveIoDone) {
            f.loaded = true;
            f.next = kRepFlowLoaded;
            // Damaged slots are only logged. The load still succeeds, and the good slots beside
            // them stay usable.
            if (const int32_t damaged = ReplaySlots_DamagedCount(*f.outside))
                Log_Line("talvorin: %s: %d of its slots hold a header no game wrote (impossible dates, lengths or "
                         "lock bytes); they are listed as damaged",
                         ReplaySaveFlow_FilePath().c_str(), damaged);
        } else {
            if (f.outside) RepFlowKeepDamaged("it is not a whole slot file");
            f.next = kRepFlowAskRetryLoad;
        }
        break;
    case kRepFlowMissingOnLoad: RepFlowShowDialog(kRepRowNoFile, RepDialog::Notice); break;
    case kRepFlowAskRetryLoad: RepFlowShowDialog(kRepRowLoadFailed, RepDialog::QuestionNoCursor); break;
    case kRepFlowStartCheck:
        RepFlowShowDialog(kRepRowChecking, RepDialog::Wait);
        if (SaveIo_CheckExists(ReplaySaveFlow_FilePath())) {
            RepFlowCheckSize();
            // A file of the wrong size still counts as available here; it has been dealt with by
            // the backup.
            f.available = true;
            f.next = kRepFlowStartChecked;
        } else {
            f.next = kRepFlowAskCreateAtStart;
        }
        break;
    case kRepFlowAskPlayOn: RepFlowShowDialog(kRepRowPlayOn, RepDialog::Question); break;
    case kRepFlowCreate:
        RepFlowShowDialog(kRepRowCreating, RepDialog::Wait);
        // Starts from an empty set, so the file is created at its full size with no replays in it.
        RepFlowSlots().Clear();
        RepFlowWriteSlots();
        f.available = g_SaveFileStatus.io == kSaveIoDone;
        f.next = kRepFlowWritten;
        break;
    case kRepFlowIdle:
        // A refusal's -1 has to survive going idle, or ReplaySaveFlow_Running could not tell it
        // from a normal end.
        if (f.running != -1) f.running = 0;
        f.slots.reset();
        f.newSlot.clear();
        f.outside = nullptr;
        break;
    default: break;
    }
}

bool RepFlowIsQuestionState(int32_t state) {
    switch (state) {
    case kRepFlowAskCreate:
    case kRepFlowAskGiveUp:
    case kRepFlowAskRetryWrite:
    case kRepFlowTooLong:
    case kRepFlowMissingOnLoad:
    case kRepFlowAskRetryLoad:
    case kRepFlowAskCreateAtStart:
    case kRepFlowAskPlayOn: return true;
    default: return false;
    }
}

// Quiet runs (a save the player did not ask to watch) do not wait for
// answers where the player may only acknowledge.
bool RepFlowClosesByItself(int32_t state) {
    return RepFlowIsQuiet() &&
           (state == kRepFlowAskGiveUp || state == kRepFlowAskCreateAtStart || state == kRepFlowAskPlayOn);
}

// The answer on screen: none yet, or first or second.
int32_t RepFlowAnswer() {
    ReplaySaveFlow& f = g_repFlow;
    CSceneMessageDlg& dialog = *f.dialog;
    // A dialog that closes by itself counts as accepted however it ended; any other passes on the
    // player's own result.
    if (dialog.result != kDlgResultNone) return RepFlowClosesByItself(f.state) ? kDlgResultAccepted : dialog.result;
    // -1 means wait for the player without limit. The quiet rule comes before the unattended one.
    const int32_t wait = RepFlowClosesByItself(f.state) ? kRepFlowQuietFrames : f.autoAnswer ? kRepFlowHeadlessFrames : -1;
    // Frames are counted only in the input phase, so time spent opening does not shorten the wait.
    // With a wait of 12, the twelfth such frame gives the answer.
    if (wait < 0 || dialog.phase != kDlgPhaseInput) return kDlgResultNone;
    if (++f.shownFrames < wait) return kDlgResultNone;
    // Nobody at the game: the answer that goes on. A file that could not
    // be loaded is not tried again for ever; the list is left.
    const int32_t answer = f.state == kRepFlowAskRetryLoad && !RepFlowClosesByItself(f.state) ? kDlgResultDeclined
                                                                                              : kDlgResultAccepted;
    if (!RepFlowClosesByItself(f.state))
        Log_Trace("talvorin: nobody at the game to ask \"%s\"; answered with the %s button",
                  dialog.lines.empty() ? "" : dialog.lines[0].c_str(), answer == kDlgResultAccepted ? "first" : "second");
    dialog.Close();
    return answer;
}

// Maps the answer to the next state. The first button goes on with what the dialog asks, the
// second turns it down, and notices lead to idle with either.
void RepFlowStepQuestion() {
    ReplaySaveFlow& f = g_repFlow;
    const int32_t answer = RepFlowAnswer();
    if (answer == kDlgResultNone) return;
    const bool first = answer == kDlgResultAccepted;
    switch (f.state) {
    case kRepFlowAskCreate:
        // No file was there to read, so the slot is taken from the set in memory. This must come
        // before kRepFlowWrite, which copies the new replay into the taken slot.
        if (first) RepFlowTakeSlot();
        return RepFlowGoTo(first ? kRepFlowWrite : kRepFlowAskGiveUp);
    // Declining to give up starts again at the check, so a file that has turned up in the meantime
    // is noticed and read.
    case kRepFlowAskGiveUp: return RepFlowGoTo(first ? kRepFlowIdle : kRepFlowCheckForSave);
    case kRepFlowAskRetryWrite:
        if (first) g_SaveFileStatus.writeFailureOverride = 1;
        return RepFlowGoTo(first ? kRepFlowWrite : kRepFlowAskGiveUp);
    case kRepFlowTooLong:
        // Set before going idle, which turns every other value into 0.
        f.running = -1;
        return RepFlowGoTo(kRepFlowIdle);
    case kRepFlowMissingOnLoad: return RepFlowGoTo(kRepFlowIdle);
    case kRepFlowAskRetryLoad: return RepFlowGoTo(first ? kRepFlowCheckForLoad : kRepFlowIdle);
    case kRepFlowAskCreateAtStart: return RepFlowGoTo(first ? kRepFlowCreate : kRepFlowAskPlayOn);
    case kRepFlowAskPlayOn:
        if (first) f.available = false;
        // Playing on without a file marks the replay data unavailable; declining runs the whole
        // start check again.
        return RepFlowGoTo(first ? kRepFlowStartChecked : kRepFlowStartCheck);
    default: return;
    }
}

// The wait dialogs: the flow closes them itself and moves on once closed.
void RepFlowStepWait() {
    ReplaySaveFlow& f = g_repFlow;
    CSceneMessageDlg& dialog = *f.dialog;
    // The state's work was finished when it was entered, so the dialog can close on the first
    // step. The flag keeps Close from being called again on later steps.
    if (!f.closing) {
        dialog.Close();
        f.closing = true;
    }
    // No result yet means the dialog is still closing. Moving on now would reset it halfway.
    if (dialog.result == kDlgResultNone) return;
    RepFlowGoTo(f.next);
}

// Common start of all flows. The mode, newReplay and any slots must be set before this call,
// because it enters the first state and may read or write the file before it returns.
void RepFlowStart(uint32_t inputMask, int32_t state) {
    ReplaySaveFlow& f = g_repFlow;
    f.inputMask = inputMask & kDlgAllPlayers;
    f.running = 1;
    f.trail.clear();
    RepFlowGoTo(state);
}
}  // namespace

void ReplaySaveFlow_Init() {
    g_repFlow.dialog = std::make_unique<CSceneMessageDlg>();
    g_repFlow.running = 0;
    g_repFlow.state = g_repFlow.next = kRepFlowIdle;
    g_repFlow.keepDamaged = false;
    g_repFlow.loaded = false;
    g_repFlow.taken = -1;
    // Init sets this anew, so ReplaySaveFlow_SetAutoAnswer has an effect only when called after
    // it.
    g_repFlow.autoAnswer = GpuVideo_IsHeadless() || AppOptions_Unattended();
    g_repFlow.trail.clear();
}

// Without the dialog the starts, the step and the draw do nothing, so they may still be called
// until the next Init.
void ReplaySaveFlow_Release() {
    g_repFlow.dialog.reset();
    g_repFlow.slots.reset();
    g_repFlow.newSlot.clear();
    g_repFlow.outside = nullptr;
    g_repFlow.running = 0;
    g_repFlow.state = kRepFlowIdle;
    g_repFlow.texts.Clear();
}

bool ReplaySaveFlow_LoadTexts() { return g_repFlow.texts.Load(kRepFlowTextsFile); }

// A negative row gives an empty text, because the cast would turn it into a huge row number.
const char* ReplaySaveFlow_Text(int32_t row) { return row >= 0 ? g_repFlow.texts.Get(uint32_t(row)) : ""; }

int32_t ReplaySaveFlow_Begin(uint32_t inputMask, int32_t mode, const SystemTime& saveTime, const uint8_t* header,
                             const uint8_t* data, size_t length) {
    ReplaySaveFlow& f = g_repFlow;
    if (!f.dialog) return 0;
    f.mode = mode;
    // A replay of exactly kReplaySlotDataBytes still fits. A refusal also runs a flow, to show the
    // notice, though the return value is 0.
    if (length > kReplaySlotDataBytes || !header || !data) {
        Log_Line("replay: the match is not kept in a slot: %s",
                 header && data ? "its replay is longer than a slot" : "there is no replay");
        RepFlowStart(inputMask, kRepFlowTooLong);
        return 0;
    }
    // The flow keeps this zero-filled copy of one slot and not the caller's pointers, so header
    // and data may go away after the call.
    f.newSlot.assign(kReplaySlotBytes, 0);
    ReplaySlot_Fill(f.newSlot.data(), header, data, length, saveTime);
    // A fresh, empty set: if the file is missing, the new replay becomes the only one in it.
    f.slots = std::make_unique<ReplaySlots>();
    f.newReplay = true;
    f.taken = -1;
    RepFlowStart(inputMask, kRepFlowCheckForSave);
    return 1;
}

int32_t ReplaySaveFlow_BeginRecorded(const SystemTime& now) {
    if (!g_repFlow.dialog) return 0;
    if (g_ReplayCtl.mode != kReplayCtlRecord || g_ReplayCtl.replay.rounds.empty()) {
        Log_Line("replay: the match is not kept in a slot: nothing was recorded");
        g_repFlow.mode = kRepFlowInteractive;
        RepFlowStart(kRepFlowPlayerPads, kRepFlowTooLong);
        return 0;
    }
    // The bytes come first because the header is built with their length.
    const std::vector<uint8_t> data = ReplaySlot_ReplayBytes(g_ReplayCtl.replay);
    std::vector<uint8_t> header = ReplaySlot_BuildHeader(g_ReplayCtl.replay, now, data.size());
    // Who played each side, as the battle's plates named them, for the
    // plates of its playback.
    for (int32_t side = 0; side < kReplaySides; ++side)
        ReplaySlot_SetPlayerName(header.data(), side,
                                 BtlPlate_Profile(side, int32_t(g_ReplayCtl.replay.header.sides[side].chara)).name);
    return ReplaySaveFlow_Begin(kRepFlowPlayerPads, kRepFlowInteractive, now, header.data(), data.data(), data.size());
}

void ReplaySaveFlow_StartCheck(uint32_t inputMask) {
    if (!g_repFlow.dialog) return;
    g_repFlow.mode = kRepFlowInteractive;
    g_repFlow.newReplay = false;
    RepFlowStart(inputMask, kRepFlowStartCheck);
}

// The slots at `into` are filled during the flow, not by this call. Wait until the flow is no
// longer busy, then ask ReplaySaveFlow_Loaded.
void ReplaySaveFlow_StartLoad(uint32_t inputMask, ReplaySlots* into) {
    if (!g_repFlow.dialog) return;
    g_repFlow.mode = kRepFlowInteractive;
    g_repFlow.newReplay = false;
    g_repFlow.outside = into;
    RepFlowStart(inputMask, kRepFlowCheckForLoad);
}

void ReplaySaveFlow_StartWrite(uint32_t inputMask, const ReplaySlots& from) {
    if (!g_repFlow.dialog) return;
    g_repFlow.mode = kRepFlowInteractive;
    g_repFlow.newReplay = false;
    // Copied before the start, so the caller may change its slots while the flow asks its
    // questions.
    RepFlowSlots() = from;
    RepFlowStart(inputMask, kRepFlowCheckForSave);
}

void ReplaySaveFlow_Abandon() {
    ReplaySaveFlow& f = g_repFlow;
    if (!f.dialog || f.running != 1) return;
    Log_Line("replay: the slot flow was left in state %d; what it had not written is not written", f.state);
    // Going idle leaves the dialog alone, so it is closed and reset here first.
    f.dialog->Close(1);
    f.dialog->Reset();
    RepFlowGoTo(kRepFlowIdle);
}

void ReplaySaveFlow_Step() {
    ReplaySaveFlow& f = g_repFlow;
    // Also stops after a refusal, where running is -1.
    if (!f.dialog || f.running != 1) return;
    f.dialog->Update();
    // The dialog was updated first, so an answer given in this frame is acted on in the same step.
    if (RepFlowIsQuestionState(f.state)) RepFlowStepQuestion();
    else if (f.state != kRepFlowIdle) RepFlowStepWait();
}

void ReplaySaveFlow_Draw() {
    if (g_repFlow.dialog && g_repFlow.dialog->visible) g_repFlow.dialog->Draw();
}

void ReplaySaveFlow_SetDialogPosition(int32_t value) {
    if (!g_repFlow.dialog) return;
    g_repFlow.dialog->x = value;
    g_repFlow.dialog->y = value;
}

int32_t ReplaySaveFlow_Running() { return g_repFlow.running; }
// A refused flow (-1) counts as not busy; ReplaySaveFlow_Running tells it from one that ended
// normally.
bool ReplaySaveFlow_IsBusy() { return g_repFlow.running == 1; }
int32_t ReplaySaveFlow_State() { return g_repFlow.state; }
bool ReplaySaveFlow_Loaded() { return g_repFlow.loaded; }
void ReplaySaveFlow_ClearLoaded() { g_repFlow.loaded = false; }
int32_t ReplaySaveFlow_TakenSlot() { return g_repFlow.taken; }
bool ReplaySaveData_Available() { return g_repFlow.available; }
void ReplaySaveData_SetAvailable(bool available) { g_repFlow.available = available; }
const std::vector<int32_t>& ReplaySaveFlow_Trail() { return g_repFlow.trail; }
void ReplaySaveFlow_SetAutoAnswer(bool on) { g_repFlow.autoAnswer = on; }
std::string ReplaySaveFlow_FilePath() { return SaveFolder_FilePath(true, kRepFlowFileName); }
CSceneMessageDlg* ReplaySaveFlow_Dialog() { return g_repFlow.dialog.get(); }
