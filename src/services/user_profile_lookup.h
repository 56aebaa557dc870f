// Users' display names by account id: the profile request asks the lobby
// service for each user's persona name, and the look-up adapter turns every
// profile into an account record and an online id for its target (the
// network data object, which notes them in the user cache).
//
// The request's worker waits at most kProfileNameWaitMs for the names; a
// user the service does not know ends with an empty name. Its results reach
// the adapter on the worker thread, under the adapter's own lock, and never
// after the adapter has let the request go.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "services/net_user_cache.h"
#include "services/webapi_request.h"

constexpr int32_t kProfileNameWaitMs = 3000;

struct NpUserProfile {
    uint64_t id = 0;
    char name[kOnlineIdMaxChars + 1] = {};
};

class UserProfileGetPublicProfilesRequest final : public WebApiRequest {
public:
    using Listener = std::function<void(const std::vector<NpUserProfile>& profiles)>;
    void SetIds(std::vector<uint64_t> ids) { ids_ = std::move(ids); }
    // Runs on the worker with the profiles, in the order of the ids.
    void SetListener(Listener listener) { listener_ = std::move(listener); }

protected:
    // Refuses an empty id list.
    WebApiJob Prepare() override;

private:
    std::vector<uint64_t> ids_;
    Listener listener_;
};

// What receives each converted profile; an empty profile list gives one call
// with neither record nor online id.
class CUserProfileAccountIdToOnlineIdCallbackFuncs {
public:
    virtual ~CUserProfileAccountIdToOnlineIdCallbackFuncs() = default;
    virtual void OnProfileResult(const NpAccountIdRecord* account, const char onlineId[kOnlineIdBytes]) = 0;
};

class CUserProfileAccountIdToOnlineId {
public:
    CUserProfileAccountIdToOnlineId();
    ~CUserProfileAccountIdToOnlineId();
    CUserProfileAccountIdToOnlineId(const CUserProfileAccountIdToOnlineId&) = delete;
    CUserProfileAccountIdToOnlineId& operator=(const CUserProfileAccountIdToOnlineId&) = delete;

    // Starts a look-up of ids for owner whose results go to target; an
    // earlier one is let go first. false when the request does not start.
    bool Lookup(uintptr_t owner, CUserProfileAccountIdToOnlineIdCallbackFuncs* target, std::vector<uint64_t> ids);
    // Polled once a frame while a look-up runs.
    bool Running();
    // The profiles: each becomes an account record (platform 0) and an
    // online id cut to 40 characters.
    void OnProfiles(const std::vector<NpUserProfile>& profiles);
    // The request finished and deleted; owner and target none.
    void Release();
    bool HoldsRequest() const { return request_ != nullptr; }
    uintptr_t Owner() const { return owner_; }

private:
    // Shared with the running request's listener, which delivers only while
    // the adapter is set.
    struct Sink {
        std::mutex lock;
        CUserProfileAccountIdToOnlineId* adapter = nullptr;
    };
    uintptr_t owner_ = 0;
    CUserProfileAccountIdToOnlineIdCallbackFuncs* target_ = nullptr;
    std::unique_ptr<UserProfileGetPublicProfilesRequest> request_;
    std::shared_ptr<Sink> sink_;
};
