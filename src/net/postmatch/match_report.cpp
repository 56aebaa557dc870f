#include "net/postmatch/match_report.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "net/net_cloud_slots.h"
#include "net/net_manager.h"
#include "net/net_online_data.h"
#include "net/postmatch/post_match.h"
#include "platform/os/log.h"

namespace {

std::unique_ptr<NetPostMatch> g_report;
bool g_logged = false;

constexpr uint16_t kMatchKindRank = 1;
constexpr int32_t kProfileCloudSlot = 1;

NetPostMatchLinks CloudLinks() {
    NetPostMatchLinks links;
    links.start_match_variables = [] { return NetCloud_WriteOwnVariables(); };
    links.start_profile_upload = [] { return NetCloud_UploadOnlineData(kProfileCloudSlot); };
    links.poll_cloud = [](int32_t slot, int32_t* result) {
        if (NetWebApiSlot_Poll(slot)) return false;
        *result = NetWebApiSlot_GetResult(slot);
        return true;
    };
    links.release_cloud = [](int32_t slot) { NetWebApiSlot_Release(slot); };
    return links;
}

int32_t SlotOf(int32_t chara) { return chara >= 0 && chara < kNetPlayableSlots ? chara : kNetSlotRandom; }

}  // namespace

NetMatchResult NetMatchReport_Result(int32_t ownChara, int32_t opponentChara, const char* name) {
    const NetStatsArea& stats = g_NetOnlineLocal.stats;
    const int32_t own = SlotOf(ownChara);
    NetMatchResult r;
    r.valid = 1;
    r.board0 = own;
    r.score0 = stats.chara[own].points;
    r.score1 = stats.chara[kNetSlotAll].points;
    r.score2 = stats.rankPoints;
    r.score3 = int32_t(stats.chara[kNetSlotAll].wins[kNetSlotAll]);
    r.score4 = int32_t(stats.chara[kNetSlotAll].bestStreak[kNetSlotAll]);
    r.value1 = r.value2 = r.value4 = uint32_t(own);
    r.kindWord = kMatchKindRank;
    r.word108 = uint32_t(stats.rankLevel);
    r.word160 = uint16_t(own);
    r.word162 = uint16_t(SlotOf(opponentChara));
    r.word164 = uint32_t(stats.grade);
    const size_t length = name ? std::min(std::strlen(name), r.text.size() - 1) : 0;
    if (length) std::memcpy(r.text.data(), name, length);
    r.param0 = r.param1 = r.param2 = g_NetOnlineLocal.colours[own];
    return r;
}

void NetMatchReport_Begin(NetManager& manager, uint64_t localId, int32_t ownChara, int32_t opponentChara) {
    if (g_report) return;
    g_report = std::make_unique<NetPostMatch>(manager, CloudLinks(), localId);
    g_report->result = NetMatchReport_Result(ownChara, opponentChara, g_NetOnlineLocal.profile.name);
    {
        std::lock_guard lock(manager.SessionMutex());
        // The result has been folded into the online data: it is ready.
        manager.result_ready = true;
    }
    g_report->StartUploads();
    Log_Line("online: reporting the match: %d scores and 2 cloud records", kNetMatchUploads);
}

bool NetMatchReport_Step() {
    if (!g_report) return true;
    g_report->StepA();
    if (g_report->A() != kNetPostMatchDone) return false;
    if (!g_logged) {
        g_logged = true;
        Log_Line("online: the match was reported (first failure %d, result %d)", g_report->FailureMarker(),
                 g_report->FailureResult());
    }
    return true;
}

void NetMatchReport_Reset() {
    g_report.reset();
    g_logged = false;
}
