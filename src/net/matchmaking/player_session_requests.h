// Requests of the player session: the session that invitations and the
// player's presence refer to. A player session is a lobby of the lobby
// service, named by its id in decimal.
//
// Joining and leaving have nothing to do on this platform beyond checking
// their parameters: they succeed at once. Reading a player session fetches
// its lobby's two custom-data blocks (the room's setting and its name).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/webapi_request.h"

constexpr size_t kPlayerSessionDataBytes = 1024;

class JoinPlayerSessionRequest final : public WebApiRequest {
public:
    // At most 36 characters are kept.
    void SetSessionId(const std::string& id);
    void SetType(int32_t type) { type_ = type; }
    const std::string& SessionId() const { return sessionId_; }

protected:
    WebApiJob Prepare() override;

private:
    std::string sessionId_;
    int32_t type_ = 0;
};

class LeavePlayerSessionRequest final : public WebApiRequest {
public:
    void SetSessionId(const std::string& id);

protected:
    WebApiJob Prepare() override;

private:
    std::string sessionId_;
};

class GetPlayerSessionRequest final : public WebApiRequest {
public:
    void SetSessionId(const std::string& id);
    const std::string& SessionId() const { return sessionId_; }
    // Asks for the custom data into a fresh zeroed 1024-byte buffer.
    void AllocateData();
    // Once the request has ended: 0x00 0x06, then the lobby's two custom-data
    // blocks one after the other (zeros behind). The request fails (-9993)
    // when a block's text is not whole hexadecimal or the two do not fit.
    const std::vector<uint8_t>& Data() const { return *data_; }

protected:
    WebApiJob Prepare() override;
    void Release() override { data_ = std::make_shared<std::vector<uint8_t>>(); }

private:
    std::string sessionId_;
    std::shared_ptr<std::vector<uint8_t>> data_ = std::make_shared<std::vector<uint8_t>>();
};
