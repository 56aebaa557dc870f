/*
 * Carries one replay upload through question, sending and end, one step per Update call. Begin
 * clears what an earlier battle left, keeps the match and the upload bytes, builds the details and
 * opens the prompt. The first answer opens the dialog and starts the first request; from then on
 * StepSending polls it and starts the second only after the first has ended. Each path, including
 * a failed start or a refusal, leads to the finished state, where Update returns false and the
 * caller goes on.
 */
#include "online/rooms/postmatch/replay_upload.h"

#include <utility>

#include "files/byte_order.h"
#include "net/dialog/net_common_dialog.h"
#include "net/postmatch/board_details.h"
#include "net/postmatch/score_uploads.h"
#include "net/stats/leaderboard_requests.h"
#include "online/dialogs/uploaded_replay.h"
#include "platform/os/log.h"
#include "replay/replay_slots.h"

namespace {

// The boards of kind 0 of the replay group: every fighter's, and the
// uploader's fighter's.
constexpr int32_t kReplayBoardKind = 0;
constexpr int32_t kDialogLayer = kReplayUploadLayer + 10;

// These values are row numbers in the text table, so their order has to match the rows of the
// file.
enum PromptText : uint32_t { kCaption = 0, kQuestion, kCountdownLabel, kFirstAnswer, kSecondAnswer };

// A text of the table, null when its row is missing or empty.
const char* TextOrNull(const CCsvTextData& table, uint32_t row) {
    const char* text = table.Get(row);
    return *text != '\0' ? text : nullptr;
}

}  // namespace

std::vector<uint8_t> NetReplayUpload_Details(const NetReplayUploadMatch& match) {
    ReplayDetails d;
    d.origin = kNetMatchDetailsOrigin;
    for (int32_t side = 0; side < 2; ++side) {
        ReplayPlayerDetails& p = d.players[side];
        p.valueP = uint32_t(match.charas[side]);
        p.name = match.names[side];
        p.colours.set = 1;
        p.colours.kind = match.colours[side];
        p.account = match.accounts[side];
        // A draw has winner -1, which equals neither side, so both players get 0.
        p.valueU = match.winner == side ? 1 : 0;
    }
    return ReplayDetails_Write(d);
}

std::vector<uint8_t> NetReplayUpload_Data(const NetReplayUploadMatch& match, std::vector<uint8_t> slotHeader,
                                          const std::vector<uint8_t>& body) {
    // An empty result is how a replay that cannot be sent is reported: Begin then finishes without
    // asking. The body has its own limit, and header and body together have another.
    if (slotHeader.size() != kReplaySlotHeaderBytes || body.empty() || body.size() > kUploadedReplayBodyMax ||
        kUploadedReplayHeaderBytes + body.size() > kUploadedReplayMaxBytes)
        return {};
    uint8_t* header = slotHeader.data();
    header[kSlotKindAt] = kReplayKindRoom;
    // Any localSide other than 1 counts as side 0, which keeps the index inside the two accounts.
    const int32_t local = match.localSide == 1 ? 1 : 0;
    byte_order::Store<std::endian::little>(header + kSlotUploaderAt, match.accounts[local]);
    for (int32_t side = 0; side < 2; ++side) {
        byte_order::Store<std::endian::little>(header + kSlotPlayerAt[side] + kSlotPlayerAccountAt,
                                               match.accounts[side]);
        ReplaySlot_SetPlayerName(header, side, match.names[side]);
    }
    return UploadedReplay_Write(header, body.data(), body.size());
}

NetReplayUpload::NetReplayUpload() = default;
// The dialog is left alone: at shutdown it may be gone already.
NetReplayUpload::~NetReplayUpload() {
    if (request_) request_->Finish();
}

void NetReplayUpload::Reset() {
    if (request_) request_->Finish();
    request_.reset();
    // The dialog is open only in the sending state, so a reset from any other state must not close
    // it.
    if (state == kReplayUploadSending) NetCommonDlg_Close();
    prompt.Reset();
    texts_.Clear();
    upload_.clear();
    details_.clear();
    requestsLeft_ = 0;
    dialogFrames_ = 0;
    sent = 0;
    state = kReplayUploadIdle;
}

void NetReplayUpload::Begin(const NetReplayUploadMatch& match, std::vector<uint8_t> upload) {
    Reset();
    // Set before the check below, so that the early return leaves nothing running; asking replaces
    // it only once the prompt is open.
    state = kReplayUploadFinished;
    if (upload.empty()) {
        Log_Line("replay upload: nothing to offer (no replay, or one longer than an upload holds)");
        return;
    }
    match_ = match;
    upload_ = std::move(upload);
    details_ = NetReplayUpload_Details(match_);
    // Read each time: the language may have changed since the last battle.
    texts_.Load(kReplayUploadTextFile);
    NetTimedChoiceTexts texts;
    texts.caption = TextOrNull(texts_, kCaption);
    texts.question = TextOrNull(texts_, kQuestion);
    texts.countdownLabel = TextOrNull(texts_, kCountdownLabel);
    texts.answers[0] = TextOrNull(texts_, kFirstAnswer);
    texts.answers[1] = TextOrNull(texts_, kSecondAnswer);
    prompt.Open(texts);
    state = kReplayUploadAsking;
    Log_Line("replay upload: the fighter is asked whether the replay goes to the replay board");
}

bool NetReplayUpload::StartRequest(int32_t board) {
    request_ = std::make_unique<LeaderboardRecordScoreRequest>();
    request_->boardId = board;
    // The board shows the upload time: its low word ranks, its high word
    // is the entry's second word.
    request_->score = int64_t(uint32_t(match_.uploadTime));
    // For an upload time of 4294967301 (2^32 + 5) the score is 5 and this word is 1.
    request_->second = int32_t(uint64_t(match_.uploadTime) >> 32);
    request_->gameData.Set("", 0, details_.data(), details_.size());
    // Assigned and not moved out, since the second board's request needs the same bytes.
    request_->largeData = upload_;
    if (request_->Start(kNetScoreOwner)) return true;
    Log_Line("replay upload: the request for board %d could not start (%d)", board, request_->State());
    request_.reset();
    return false;
}

void NetReplayUpload::StepSending() {
    NetCommonDlg_Update();
    ++dialogFrames_;
    if (request_ && request_->IsRunning()) return;
    if (request_) {
        // The result and board are read first, because the request is gone after the reset.
        const int32_t result = request_->State();
        const int32_t board = request_->boardId;
        request_->Finish();
        request_.reset();
        if (result < 0) {
            Log_Line("replay upload: board %d refused the replay (%d)", board, result);
            // A refusal by the first board also drops the request for the fighter's own board.
            requestsLeft_ = 0;
        } else {
            ++sent;
            Log_Line("replay upload: the replay is on board %d", board);
        }
    }
    if (requestsLeft_ > 0) {
        --requestsLeft_;
        const int32_t local = match_.localSide == 1 ? 1 : 0;
        if (StartRequest(NetScore_CharaBoard(kReplayBoardKind, match_.charas[local]))) return;
        requestsLeft_ = 0;
    }
    // Frames spent on the requests count too: if they end at frame 20 the dialog stays until frame
    // 60, if they end at frame 200 it closes at once.
    if (dialogFrames_ < kReplayUploadDialogFrames) return;
    NetCommonDlg_Close();
    upload_.clear();
    state = kReplayUploadFinished;
}

bool NetReplayUpload::Update() {
    switch (state) {
    case kReplayUploadAsking:
        if (prompt.Update()) return true;
        if (prompt.result != kTimedChoiceFirst) {
            Log_Line("replay upload: the replay is not sent");
            prompt.Reset();
            state = kReplayUploadFinished;
            return false;
        }
        prompt.Reset();
        NetCommonDlg_EnsureLoaded();
        NetCommonDlg_Open(kReplayUploadDialogRow, kDialogLayer, 0);
        dialogFrames_ = 0;
        // The every-fighter board first, then the fighter's own.
        requestsLeft_ = 1;
        state = kReplayUploadSending;
        // Without a first request the second is not tried, yet the state stays at sending, so the
        // dialog still shows for its least time and StepSending closes it.
        if (!StartRequest(NetScore_RankBoard(kReplayBoardKind))) requestsLeft_ = 0;
        return true;
    // The state is read after the step, so the frame that closes the dialog already returns false.
    case kReplayUploadSending: StepSending(); return state == kReplayUploadSending;
    default: return false;
    }
}

void NetReplayUpload::Draw() {
    if (state == kReplayUploadAsking) prompt.Draw();
    if (state == kReplayUploadSending) NetCommonDlg_Draw();
}
