// Public profiles of users: each account id with the user's display name,
// as the lobby service knows it.
//
// The request asks the lobby service for every name this process does not
// know yet and waits for the answers (at most kProfileNameLimitMs), then
// hands the list to its listener on the request's worker. A user the
// service does not know gets an empty name. When the service cannot be
// reached the request ends with -9999 and the listener hears nothing, so
// nobody is noted as nameless only because the service was away.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/webapi_request.h"

constexpr int32_t kProfileNameLimitMs = 3000;
// A profile's name holds at most 40 characters; a display name is read as
// the game's text of at most 20.
constexpr size_t kProfileNameChars = 40;
constexpr size_t kProfileDisplayNameUnits = 20;

struct PublicProfile {
    uint64_t account = 0;
    std::string name;
};

// Told the profiles a request has read. Runs on the request's worker thread.
class PublicProfilesListener {
public:
    virtual ~PublicProfilesListener() = default;
    virtual void OnProfiles(const std::vector<PublicProfile>& profiles) = 0;
};

class GetPublicProfilesRequest final : public WebApiRequest {
public:
    GetPublicProfilesRequest() = default;
    // The listener is never called once the request is finished or gone.
    ~GetPublicProfilesRequest() override { Release(); }

    // The users to read; a request without any is refused.
    void SetAccounts(std::vector<uint64_t> accounts) { accounts_ = std::move(accounts); }
    // For the next start; none reads the names for nobody.
    void SetListener(PublicProfilesListener* listener) { listener_ = listener; }

protected:
    WebApiJob Prepare() override;
    void Release() override;

private:
    // The listener as the worker sees it: cleared under the lock when the
    // request lets go, so a worker that runs on never calls a listener that
    // is gone.
    struct ListenerLink {
        std::mutex lock;
        PublicProfilesListener* listener = nullptr;
    };
    std::vector<uint64_t> accounts_;
    PublicProfilesListener* listener_ = nullptr;
    std::shared_ptr<ListenerLink> link_;
};
