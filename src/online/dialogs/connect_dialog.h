// The connect dialog: how a screen that needs the network goes online. It
// signs the player in to the lobby service and connects through the network
// operation procedure (net/operation/net_operation.h), watches the status
// flags of the online status record (services/online_status.h) while the
// screen stays online, and ends connected, failed with a common dialog row
// that says what went wrong, or cancelled by its screen.
//
// A screen calls Start, then Update and Draw once a frame; "connected" holds
// once state 1 or 2 is reached. The screen keeps stepping it to hear of a
// lost connection and sets cancel (RequestCancel) when it leaves the online
// part; state 5 with finished set tells that the network has been closed.
//
// States: -1 idle, 0 opening, 1 connected, 2 connected and watching, 3 a
// failure row shown, 4 closing, 5 done.
//
// The status test (states 0 and 2), in this order:
//   the service's fault flags (its servers cannot be reached)      row 69
//   the network link lost                                          row 68
//   the sign-in lost, except while the operation still signs in    row 67
// The operation's end in state 0, by its phase: 0 connected; 4 (not
// available) row 67; 2 or above 6 row 89; 1, 3, 5 and 6 failed without a
// row of its own (the operation has shown its own). A row is answered, then
// the network is closed (row 7 shows while it closes).
//
// One process-wide instance; game thread only.
#pragma once
#include <cstdint>
#include <functional>

#include "net/operation/net_operation.h"

enum NetConnectState : int32_t {
    kConnectIdle = -1,
    kConnectOpening = 0,
    kConnectConnected = 1,
    kConnectWatching = 2,
    kConnectFailureShown = 3,
    kConnectClosing = 4,
    kConnectDone = 5,
};

constexpr int32_t kConnectDialogOwner = 520;
constexpr int32_t kConnectRowUnreachable = 69;
constexpr int32_t kConnectRowLinkLost = 68;
constexpr int32_t kConnectRowSignedOut = 67;
constexpr int32_t kConnectRowEnded = 89;

class CNetworkConnectDialog {
public:
    CNetworkConnectDialog() = default;
    virtual ~CNetworkConnectDialog() = default;
    CNetworkConnectDialog(const CNetworkConnectDialog&) = delete;
    CNetworkConnectDialog& operator=(const CNetworkConnectDialog&) = delete;

    // Begins the sign-in and the connection; value is kept for the screen
    // that started it.
    void Start(int32_t value);
    void Update();
    void Draw() const;
    void RequestCancel() { cancel = 1; }
    void Reset();
    bool IsConnected() const { return state == kConnectConnected || state == kConnectWatching; }

    int32_t state = kConnectIdle;
    int32_t owner = 0;
    int32_t value = 0;
    uint8_t running = 0;
    uint8_t cancel = 0;
    uint8_t finished = 1;
    uint8_t connected = 0;
    uint8_t failed = 0;
    // The services the operation drives (the game's unless a test puts its
    // own in place).
    std::function<NetOperationServices()> services = NetOperation_GameServices;

private:
    void StartOperation();
    // The row of the first status flag that is set; 0 when none is.
    int32_t StatusRow() const;
    void Fail(int32_t row);
    void Abort();
};

CNetworkConnectDialog& NetConnectDialog_Get();
