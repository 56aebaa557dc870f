// The network data object: the per-user state of the online layer, which
// lives for the whole run. The network service starts it when it opens and
// ends it when it closes; in between it holds the signed-in user's member
// record, the user cell whose address every request of the session layer
// is owned by, the push-event registration, the profile look-up and the
// cache of the users met. The sign-in dialog lives here too: the game signs
// in before the service opens, so the dialog is used while the object is
// not started.
//
// - Start resets the look-up, takes the process's one active-object slot
//   (a second Start while it is held answers kNetworkSlotHeld and leaves
//   the first's wiring alone), wires the session layer to the user cell,
//   finishes the invitations request, clears the user cache and the
//   service faults, and registers the store-connection listener of the
//   online status.
// - End, after an open, aborts a sign-in dialog that still runs and puts
//   every part back to rest: the user cache, the look-up, the slot, the
//   listener and link status, the service status word, the push-event
//   registration, the session layer, the invitations request and the member
//   record. Without an open it only clears the opened flag.
// - The session layer (the session manager and its joined room) sits above
//   this module and is reached through the table CNetwork_SetSessionServices
//   hands over; an empty entry does nothing. A table handed over while the
//   object runs is wired at once: the online menus start the object at
//   their entry, before the first network service opens.
// - Push events carry game-session notices ("000:" and a value) for the
//   joined room; profile results enter the named users in the cache for
//   four hours, or mark them stale when no name came.
//
// Game thread, except the profile results, which come on the look-up's
// worker and take the cache's lock.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "services/login_dialog.h"
#include "services/net_user_cache.h"
#include "services/session_invitations.h"
#include "services/user_profile_lookup.h"

constexpr int32_t kNetworkSlotHeld = -990;
constexpr int32_t kNetworkUserCellClosed = -1;
constexpr int64_t kNetworkProfileLifetimeSeconds = 14400;

enum NpPushEventState : int32_t {
    kPushEventIdle = 0,
    kPushEventRegistering = 1,
    kPushEventRegistered = 2,
    kPushEventFailed = 3,
};

class CNpWebApi2PushEventRegisterCallbackFuncs {
public:
    virtual ~CNpWebApi2PushEventRegisterCallbackFuncs() = default;
    virtual void OnPushEvent(const std::string& sessionId, uintptr_t unused, const std::string& message) = 0;
};

// The registration the connect step arms and waits for. Nothing registers
// with a service here, so the first poll after a start completes it; once
// completed, later starts complete at once.
struct NpPushEventRegistration {
    int32_t state = kPushEventIdle;
    int32_t error = 0;
    uintptr_t owner = 0;
    bool completed = false;
    int32_t pendingId = -1;
    int32_t contextId = -1;
    int32_t filterId = -1;
    const int32_t* filter = nullptr;
    int32_t filterCount = 0;
    CNpWebApi2PushEventRegisterCallbackFuncs* listener = nullptr;
    int32_t frameBudget = 0;

    static constexpr int32_t kFrameBudget = 18000;

    // Arms the record for owner; true.
    bool Start(uintptr_t ownerCell, CNpWebApi2PushEventRegisterCallbackFuncs* pushListener);
    // true when called while registering (and then completes it).
    bool Poll();
    void Reset();
};

struct NetworkSessionServices {
    // Every request of the session layer from now on is owned by owner.
    std::function<void(uintptr_t owner)> wire;
    std::function<void()> reset;
    std::function<void(const std::string& sessionId, const std::string& message)> notice;
};
void CNetwork_SetSessionServices(NetworkSessionServices services);

class CNetwork final : public CNpWebApi2PushEventRegisterCallbackFuncs,
                       public CUserProfileAccountIdToOnlineIdCallbackFuncs {
public:
    CNetwork();
    ~CNetwork() override;
    CNetwork(const CNetwork&) = delete;
    CNetwork& operator=(const CNetwork&) = delete;

    // 0, or kNetworkSlotHeld.
    int32_t Start();
    // 0.
    int32_t End();
    uintptr_t Owner() const { return reinterpret_cast<uintptr_t>(&userCell); }

    void OnPushEvent(const std::string& sessionId, uintptr_t unused, const std::string& message) override;
    void OnProfileResult(const NpAccountIdRecord* account, const char onlineId[kOnlineIdBytes]) override;

    bool opened = false;
    bool started = false;
    // Checks the link and marks the service's fault on the codes that mean
    // it.
    LogInDialog logInDialog;
    NpMemberRecord localMember;
    // The store's IP country, upper case, first letter in the high byte.
    int32_t regionCode = 0;
    int32_t userCell = kNetworkUserCellClosed;
    GetPlayerSessionInvitationsRequest invitations;
    NpPushEventRegistration pushEventRegistration;
    CUserProfileAccountIdToOnlineId profileLookup;
    NetUserCache userCache;

private:
    // This object's entry in the active-object slot.
    int32_t handlerRecord_ = 0;
};

// The process's one network data object, alive from its first use to the
// exit.
CNetwork& Network_Get();
// The online modes' start of the object: opened and started unless it runs
// already (0), or kNetworkSlotHeld. Its End is the leave of the online
// modes; a lost link stays marked until then.
int32_t Network_Open();
// Once a frame while no network service ticks the object: the online
// status's link check, while the object runs.
void Network_UpdateStatus();
