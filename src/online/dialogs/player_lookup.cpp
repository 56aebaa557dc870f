/*
 * Fetches another player's record and replay and turns them into what the player screens draw.
 * Start sends the first request; Update, called each frame, polls it, reads the result and chains
 * the second request on the same slot. While these run, and once they have ended in a board,
 * HandToView writes the current Record into the shared board result. The replay calls branch off
 * from a finished board, and EndReplay returns to it without fetching again.
 */
#include "online/dialogs/player_lookup.h"

#include <vector>

#include "net/net_cloud_slots.h"
#include "net/net_record_codec.h"
#include "net/net_record_services.h"
#include "online/dialogs/player_record_fetch.h"
#include "replay/replay_slots.h"
#include "replay/save/system_save.h"
#include "services/net_user_cache.h"

namespace {
constexpr int32_t kLookupSlot = 0;
constexpr int32_t kLookupSucceeded = 0;
// The battle character list is searched this far for a filter's character.
constexpr int32_t kLookupListedCharas = 64;
// The second of the four bytes that start with the match kind.
constexpr size_t kUploadedByOtherAt = kSlotKindAt + 1;

int32_t RecordDataSlot(int32_t kind) {
    if (kind == 3) return 21;
    return kind >= 0 && kind <= 4 ? 1 : -1;
}

uint64_t LocalAccount() {
    NpMemberRecord self;
    NetLocalUser_Fill(&self);
    return self.account.valid ? self.account.account_id : 0;
}
}  // namespace

// Having plays is what qualifies a character, so one with 0 points can still be picked through the
// main < 0 test. With points 0, 500 and 500, all played, index 1 wins, as a tie keeps the earlier
// one; the random slot must beat 500 to replace it.
int32_t NetLookup_MainCharacter(const NetOnlineData& data) {
    const NetCharStats* chara = data.stats.chara;
    int32_t main = -1;
    uint32_t best = 0;
    for (int32_t s = 0; s < kNetPlayableSlots; ++s) {
        if (NetOnlineData_TotalPlays(data, s) == 0) continue;
        if (main < 0 || uint32_t(chara[s].points) > best) {
            main = s;
            best = uint32_t(chara[s].points);
        }
    }
    if (NetOnlineData_TotalPlays(data, kNetSlotRandom) != 0 && best < uint32_t(chara[kNetSlotRandom].points))
        return kNetSlotRandom;
    return main;
}

// As most starts at 0 and has to be beaten, unplayed characters never qualify. Plays of 5, 9 and 9
// give index 1; a random slot with 9 changes nothing, with 10 it wins.
int32_t NetLookup_Favourite(const NetOnlineData& data) {
    int32_t favourite = -1;
    uint32_t most = 0;
    for (int32_t s = 0; s < kNetPlayableSlots; ++s) {
        const uint32_t plays = NetOnlineData_TotalPlays(data, s);
        if (plays > most) {
            favourite = s;
            most = plays;
        }
    }
    return NetOnlineData_TotalPlays(data, kNetSlotRandom) > most ? kNetSlotRandom : favourite;
}

int32_t NetLookup_Grade(int32_t viewKind) {
    static constexpr int32_t kGrades[] = {3, 2, 1, 4, 5};
    return viewKind >= 0 && viewKind <= 4 ? kGrades[viewKind] : 255;
}

NetBattleLogFilter NetLookup_LogFilter(const NetFilterRecord& filter) {
    // A character no longer listed keeps the index -1, which no entry matches.
    int32_t index = 0;
    if (filter.charaOn) {
        index = -1;
        const NetRecordServices& services = NetRecord_Services();
        // The result is the position in the list, not the id, and the first match ends the search.
        // Without a characterId service the position itself serves as the id.
        for (int32_t i = 0; i < kLookupListedCharas && index < 0; ++i)
            if ((services.characterId ? services.characterId(i) : i) == filter.chara) index = i;
    }
    NetBattleLogFilter out;
    out.Set(filter.row0, filter.row1, filter.charaOn ? 1 : 0, index, filter.row3);
    return out;
}

NetBoardRecord NetLookup_BuildRecord(const NetOnlineData& data, int32_t viewKind, bool isSelf, bool replayOffered) {
    NetBoardRecord record;
    record.kind = kNetLookupBoardReady;
    record.words[0] = isSelf ? 1 : 0;
    // The warning rests on the counts of the second request, so ReadCounts has to put them into
    // the data before the board is built.
    record.words[1] = NetRecordView_Warning(data.disconnects, data.matches) ? 1 : 0;
    record.words[2] = replayOffered ? 1 : 0;
    record.ids[0] = NetLookup_Grade(viewKind);
    const int32_t main = NetLookup_MainCharacter(data);
    record.ids[1] = main;
    record.ids[2] = main >= 0 ? data.stats.chara[main].points : 0;
    const int32_t favourite = NetLookup_Favourite(data);
    record.ids[3] = favourite;
    record.ids[4] = favourite >= 0 ? int32_t(NetOnlineData_TotalPlays(data, favourite)) : 0;
    record.ids[5] = data.stats.rankLevel;
    record.ids[6] = data.stats.rankPoints;
    // The saved record carries the name in its statistics' profile; the
    // reader refuses one without its zero.
    record.name = data.stats.header.name;
    record.stampText = NetRecordStamp_Text(int64_t(data.sourceId));
    if (main >= 0) {
        record.param = data.colours[main];
    } else {
        record.param.Clear();
        record.param.set = 1;
    }
    for (int32_t s = 0; s < kNetSlots; ++s) {
        const NetCharStats& stats = data.stats.chara[s];
        NetBoardCharaRow& row = record.charas[size_t(s)];
        row.param = data.colours[s];
        row.values[0] = stats.points;
        row.values[1] = int32_t(stats.matches[kNetSlotAll]);
        row.values[2] = int32_t(stats.wins[kNetSlotAll]);
        row.values[3] = int32_t(stats.streak[kNetSlotAll]);
        row.values[4] = int32_t(stats.bestStreak[kNetSlotAll]);
        for (int32_t o = 0; o < kNetSlots; ++o) {
            row.counts[0][o] = stats.matches[o];
            row.counts[1][o] = stats.wins[o];
            row.counts[2][o] = stats.monthMatches[o];
        }
        row.words[0] = int32_t(data.stats.casual[s]);
        row.words[1] = int32_t(data.stats.room[s].matches);
    }
    return record;
}

// Both objects exist from here on: Reset, Record and ApplyFilter dereference them without a null
// test, and ReadRecord only swaps in another complete object.
NetPlayerLookup::NetPlayerLookup() : data(std::make_unique<NetOnlineData>()), matches(std::make_unique<NetBattleLog>()) {}

void NetPlayerLookup::Reset() {
    // Only in these two states does the look-up hold the slot; a release in another state could
    // take it from someone else's request. The test has to come before state goes idle.
    if (state == kNetLookupRecord || state == kNetLookupCounts) NetWebApiSlot_Release(kLookupSlot);
    replay.Reset();
    state = kNetLookupIdle;
    errorKind = -1;
    target = NpAccountIdRecord();
    viewKind = -1;
    isSelf = false;
    data->Reset();
    matches->Clear();
    filter = NetFilterRecord();
    filterApplied = false;
    replayRow = 0;
    image.clear();
    boardState_ = kNetLookupIdle;
}

void NetPlayerLookup::Fail(int32_t nextState, int32_t kind) {
    state = nextState;
    errorKind = kind;
}

// Reset runs first and gives back a slot this look-up still holds, so the busy test meets only
// other requests. It also clears target before who is copied, so who must not refer to this
// object's own target.
bool NetPlayerLookup::Start(const NpAccountIdRecord& who, int32_t kind) {
    Reset();
    target = who;
    viewKind = kind;
    isSelf = who.valid && who.account_id == LocalAccount();
    // Another request holds the slot: it is not taken from it.
    if (g_NetWebApiSlotStatus[kLookupSlot].busy) {
        Fail(kNetLookupError, kNetLookupErrorFailed);
        return false;
    }
    // A request that could not be sent still marks the slot: it is given
    // back, or no later look-up could start.
    if (!NetCloud_DownloadUserData(&target, RecordDataSlot(kind))) {
        NetWebApiSlot_Release(kLookupSlot);
        Fail(kNetLookupError, kNetLookupErrorFailed);
        return false;
    }
    state = kNetLookupRecord;
    return true;
}

// Status 0 means the service holds no record and 1 that one arrived; a failed request becomes -1
// and ends in the error board. The slot is released on each path, and before the second request,
// which uses the same one.
void NetPlayerLookup::ReadRecord() {
    const int32_t status =
        NetWebApiSlot_GetResult(kLookupSlot) == kLookupSucceeded ? NetCloud_DownloadStatus() : -1;
    if (status == 0) {
        NetWebApiSlot_Release(kLookupSlot);
        return Fail(kNetLookupNoData, kNetLookupErrorNoData);
    }
    bool read = false;
    if (status == 1) {
        const int32_t size = NetCloud_DownloadSize();
        // The size comes from the download, so it is bounded before it sets the buffer's length; a
        // negative one would turn huge in the cast.
        if (size > 0 && size_t(size) <= kNetCloudDataBytes) {
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            std::string problem;
            auto fetched = std::make_unique<NetOnlineData>();
            // The reader refuses a record whole; only a record it took is
            // stamped and kept.
            read = NetCloud_CopyDownload(bytes.data(), bytes.size()) &&
                   NetOnlineData_SaveRead(*fetched, bytes.data(), bytes.size(), &problem) &&
                   NetCloud_ApplyDownloadTo(*fetched);
            // Decoding goes into a separate object, so a refusal part way leaves data as Reset
            // made it.
            if (read) data = std::move(fetched);
        }
    }
    NetWebApiSlot_Release(kLookupSlot);
    if (!read) return Fail(kNetLookupError, kNetLookupErrorFailed);
    *matches = data->log;
    errorKind = kNetLookupErrorNone;
    if (!NetCloud_ReadUserVariables(&target, viewKind)) {
        NetWebApiSlot_Release(kLookupSlot);
        return Fail(kNetLookupError, kNetLookupErrorFailed);
    }
    state = kNetLookupCounts;
}

// Missing counts give the no-data board although the online data was read, while a failed request
// still leads to the full board.
void NetPlayerLookup::ReadCounts() {
    const int32_t status = NetCloud_VariablesStatus();
    if (status == 0) {
        NetWebApiSlot_Release(kLookupSlot);
        return Fail(kNetLookupNoData, kNetLookupErrorNoData);
    }
    // A failed request leaves both counts 0.
    int64_t disconnects = 0, counted = 0;
    NetCloud_GetCounters(&disconnects, &counted);
    NetWebApiSlot_Release(kLookupSlot);
    NetOnlineData_SetDisconnects(*data, disconnects);
    NetOnlineData_SetMatches(*data, counted);
    errorKind = kNetLookupErrorNone;
    state = kNetLookupBoard;
}

void NetPlayerLookup::ReadReplay() {
    replayRow = replay.row;
    if (replayRow == kNetRowReplayUnusable) {
        state = kNetLookupReplayRefused;
        return;
    }
    // The byte after the match kind tells that somebody else uploaded it,
    // and each side is marked as the local player's (1) or another's (2).
    // (Byte 1 belongs to the version word: marked there, the replay would
    // read as another version once saved.)
    replay.replay.header[kUploadedByOtherAt] = isSelf ? 0 : 1;
    const uint64_t self = LocalAccount();
    // With the local player on side 1 the two bytes become 2 and 1; with no valid local account
    // both become 2.
    for (int32_t side = 0; side < 2; ++side)
        replay.replay.header[kSlotSideFlagAt + size_t(side)] =
            self != 0 && ReplaySlot_Account(replay.replay.header, side) == self ? 1 : 2;
    state = replayRow == kNetRowReplayOtherVersion ? kNetLookupReplayAsk : kNetLookupReplayShown;
}

// ReadRecord and ReadCounts change state, and the tests after the switch see the new one: the end
// of the first request returns true for the second, and the end of the second hands over the board
// in the same frame.
bool NetPlayerLookup::Update() {
    switch (state) {
    case kNetLookupRecord:
        HandToView();
        if (NetWebApiSlot_Poll(kLookupSlot)) return true;
        ReadRecord();
        break;
    case kNetLookupCounts:
        HandToView();
        if (NetWebApiSlot_Poll(kLookupSlot)) return true;
        ReadCounts();
        break;
    // Nothing is handed over here: Record gives the loading kind in the replay states, which would
    // replace the board the view already has.
    case kNetLookupReplay:
        if (replay.Update()) return true;
        ReadReplay();
        return false;
    default: break;
    }
    if (state == kNetLookupBoard || state == kNetLookupNoData || state == kNetLookupError) HandToView();
    return state == kNetLookupRecord || state == kNetLookupCounts;
}

NetBoardRecord NetPlayerLookup::Record() const {
    if (state == kNetLookupBoard) return NetLookup_BuildRecord(*data, viewKind, isSelf, true);
    NetBoardRecord record;
    record.kind = state == kNetLookupNoData ? kNetLookupBoardNoData
                  : state == kNetLookupError ? kNetLookupBoardError
                                             : kNetLookupBoardLoading;
    record.words[0] = isSelf ? 1 : 0;
    return record;
}

void NetPlayerLookup::HandToView() const { NetBoardResult_Get().record = Record(); }

void NetPlayerLookup::ApplyFilter(const NetFilterRecord& record) {
    filter = record;
    filterApplied = true;
    // Rebuilt from the fetched log and not from matches, so a wider filter brings back entries an
    // earlier one dropped.
    matches->Rebuild(NetLookup_LogFilter(record), data->log);
}

bool NetPlayerLookup::TakeFilter(NetFilterPanel& panel) {
    if (panel.state != kNetFilterDone) return false;
    if (panel.decided) ApplyFilter(panel.result);
    panel.Clear();
    return true;
}

bool NetPlayerLookup::BeginReplay(bool started) {
    // The replay request has already been tried in the caller's argument, but state is still the
    // board's. It is kept for a refusal too, so EndReplay can go back from there.
    boardState_ = state;
    if (!started) {
        replayRow = replay.row;
        state = kNetLookupReplayRefused;
        return false;
    }
    state = kNetLookupReplay;
    return true;
}

bool NetPlayerLookup::StartReplay() {
    if (state != kNetLookupBoard && state != kNetLookupNoData) return false;
    return BeginReplay(replay.Start(&target, viewKind));
}

bool NetPlayerLookup::StartEntryReplay(int32_t board, const std::string& fileId) {
    if (state != kNetLookupBoard && state != kNetLookupNoData) return false;
    return BeginReplay(replay.StartFromEntry(board, target.account_id, fileId));
}

void NetPlayerLookup::ConfirmOtherVersion() {
    if (state == kNetLookupReplayAsk) state = kNetLookupReplayShown;
}

bool NetPlayerLookup::BuildImage() {
    if (state != kNetLookupReplayShown) return false;
    // ReplaySlot_Fill is given no size, so the image needs its full length first. The header
    // passed on carries the marks ReadReplay wrote.
    image.assign(kReplaySlotBytes, 0);
    ReplaySlot_Fill(image.data(), replay.replay.header, replay.replay.body, replay.replay.bodyLength, SystemTime_Now());
    state = kNetLookupReplayImage;
    return true;
}

void NetPlayerLookup::EndReplay() {
    // Relies on the enum's order: the replay states are 8 and up, the others lie below. The data,
    // matches and filter stay as they are, so the board comes back with no new request.
    if (state < kNetLookupReplay) return;
    replay.Reset();
    image.clear();
    replayRow = 0;
    state = boardState_ == kNetLookupNoData ? kNetLookupNoData : kNetLookupBoard;
}
