// The profile look-up adapter: it runs a public-profiles request for a list
// of account ids and turns every profile it reads into an account record and
// an online id for its target (the network data object, which notes them in
// the user cache).
//
// The results arrive on the request's worker thread; the request stops
// calling the adapter once it is finished, so nothing reaches a target after
// the adapter has let its request go.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "services/net_user_cache.h"
#include "services/profile_requests.h"

// What receives each converted profile; an empty profile list gives one call
// with neither record nor online id.
class CUserProfileAccountIdToOnlineIdCallbackFuncs {
public:
    virtual ~CUserProfileAccountIdToOnlineIdCallbackFuncs() = default;
    virtual void OnProfileResult(const NpAccountIdRecord* account, const char onlineId[kOnlineIdBytes]) = 0;
};

class CUserProfileAccountIdToOnlineId final : public PublicProfilesListener {
public:
    CUserProfileAccountIdToOnlineId() = default;
    ~CUserProfileAccountIdToOnlineId() override { Release(); }
    CUserProfileAccountIdToOnlineId(const CUserProfileAccountIdToOnlineId&) = delete;
    CUserProfileAccountIdToOnlineId& operator=(const CUserProfileAccountIdToOnlineId&) = delete;

    // Starts a look-up of ids for owner whose results go to target; an
    // earlier one is let go first. false when the request does not start.
    bool Lookup(uintptr_t owner, CUserProfileAccountIdToOnlineIdCallbackFuncs* target, std::vector<uint64_t> ids);
    // Polled once a frame while a look-up runs.
    bool Running();
    // The profiles: each becomes an account record (platform 0) and an
    // online id from its name.
    void OnProfiles(const std::vector<PublicProfile>& profiles) override;
    // The request finished and deleted; owner and target none.
    void Release();
    bool HoldsRequest() const { return request_ != nullptr; }
    uintptr_t Owner() const { return owner_; }

private:
    uintptr_t owner_ = 0;
    CUserProfileAccountIdToOnlineIdCallbackFuncs* target_ = nullptr;
    std::unique_ptr<GetPublicProfilesRequest> request_;
};
