// The services the game's network operation drives. The log-in runs the
// network data object's sign-in dialog and, beside it, asks the lobby
// service for its room list: the lobby client signs in with the player's
// secret before it sends anything, so an answer means the player is signed
// in, and a service that cannot be reached, refuses the sign-in or does not
// answer within the client's time limits ends the call with its I/O
// failure. The log-in ends with the dialog's failure, or once both have said
// yes. The datagram endpoint opens with the link of the match, once the peer
// is known.
#include <atomic>
#include <memory>

#include "net/lobby/lobby_client.h"
#include "net/net_cloud_slots.h"
#include "net/operation/net_operation.h"
#include "net/postmatch/score_uploads.h"
#include "net/stats/np_score.h"
#include "services/net_user_cache.h"
#include "services/network_data.h"
#include "services/online_status.h"
#include "services/store_sdk.h"
#include "sound/sound_effect_manager.h"

namespace {

// The log-in's answer, shared with the call result that may come after the
// procedure has been reset.
struct LogInProbe {
    std::atomic<bool> done{false};
    std::atomic<int32_t> result{kNetLogInNotSignedIn};
};
std::shared_ptr<LogInProbe> g_probe;

int32_t StartLogIn() {
    LobbyClient* lobby = StoreSdk_Lobby();
    if (!lobby) return -1;
    LogInDialog& dialog = Network_Get().logInDialog;
    dialog.result = 0;
    dialog.busy = kLogInBusyRunning;
    if (dialog.Open(0) < 0) return -1;
    dialog.started = true;
    auto probe = std::make_shared<LogInProbe>();
    g_probe = probe;
    lobby->RequestLobbyList([probe](const LobbyMatchListResult& answer) {
        probe->result = answer.io_failure ? kNetLogInNotSignedIn : kNetLogInSignedIn;
        probe->done = true;
    });
    return 0;
}

// The service answered, with a refusal: not the same as no answer, nor as
// the lost connection that its refusal ends the dialog with.
int32_t RefusedOr(int32_t result) {
    const LobbyClient* lobby = StoreSdk_Lobby();
    return lobby && lobby->SignInRefusal() != LobbyStatus::Ok ? kNetLogInRefused : result;
}

bool PollLogIn(int32_t* result) {
    if (!g_probe) {
        *result = kNetLogInServiceError;
        return true;
    }
    LogInDialog& dialog = Network_Get().logInDialog;
    if (dialog.started) dialog.Update();
    if (dialog.busy == kLogInBusyRunning) return false;
    if (dialog.result != kLogInSignedIn) {
        *result = RefusedOr(dialog.result);
        g_probe.reset();
        return true;
    }
    if (!g_probe->done) return false;
    *result = g_probe->result;
    if (*result == kNetLogInNotSignedIn) *result = RefusedOr(*result);
    g_probe.reset();
    return true;
}

int32_t QueryUser() {
    NpMemberRecord member;
    NetLocalUser_Fill(&member);
    return member.account.valid && member.account.account_id != 0 ? 0 : -999;
}

bool PollCloudSlotZero(int32_t* result) {
    if (NetWebApiSlot_Poll(0)) return false;
    *result = NetWebApiSlot_GetResult(0);
    return true;
}

}  // namespace

NetOperationServices NetOperation_GameServices() {
    NetOperationServices s;
    s.open_service = [] { return StoreSdk_Lobby() ? 0 : -1; };
    s.start_log_in = StartLogIn;
    s.poll_log_in = PollLogIn;
    s.query_user = QueryUser;
    s.reset_leaderboards = [] {
        NetScore_FinishAll();
        return NpScore_Init();
    };
    s.release_cloud_slots = NetWebApiSlot_AbortAll;
    s.start_read_variables = NetCloud_ReadOwnVariables;
    s.take_variables = [] { return !NetCloud_TakeOwnVariables(); };
    s.start_write_variables = NetCloud_WriteOwnVariables;
    s.start_download = NetCloud_DownloadOwnData;
    s.poll_cloud = PollCloudSlotZero;
    s.apply_download = [] { NetCloud_ApplyDownload(); };
    s.finish_cloud = [] { NetWebApiSlot_Release(0); };
    s.detect_connection = [] {
        NetAdapter_Detect();
        return int32_t(NetAdapter_IsWireless());
    };
    s.play_sound = [](int32_t effect) { SoundEffect_GetManager().Play("normal_se", effect); };
    return s;
}
