// The invitations to player sessions that other players sent this user.
//
// This platform delivers invitations through the store's lobby join
// requests instead (the launch lobby), so the request only checks that it
// was asked for properly: it ends unanswered (state -1) with no
// invitations, which its callers read as "none to show".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/net_user_cache.h"
#include "services/webapi_request.h"

struct PlayerSessionInvitation {
    std::string sessionId;  // at most 36 characters
    NpMemberRecord member;
    int32_t memberWord = 0;
};

class GetPlayerSessionInvitationsRequest final : public WebApiRequest {
public:
    // Whose invitations to read; a request without one is refused.
    void SetCaller(const void* caller) { caller_ = caller; }
    size_t Count() const { return invitations_.size(); }
    // Entry i's member record and session id; null when i is not below the
    // count.
    const PlayerSessionInvitation* Invitation(size_t i) const;
    const char* SessionId(size_t i) const;

protected:
    WebApiJob Prepare() override;
    void Release() override { invitations_.clear(); }

private:
    const void* caller_ = nullptr;
    std::vector<PlayerSessionInvitation> invitations_;
};
