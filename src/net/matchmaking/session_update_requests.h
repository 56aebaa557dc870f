// Requests that change a room the local player is in: its search attributes
// (put and patch), its properties, the owner's keep-alive touch and a notice
// to one member.
//
// Only what the lobby service holds is written: a patch writes the boolean
// attributes into the current lobby's data; a put and a property change
// answer at once with success; the touch has nothing to keep alive (the
// service keeps a lobby while its owner is in it), so it ends unanswered
// (state -1) and the room manager counts it as such. A notice is the
// 24-byte lobby chat message (little-endian: eight zero bytes, the current
// lobby id, the first recipient's id); the text body is checked but does not
// travel.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "services/game_session_requests.h"
#include "services/service_helpers.h"

constexpr size_t kSessionNoticeBytes = 24;
// The longest notice text a message takes, its terminating zero included.
constexpr size_t kSessionMessageTextBytes = 8032;

// The 24-byte room notice for lobby and recipient.
std::array<uint8_t, kSessionNoticeBytes> SessionNotice_Encode(uint64_t lobby, uint64_t recipient);

// A request about one session, named by its id.
class SessionIdRequest : public WebApiRequest {
public:
    void SetSessionId(const std::string& id) { sessionId_ = id.substr(0, kSessionIdChars); }

protected:
    std::string sessionId_;
};

// The search attributes of a room; at least one set must be given.
class SessionAttributesRequest : public SessionIdRequest {
public:
    // Each set starts zeroed, replacing an earlier one.
    std::array<SessionIntAttribute, kSessionAttributes>& IntAttributes();
    std::array<SessionBoolAttribute, kSessionAttributes>& BoolAttributes();
    std::array<SessionStringAttribute, kSessionAttributes>& StringAttributes();
    bool HasBoolAttributes() const { return attributes_.bools != nullptr; }
    // The boolean set, made when missing (kept when present).
    std::array<SessionBoolAttribute, kSessionAttributes>& BoolAttributesKept();

protected:
    bool HasAnySet() const { return attributes_.ints || attributes_.bools || attributes_.strings; }
    SessionAttributes attributes_;
};

class PutGameSessionAttributesRequest final : public SessionAttributesRequest {
protected:
    WebApiJob Prepare() override;
};

// Writes the set boolean attributes into the current lobby's data.
class PatchGameSessionAttributesRequest final : public SessionAttributesRequest {
protected:
    WebApiJob Prepare() override;
};

class SetGameSessionPropertiesRequest final : public SessionIdRequest {
public:
    // Kind 0 an integer, 1 and 2 a block of at most 1024 bytes, 3 a byte.
    void SetKind(int32_t kind) { kind_ = kind; }
    void SetInt(int32_t value) { intValue_ = value; }

protected:
    WebApiJob Prepare() override;

private:
    int32_t kind_ = -1;
    int32_t intValue_ = 0;
};

class TouchGameSessionRequest final : public SessionIdRequest {
protected:
    WebApiJob Prepare() override;
};

class SendGameSessionMessageRequest final : public SessionIdRequest {
public:
    void SetRecipient(const NpAccountIdRecord& recipient) { recipient_ = recipient; }
    // Refused (left empty) when longer than the message takes.
    void SetText(const std::string& text);

protected:
    WebApiJob Prepare() override;

private:
    NpAccountIdRecord recipient_;
    std::string text_;
};
