/*
 * Drives the network operation from its start to a connected or failed end, one frame per
 * OnlineSignIn_Step call. Progress is kept in g_signIn, while the operation's own state is read to
 * notice an open error dialog. The first frame of that dialog records what failed, the following
 * ones count towards a limit, and the outcome then stays fixed until OnlineSignIn_Reset.
 */
#include "net/operation/online_sign_in.h"

#include <cctype>

#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_client.h"
#include "net/operation/net_operation.h"
#include "platform/os/log.h"
#include "services/store_sdk.h"

namespace {

struct SignIn {
    bool started = false;
    bool ended = false;
    OnlineSignInStatus status = OnlineSignInStatus::Working;
    int32_t errorFrames = 0;
    std::string why;
};
SignIn g_signIn;

bool ShowsError() {
    const NetOperation& op = NetOperation_Get();
    return (op.state == kNetOpSigningIn && op.signIn.step == 2) || (op.state == kNetOpConnecting && op.connect.sub == 9);
}

// The service's reason for refusing the sign-in, or empty.
std::string RefusalReason(bool connecting, int32_t code) {
    // Only the sign-in's refusal code, -9991, can carry a reason; a connect error or a lobby
    // client whose refusal reads Ok gives an empty string, and the dialog stays as it was.
    const LobbyClient* lobby = StoreSdk_Lobby();
    if (connecting || code != kNetSignInRefusedError || !lobby || lobby->SignInRefusal() == LobbyStatus::Ok) return {};
    return LobbyStatus_Text(lobby->SignInRefusal());
}

// What failed, once its error dialog shows. A refusal's dialog is opened
// again with the service's reason under its first line, so the one dialog
// says both that the service refused and why.
void NoteWhy() {
    const NetOperation& op = NetOperation_Get();
    const bool connecting = op.state == kNetOpConnecting;
    const int32_t code = connecting ? op.connect.result : op.signIn.result;
    const int32_t raw = connecting ? op.connect.raw : op.signIn.raw;
    const int32_t row = connecting ? NetOperation_ConnectRow(code) : NetOperation_SignInRow(code);
    std::string text = NetCommonDlg_Cell(row, 3);
    // The fallback also keeps text non-empty, which back() below relies on.
    if (text.empty()) text = connecting ? "the connection failed" : "the sign-in failed";
    const std::string reason = RefusalReason(connecting, code);
    if (!reason.empty()) {
        // "Refused." and "bad name" join as "Refused: bad name", while the dialog's second line
        // becomes "Bad name."
        if (text.back() == '.') text.pop_back();
        text += ": " + reason;
        std::string line = reason;
        line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
        NetCommonDlg_OpenWithDetail(row, line + ".", op.signIn.priority, 0);
    }
    g_signIn.why = text + " (code " + std::to_string(code) + ", " + std::to_string(raw) + ")";
}

void Finish(OnlineSignInStatus status) {
    g_signIn.status = status;
    g_signIn.ended = true;
    // A failure is told by the caller, which ends the run with it.
    if (status == OnlineSignInStatus::SignedIn) Log_Line("online: signed in to the lobby service");
}

}  // namespace

OnlineSignInStatus OnlineSignIn_Step() {
    if (g_signIn.ended) return g_signIn.status;
    if (!g_signIn.started) {
        g_signIn.started = true;
        NetCommonDlg_EnsureLoaded();
        NetOperation_SetServices(NetOperation_GameServices());
        NetOperation_Init(kOnlineSignInPriority, true, 0);
        NetOperation_StartSignIn();
        Log_Line("online: signing in to the lobby service");
    }
    if (ShowsError()) {
        // The count is zero only on the first error frame, so the dialog is reopened with its
        // reason once. With a limit of 240, the box closes on the 240th frame.
        if (g_signIn.errorFrames == 0) NoteWhy();
        // Nobody may be there to answer: the box goes after a while.
        if (++g_signIn.errorFrames >= kOnlineSignInErrorFrames) {
            NetCommonDlg_Close();
            Finish(OnlineSignInStatus::Failed);
            return g_signIn.status;
        }
    }
    if (NetOperation_Update()) return OnlineSignInStatus::Working;
    // The operation's end state decides the outcome; a reason already noted in why does not make
    // it a failure.
    if (NetOperation_Get().state == kNetOpConnected) {
        Finish(OnlineSignInStatus::SignedIn);
    } else {
        if (g_signIn.why.empty()) g_signIn.why = "the sign-in ended in state " + std::to_string(NetOperation_Get().state);
        Finish(OnlineSignInStatus::Failed);
    }
    return g_signIn.status;
}

void OnlineSignIn_Draw() {
    if (g_signIn.started && !g_signIn.ended) NetOperation_Draw();
}

const std::string& OnlineSignIn_Why() { return g_signIn.why; }

// The time limit closes the dialog without stepping the operation, whose state can still say
// error, hence the check of ended.
bool OnlineSignIn_ShowsError() { return g_signIn.started && !g_signIn.ended && ShowsError(); }

bool OnlineSignIn_Told() { return g_signIn.errorFrames > 0; }

void OnlineSignIn_Reset() {
    NetOperation_ResetAll();
    NetCommonDlg_CloseAndReset();
    g_signIn = SignIn();
}
