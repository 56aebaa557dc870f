/*
 * Takes the player online through the shared network operation and then keeps watch over the
 * connection. Start prepares the operation and begins the sign-in; Update, called repeatedly, goes
 * from opening through connected to watching. A fault shows a row in the common dialog first,
 * while a cancel goes straight to the disconnect, and both ways end in closing. Only when the
 * disconnect has run out does running fall and finished rise.
 */
#include "online/dialogs/connect_dialog.h"

#include "net/dialog/net_common_dialog.h"
#include "platform/os/log.h"
#include "services/online_status.h"
#include "services/webapi_request.h"

namespace {

// The failure rows take the input level above the screen's.
constexpr int32_t kConnectRowInputLevel = 1;

}  // namespace

CNetworkConnectDialog& NetConnectDialog_Get() {
    static CNetworkConnectDialog dialog;
    return dialog;
}

// finished is 1 at rest, so a dialog that was not started reads as ended; Start clears it.
void CNetworkConnectDialog::Reset() {
    state = kConnectIdle;
    owner = 0;
    value = 0;
    running = 0;
    cancel = 0;
    finished = 1;
    connected = 0;
    failed = 0;
}

void CNetworkConnectDialog::Start(int32_t startValue) {
    owner = kConnectDialogOwner;
    running = 1;
    cancel = finished = connected = failed = 0;
    value = startValue;
    NetCommonDlg_EnsureLoaded();
    // A services source set on the dialog before Start takes the place of the game's own.
    NetOperation_SetServices(services ? services() : NetOperation_GameServices());
    NetOperation_Init(kConnectDialogOwner, true, 0);
    StartOperation();
}

// The sign-in goes on into the connection by itself; a service that cannot
// open or a sign-in that cannot start is recorded by the operation, which
// shows its row and ends failed.
void CNetworkConnectDialog::StartOperation() {
    Log_Line("connect dialog: signing in to the lobby service");
    NetOperation_StartSignIn();
    state = kConnectOpening;
}

// The first match wins: a service fault hides a lost link, and a lost link hides a lost sign-in. 0
// means nothing is wrong.
int32_t CNetworkConnectDialog::StatusRow() const {
    const NetOnlineStatus& status = NetOnlineStatus_Get();
    if (status.serviceFault || status.serviceFault2) return kConnectRowUnreachable;
    if (status.linkStatus & kNetStatusLost) return kConnectRowLinkLost;
    // Until the sign-in has ended its flag says nothing.
    if (NetOperation_Get().state != kNetOpSigningIn && (NetServiceStatus_Word() & kNetStatusLost))
        return kConnectRowSignedOut;
    return 0;
}

// running stays 1 here, since the disconnect follows only after the row has been closed.
void CNetworkConnectDialog::Fail(int32_t row) {
    Log_Line("connect dialog: failed; row %d shows", row);
    connected = 0;
    failed = 1;
    NetCommonDlg_Open(row, owner, kConnectRowInputLevel);
    state = kConnectFailureShown;
}

void CNetworkConnectDialog::Abort() {
    NetOperation_StartDisconnect();
    state = kConnectClosing;
}

void CNetworkConnectDialog::Update() {
    switch (state) {
        case kConnectOpening: {
            if (const int32_t row = StatusRow(); row != 0) return Fail(row);
            if (NetOperation_Update()) return;
            // Read once the operation has stopped. Phase 0 is success, 4 shows the signed-out row,
            // and 2 or anything above 6 shows the ended row. The rest, such as 5, opens no row
            // here and goes straight to the disconnect.
            const int32_t phase = NetOperation_GetPhase();
            if (phase == 0) {
                Log_Line("connect dialog: connected");
                connected = 1;
                state = kConnectConnected;
            } else if (phase == 4) {
                Fail(kConnectRowSignedOut);
            } else if (phase == 2 || phase > 6) {
                Fail(kConnectRowEnded);
            } else {
                Log_Line("connect dialog: the operation ended in state %d", NetOperation_Get().state);
                failed = 1;
                Abort();
            }
            return;
        }
        case kConnectConnected:
            // Opening does not look at cancel, so one asked for during the sign-in takes effect
            // here, on the update after the connection stands.
            if (cancel) return Abort();
            state = kConnectWatching;
            return;
        case kConnectWatching:
            if (const int32_t row = StatusRow(); row != 0) return Fail(row);
            if (cancel) Abort();
            return;
        case kConnectFailureShown:
            // A cancel skips the dialog's step and closes the row without waiting for the player.
            if (!cancel && NetCommonDlg_Update()) return;
            NetCommonDlg_Close();
            Abort();
            return;
        case kConnectClosing:
            if (NetOperation_Update()) return;
            running = 0;
            finished = 1;
            state = kConnectDone;
            return;
        default: return;
    }
}

void CNetworkConnectDialog::Draw() const {
    // The operation draws itself while it signs in or disconnects; while connected or watching,
    // nothing is drawn.
    if (state == kConnectOpening || state == kConnectClosing) NetOperation_Draw();
    if (state == kConnectFailureShown) NetCommonDlg_Draw();
}
