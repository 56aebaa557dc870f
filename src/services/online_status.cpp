/*
 * Keeps one status record that the sign-in, the per-frame link check and the store's connection
 * events write, and asks the machine about its network through a replaceable pair of queries.
 * While a listener is registered, store events change storeConnected and storeLost;
 * NetLink_IsAlive weighs those before it asks the platform. NetOnlineStatus_Update turns that
 * answer into link bits once NetOnlineStatus_MarkSignedIn has switched tracking on, and
 * unregistering the listener clears both again. The adapter detection shares only the platform
 * queries and leaves its result in a flag of its own.
 */
#include "services/online_status.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/os/log.h"
#include "services/store_sdk.h"
#include "services/webapi_request.h"

namespace {

// Linux's link types (include/uapi/linux/if_arp.h).
constexpr int32_t kOnlineArpEther = 1;
constexpr int32_t kOnlineArpLoopback = 772;

NetOnlineStatus g_onlineStatus;
// Atomic because NetAdapter_Detect may write it on a worker while another thread reads it.
std::atomic<bool> g_onlineWireless{false};
std::unique_ptr<InetStatusSteamUserListener> g_onlineListener;

// The lobby service is on this machine's loopback (the default address).
bool OnlineServiceOnLoopback() {
    const char* service = std::getenv("TALVORIN_LOBBY_SERVICE");
    return !service || !*service || std::string(service).rfind("127.", 0) == 0;
}

bool OnlineInterfaceRunning(const ifaddrs& entry) {
    return (entry.ifa_flags & IFF_UP) && (entry.ifa_flags & IFF_RUNNING);
}

NetAliveAnswer OnlineLinuxAlive() {
    ifaddrs* list = nullptr;
    // A failure must carry a nonzero error, since NetLink_IsAlive takes zero for a valid answer;
    // -1 stands in when errno is 0.
    if (getifaddrs(&list) != 0) return NetAliveAnswer{errno != 0 ? errno : -1, false, 0};
    bool network = false;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (OnlineInterfaceRunning(*entry) && !(entry->ifa_flags & IFF_LOOPBACK)) network = true;
    }
    freeifaddrs(list);
    const bool alive = network || OnlineServiceOnLoopback();
    return NetAliveAnswer{0, alive, alive ? kNetAliveLan : 0};
}

// The interface's link type from sysfs, as an adapter type.
int32_t OnlineAdapterType(const std::string& name) {
    // Kernel names never hold a slash; the check keeps the path in sysfs.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return kNetAdapterOther;
    const std::filesystem::path folder = std::filesystem::path("/sys/class/net") / name;
    std::ifstream file(folder / "type");
    int32_t linkType = 0;
    // A missing or unreadable type file ends here as kNetAdapterOther.
    if (!(file >> linkType)) return kNetAdapterOther;
    if (linkType == kOnlineArpLoopback) return kNetAdapterLoopback;
    if (linkType != kOnlineArpEther) return kNetAdapterOther;
    std::error_code error;
    // The error_code overload keeps a failed look-up from throwing; it then reads as Ethernet.
    return std::filesystem::exists(folder / "wireless", error) ? kNetAdapterWireless : kNetAdapterEthernet;
}

bool OnlineLinuxAdapters(std::vector<NetAdapterEntry>* adapters) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    // One link-layer entry per interface, in the kernel's order.
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // getifaddrs may give an entry without an address, so the pointer is tested before its
        // family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || !entry->ifa_name) continue;
        adapters->push_back(NetAdapterEntry{entry->ifa_name, OnlineInterfaceRunning(*entry),
                                            OnlineAdapterType(entry->ifa_name)});
    }
    freeifaddrs(list);
    return true;
}

void OnlineSetLink(uint32_t status, int32_t state) {
    NetOnlineStatus& s = g_onlineStatus;
    if (status != s.linkStatus) Log_Line("online: link status %u -> %u", s.linkStatus, status);
    s.linkStatus = status;
    s.linkState = state;
}

void OnlineListenToStore() {
    // Hooked once per process, however often the listener is registered: the callbacks hold only
    // their number and find the current listener when they run, so the hooks outlast any one
    // listener.
    static bool listening = false;
    if (listening) return;
    listening = true;
    for (const int32_t callback : {kStoreServersConnected, kStoreServersDisconnected, kStoreServerConnectFailure})
        StoreEvents_Listen(callback, [callback](const void*) { NetOnlineStatus_OnStoreConnection(callback); });
}

NetLinkPlatform g_onlinePlatform{OnlineLinuxAlive, OnlineLinuxAdapters};

}  // namespace

void InetStatusSteamUserListener::OnConnected() {
    NetOnlineStatus& s = g_onlineStatus;
    if (!s.storeConnected || s.storeLost) Log_Line("online: the store's servers are connected");
    s.storeConnected = true;
    s.storeLost = false;
}

void InetStatusSteamUserListener::OnDisconnected() {
    NetOnlineStatus& s = g_onlineStatus;
    // Only a drop from connected marks a loss, so repeated failed connects neither log again nor
    // change anything.
    if (s.storeConnected) {
        s.storeLost = true;
        Log_Line("online: the connection to the store's servers is lost");
    }
    s.storeConnected = false;
}

NetOnlineStatus& NetOnlineStatus_Get() { return g_onlineStatus; }

NetLinkPlatform NetLinkPlatform_Linux() { return NetLinkPlatform{OnlineLinuxAlive, OnlineLinuxAdapters}; }

void NetLinkPlatform_Set(NetLinkPlatform platform) {
    // Both entries must stay callable, because the callers invoke them without a test.
    if (!platform.isNetworkAlive) platform.isNetworkAlive = OnlineLinuxAlive;
    if (!platform.listAdapters) platform.listAdapters = OnlineLinuxAdapters;
    g_onlinePlatform = std::move(platform);
}

bool NetLink_IsAlive() {
    const NetOnlineStatus& s = g_onlineStatus;
    if (s.storeLost && !s.storeConnected) return false;
    const NetAliveAnswer answer = g_onlinePlatform.isNetworkAlive();
    if (answer.error != 0) return true;
    return answer.alive && (answer.flags == kNetAliveLan || answer.flags == kNetAliveWan);
}

void NetOnlineStatus_Update() {
    NetOnlineStatus& s = g_onlineStatus;
    if (!s.linkTracking) return;
    const bool alive = NetLink_IsAlive();
    // Acts only on a change of state. Status 1 goes to 2 when the link drops, to 3 when it returns
    // and back to 2 on the next drop; a status without the online bit is kept as it is when the
    // link is down.
    if (alive && s.linkState != kNetLinkOnline) OnlineSetLink(s.linkStatus | kNetStatusOnline, kNetLinkOnline);
    if (!alive && s.linkState != kNetLinkOffline) {
        const uint32_t status =
            (s.linkStatus & kNetStatusOnline) ? (s.linkStatus & ~kNetStatusOnline) | kNetStatusLost : s.linkStatus;
        OnlineSetLink(status, kNetLinkOffline);
    }
}

void NetOnlineStatus_MarkSignedIn() {
    NetOnlineStatus& s = g_onlineStatus;
    OnlineSetLink(s.linkStatus | kNetStatusOnline, kNetLinkOnline);
    s.linkTracking = true;
}

void NetOnlineStatus_StopTracking() { g_onlineStatus.linkTracking = false; }

void NetOnlineStatus_RegisterListener() {
    NetOnlineStatus& s = g_onlineStatus;
    s.linkState = kNetLinkNoState;
    s.listenerState = kNetListenerRegistered;
    g_onlineListener = std::make_unique<InetStatusSteamUserListener>();
    s.listener = g_onlineListener.get();
    OnlineListenToStore();
    // Taken as connected from the start, so that a failed connect as the first notice already
    // counts as a loss.
    s.storeConnected = true;
}

void NetOnlineStatus_UnregisterListener() {
    NetOnlineStatus& s = g_onlineStatus;
    if (s.listenerState == kNetListenerNone) return;
    // Cleared before the object it points to is freed.
    s.listener = nullptr;
    g_onlineListener.reset();
    OnlineSetLink(0, kNetLinkNoState);
    s.linkTracking = false;
    s.listenerState = kNetListenerNone;
}

void NetOnlineStatus_OnStoreConnection(int32_t callback) {
    InetStatusSteamUserListener* listener = g_onlineStatus.listener;
    if (!listener) return;
    if (callback == kStoreServersConnected) listener->OnConnected();
    if (callback == kStoreServersDisconnected || callback == kStoreServerConnectFailure) listener->OnDisconnected();
}

int32_t NetAdapter_PickWireless(const std::vector<NetAdapterEntry>& adapters) {
    for (const NetAdapterEntry& adapter : adapters) {
        // The first match ends the search: with a running Ethernet adapter listed ahead of a
        // running wireless one the answer is 0.
        if (adapter.up && (adapter.type == kNetAdapterEthernet || adapter.type == kNetAdapterWireless))
            return adapter.type == kNetAdapterWireless ? 1 : 0;
    }
    return 0;
}

int32_t NetAdapter_Detect() {
    std::vector<NetAdapterEntry> adapters;
    const bool listed = g_onlinePlatform.listAdapters(&adapters);
    g_onlineWireless = listed && NetAdapter_PickWireless(adapters) == 1;
    return 0;
}

bool NetAdapter_IsWireless() { return g_onlineWireless; }
