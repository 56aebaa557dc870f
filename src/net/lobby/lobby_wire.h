// The lobby service's wire format: what a game process and the service say
// to each other over one TCP connection.
//
// Every message is a frame: a little-endian u32 body length, then the body.
// A body starts with its kind (u8) and, for requests and replies, the
// request's serial (u32 LE), which the reply repeats. Fields follow in order:
// integers little-endian, strings and byte runs as a u16 LE length and that
// many bytes. A request frame holds at most kLobbyMaxRequestBytes; the
// service's frames (a lobby list carries every listed lobby's data) at most
// kLobbyMaxReplyBytes. A reader that meets a frame past its bound, a field
// past the body's end or bytes left over after the last field treats the
// whole connection as broken: nothing a broken frame says is acted on.
//
// Request bodies after kind and serial:
//   SignIn        u64 user, bytes secret (32), str name, u32 udp ipv4,
//                 u16 udp port, str ping location
//   CreateLobby   u8 type, u32 member limit
//   JoinLobby / LeaveLobby / GetLobby   u64 lobby
//   ListLobbies   u16 filter count, each: u8 kind (0 text, 1 number),
//                 str key, str text or i64 number, i8 comparison; u32 max
//   SetLobbyData  u64 lobby, str key, str value
//   SetMemberData u64 lobby, u64 user, str key, str value
//   SendChat      u64 lobby, bytes message
//   GetUser       u64 user
//   ServerTime    (nothing)
//   InviteToLobby u64 lobby, u64 invited user
// A reply is kind Reply, the serial, an i32 status (LobbyStatus) and, when
// the status is Ok: SignIn nothing; CreateLobby / JoinLobby a lobby; GetLobby
// a lobby; ListLobbies u16 count and that many lobbies; SendChat u32 chat id;
// GetUser str name; ServerTime i64 unix seconds; the rest nothing.
// A lobby is: u64 id, u64 owner, u8 type, u32 limit, u16 data count with
// (str key, str value) pairs, u16 member count, each member u64 id, str name,
// u32 ipv4, u16 port, str location, u16 data count with pairs. Only members
// get the members' names, endpoints, locations and data; anyone else gets
// the member ids alone (a list, or GetLobby of a lobby it may see).
//
// Who may see and enter a lobby, by its type:
//   public (2)          listed while it has a free seat; anyone may read it
//                       and enter it
//   invisible (3)       never listed; whoever knows its id may read it and
//                       enter it
//   private (0) and     never listed; only its members and the users a member
//   friends-only (1)    invited (InviteToLobby) may read it and enter it; the
//                       service keeps no friend lists, so friends-only is
//                       private
// Lobby ids are not handed out in order: whoever knows some cannot work out
// another's.
// An event is kind Event, then u16 callback number and:
//   505 lobby data changed: u64 lobby, u64 changed member (the lobby's id for lobby
//       data), u8 present, then the lobby when present (a lobby that is gone
//       has none)
//   506 member entered/left: u64 lobby, u64 changed user, u64 making change,
//       u32 change flags
//   507 chat message: u64 lobby, u64 sender, u32 chat id, bytes message
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr size_t kLobbyMaxRequestBytes = 16 * 1024;
constexpr size_t kLobbyMaxReplyBytes = 8 * 1024 * 1024;
constexpr size_t kLobbySecretBytes = 32;
constexpr size_t kLobbyMaxNameBytes = 64;
constexpr size_t kLobbyMaxLocationBytes = 64;
constexpr size_t kLobbyMaxKeyBytes = 255;
constexpr size_t kLobbyMaxValueBytes = 8192;
// A lobby's data, keys and values together, and one member's.
constexpr size_t kLobbyMaxDataBytes = 32 * 1024;
constexpr size_t kLobbyMaxMemberDataBytes = 4 * 1024;
constexpr size_t kLobbyMaxChatBytes = 4096;
constexpr uint32_t kLobbyMaxMembers = 64;
constexpr size_t kLobbyMaxFilters = 16;
constexpr uint32_t kLobbyMaxListResults = 50;

// Ids as the store shapes them: users are universe 1, individual accounts,
// instance 1; lobbies universe 1, chat accounts with the lobby flag. A
// lobby's low kLobbyIdFreeBits (its account number and the instance bits
// below the lobby flag) are the service's to choose; its account number is
// never 0.
constexpr uint64_t kLobbyUserIdBase = 0x0110000100000000ull;
constexpr uint64_t kLobbyIdBase = 0x0184000000000000ull;
constexpr int kLobbyIdFreeBits = 49;
inline bool LobbyId_IsUser(uint64_t id) { return (id >> 32) == (kLobbyUserIdBase >> 32) && uint32_t(id) != 0; }
inline bool LobbyId_IsLobby(uint64_t id) {
    return (id >> kLobbyIdFreeBits) == (kLobbyIdBase >> kLobbyIdFreeBits) && uint32_t(id) != 0;
}

// Lobby types (see the table at the top).
constexpr uint8_t kLobbyTypePrivate = 0;
constexpr uint8_t kLobbyTypeFriendsOnly = 1;
constexpr uint8_t kLobbyTypePublic = 2;
constexpr uint8_t kLobbyTypeInvisible = 3;

enum class LobbyKind : uint8_t {
    SignIn = 1,
    CreateLobby,
    JoinLobby,
    LeaveLobby,
    ListLobbies,
    GetLobby,
    SetLobbyData,
    SetMemberData,
    SendChat,
    GetUser,
    ServerTime,
    InviteToLobby,
    Reply = 0x80,
    Event = 0x81,
    Board = 0x20,  // leaderboards and shared files (board_wire.h)
};

enum class LobbyStatus : int32_t {
    Ok = 0,
    NotSignedIn = 1,   // a request before a sign-in
    WrongSecret = 2,   // the user exists with another secret
    NotYours = 3,      // another user's id, or a lobby it does not own
    NotFound = 4,      // no such lobby or user
    Full = 5,          // the member limit is reached
    NotMember = 6,
    TooLarge = 7,      // the lobby's or member's data would pass its bound
    BadRequest = 8,    // a value out of its range
    Failed = 9,        // the storage failed
    AlreadySignedIn = 10,
    OverLimit = 11,    // the user is in as many lobbies, or keeps as much
                       // lobby and member data, as the service allows
    NotInvited = 12,   // a private lobby the user is neither in nor invited to
};

// What a status means, in words a player can be shown.
const char* LobbyStatus_Text(LobbyStatus status);

// Change flags of a 506.
constexpr uint32_t kLobbyMemberEntered = 1;
constexpr uint32_t kLobbyMemberLeft = 2;
constexpr uint32_t kLobbyMemberDisconnected = 4;

constexpr uint16_t kLobbyEventDataUpdate = 505;
constexpr uint16_t kLobbyEventChatUpdate = 506;
constexpr uint16_t kLobbyEventChatMessage = 507;

using LobbyKeyValues = std::vector<std::pair<std::string, std::string>>;

struct LobbyMember {
    uint64_t id = 0;
    std::string name;
    uint32_t ipv4 = 0;
    uint16_t port = 0;
    std::string location;
    LobbyKeyValues data;
};

struct LobbyInfo {
    uint64_t id = 0;
    uint64_t owner = 0;
    uint8_t type = 0;
    uint32_t limit = 0;
    LobbyKeyValues data;
    std::vector<LobbyMember> members;
};

// Comparisons of a list filter: the lobby's value against the filter's.
enum class LobbyComparison : int8_t { LessOrEqual = -2, Less = -1, Equal = 0, Greater = 1, GreaterOrEqual = 2, NotEqual = 3 };

struct LobbyFilter {
    bool numeric = false;
    std::string key;
    std::string text;
    int64_t number = 0;
    LobbyComparison comparison = LobbyComparison::Equal;
};

// A value as a whole number, as numeric filters read it: decimal digits with
// an optional '-', nothing else. false for any other text.
bool LobbyValue_Whole(std::string_view text, int64_t* out);
// Whether a lobby's data passes the filter. A numeric filter on a value that
// is not a whole number fails.
bool LobbyFilter_Matches(const LobbyFilter& filter, const LobbyKeyValues& data);
// The value of key, or nullptr.
const std::string* LobbyKeyValues_Find(const LobbyKeyValues& data, std::string_view key);
// Sets key to value (an empty value removes it).
void LobbyKeyValues_Set(LobbyKeyValues* data, std::string_view key, std::string_view value);
size_t LobbyKeyValues_Bytes(const LobbyKeyValues& data);

// A request as the service reads it; which fields a kind fills is in the
// table at the top.
struct LobbyRequest {
    LobbyKind kind = LobbyKind::ServerTime;
    uint32_t serial = 0;
    uint64_t lobby = 0;
    uint64_t user = 0;
    uint8_t type = 0;
    uint32_t count = 0;  // a member limit, or the most lobbies a list wants
    std::string key;
    std::string value;   // a data value, a chat message or a secret
    std::string name;
    uint32_t ipv4 = 0;
    uint16_t port = 0;
    std::string location;
    std::vector<LobbyFilter> filters;
    std::string board;   // a Board request's fields, as board_wire.h reads them
};

// Reads a request body. false when it is malformed: an unknown kind, a field
// past the end or past its bound, a secret of the wrong length, an unknown
// comparison, too many filters or bytes left over.
bool LobbyRequest_Read(const uint8_t* data, size_t size, LobbyRequest* out);

// Builds a body.
class LobbyWriter {
public:
    LobbyWriter& U8(uint8_t value);
    LobbyWriter& I8(int8_t value) { return U8(uint8_t(value)); }
    LobbyWriter& U16(uint16_t value);
    LobbyWriter& U32(uint32_t value);
    LobbyWriter& I32(int32_t value) { return U32(uint32_t(value)); }
    LobbyWriter& U64(uint64_t value);
    LobbyWriter& I64(int64_t value) { return U64(uint64_t(value)); }
    // Strings and byte runs longer than a u16 length can say are cut there;
    // every caller bounds them far below first.
    LobbyWriter& Str(std::string_view text);
    LobbyWriter& Lobby(const LobbyInfo& lobby);
    LobbyWriter& Append(const LobbyWriter& more);
    // The body behind its length prefix.
    std::vector<uint8_t> Frame() const;
    const std::vector<uint8_t>& Body() const { return body_; }

private:
    std::vector<uint8_t> body_;
};

// Reads a body; every read past the end sets the failure flag and gives 0 or
// an empty string, so a caller reads all fields and checks Ok() once.
class LobbyReader {
public:
    LobbyReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t U8();
    int8_t I8() { return int8_t(U8()); }
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return int32_t(U32()); }
    uint64_t U64();
    int64_t I64() { return int64_t(U64()); }
    // A string no longer than limit; a longer one fails the read.
    std::string Str(size_t limit);
    bool Lobby(LobbyInfo* out);
    // The bytes not read yet, all taken.
    std::string Rest();
    // Every byte read and none past the end.
    bool Done() const { return !failed_ && offset_ == size_; }
    bool Ok() const { return !failed_; }

private:
    const uint8_t* Take(size_t count);
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
    bool failed_ = false;
};

// Splits frames off the front of a byte stream.
class LobbyFrameBuffer {
public:
    explicit LobbyFrameBuffer(size_t maxBody) : maxBody_(maxBody) {}
    void Append(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
    // The next whole body, nothing while it is incomplete. A zero length or
    // one past the bound marks the stream broken for good.
    std::optional<std::vector<uint8_t>> Next();
    bool Broken() const { return broken_; }

private:
    size_t maxBody_;
    std::vector<uint8_t> bytes_;
    size_t start_ = 0;
    bool broken_ = false;
};
