// Where the lobby service keeps users, lobbies, member data and chat. One
// interface, two back-ends: SQLite (one file, one service process) and
// PostgreSQL (several service processes, on one machine or several, sharing
// one database). Every rule that must hold across processes (only the owner
// writes lobby data, a member writes only its own member data, the member
// limit, who may see and enter a private lobby, each user's bounds) is
// checked inside the back-end's transaction, so two processes cannot both
// let the last seat go.
//
// A user's bounds (LobbyLimits) keep one user from filling the storage or
// slowing everyone's lists: the lobbies it is in (those it owns included),
// and the bytes of lobby data of the lobbies it owns together with its
// member data in every lobby. A list reads the lobbies it may list through
// an index, in pages, and reads the data of the lobbies it returns only:
// lobbies that are not listed, and their data, cost it nothing.
//
// A change that members must hear about is published as a note; every service
// process sharing the storage takes the notes (its own included) and pushes
// the events to the members connected to it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/lobby/lobby_wire.h"

struct LobbyNote {
    uint16_t callback = 0;  // 505, 506 or 507
    uint64_t lobby = 0;
    uint64_t user = 0;      // the changed member, or the chat's sender
    uint64_t by = 0;        // who made a 506 change
    uint32_t value = 0;     // 506 change flags, or the 507 chat id
};

// Settings of the service (see the top).
struct LobbyLimits {
    uint32_t lobbies_per_user = 8;
    uint32_t data_bytes_per_user = 64 * 1024;
    // Members of a lobby may invite this many users to it.
    uint32_t invitations_per_lobby = 256;
    // A list looks at no more listed lobbies than this for its results, so
    // a list with filters that few lobbies pass stays a bounded request.
    uint32_t list_examined = 2000;
};

struct LobbyUserRecord {
    uint64_t id = 0;
    std::string name;
    uint32_t ipv4 = 0;
    uint16_t port = 0;
    std::string location;
};

class LobbyStorage {
public:
    virtual ~LobbyStorage() = default;

    // Signs user in: a user seen for the first time is kept with the hash of
    // its secret; a known one must bring the same secret. Its name and
    // endpoints are updated.
    virtual LobbyStatus SignIn(const LobbyUserRecord& user, const std::string& secretHash) = 0;
    virtual LobbyStatus GetUser(uint64_t id, LobbyUserRecord* out) = 0;

    // OverLimit when the owner is in as many lobbies as it may be.
    virtual LobbyStatus CreateLobby(uint64_t owner, uint8_t type, uint32_t limit, uint64_t* lobby) = 0;
    // NotInvited for a private lobby the user was not invited to, Full, or
    // OverLimit when the user is in as many lobbies as it may be.
    virtual LobbyStatus JoinLobby(uint64_t lobby, uint64_t user) = 0;
    // A member lets user (who may not have signed in yet) see and enter the
    // lobby; inviting twice is one invitation. NotMember, or OverLimit past
    // the lobby's invitations.
    virtual LobbyStatus Invite(uint64_t lobby, uint64_t member, uint64_t user) = 0;
    // The last member's leave deletes the lobby; an owner's leave hands the
    // lobby to the member who joined first after it.
    virtual LobbyStatus LeaveLobby(uint64_t lobby, uint64_t user) = 0;
    // The lobbies user is a member of.
    virtual std::vector<uint64_t> LobbiesOf(uint64_t user) = 0;
    // The whole lobby, for the service's own use (events to its members).
    virtual LobbyStatus GetLobby(uint64_t lobby, LobbyInfo* out) = 0;
    // The lobby as viewer may see it: whole for a member; for anyone else
    // who may see it (see lobby_wire.h) with the member ids only;
    // NotInvited for a private lobby viewer may not see.
    virtual LobbyStatus ReadLobby(uint64_t lobby, uint64_t viewer, LobbyInfo* out) = 0;
    // Public lobbies with a free seat that pass every filter, in creation
    // order, at most wanted of them, with their lobby data and member ids.
    virtual LobbyStatus ListLobbies(const std::vector<LobbyFilter>& filters, size_t wanted,
                                    std::vector<LobbyInfo>* out) = 0;

    // TooLarge past the lobby's or member's own bound, OverLimit past the
    // user's.
    virtual LobbyStatus SetLobbyData(uint64_t lobby, uint64_t user, const std::string& key, const std::string& value) = 0;
    virtual LobbyStatus SetMemberData(uint64_t lobby, uint64_t user, const std::string& key, const std::string& value) = 0;
    virtual LobbyStatus AddChat(uint64_t lobby, uint64_t sender, const std::string& message, uint32_t* chatId) = 0;
    virtual LobbyStatus GetChat(uint64_t lobby, uint32_t chatId, uint64_t* sender, std::string* message) = 0;

    // Publishes a note to every service process on this storage.
    virtual void Publish(const LobbyNote& note) = 0;
    // A descriptor that becomes readable when notes from other processes
    // wait, or -1 when there are none such.
    virtual int NoteDescriptor() = 0;
    virtual void TakeNotes(std::vector<LobbyNote>* out) = 0;
};

// Opens a back-end by its location: "postgresql://..." or a libpq key=value
// string ("host=... dbname=...") picks PostgreSQL; anything else is an
// SQLite file. null with the reason when it cannot be opened.
std::unique_ptr<LobbyStorage> LobbyStorage_Open(const std::string& location, std::string* error,
                                               const LobbyLimits& limits = {});
std::unique_ptr<LobbyStorage> LobbyStorage_OpenSqlite(const std::string& path, std::string* error,
                                                     const LobbyLimits& limits = {});
std::unique_ptr<LobbyStorage> LobbyStorage_OpenPostgres(const std::string& connection, std::string* error,
                                                       const LobbyLimits& limits = {});
