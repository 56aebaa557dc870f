// Whether the player can be online: the link status the online menus, the
// network service's state query and the score uploads read, the listener on
// the store's server connection, and whether the network adapter in use is
// wireless.
//
// - The sign-in marks the link online and starts tracking it; from then on
//   the network tick checks the link once a frame. A link that was online
//   and is then found down keeps its "lost" bit until the network data
//   object ends, also when it comes back.
// - The link is down while the store's server connection is lost (a
//   disconnect or failed connect not yet followed by a connect), or when the
//   machine reports no network. A reachability query that fails counts as
//   alive: a broken query must not take a player offline.
// - On Linux the reachability query lists the interfaces: any interface
//   other than the loopback that is up and running makes a LAN. A machine
//   with only the loopback is online when the lobby service is on the
//   loopback too (play on one machine).
// - The adapter detection walks the interfaces in order and takes the first
//   that is up and either Ethernet or IEEE 802.11; the flag is 1 for the
//   latter. Linux names both link type 1; an interface with a "wireless"
//   entry in sysfs is the 802.11 one.
//
// The service status word (bit 0 online, bit 1 lost) is the request layer's
// NetServiceStatus_Word (webapi_request.h).
//
// Game thread, except the adapter detection, which may run on a worker.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr uint32_t kNetStatusOnline = 1u << 0;
constexpr uint32_t kNetStatusLost = 1u << 1;

enum NetLinkState : int32_t { kNetLinkNoState = -1, kNetLinkOffline = 1, kNetLinkOnline = 3 };
enum NetListenerState : int32_t { kNetListenerNone = -1, kNetListenerRegistered = 1 };

// The store's server-connection notifications.
constexpr int32_t kStoreServersConnected = 101;
constexpr int32_t kStoreServerConnectFailure = 102;
constexpr int32_t kStoreServersDisconnected = 103;

// Listens to the store's server connection while the network data object
// runs; what it hears decides storeConnected and storeLost.
class InetStatusSteamUserListener {
public:
    void OnConnected();
    // A disconnect and a failed connect alike.
    void OnDisconnected();
};

struct NetOnlineStatus {
    uint32_t linkStatus = 0;  // kNetStatusOnline, kNetStatusLost
    int32_t linkState = kNetLinkNoState;
    bool linkTracking = false;
    // The sign-in met one of the service's faults; the second is never set
    // here but read with it.
    bool serviceFault = false;
    bool serviceFault2 = false;
    int32_t listenerState = kNetListenerNone;
    InetStatusSteamUserListener* listener = nullptr;
    bool storeConnected = false;
    bool storeLost = false;
};

NetOnlineStatus& NetOnlineStatus_Get();

// What the platform tells about the network. IsNetworkAlive's flags.
constexpr uint32_t kNetAliveLan = 1;
constexpr uint32_t kNetAliveWan = 2;
// Interface types of the adapter list.
constexpr int32_t kNetAdapterOther = 1;
constexpr int32_t kNetAdapterEthernet = 6;
constexpr int32_t kNetAdapterLoopback = 24;
constexpr int32_t kNetAdapterWireless = 71;

struct NetAliveAnswer {
    int32_t error = 0;  // nonzero: the query itself failed
    bool alive = false;
    uint32_t flags = 0;
};
struct NetAdapterEntry {
    std::string name;
    bool up = false;
    int32_t type = kNetAdapterOther;
};
// The platform's two network queries; tests put their own in place.
struct NetLinkPlatform {
    std::function<NetAliveAnswer()> isNetworkAlive;
    // false when the adapters cannot be listed.
    std::function<bool(std::vector<NetAdapterEntry>* adapters)> listAdapters;
};
// The Linux queries (interfaces through getifaddrs and sysfs).
NetLinkPlatform NetLinkPlatform_Linux();
// Puts platform in place; an empty entry falls back to the Linux one.
void NetLinkPlatform_Set(NetLinkPlatform platform);

bool NetLink_IsAlive();
// Once a frame while the link is tracked: marks it online, or lost when it
// was online and is now down.
void NetOnlineStatus_Update();
// The sign-in: link online and tracked. The service status word is the
// sign-in's own to mark (it sets the online bit), so it is left alone here.
void NetOnlineStatus_MarkSignedIn();
// A disconnect starts: the link is no longer tracked.
void NetOnlineStatus_StopTracking();

// The store-connection listener made and hooked to the store's connection
// notifications (storeConnected 1), and taken off again (link status and
// state back to rest).
void NetOnlineStatus_RegisterListener();
void NetOnlineStatus_UnregisterListener();
// A store connection notification (101, 102 or 103) for the registered
// listener; nothing without one.
void NetOnlineStatus_OnStoreConnection(int32_t callback);

// Detects the adapter and stores the wireless flag (0 when the adapters
// cannot be listed or none fits); returns 0.
int32_t NetAdapter_Detect();
// The first adapter that is up and Ethernet or IEEE 802.11 decides: 1 for
// the latter; 0 when none is.
int32_t NetAdapter_PickWireless(const std::vector<NetAdapterEntry>& adapters);
bool NetAdapter_IsWireless();
