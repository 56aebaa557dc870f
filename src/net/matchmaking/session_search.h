// Requests that find game sessions (rooms) and read them.
//
// SessionSearchRequest asks the lobby service for lobbies whose search
// attributes meet the conditions and hands back their session ids: at most
// 20 lobbies are looked at whatever the result count asks for, and the local
// user's own lobby is never reported.
//
// GameSessionsReadRequest reads the lobby data of given sessions into
// records: owner and display name, member limit, members, custom data and
// search attributes. Other users write this data, so every decode is bounded
// by the record's buffers. A lobby whose data the service refuses is left
// out; a lobby without a member limit, or with more members than the record
// has room for, ends the read with -9993.
//
// Every wait has a time limit: 10 s for the service's answers, 3 s for a
// display name (read as it stands afterwards).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/game_session_requests.h"
#include "services/webapi_request.h"

// A search condition: operator 0 leaves the entry unused; 1 equal, 2 not
// equal, 3 greater than, 4 less than, 5 greater or equal, 6 less or equal
// (anything else: equal).
struct SessionSearchCondition {
    int32_t op = 0;
    int32_t attribute = 0;  // the key number: 7-16 integer, 17-26 boolean, 27-36 string
    int32_t type = 0;       // 1 integer, 2 boolean, 3 string
    int32_t intValue = 0;
    int32_t boolValue = 0;  // true when nonzero
    char text[kSessionStringAttributeBytes] = {};
};

constexpr int kSessionSearchConditions = 11;
constexpr int32_t kSessionSearchDefaultResults = 20;
constexpr int32_t kSessionSearchMaxResults = 50;
// Lobbies looked at per search.
constexpr int32_t kSessionSearchExamined = 20;

class SessionSearchRequest final : public WebApiRequest {
public:
    // Eleven unused conditions, replacing earlier ones.
    void ResetConditions();
    // false for an index outside the list (or no list).
    bool SetCondition(int index, const SessionSearchCondition& condition);
    bool SetIntCondition(int index, int32_t op, int32_t value);
    bool SetBoolCondition(int index, int32_t op, bool value);
    bool SetStringCondition(int index, int32_t op, const std::string& text);
    // "RANK_MATCH" or "PLAYER_MATCH": required, at most 64 characters.
    void SetSearchIndex(const std::string& index) { searchIndex_ = index.substr(0, kSessionRoomTypeChars); }
    // 1 to 50; anything else is 20.
    void SetMaxResults(int32_t count);
    int32_t MaxResults() const { return maxResults_; }
    // The session ids found, once the request has ended.
    std::vector<std::string> Results() const;
    // The conditions in their slots (empty until ResetConditions).
    const std::vector<SessionSearchCondition>& Conditions() const { return conditions_; }

protected:
    WebApiJob Prepare() override;
    void Release() override;

private:
    std::vector<SessionSearchCondition> conditions_;
    std::string searchIndex_;
    int32_t maxResults_ = kSessionSearchDefaultResults;
    std::shared_ptr<std::vector<std::string>> results_;
};

// The parts of a session record a read fills.
enum : uint32_t {
    kSessionReadOwner = 0x02,
    kSessionReadCustomData1 = 0x04,
    kSessionReadCustomData2 = 0x08,
    kSessionReadMaxMembers = 0x10,
    kSessionReadMembers = 0x20,
    kSessionReadAttributes = 0x80,
};

struct GameSessionMember {
    uint64_t id = 0;
    std::string name;  // at most 40 characters
};

struct GameSessionRecord {
    std::string sessionId;
    uint64_t owner = 0;
    std::string ownerName;  // at most 40 characters
    int32_t maxMembers = 0;
    std::vector<GameSessionMember> members;
    // The custom-data blocks as their owner wrote them (zeros behind), their
    // sizes, and whether both texts were whole hexadecimal (a room whose
    // text is not has empty blocks and cannot be offered).
    std::array<uint8_t, kSessionCustomDataBytes> customData1{};
    std::array<uint8_t, kSessionCustomDataBytes> customData2{};
    uint16_t customData1Size = 0;
    uint16_t customData2Size = 0;
    bool customDataValid = true;
    std::array<SessionIntAttribute, kSessionAttributes> ints{};
    std::array<SessionBoolAttribute, kSessionAttributes> bools{};
    std::array<SessionStringAttribute, kSessionAttributes> strings{};
    bool filled = false;
};

class GameSessionsReadRequest final : public WebApiRequest {
public:
    // The sessions to read, in order; at most 36 characters of each id.
    void SetSessionIds(const std::vector<std::string>& ids);
    // The parts to fill and how many members a record takes. false without
    // sessions.
    bool SetResponseFlags(uint32_t flags, int32_t memberCapacity);
    // The records, to be read once the request has ended; Found gives those
    // filled, in record order.
    const std::vector<GameSessionRecord>& Records() const { return *records_; }
    std::vector<const GameSessionRecord*> Found() const;

protected:
    WebApiJob Prepare() override;

private:
    std::shared_ptr<std::vector<GameSessionRecord>> records_ = std::make_shared<std::vector<GameSessionRecord>>();
    uint32_t flags_ = 0;
    int32_t memberCapacity_ = 0;
};
