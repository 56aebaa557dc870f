/*
 * Serves the lobby protocol from a single thread: a pass of the loop polls the sockets, accepts
 * newcomers, handles requests, closes what has ended and then delivers events. A request goes from
 * Read through HandleFrames to Handle, which asks the storage and queues the reply; changes that
 * members must hear of are published as notes and come back through Deliver, so a reply precedes
 * its own event on a connection. A failing connection is only marked closing, and while serving
 * Run alone erases it, so references held by callers stay valid. No lock is needed: Start fills
 * the state before the thread exists, and Stop joins it before cleaning up.
 */
#include "lobby_service/lobby_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/sha.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "lobby_service/board_service.h"
#include "lobby_service/lobby_storage.h"
#include "net/lobby/lobby_wire.h"
#include "platform/os/log.h"

namespace {

// Returns the 32 raw digest bytes, not hex text, so the result may contain zero bytes and has to
// be handled by its length. The storage compares it with the hash kept at the user's first
// sign-in, so hashing differently here would refuse the users already known.
std::string HashSecret(const std::string& secret) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

bool SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Keys are never empty; values may be (an empty value removes the key).
bool KeyFits(const std::string& key) { return !key.empty(); }

}  // namespace

// Belongs to the server's thread from the end of Start until Stop has joined that thread.
struct LobbyServer::State {
    struct Connection {
        int fd = -1;
        uint32_t peer_ipv4 = 0;
        uint64_t user = 0;  // 0 until signed in
        std::chrono::steady_clock::time_point opened;
        LobbyFrameBuffer in{kLobbyMaxRequestBytes};
        // Bytes queued but not yet taken by the socket, replies and events in the order they were
        // sent.
        std::vector<uint8_t> out;
        // Once set, nothing more is read or queued; the entry stays in the map until the sweep in
        // Run, which keeps the descriptor from being reused in the meantime.
        bool closing = false;
        // Its turn ended with requests perhaps still waiting.
        bool backlog = false;
        // Holds back requests only: events are still queued for a paused connection, up to
        // kMaxQueuedBytes. So reading stops at 1 MiB of unsent bytes, and the connection is closed
        // when a frame would take them past 64 MiB.
        bool Paused() const { return out.size() >= kPauseBytes; }
    };

    LobbyServerConfig config;
    std::unique_ptr<LobbyStorage> storage;
    std::unique_ptr<BoardStorage> boards;
    int listener = -1;
    // A pipe: Run polls the read end, Stop writes to the other. -1 marks an end that is not open.
    int wake[2] = {-1, -1};
    uint16_t port = 0;
    std::thread thread;
    // A std::map keeps references to its elements valid while others are inserted or erased, which
    // code holding a Connection& relies on.
    std::map<int, Connection> connections;  // by descriptor
    // An entry may point at a connection already marked closing, so look users up through SignedIn
    // rather than here.
    std::unordered_map<uint64_t, int> signedIn;  // user to descriptor

    void Run();
    void Accept();
    void Read(Connection& c);
    // Handles the whole frames read so far, while budget lasts; false when
    // the connection is to close.
    bool HandleFrames(Connection& c, int* budget);
    void Write(Connection& c);
    void Close(Connection& c);
    // false when the body is malformed: the connection is then closed.
    bool Handle(Connection& c, const std::vector<uint8_t>& body);
    void Reply(Connection& c, uint32_t serial, LobbyStatus status, const LobbyWriter* payload = nullptr);
    void Deliver();
    void DeliverOne(const LobbyNote& note);
    void Send(Connection& c, const std::vector<uint8_t>& frame);
    Connection* SignedIn(uint64_t user);
    void LeaveAll(uint64_t user);
};

LobbyServer::LobbyServer() : state_(std::make_unique<State>()) {}
LobbyServer::~LobbyServer() { Stop(); }

uint16_t LobbyServer::Port() const { return state_->port; }

// On failure error holds the reason and no thread is running. The thread is started last because
// Run uses the storage, the listener and the pipe from its first pass on.
bool LobbyServer::Start(const LobbyServerConfig& config, std::string* error) {
    State& s = *state_;
    s.config = config;
    s.storage = LobbyStorage_Open(config.storage, error, config.limits);
    if (!s.storage) return false;
    s.boards = BoardStorage_Open(config.storage, error);
    if (!s.boards) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(config.port);
    if (inet_pton(AF_INET, config.bind.c_str(), &address.sin_addr) != 1) {
        *error = "not a numeric IPv4 address: " + config.bind;
        return false;
    }
    s.listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Lets a restarted service bind its port again while connections of the previous run linger in
    // TIME_WAIT.
    setsockopt(s.listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t length = sizeof address;
    // The listener must not block, since Accept calls accept4 until it fails and would otherwise
    // hang the only serving thread. getsockname writes the bound address back, which is how a
    // configured port of 0 becomes the real one.
    if (s.listener < 0 || bind(s.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(s.listener, 128) != 0 || !SetNonBlocking(s.listener) ||
        getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 || pipe2(s.wake, O_CLOEXEC) != 0) {
        *error = "cannot listen on " + config.bind + ":" + std::to_string(config.port);
        Stop();
        return false;
    }
    s.port = ntohs(address.sin_port);
    s.thread = std::thread([&s] { s.Run(); });
    return true;
}

// May be called repeatedly, and after a failed Start: a thread that is not joinable, empty maps
// and descriptors of -1 are passed over. The destructor relies on this.
void LobbyServer::Stop() {
    State& s = *state_;
    if (s.thread.joinable()) {
        const char stop = 1;
        (void)!write(s.wake[1], &stop, 1);
        // From here on the caller's thread is the only one using the state.
        s.thread.join();
    }
    // Its users leave their lobbies, so members connected to other service
    // processes on the same database hear of it.
    for (auto& [fd, connection] : s.connections) {
        close(fd);
        if (connection.user != 0 && s.storage) s.LeaveAll(connection.user);
    }
    s.connections.clear();
    s.signedIn.clear();
    for (int* fd : {&s.listener, &s.wake[0], &s.wake[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    // Released after the connections, because LeaveAll above still needs the storage.
    s.storage.reset();
    s.boards.reset();
}

void LobbyServer::State::Run() {
    std::vector<pollfd> polled;
    for (;;) {
        polled.clear();
        // The first three slots are fixed, and connections follow from index 3. A NoteDescriptor
        // of -1 is fine here: poll ignores negative descriptors and reports nothing for them.
        polled.push_back({wake[0], POLLIN, 0});
        polled.push_back({listener, POLLIN, 0});
        polled.push_back({storage->NoteDescriptor(), POLLIN, 0});
        bool waiting = false;
        for (auto& [fd, c] : connections) {
            // A connection that does not read its replies is not read
            // either, until it does.
            const short events = short((c.Paused() ? 0 : POLLIN) | (c.out.empty() ? 0 : POLLOUT));
            polled.push_back({fd, events, 0});
            waiting |= c.backlog && !c.Paused();
        }
        // Wakes now and then to close connections that never signed in, and
        // at once when requests read before wait for their turn.
        if (poll(polled.data(), polled.size(), waiting ? 0 : connections.empty() ? -1 : 250) < 0) continue;
        if (polled[0].revents) return;
        if (polled[1].revents & POLLIN) Accept();
        for (size_t i = 3; i < polled.size(); ++i) {
            // Slots are matched by descriptor, not by position. Connections accepted just now are
            // not in polled and get their first turn in the next pass; their numbers cannot equal
            // a polled one, because those are all still open.
            auto it = connections.find(polled[i].fd);
            if (it == connections.end()) continue;
            Connection& c = it->second;
            // A backlog needs a turn even without new input: its requests already sit in the frame
            // buffer, where poll cannot see them.
            if ((polled[i].revents & (POLLIN | POLLHUP | POLLERR)) || (c.backlog && !c.Paused())) Read(c);
            if (polled[i].revents & POLLOUT) Write(c);
        }
        const auto now = std::chrono::steady_clock::now();
        for (auto& [fd, c] : connections)
            if (c.user == 0 && now - c.opened > std::chrono::milliseconds(config.sign_in_limit_ms)) c.closing = true;
        for (auto it = connections.begin(); it != connections.end();) {
            if (it->second.closing) {
                // Moved out and erased first, so the map no longer holds the connection when Close
                // gives its descriptor number back to the system.
                Connection gone = std::move(it->second);
                it = connections.erase(it);
                Close(gone);
            } else {
                ++it;
            }
        }
        // Notes published by this process and by others sharing the storage.
        Deliver();
    }
}

void LobbyServer::State::Accept() {
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        // Accepted and closed at once rather than left in the queue, where it would keep the
        // listener readable and make poll return again and again.
        if (connections.size() >= config.max_connections) {
            close(fd);
            continue;
        }
        const int on = 1;
        // Without this, small frames could be held back until earlier data is acknowledged.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Connection& c = connections[fd];
        c.fd = fd;
        c.peer_ipv4 = ntohl(from.sin_addr.s_addr);
        c.opened = std::chrono::steady_clock::now();
    }
}

// Gives the connection one turn of at most kRequestsPerTurn requests. With 10 requests arriving in
// one recv, the turns handle 4, 4 and 2: the first two end with the budget at 0 and set backlog,
// while the third has budget left, finds the socket empty and returns with backlog false.
void LobbyServer::State::Read(Connection& c) {
    if (c.closing) return;
    c.backlog = false;
    int budget = LobbyServer::kRequestsPerTurn;
    // Requests read in an earlier turn come first.
    if (!HandleFrames(c, &budget)) return;
    uint8_t buffer[16384];
    while (budget > 0 && !c.Paused()) {
        const ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            c.closing = true;
            c.out.clear();
            return;
        }
        // Nothing to read for now. Every whole frame was handled before this recv, so backlog
        // rightly stays false, and poll reports the next input.
        if (got < 0) return;
        c.in.Append(buffer, size_t(got));
        if (!HandleFrames(c, &budget)) return;
    }
    // The turn is over; what is left waits for the next one.
    c.backlog = true;
}

// The budget is shared with the caller and counts down over several calls within one turn. Pausing
// is checked before each frame, so a single large reply can already end the loop.
bool LobbyServer::State::HandleFrames(Connection& c, int* budget) {
    while (*budget > 0 && !c.Paused()) {
        std::optional<std::vector<uint8_t>> body = c.in.Next();
        if (!body) break;
        --*budget;
        if (!Handle(c, *body)) {
            c.closing = true;
            c.out.clear();
            return false;
        }
    }
    if (c.in.Broken()) {
        c.closing = true;
        c.out.clear();
        return false;
    }
    return true;
}

// Sends until the queue is empty or the socket is full. Of 100 queued bytes a send may take 60;
// the other 40 stay at the front, and Run asks for POLLOUT as long as any remain.
void LobbyServer::State::Write(Connection& c) {
    while (!c.out.empty()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // whose default action ends the whole process.
        const ssize_t sent = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
            c.closing = true;
            c.out.clear();
            return;
        }
        c.out.erase(c.out.begin(), c.out.begin() + sent);
    }
}

// Tries to write at once, so POLLOUT matters only for what the socket did not take. It may mark
// the connection closing but never erases it, so callers can go on using the reference.
void LobbyServer::State::Send(Connection& c, const std::vector<uint8_t>& frame) {
    if (c.closing) return;
    if (c.out.size() + frame.size() > LobbyServer::kMaxQueuedBytes) {
        Log_Line("lobby service: user %llx does not read its replies; its connection is closed",
                 static_cast<unsigned long long>(c.user));
        c.closing = true;
        c.out.clear();
        return;
    }
    c.out.insert(c.out.end(), frame.begin(), frame.end());
    Write(c);
}

void LobbyServer::State::Close(Connection& c) {
    close(c.fd);
    // While this connection was closing, its user may have signed in on another; the entry then
    // holds that descriptor and must stay.
    if (auto it = signedIn.find(c.user); it != signedIn.end() && it->second == c.fd) signedIn.erase(it);
    if (c.user != 0) LeaveAll(c.user);
}

// A note is published only for a lobby actually left. The disconnected flag tells this apart from
// a LeaveLobby request, which sends the left flag alone.
void LobbyServer::State::LeaveAll(uint64_t user) {
    for (uint64_t lobby : storage->LobbiesOf(user))
        if (storage->LeaveLobby(lobby, user) == LobbyStatus::Ok)
            storage->Publish({kLobbyEventChatUpdate, lobby, user, user, kLobbyMemberLeft | kLobbyMemberDisconnected});
}

// Treats a closing connection as absent, so its user can sign in anew before the sweep. Use the
// pointer at once; it dangles after the connection is erased.
LobbyServer::State::Connection* LobbyServer::State::SignedIn(uint64_t user) {
    auto it = signedIn.find(user);
    if (it == signedIn.end()) return nullptr;
    auto c = connections.find(it->second);
    return c == connections.end() || c->second.closing ? nullptr : &c->second;
}

void LobbyServer::State::Reply(Connection& c, uint32_t serial, LobbyStatus status, const LobbyWriter* payload) {
    LobbyWriter reply;
    reply.U8(uint8_t(LobbyKind::Reply)).U32(serial).I32(int32_t(status));
    // The payload goes out only with Ok, so Handle may fill it without checking the status first.
    if (payload && status == LobbyStatus::Ok) reply.Append(*payload);
    const std::vector<uint8_t> frame = reply.Frame();
    Send(c, frame);
}

// A refused request still gets a reply with its status and returns true; false is for what cannot
// be read or served at all.
bool LobbyServer::State::Handle(Connection& c, const std::vector<uint8_t>& body) {
    LobbyRequest request;
    if (!LobbyRequest_Read(body.data(), body.size(), &request)) return false;
    const uint32_t serial = request.serial;
    LobbyWriter payload;
    LobbyStatus status = LobbyStatus::Ok;

    if (request.kind == LobbyKind::SignIn) {
        LobbyUserRecord user{request.user, request.name, request.ipv4, request.port, request.location};
        // A client behind another address than it sees itself at is reached
        // at the address its connection came from.
        if (user.ipv4 == 0) user.ipv4 = c.peer_ipv4;
        if (c.user != 0 || !LobbyId_IsUser(user.id))
            status = LobbyStatus::BadRequest;
        else if (SignedIn(user.id))
            status = LobbyStatus::AlreadySignedIn;
        else
            status = storage->SignIn(user, HashSecret(request.value));
        if (status == LobbyStatus::Ok) {
            c.user = user.id;
            signedIn[user.id] = c.fd;
        }
        Reply(c, serial, status);
        return true;
    }

    const LobbyKind kind = request.kind;
    uint64_t lobby = request.lobby;
    const uint64_t user = request.user;
    const std::string& key = request.key;
    const std::string& value = request.value;
    const std::vector<LobbyFilter>& filters = request.filters;
    // One field with two uses: the member limit for CreateLobby, the most results for ListLobbies.
    const uint32_t maxResults = request.count;
    const uint8_t type = request.type;
    if (c.user == 0) {
        Reply(c, serial, LobbyStatus::NotSignedIn);
        return true;
    }
    if (kind == LobbyKind::Board) {
        status = BoardService_Handle(*boards, c.user, request.board, &payload);
        Reply(c, serial, status, &payload);
        return true;
    }
    const bool lobbyRequest = kind != LobbyKind::CreateLobby && kind != LobbyKind::ListLobbies &&
                              kind != LobbyKind::GetUser && kind != LobbyKind::ServerTime;
    if (lobbyRequest && !LobbyId_IsLobby(lobby)) {
        Reply(c, serial, LobbyStatus::NotFound);
        return true;
    }

    switch (kind) {
        case LobbyKind::CreateLobby: {
            if (type > 3 || maxResults < 1 || maxResults > kLobbyMaxMembers) {
                status = LobbyStatus::BadRequest;
                break;
            }
            status = storage->CreateLobby(c.user, type, maxResults, &lobby);
            LobbyInfo info;
            if (status == LobbyStatus::Ok) status = storage->GetLobby(lobby, &info);
            payload.Lobby(info);
            break;
        }
        case LobbyKind::JoinLobby: {
            status = storage->JoinLobby(lobby, c.user);
            LobbyInfo info;
            if (status == LobbyStatus::Ok) {
                // By the time the note is delivered the user is a member, so it receives its own
                // entering event too, after this reply.
                storage->Publish({kLobbyEventChatUpdate, lobby, c.user, c.user, kLobbyMemberEntered});
                status = storage->GetLobby(lobby, &info);
            }
            payload.Lobby(info);
            break;
        }
        case LobbyKind::LeaveLobby:
            status = storage->LeaveLobby(lobby, c.user);
            if (status == LobbyStatus::Ok)
                storage->Publish({kLobbyEventChatUpdate, lobby, c.user, c.user, kLobbyMemberLeft});
            break;
        case LobbyKind::GetLobby: {
            LobbyInfo info;
            status = storage->ReadLobby(lobby, c.user, &info);
            payload.Lobby(info);
            break;
        }
        case LobbyKind::ListLobbies: {
            std::vector<LobbyInfo> found;
            // 0 asks for as many as allowed, and larger counts are cut down to
            // kLobbyMaxListResults instead of being refused.
            const size_t wanted = std::min<size_t>(maxResults == 0 ? kLobbyMaxListResults : maxResults, kLobbyMaxListResults);
            status = storage->ListLobbies(filters, wanted, &found);
            payload.U16(uint16_t(found.size()));
            for (const LobbyInfo& info : found) payload.Lobby(info);
            break;
        }
        case LobbyKind::InviteToLobby:
            status = LobbyId_IsUser(user) ? storage->Invite(lobby, c.user, user) : LobbyStatus::BadRequest;
            break;
        case LobbyKind::SetLobbyData:
            status = KeyFits(key) ? storage->SetLobbyData(lobby, c.user, key, value) : LobbyStatus::BadRequest;
            // The lobby's own id in the user field marks lobby data; a member's change below
            // carries the member's id there.
            if (status == LobbyStatus::Ok) storage->Publish({kLobbyEventDataUpdate, lobby, lobby, c.user, 0});
            break;
        case LobbyKind::SetMemberData:
            if (user != c.user)
                status = LobbyStatus::NotYours;
            else
                status = KeyFits(key) ? storage->SetMemberData(lobby, c.user, key, value) : LobbyStatus::BadRequest;
            if (status == LobbyStatus::Ok) storage->Publish({kLobbyEventDataUpdate, lobby, c.user, c.user, 0});
            break;
        case LobbyKind::SendChat: {
            uint32_t chatId = 0;
            status = value.empty() ? LobbyStatus::BadRequest : storage->AddChat(lobby, c.user, value, &chatId);
            // The note carries only the chat id; DeliverOne fetches the text from the storage, in
            // whichever process delivers it.
            if (status == LobbyStatus::Ok) storage->Publish({kLobbyEventChatMessage, lobby, c.user, c.user, chatId});
            payload.U32(chatId);
            break;
        }
        case LobbyKind::GetUser: {
            LobbyUserRecord record;
            status = storage->GetUser(user, &record);
            payload.Str(record.name);
            break;
        }
        case LobbyKind::ServerTime: payload.I64(int64_t(std::time(nullptr))); break;
        default: return false;
    }
    Reply(c, serial, status, &payload);
    return true;
}

void LobbyServer::State::Deliver() {
    // Reading a lobby may take in further notes from the database, so this
    // runs until none wait: a note left behind would wait for the next wake.
    std::vector<LobbyNote> notes;
    for (storage->TakeNotes(&notes); !notes.empty(); notes.clear(), storage->TakeNotes(&notes))
        for (const LobbyNote& note : notes) DeliverOne(note);
}

// Builds one frame and sends it to the members connected to this process. Membership is read now,
// not when the note was published, so someone who has left since gets nothing.
void LobbyServer::State::DeliverOne(const LobbyNote& note) {
    LobbyInfo info;
    const bool present = storage->GetLobby(note.lobby, &info) == LobbyStatus::Ok;
    LobbyWriter event;
    event.U8(uint8_t(LobbyKind::Event)).U16(note.callback);
    if (note.callback == kLobbyEventDataUpdate) {
        event.U64(note.lobby).U64(note.user).U8(present ? 1 : 0);
        if (present) event.Lobby(info);
    } else if (note.callback == kLobbyEventChatUpdate) {
        event.U64(note.lobby).U64(note.user).U64(note.by).U32(note.value);
    } else if (note.callback == kLobbyEventChatMessage) {
        uint64_t sender = 0;
        std::string message;
        if (storage->GetChat(note.lobby, note.value, &sender, &message) != LobbyStatus::Ok) return;
        event.U64(note.lobby).U64(sender).U32(note.value).Str(message);
    } else {
        return;
    }
    const std::vector<uint8_t> frame = event.Frame();
    for (const LobbyMember& member : info.members)
        if (Connection* c = SignedIn(member.id)) Send(*c, frame);
}
