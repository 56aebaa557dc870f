// Requests that create, join and leave a game session (a room of the online
// modes). A session is a lobby of the lobby service, named by its id in
// decimal; its searchable settings are lobby data under fixed keys.
//
// The requests use the store's lobby client. Each wait for the service has a
// time limit and ends the request with -9999 (or -9993 for a missing ping
// location); a join that did not enter the asked-for lobby is a failure.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "services/webapi_request.h"

constexpr int kSessionAttributes = 10;
constexpr size_t kSessionCustomDataBytes = 1024;
constexpr size_t kSessionStringAttributeBytes = 65;
constexpr size_t kSessionRoomTypeChars = 64;
constexpr size_t kSessionIdChars = 36;
constexpr int32_t kSessionMaxPeople = 64;

struct SessionIntAttribute {
    uint8_t set = 0;
    int32_t value = 0;
};
struct SessionBoolAttribute {
    uint8_t set = 0;
    uint8_t value = 0;
};
struct SessionStringAttribute {
    uint8_t set = 0;
    char value[kSessionStringAttributeBytes] = {};
};
struct SessionAttributes {
    std::unique_ptr<std::array<SessionIntAttribute, kSessionAttributes>> ints;
    std::unique_ptr<std::array<SessionBoolAttribute, kSessionAttributes>> bools;
    std::unique_ptr<std::array<SessionStringAttribute, kSessionAttributes>> strings;
};

// The lobby the session requests last created or entered; 0 after a leave.
uint64_t GameSession_CurrentLobby();
// Forgets that lobby (a room of another data version that was entered).
void GameSession_ForgetLobby();

class CreateGameSessionRequest final : public WebApiRequest {
public:
    void SetSettings(const void* settings) { settings_ = settings; }
    void SetSessionKind(int32_t kind) { kind_ = kind; }
    void SetMaxMembers(int32_t count) { maxMembers_ = count; }
    void SetMaxSpectators(int32_t count) { maxSpectators_ = count; }
    // At most 1024 bytes are kept.
    void SetCustomData1(const void* data, size_t size);
    void SetCustomData2(const void* data, size_t size);
    // At most 64 characters are kept.
    void SetRoomType(const std::string& type) { roomType_ = type.substr(0, kSessionRoomTypeChars); }
    // Each set starts zeroed, replacing an earlier one.
    std::array<SessionIntAttribute, kSessionAttributes>& IntAttributes();
    std::array<SessionBoolAttribute, kSessionAttributes>& BoolAttributes();
    std::array<SessionStringAttribute, kSessionAttributes>& StringAttributes();
    // The created lobby's id in decimal, once the request has ended.
    std::string SessionId() const;

protected:
    WebApiJob Prepare() override;
    void Release() override { sessionId_.reset(); }

private:
    const void* settings_ = nullptr;
    int32_t kind_ = 0;
    int32_t maxMembers_ = 0;
    int32_t maxSpectators_ = 0;
    std::string customData1_;
    std::string customData2_;
    std::string roomType_;
    SessionAttributes attributes_;
    std::shared_ptr<std::string> sessionId_;
};

class JoinGameSessionRequest final : public WebApiRequest {
public:
    void SetCaller(const void* caller) { caller_ = caller; }
    void SetSessionId(const std::string& id) { sessionId_ = id.substr(0, kSessionIdChars); }

protected:
    WebApiJob Prepare() override;

private:
    const void* caller_ = nullptr;
    std::string sessionId_;
};

class LeaveGameSessionRequest final : public WebApiRequest {
public:
    void SetSessionId(const std::string& id) { sessionId_ = id.substr(0, kSessionIdChars); }

protected:
    WebApiJob Prepare() override;

private:
    std::string sessionId_;
};

// Lower-case hexadecimal, two digits per byte.
std::string Session_HexText(const void* data, size_t size);
