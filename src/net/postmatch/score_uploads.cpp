/*
 * Turns a match result into leaderboard uploads and runs them in a shared array of slots. Board,
 * score and details are worked out by upload number, and a caller passes them to NetScore_Upload,
 * which starts a request in a slot. The slot stays running until NetScore_PollSlot finds the
 * request finished and copies its result, so a caller has to keep polling; NetScore_ReleaseSlot
 * puts the slot back to idle.
 */
#include "net/postmatch/score_uploads.h"

#include <cstring>
#include <memory>

#include "net/postmatch/board_details.h"
#include "net/stats/leaderboard_requests.h"

namespace {

struct SlotEntry {
    NetScoreSlot state;
    std::unique_ptr<LeaderboardRecordScoreRequest> request;
};
std::array<SlotEntry, kNetScoreSlots> g_slots;

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kNetScoreSlots; }

// Finish is called before the request is deleted, since it runs on its own worker. Status and
// result are left alone, so NetScore_GetResult still answers after a poll has dropped the request.
void DropRequest(SlotEntry& entry) {
    if (entry.request) entry.request->Finish();
    entry.request.reset();
    entry.state.kind = 0;
}

constexpr int32_t kBoardStep = 30;
constexpr int32_t kRankBoardBase = 210;
constexpr int32_t kBoardRules = 10;

}  // namespace

int32_t NetMatchResult_Board(const NetMatchResult& result, int32_t upload) {
    constexpr int32_t boards[kNetMatchUploads] = {0, kNetBoardUpload1, kNetBoardUpload2, kNetBoardUpload3,
                                                  kNetBoardUpload4};
    if (upload == 0) return result.board0;
    return upload > 0 && upload < kNetMatchUploads ? boards[upload] : -1;
}

int32_t NetMatchResult_Score(const NetMatchResult& result, int32_t upload) {
    const int32_t scores[kNetMatchUploads] = {result.score0, result.score1, result.score2, result.score3,
                                              result.score4};
    return upload >= 0 && upload < kNetMatchUploads ? scores[upload] : 0;
}

std::vector<uint8_t> NetMatchResult_Details(const NetMatchResult& r, int32_t upload) {
    // Uploads 0 and 1 go to the points boards, 2 and 4 to the two wins
    // boards and 3 to the count board.
    constexpr int32_t kinds[kNetMatchUploads] = {0, 0, 1, 3, 2};
    if (upload < 0 || upload >= kNetMatchUploads) return {};
    RankingDetails d;
    d.origin = kNetMatchDetailsOrigin;
    d.flag = r.kindWord;
    const uint32_t values[kNetMatchUploads] = {uint32_t(r.board0), r.value1, r.value2, 0, r.value4};
    d.valueA = values[upload];
    d.small1 = int16_t(r.word160);
    d.small2 = int16_t(r.word162);
    d.rowValue = r.word108;
    d.valueB = r.word164;
    // strnlen stops at 48 bytes, so a text that fills the array without a zero is taken complete.
    const char* text = reinterpret_cast<const char*>(r.text.data());
    d.name.assign(text, strnlen(text, r.text.size()));
    d.colours = upload == 0 ? r.param0 : upload == 1 ? r.param1 : r.param2;
    return RankingDetails_Write(kinds[upload], d);
}

int32_t NetScore_RankBoard(int32_t k) { return k >= 0 && k < kBoardRules ? kRankBoardBase + kBoardStep * k : -1; }

// k 2 and c 5 give 210 + 1 + 60 + 5 = 276. Only k is checked: c has to stay within 0 to 28, as 29
// would give the rank board number of k + 1.
int32_t NetScore_CharaBoard(int32_t k, int32_t c) {
    return k >= 0 && k < kBoardRules ? kRankBoardBase + 1 + kBoardStep * k + c : -1;
}

bool NetScore_Upload(int32_t slot, int32_t board, int32_t score, const std::vector<uint8_t>& details,
                     int32_t second) {
    if (!ValidSlot(slot)) return false;
    SlotEntry& entry = g_slots[slot];
    DropRequest(entry);
    entry.state.busy = 1;
    entry.request = std::make_unique<LeaderboardRecordScoreRequest>();
    entry.request->boardId = board;
    entry.request->score = score;
    entry.request->second = second;
    entry.request->gameData.Set("", 0, details.data(), details.size());
    entry.state.kind = kNetScoreKindUpload;
    if (entry.request->Start(kNetScoreOwner)) {
        entry.state.status = 1;
        return true;
    }
    // A request that did not start stays in the slot until the next upload or release; the status
    // -1 keeps NetScore_PollSlot away from it.
    entry.state.result = entry.request->State();
    entry.state.status = -1;
    return false;
}

bool NetScore_PollSlot(int32_t slot) {
    if (!ValidSlot(slot) || g_slots[slot].state.status != 1) return false;
    SlotEntry& entry = g_slots[slot];
    if (entry.state.busy && entry.request && entry.request->IsRunning()) return true;
    // The result has to be read before DropRequest deletes the request; the status is then derived
    // from the saved value.
    if (entry.state.busy) entry.state.result = entry.request ? entry.request->State() : -1;
    DropRequest(entry);
    entry.state.busy = 0;
    entry.state.status = entry.state.result < 0 ? -1 : 2;
    return false;
}

int32_t NetScore_GetResult(int32_t slot) { return ValidSlot(slot) ? g_slots[slot].state.result : -1; }

void NetScore_ReleaseSlot(int32_t slot) {
    if (!ValidSlot(slot)) return;
    DropRequest(g_slots[slot]);
    g_slots[slot].state = NetScoreSlot();
}

void NetScore_FinishAll() {
    for (int32_t slot = 0; slot < kNetScoreSlots; ++slot) NetScore_ReleaseSlot(slot);
}

const NetScoreSlot& NetScore_Slot(int32_t slot) {
    // One shared idle entry, so a bad slot number still gets a valid reference, with result -1.
    static const NetScoreSlot none;
    return ValidSlot(slot) ? g_slots[slot].state : none;
}
