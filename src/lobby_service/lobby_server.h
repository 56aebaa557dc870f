// The lobby service: a TCP server that signs clients in as one user each,
// answers their requests against the lobby storage and pushes lobby events
// (505, 506, 507) to the members connected to it.
//
// - A connection's first request must sign it in: the user id with the
//   secret that user keeps in its folder, within the sign-in time limit. The storage remembers the hash of
//   the secret a user first came with and refuses any other; a user signed
//   in on one connection of this process is refused on a second.
// - A connection acts only as its user: a request naming another user's id
//   is refused, and the lobby rules (only the owner writes lobby data, a
//   member writes only its own member data, the member limit, who may see
//   and enter a private lobby, each user's bounds) are the storage's.
// - Requests are frames of at most kLobbyMaxRequestBytes. A frame that is
//   oversized or malformed, or a field past its bound, closes the connection
//   and changes nothing. A client that does not read its replies is closed
//   once kMaxQueuedBytes wait for it.
// - A closed connection leaves every lobby its user was in.
//
// Everything runs on the server's own thread, one request at a time, so
// every request is kept bounded (a list reads a page through an index, each
// user's lobbies and data are bounded) and the connections take turns: each
// gets at most kRequestsPerTurn requests handled before the others' turn,
// and one with kPauseBytes of replies unread is not served until it reads
// them. A client that sends many requests at once delays the others by a
// turn, not by all its requests. Start and Stop are for the thread that
// owns the server.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "lobby_service/lobby_storage.h"

struct LobbyServerConfig {
    std::string bind = "127.0.0.1";  // numeric IPv4
    uint16_t port = 0;               // 0: the system picks one
    std::string storage;             // see LobbyStorage_Open
    size_t max_connections = 4096;
    // A connection that has not signed in by then is closed, so idle
    // connections cannot hold the slots.
    int32_t sign_in_limit_ms = 10000;
    LobbyLimits limits = {};
};

class LobbyServer {
public:
    static constexpr size_t kMaxQueuedBytes = 64 * 1024 * 1024;
    static constexpr int kRequestsPerTurn = 4;
    static constexpr size_t kPauseBytes = 1024 * 1024;

    LobbyServer();
    ~LobbyServer();
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    // Opens the storage, binds and starts serving; false with the reason.
    bool Start(const LobbyServerConfig& config, std::string* error);
    void Stop();
    // The port it listens on.
    uint16_t Port() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
