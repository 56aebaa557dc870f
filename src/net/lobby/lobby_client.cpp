/*
 * Keeps one TCP connection to a lobby service and a local mirror of lobbies, members, names and
 * chat, which the getters read without waiting for the network. A call builds a request body and
 * queues it under the lock; one I/O thread connects when something is queued, stamps a serial,
 * sends, and matches replies to pending completions by that serial. Completions run on the I/O
 * thread, update the mirror under the lock and post results and events through the store's
 * callback queue. Socket, serials and pending calls belong to the I/O thread, which the destructor
 * stops and joins.
 */
#include "net/lobby/lobby_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/os/folders.h"
#include "platform/os/log.h"
#include "platform/store/store.h"

namespace {

// Deadlines are measured on the steady clock, so a change of the system time neither expires
// pending calls early nor keeps them alive.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A status without an enter code of its own, such as Failed or OverLimit, becomes the general
// error.
uint32_t EnterResponse(LobbyStatus status) {
    switch (status) {
        case LobbyStatus::Ok: return kLobbyEnterSuccess;
        case LobbyStatus::NotFound: return kLobbyEnterDoesNotExist;
        case LobbyStatus::NotInvited: return kLobbyEnterNotAllowed;
        case LobbyStatus::Full: return kLobbyEnterFull;
        default: return kLobbyEnterError;
    }
}

// A request's body up to its serial, which the I/O thread fills in.
LobbyWriter RequestBody(LobbyKind kind) {
    // The body opens with one kind byte and four serial bytes. A frame puts four bytes ahead of
    // the body, so the kind sits at frame[4] and the serial at frame[5] to frame[8], where Run
    // writes it. A change to this layout has to be made in Run as well.
    LobbyWriter body;
    body.U8(uint8_t(kind)).U32(0);
    return body;
}

}  // namespace

// Ownership is shared so that a posted callback can outlive the LobbyClient: the posting helpers
// capture a shared_ptr to the State. Completions capture it bare instead, because they run on the
// I/O thread, which the client's destructor joins before giving up its share.
struct LobbyClient::State : std::enable_shared_from_this<LobbyClient::State> {
    // What to do with a reply: status, the payload behind it (null when the call
    // failed for want of a connection) and whether it was an I/O failure.
    using Completion = std::function<void(LobbyStatus status, LobbyReader* payload, bool ioFailure)>;

    struct Outgoing {
        std::vector<uint8_t> frame;
        Completion complete;  // empty for calls that want no answer
    };

    // A request that has its serial and waits for a reply. It leaves the map by reply, deadline or
    // disconnect, whichever comes first, and it is taken out before its completion runs, so one
    // call cannot complete twice.
    struct Pending {
        // In milliseconds on the NowMs clock; the call expires once now has reached this value.
        int64_t deadline = 0;
        Completion complete;
    };

    // A received chat message, kept because the chat event carries only its id; the game fetches
    // the bytes afterwards with GetLobbyChatEntry.
    struct ChatEntry {
        uint64_t lobby = 0;
        uint32_t id = 0;
        uint64_t sender = 0;
        std::string bytes;
    };

    LobbyClientConfig config;

    mutable std::mutex lock;
    std::deque<Outgoing> queue;
    // The mirror. It also holds lobbies that were only listed or asked about, so an entry here
    // does not mean membership; joined decides that.
    std::map<uint64_t, LobbyInfo> lobbies;
    std::set<uint64_t> joined;
    // Ids in the order of the latest list reply, which is what GetLobbyByIndex counts through.
    std::vector<uint64_t> list;
    // Filters gathered for the next RequestLobbyList, which takes them and leaves the set empty
    // for the one after.
    std::vector<LobbyFilter> filters;
    uint32_t listCount = 0;
    // Names learned from lobby forms and user replies. They are kept apart from the lobbies, so a
    // name stays known after its lobby has left the mirror.
    std::map<uint64_t, std::string> names;
    std::deque<ChatEntry> chat;
    std::set<uint64_t> live;  // handles whose results have not run or been cancelled
    // This client's lobby and member data writes the service has not
    // answered, oldest first.
    struct OwnWrite {
        uint64_t id = 0;
        uint64_t lobby = 0;
        // True for this user's member data, false for data of the lobby itself; Mirror uses it to
        // choose where the value is laid back.
        bool member = false;
        std::string key, value;
    };
    std::vector<OwnWrite> unanswered;
    uint64_t nextWrite = 1;
    uint64_t nextHandle = 1;
    int64_t clockOffset = 0;  // service time minus this machine's
    LobbyStatus lastRefusal = LobbyStatus::Ok;
    LobbyEventHandlers handlers;

    // The I/O thread's own.
    int fd = -1;
    uint32_t nextSerial = 1;
    std::map<uint32_t, Pending> pending;
    LobbyFrameBuffer in{kLobbyMaxReplyBytes};
    // True from an accepted sign-in until Disconnect, so it is still false while the socket is
    // open and the sign-in unanswered. Atomic because Connected reads it without the lock.
    std::atomic<bool> connected{false};
    // The service's answer to the last sign-in, while it refused it.
    std::atomic<LobbyStatus> signInRefusal{LobbyStatus::Ok};
    std::atomic<bool> stop{false};
    // A pipe whose read end the I/O thread polls beside the socket, so a newly queued call
    // interrupts its wait.
    int wake[2] = {-1, -1};
    std::thread thread;

    void Run();
    bool Connect();
    void Disconnect(int32_t callback);
    void HandleFrame(const std::vector<uint8_t>& body);
    void HandleEvent(LobbyReader& in);

    void Enqueue(LobbyWriter& body, Completion complete);
    // The write may fail without harm to the signal: the pipe does not block, and when it is full
    // the bytes already in it wake the I/O thread just as well.
    void Wake() {
        const char one = 1;
        (void)!write(wake[1], &one, 1);
    }
    uint64_t NewHandle() {
        std::lock_guard<std::mutex> guard(lock);
        const uint64_t handle = nextHandle++;
        live.insert(handle);
        return handle;
    }
    // Runs fn on the game thread unless the call was cancelled first.
    void PostResult(uint64_t handle, std::function<void()> fn) {
        auto self = shared_from_this();
        Store_PostCallback([self, handle, fn = std::move(fn)] {
            {
                std::lock_guard<std::mutex> guard(self->lock);
                // Erasing the handle is both the test for a cancel and the end of the handle.
                // CancelCall erases it too, so whichever comes first wins: after a cancel, erase
                // returns 0 here and fn is dropped.
                if (self->live.erase(handle) == 0) return;
            }
            // The lock is released by now, so the callback may call the client again; the mutex is
            // not recursive, and holding it here would deadlock.
            fn();
        });
    }
    // The handler is looked up when the callback runs, not when the event is posted, so a handler
    // set or replaced in between gets the event. It is copied under the lock and called outside
    // it, which lets it call the client or replace the handlers.
    template <typename Event>
    void PostEvent(std::function<void(const Event&)> LobbyEventHandlers::*which, Event event) {
        auto self = shared_from_this();
        Store_PostCallback([self, which, event] {
            std::function<void(const Event&)> handler;
            {
                std::lock_guard<std::mutex> guard(self->lock);
                handler = self->handlers.*which;
            }
            if (handler) handler(event);
        });
    }
    void PostConnection(int32_t callback) {
        auto self = shared_from_this();
        Store_PostCallback([self, callback] {
            std::function<void(int32_t)> handler;
            {
                std::lock_guard<std::mutex> guard(self->lock);
                handler = self->handlers.connection;
            }
            if (handler) handler(callback);
        });
    }
    void PostPersona(uint64_t user) {
        auto self = shared_from_this();
        Store_PostCallback([self, user] {
            std::function<void(uint64_t)> handler;
            {
                std::lock_guard<std::mutex> guard(self->lock);
                handler = self->handlers.persona_changed;
            }
            if (handler) handler(user);
        });
    }
    // Notes and logs a call the service answered with a refusal (an I/O
    // failure is no refusal: the connection handler reports it).
    void Refused(const char* what, uint64_t lobby, LobbyStatus status, bool io) {
        if (io || status == LobbyStatus::Ok) return;
        {
            std::lock_guard<std::mutex> guard(lock);
            lastRefusal = status;
        }
        // A lobby of 0 means the call concerned no existing lobby, and the log line then has no
        // number: "creating a lobby was refused", against "entering lobby 42 was refused".
        const std::string where = lobby ? " " + std::to_string(lobby) : std::string();
        Log_Line("lobby service: %s%s was refused: %s", what, where.c_str(), LobbyStatus_Text(status));
    }
    // Asks the service for a lobby this client is in again; its answer
    // replaces the mirror's form (from the I/O thread or any other).
    void Reread(uint64_t lobby) {
        LobbyWriter body = RequestBody(LobbyKind::GetLobby);
        body.U64(lobby);
        {
            std::lock_guard<std::mutex> guard(lock);
            queue.push_back(Outgoing{body.Frame(), [this, lobby](LobbyStatus status, LobbyReader* payload, bool) {
                                         LobbyInfo info;
                                         if (status != LobbyStatus::Ok || !payload || !payload->Lobby(&info)) return;
                                         std::lock_guard<std::mutex> guard(lock);
                                         // The client may have left the lobby while the request
                                         // was on its way; without this test the answer would put
                                         // it back into the mirror.
                                         if (joined.count(lobby)) Mirror(info);
                                     }});
        }
        Wake();
    }
    // Keeps one of this client's data writes until the service answers it
    // (lock held); its number for the answer.
    uint64_t RememberWrite(uint64_t lobby, bool member, const std::string& key, const std::string& value) {
        // The caller must change the mirror under the same hold of the lock. Otherwise a form from
        // the service could land between the two steps and undo the new value with no record to
        // lay it back.
        unanswered.push_back(OwnWrite{nextWrite, lobby, member, key, value});
        return nextWrite++;
    }
    // A completion for a data write: the write is no longer held over the
    // mirror, a refused one is logged and the lobby read again, so the
    // mirror drops what the service did not take.
    Completion WriteAnswer(const char* what, uint64_t lobby, uint64_t write) {
        // The text behind what is captured as a pointer, so it must outlive the call; the callers
        // pass string literals. The write is taken out of unanswered before Reread is called,
        // since otherwise Mirror would lay the refused value over the fresh form again.
        return [this, what, lobby, write](LobbyStatus status, LobbyReader*, bool io) {
            {
                std::lock_guard<std::mutex> guard(lock);
                unanswered.erase(std::remove_if(unanswered.begin(), unanswered.end(),
                                                [&](const OwnWrite& w) { return w.id == write; }),
                                 unanswered.end());
            }
            Refused(what, lobby, status, io);
            if (!io && status != LobbyStatus::Ok) Reread(lobby);
        };
    }
    // Keeps a lobby's latest form and its members' names (lock held). The
    // service may send a form it read before this client's latest writes
    // reached it: those writes stay over it until they are answered, so a
    // value written here never goes back to an older one.
    void Mirror(const LobbyInfo& info) {
        // An empty name in a form does not wipe out one already known.
        for (const LobbyMember& member : info.members)
            if (!member.name.empty()) names[member.id] = member.name;
        LobbyInfo& kept = lobbies[info.id] = info;
        // Replayed oldest first, so the latest write to a key wins. If the service sends "a" for a
        // key while writes of "b" and then "c" are unanswered, the mirror ends at "c".
        for (const OwnWrite& write : unanswered) {
            if (write.lobby != info.id) continue;
            if (!write.member) {
                LobbyKeyValues_Set(&kept.data, write.key, write.value);
                continue;
            }
            for (LobbyMember& member : kept.members)
                if (member.id == config.user) LobbyKeyValues_Set(&member.data, write.key, write.value);
        }
    }
    // Call with the lock held and use the pointer only while it is held: the I/O thread may
    // replace or erase the entry as soon as it is released.
    const LobbyInfo* Find(uint64_t lobby) const {
        auto it = lobbies.find(lobby);
        return it == lobbies.end() ? nullptr : &it->second;
    }
};

LobbyClient::LobbyClient(const LobbyClientConfig& config) : state_(std::make_shared<State>()) {
    State& s = *state_;
    // Written before the thread starts and not changed afterwards, which is why config is read
    // elsewhere without the lock.
    s.config = config;
    if (!config.name.empty()) s.names[config.user] = config.name;
    // Without a pipe both ends stay -1. poll ignores a negative descriptor, so the client still
    // works, but a queued call may wait until the current poll times out, at most a second.
    if (pipe2(s.wake, O_CLOEXEC | O_NONBLOCK) != 0) s.wake[0] = s.wake[1] = -1;
    // Started last, because Run uses the config and the pipe at once. A bare pointer is enough, as
    // the destructor joins the thread while state_ still owns the State.
    s.thread = std::thread([state = state_.get()] { state->Run(); });
}

LobbyClient::~LobbyClient() {
    State& s = *state_;
    // stop is set before the wake-up, so the thread finds it true when poll returns. The pipe is
    // closed only after the join, because the thread reads from it until it ends.
    s.stop = true;
    s.Wake();
    s.thread.join();
    for (int fd : s.wake)
        if (fd >= 0) close(fd);
}

void LobbyClient::SetEventHandlers(LobbyEventHandlers handlers) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->handlers = std::move(handlers);
}

// Read without the lock, as config does not change after construction. The references returned by
// the next two getters stay valid as long as the State does.
uint64_t LobbyClient::UserId() const { return state_->config.user; }
const std::string& LobbyClient::PersonaName() const { return state_->config.name; }
const std::vector<uint64_t>& LobbyClient::BlockedUsers() const { return state_->config.blocked; }
bool LobbyClient::Connected() const { return state_->connected; }

LobbyStatus LobbyClient::SignInRefusal() const { return state_->signInRefusal; }

// Takes the lock itself, so it must not be called with the lock held. The completion later runs on
// the I/O thread, once, with an answer or with an I/O failure.
void LobbyClient::State::Enqueue(LobbyWriter& body, Completion complete) {
    {
        std::lock_guard<std::mutex> guard(lock);
        queue.push_back(Outgoing{body.Frame(), std::move(complete)});
    }
    Wake();
}

uint64_t LobbyClient::CreateLobby(int32_t type, int32_t limit, std::function<void(const LobbyCreatedResult&)> done) {
    State& s = *state_;
    const uint64_t handle = s.NewHandle();
    LobbyWriter body = RequestBody(LobbyKind::CreateLobby);
    // Values outside the wire's range are pulled to its edge: a type of 300 is sent as 255, a
    // limit of -1 as 0.
    body.U8(uint8_t(std::clamp(type, 0, 255))).U32(uint32_t(std::max(limit, 0)));
    s.Enqueue(body, [&s, handle, done](LobbyStatus status, LobbyReader* payload, bool io) {
        LobbyCreatedResult result;
        result.io_failure = io;
        result.status = status;
        // This is the result unless a lobby can be read below, so an Ok reply with an unreadable
        // lobby still ends as kLobbyCreateFailed.
        result.result = io ? kLobbyCreateNoConnection
                           : status == LobbyStatus::OverLimit ? kLobbyCreateLimitExceeded : kLobbyCreateFailed;
        LobbyInfo info;
        if (status == LobbyStatus::Ok && payload && payload->Lobby(&info)) {
            // The lobby is mirrored and joined before the result is posted, so the game's callback
            // can already read its data and write to it.
            std::lock_guard<std::mutex> guard(s.lock);
            s.Mirror(info);
            s.joined.insert(info.id);
            result.result = kLobbyCreateOk;
            result.lobby = info.id;
        }
        s.Refused("creating a lobby", 0, status, io);
        s.PostResult(handle, [done, result] { done(result); });
    });
    return handle;
}

uint64_t LobbyClient::JoinLobby(uint64_t lobby, std::function<void(const LobbyEnterResult&)> done) {
    State& s = *state_;
    const uint64_t handle = s.NewHandle();
    LobbyWriter body = RequestBody(LobbyKind::JoinLobby);
    body.U64(lobby);
    s.Enqueue(body, [&s, handle, lobby, done](LobbyStatus status, LobbyReader* payload, bool io) {
        LobbyEnterResult result;
        result.lobby = lobby;
        result.io_failure = io;
        result.status = status;
        result.response = io ? kLobbyEnterError : EnterResponse(status);
        s.Refused("entering lobby", lobby, status, io);
        LobbyInfo info;
        if (status == LobbyStatus::Ok && payload) {
            if (payload->Lobby(&info)) {
                std::lock_guard<std::mutex> guard(s.lock);
                s.Mirror(info);
                s.joined.insert(lobby);
            } else {
                // The service said Ok but its lobby could not be read. Without a form to mirror,
                // the lobby is not counted as joined and the call reports an error.
                result.response = kLobbyEnterError;
            }
        }
        s.PostResult(handle, [done, result] { done(result); });
    });
    return handle;
}

uint64_t LobbyClient::BoardCall(const BoardRequest& request,
                                std::function<void(LobbyStatus status, const std::string& payload, bool io)> done) {
    State& s = *state_;
    const uint64_t handle = s.NewHandle();
    LobbyWriter body = RequestBody(LobbyKind::Board);
    BoardRequest_Write(body, request);
    s.Enqueue(body, [&s, handle, done](LobbyStatus status, LobbyReader* payload, bool io) {
        // The payload is copied out here because the reader points into the received frame, which
        // is gone by the time the posted callback runs.
        std::string fields = payload && status == LobbyStatus::Ok ? payload->Rest() : std::string();
        if (io) status = LobbyStatus::Failed;
        s.PostResult(handle, [done, status, fields = std::move(fields), io] { done(status, fields, io); });
    });
    return handle;
}

uint64_t LobbyClient::RequestLobbyList(std::function<void(const LobbyMatchListResult&)> done) {
    State& s = *state_;
    const uint64_t handle = s.NewHandle();
    LobbyWriter body = RequestBody(LobbyKind::ListLobbies);
    {
        // The filters are written and cleared under one hold of the lock, so a filter added
        // meanwhile goes wholly into this request or wholly into the next.
        std::lock_guard<std::mutex> guard(s.lock);
        body.U16(uint16_t(s.filters.size()));
        for (const LobbyFilter& filter : s.filters) {
            // Each filter goes out as a numeric flag, the key, the number or the text, and the
            // comparison. The flag must come first, since it tells how the value after the key is
            // encoded.
            body.U8(filter.numeric ? 1 : 0).Str(filter.key);
            if (filter.numeric)
                body.I64(filter.number);
            else
                body.Str(filter.text);
            body.I8(int8_t(filter.comparison));
        }
        body.U32(s.listCount);
        s.filters.clear();
        s.listCount = 0;
    }
    s.Enqueue(body, [&s, handle, done](LobbyStatus status, LobbyReader* payload, bool io) {
        LobbyMatchListResult result;
        // A refusal also counts as an I/O failure here, so a caller can tell a search that failed
        // from one that found nothing.
        result.io_failure = io || status != LobbyStatus::Ok;
        std::vector<LobbyInfo> found;
        if (status == LobbyStatus::Ok && payload) {
            const uint16_t count = payload->U16();
            // The count comes from the service, so the loop also ends when the reader runs out: a
            // count of 500 over a short payload yields only the lobbies that could be read.
            for (uint16_t i = 0; i < count && payload->Ok(); ++i) {
                LobbyInfo info;
                if (payload->Lobby(&info)) found.push_back(std::move(info));
            }
        }
        {
            std::lock_guard<std::mutex> guard(s.lock);
            // Lobbies of earlier lists go, so searching for long does not
            // grow the mirror without end.
            for (uint64_t old : s.list)
                if (!s.joined.count(old)) s.lobbies.erase(old);
            // After a failed call found is empty, so the previous list goes as well and
            // GetLobbyByIndex returns 0 for any index.
            s.list.clear();
            for (const LobbyInfo& info : found) {
                s.list.push_back(info.id);
                // A listed lobby's members come without their data; a lobby
                // this client is in keeps its whole form.
                if (!s.joined.count(info.id)) s.Mirror(info);
            }
            result.count = uint32_t(s.list.size());
        }
        s.PostResult(handle, [done, result] { done(result); });
    });
    return handle;
}

// Only the result is dropped. The request is still sent and its reply still updates the mirror, so
// a cancelled JoinLobby can leave this client in the lobby.
void LobbyClient::CancelCall(uint64_t handle) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->live.erase(handle);
}

// A filter with a bad key, value or comparison is dropped without a sign to the caller, and so is
// one past kLobbyMaxFilters; the search then runs without it.
void LobbyClient::AddRequestLobbyListStringFilter(const std::string& key, const std::string& value, int32_t comparison) {
    if (key.empty() || key.size() > kLobbyMaxKeyBytes || value.size() > kLobbyMaxValueBytes || comparison < -2 ||
        comparison > 3)
        return;
    std::lock_guard<std::mutex> guard(state_->lock);
    if (state_->filters.size() < kLobbyMaxFilters)
        state_->filters.push_back(LobbyFilter{false, key, value, 0, LobbyComparison(comparison)});
}

void LobbyClient::AddRequestLobbyListNumericalFilter(const std::string& key, int64_t value, int32_t comparison) {
    if (key.empty() || key.size() > kLobbyMaxKeyBytes || comparison < -2 || comparison > 3) return;
    std::lock_guard<std::mutex> guard(state_->lock);
    if (state_->filters.size() < kLobbyMaxFilters)
        state_->filters.push_back(LobbyFilter{true, key, {}, value, LobbyComparison(comparison)});
}

void LobbyClient::AddRequestLobbyListResultCountFilter(int32_t count) {
    std::lock_guard<std::mutex> guard(state_->lock);
    // A negative count becomes 0, which is also the value when no count was asked for.
    state_->listCount = uint32_t(std::clamp<int32_t>(count, 0, int32_t(kLobbyMaxListResults)));
}

uint64_t LobbyClient::GetLobbyByIndex(int32_t index) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return index >= 0 && size_t(index) < state_->list.size() ? state_->list[size_t(index)] : 0;
}

void LobbyClient::LeaveLobby(uint64_t lobby) {
    if (!LobbyId_IsLobby(lobby)) return;
    State& s = *state_;
    {
        // The lobby goes from the mirror at once, without waiting for the service. The erase is
        // also the membership test, so a second call sends nothing.
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.joined.erase(lobby)) return;
        s.lobbies.erase(lobby);
    }
    LobbyWriter body = RequestBody(LobbyKind::LeaveLobby);
    body.U64(lobby);
    s.Enqueue(body, {});
}

bool LobbyClient::RequestLobbyData(uint64_t lobby) { return RequestLobbyData(lobby, nullptr); }

// True means the request was queued, not that it succeeded. answered runs on the I/O thread, ahead
// of the posted data_update event, so it must not block; it is called without the lock and may use
// the getters. Both report a failure too, with success false.
bool LobbyClient::RequestLobbyData(uint64_t lobby, std::function<void(bool success)> answered) {
    if (!LobbyId_IsLobby(lobby)) return false;
    State& s = *state_;
    LobbyWriter body = RequestBody(LobbyKind::GetLobby);
    body.U64(lobby);
    s.Enqueue(body, [&s, lobby, answered = std::move(answered)](LobbyStatus status, LobbyReader* payload, bool) {
        LobbyInfo info;
        const bool success = status == LobbyStatus::Ok && payload && payload->Lobby(&info);
        if (success) {
            std::lock_guard<std::mutex> guard(s.lock);
            s.Mirror(info);
        }
        if (answered) answered(success);
        // The lobby's id also stands in the member field, which marks the update as one of the
        // lobby and not of a single member.
        s.PostEvent(&LobbyEventHandlers::data_update, LobbyDataUpdate{lobby, lobby, success});
    });
    return true;
}

// An unknown lobby, a missing key and an empty value all give the empty string.
std::string LobbyClient::GetLobbyData(uint64_t lobby, const std::string& key) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    const LobbyInfo* info = state_->Find(lobby);
    const std::string* value = info ? LobbyKeyValues_Find(info->data, key) : nullptr;
    return value ? *value : std::string();
}

bool LobbyClient::SetLobbyData(uint64_t lobby, const std::string& key, const std::string& value) {
    State& s = *state_;
    if (key.empty() || key.size() > kLobbyMaxKeyBytes || value.size() > kLobbyMaxValueBytes) return false;
    uint64_t write = 0;
    {
        // Only the owner may write, and only while joined. The mirror takes the value before the
        // service has seen it, so GetLobbyData returns it at once; if the service refuses,
        // WriteAnswer has the lobby read again.
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.lobbies.find(lobby);
        if (it == s.lobbies.end() || !s.joined.count(lobby) || it->second.owner != s.config.user) return false;
        LobbyKeyValues_Set(&it->second.data, key, value);
        write = s.RememberWrite(lobby, false, key, value);
    }
    LobbyWriter body = RequestBody(LobbyKind::SetLobbyData);
    body.U64(lobby).Str(key).Str(value);
    s.Enqueue(body, s.WriteAnswer("lobby data of", lobby, write));
    return true;
}

bool LobbyClient::InviteUserToLobby(uint64_t lobby, uint64_t user) {
    State& s = *state_;
    if (!LobbyId_IsUser(user)) return false;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.joined.count(lobby)) return false;
    }
    LobbyWriter body = RequestBody(LobbyKind::InviteToLobby);
    body.U64(lobby).U64(user);
    // A refusal reaches the game only through LastRefusal; the true returned below says no more
    // than that the invitation was queued.
    s.Enqueue(body, [&s, lobby](LobbyStatus status, LobbyReader*, bool io) { s.Refused("an invitation to lobby", lobby, status, io); });
    return true;
}

// The latest refusal that went through Refused, or Ok if there was none. A later success does not
// reset it, and calls that skip Refused, such as lists and board calls, leave it as it was.
LobbyStatus LobbyClient::LastRefusal() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->lastRefusal;
}

std::string LobbyClient::GetLobbyMemberData(uint64_t lobby, uint64_t member, const std::string& key) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    const LobbyInfo* info = state_->Find(lobby);
    if (!info) return {};
    for (const LobbyMember& m : info->members) {
        if (m.id != member) continue;
        const std::string* value = LobbyKeyValues_Find(m.data, key);
        return value ? *value : std::string();
    }
    return {};
}

void LobbyClient::SetLobbyMemberData(uint64_t lobby, const std::string& key, const std::string& value) {
    State& s = *state_;
    if (key.empty() || key.size() > kLobbyMaxKeyBytes || value.size() > kLobbyMaxValueBytes) return;
    uint64_t write = 0;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.lobbies.find(lobby);
        if (it == s.lobbies.end() || !s.joined.count(lobby)) return;
        // If the mirrored form does not list this user yet, nothing changes here, but the write is
        // still remembered, and Mirror applies it once a form with this user arrives.
        for (LobbyMember& m : it->second.members)
            if (m.id == s.config.user) LobbyKeyValues_Set(&m.data, key, value);
        write = s.RememberWrite(lobby, true, key, value);
    }
    LobbyWriter body = RequestBody(LobbyKind::SetMemberData);
    body.U64(lobby).U64(s.config.user).Str(key).Str(value);
    s.Enqueue(body, s.WriteAnswer("member data in", lobby, write));
}

uint64_t LobbyClient::GetLobbyOwner(uint64_t lobby) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    const LobbyInfo* info = state_->Find(lobby);
    return info ? info->owner : 0;
}

int32_t LobbyClient::GetNumLobbyMembers(uint64_t lobby) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    const LobbyInfo* info = state_->Find(lobby);
    return info ? int32_t(info->members.size()) : 0;
}

// The members may change between a count and an index call, as each takes the lock anew; an index
// that is no longer in range gives 0. GetLobbyMembers copies the whole list under one lock for
// callers that need it consistent.
uint64_t LobbyClient::GetLobbyMemberByIndex(uint64_t lobby, int32_t index) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    const LobbyInfo* info = state_->Find(lobby);
    return info && index >= 0 && size_t(index) < info->members.size() ? info->members[size_t(index)].id : 0;
}

int32_t LobbyClient::GetLobbyMemberLimit(uint64_t lobby) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    const LobbyInfo* info = state_->Find(lobby);
    return info ? int32_t(info->limit) : 0;
}

std::vector<LobbyMember> LobbyClient::GetLobbyMembers(uint64_t lobby) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    const LobbyInfo* info = state_->Find(lobby);
    return info ? info->members : std::vector<LobbyMember>();
}

bool LobbyClient::SendLobbyChatMsg(uint64_t lobby, const void* data, size_t size) {
    State& s = *state_;
    // The size is passed on explicitly, so a message may contain zero bytes. As with other calls
    // without a completion, the true below means queued, and a refusal is not reported.
    if (!data || size == 0 || size > kLobbyMaxChatBytes) return false;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.joined.count(lobby)) return false;
    }
    LobbyWriter body = RequestBody(LobbyKind::SendChat);
    body.U64(lobby).Str(std::string_view(static_cast<const char*>(data), size));
    s.Enqueue(body, {});
    return true;
}

int32_t LobbyClient::GetLobbyChatEntry(uint64_t lobby, uint32_t chatId, uint64_t* sender, void* data, size_t size,
                                       uint8_t* type) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    for (const State::ChatEntry& entry : state_->chat) {
        if (entry.lobby != lobby || entry.id != chatId) continue;
        // A message longer than the buffer is cut: 20 bytes into a buffer of 8 copies 8 and
        // returns 8. The return value does not show that anything is missing. An entry that has
        // been dropped from the history returns 0.
        const size_t copied = std::min(size, entry.bytes.size());
        if (data) std::copy_n(entry.bytes.data(), copied, static_cast<char*>(data));
        if (sender) *sender = entry.sender;
        if (type) *type = 1;
        return int32_t(copied);
    }
    return 0;
}

// False means the name is already known and no persona event will follow. True means a request was
// queued; the event then comes even if the request fails, so a handler must be ready for an empty
// name.
bool LobbyClient::RequestUserInformation(uint64_t user) {
    State& s = *state_;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.names.count(user)) return false;
    }
    LobbyWriter body = RequestBody(LobbyKind::GetUser);
    body.U64(user);
    s.Enqueue(body, [&s, user](LobbyStatus status, LobbyReader* payload, bool) {
        if (status == LobbyStatus::Ok && payload) {
            std::string name = payload->Str(kLobbyMaxNameBytes);
            if (payload->Ok()) {
                std::lock_guard<std::mutex> guard(s.lock);
                s.names[user] = std::move(name);
            }
        }
        s.PostPersona(user);
    });
    return true;
}

std::string LobbyClient::GetFriendPersonaName(uint64_t user) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    auto it = state_->names.find(user);
    return it == state_->names.end() ? std::string() : it->second;
}

int64_t LobbyClient::GetServerRealTime() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    // Follows this machine's wall clock, so changing that clock shifts the result until
    // RefreshServerTime is answered again. Before the first answer the offset is 0 and this is
    // plain local time.
    return int64_t(std::time(nullptr)) + state_->clockOffset;
}

void LobbyClient::RefreshServerTime() {
    State& s = *state_;
    LobbyWriter body = RequestBody(LobbyKind::ServerTime);
    s.Enqueue(body, [&s](LobbyStatus status, LobbyReader* payload, bool) {
        if (status != LobbyStatus::Ok || !payload) return;
        const int64_t serverTime = payload->I64();
        if (!payload->Ok()) return;
        std::lock_guard<std::mutex> guard(s.lock);
        // With a service time of 1000 and a local time of 990 the offset is 10, and a local time
        // of 1050 later reads as 1060. The reply's travel time is not taken out.
        s.clockOffset = serverTime - int64_t(std::time(nullptr));
    });
}

void LobbyClient::SendRawForTest(const std::vector<uint8_t>& frame) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->queue.push_back(State::Outgoing{frame, {}});
    state_->Wake();
}

void LobbyClient::State::Run() {
    while (!stop) {
        std::deque<Outgoing> sending;
        {
            std::lock_guard<std::mutex> guard(lock);
            // The whole queue is taken in one step, so the lock is free while sending and callers
            // do not wait on the network.
            sending.swap(queue);
        }
        // A connection is opened only when there is something to send; after a disconnect the
        // thread stays idle until the next call. If it cannot be opened, the whole batch fails at
        // once.
        if (!sending.empty() && fd < 0 && !Connect()) {
            for (Outgoing& out : sending)
                if (out.complete) out.complete(LobbyStatus::Failed, nullptr, true);
            continue;
        }
        for (Outgoing& out : sending) {
            // Raw test frames carry no serial of their own.
            const bool request = out.frame.size() >= 9 && out.complete;
            const uint32_t serial = nextSerial++;
            if (request) {
                // Lowest byte first: serial 0x0102 puts 0x02 into frame[5] and 0x01 into frame[6].
                out.frame[5] = uint8_t(serial), out.frame[6] = uint8_t(serial >> 8);
                out.frame[7] = uint8_t(serial >> 16), out.frame[8] = uint8_t(serial >> 24);
                // Entered before the send, so that if the send fails, Disconnect finds this call
                // among the pending ones and completes it.
                pending[serial] = Pending{NowMs() + config.call_time_limit_ms, std::move(out.complete)};
            }
            // A partial send counts as a failure too, because the stream would be left in the
            // middle of a frame. MSG_NOSIGNAL makes a closed connection an error here instead of a
            // SIGPIPE, which by default ends the process.
            if (fd >= 0 && send(fd, out.frame.data(), out.frame.size(), MSG_NOSIGNAL) != ssize_t(out.frame.size()))
                Disconnect(kLobbyServersDisconnected);
        }
        int64_t wait = 1000;
        // Sleeps until the nearest deadline, for a second at most: 300 ms if a call expires in 300
        // ms, 0 if one is already overdue.
        for (const auto& [serial, p] : pending) wait = std::min(wait, std::max<int64_t>(p.deadline - NowMs(), 0));
        pollfd polled[2] = {{wake[0], POLLIN, 0}, {fd, POLLIN, 0}};
        poll(polled, fd >= 0 ? 2 : 1, int(wait));
        if (polled[0].revents & POLLIN) {
            char drain[64];
            // Emptied completely, or poll would keep returning at once. The pipe does not block,
            // so the read fails when nothing is left and the loop ends.
            while (read(wake[0], drain, sizeof drain) > 0) {
            }
        }
        if (fd >= 0 && (polled[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            uint8_t buffer[16384];
            // The socket itself is in blocking mode by now, so MSG_DONTWAIT keeps a false wake-up
            // from stopping the thread here.
            const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            // Zero bytes means the service closed the connection. EAGAIN and EINTR only mean there
            // is nothing to read at the moment.
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                Disconnect(kLobbyServersDisconnected);
            } else if (got > 0) {
                in.Append(buffer, size_t(got));
                // One read may bring several frames or only part of one; the rest stays buffered
                // for the next read. fd is tested each time because handling a frame can
                // disconnect, as a refused sign-in does.
                while (fd >= 0) {
                    auto body = in.Next();
                    if (!body) break;
                    HandleFrame(*body);
                }
                if (fd >= 0 && in.Broken()) Disconnect(kLobbyServersDisconnected);
            }
        }
        // Calls the service has not answered in time fail as if it were gone.
        // They are all taken out before any completes: a completion may
        // disconnect (an unanswered sign-in does), which ends every call
        // still pending.
        const int64_t now = NowMs();
        std::vector<Completion> expired;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->second.deadline > now) {
                ++it;
                continue;
            }
            expired.push_back(std::move(it->second.complete));
            it = pending.erase(it);
        }
        for (Completion& complete : expired) complete(LobbyStatus::Failed, nullptr, true);
    }
    if (fd >= 0) Disconnect(kLobbyServersDisconnected);
    // Calls queued but never sent are failed too, so their callers get a result even when the
    // client is being destroyed.
    std::deque<Outgoing> unsent;
    {
        std::lock_guard<std::mutex> guard(lock);
        unsent.swap(queue);
    }
    for (Outgoing& out : unsent)
        if (out.complete) out.complete(LobbyStatus::Failed, nullptr, true);
}

// Opens the socket and sends the sign-in without waiting for its answer. True therefore means only
// that requests may follow on the stream; connected is set later, when the sign-in is accepted.
// Runs on the I/O thread and can hold it for the connect time limit.
bool LobbyClient::State::Connect() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address are kept in host byte order in the config and converted here.
    address.sin_port = htons(config.service_port);
    address.sin_addr.s_addr = htonl(config.service_ipv4);
    bool ok = fd >= 0;
    if (ok && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        pollfd polled{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        // errno is tested first, before another call can change it. A socket also becomes writable
        // when the connect failed, so SO_ERROR has to tell the two apart.
        ok = errno == EINPROGRESS && poll(&polled, 1, config.connect_time_limit_ms) == 1 &&
             getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    if (!ok) {
        if (fd >= 0) close(fd);
        fd = -1;
        PostConnection(kLobbyServerConnectFailure);
        return false;
    }
    // Writes block, for at most the connect time limit.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) & ~O_NONBLOCK);
    // Milliseconds are split into seconds and microseconds: 2500 gives 2 and 500000.
    timeval limit{config.connect_time_limit_ms / 1000, (config.connect_time_limit_ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const int on = 1;
    // Requests are small, and TCP_NODELAY sends each at once instead of holding it back to join it
    // with later data.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    in = LobbyFrameBuffer(kLobbyMaxReplyBytes);

    const uint32_t serial = nextSerial++;
    LobbyWriter signIn;
    signIn.U8(uint8_t(LobbyKind::SignIn)).U32(serial).U64(config.user).Str(config.secret).Str(config.name);
    signIn.U32(config.udp_ipv4).U16(config.udp_port).Str(config.location);
    // The sign-in uses the same serials, deadline and reply path as other calls. If it fails
    // through Disconnect, its completion calls Disconnect again, which returns at once because fd
    // is already -1.
    pending[serial] = Pending{NowMs() + config.call_time_limit_ms, [this](LobbyStatus status, LobbyReader*, bool io) {
                                  // Only an answer from the service counts as a refusal; a lost
                                  // connection or a timeout clears an earlier one.
                                  signInRefusal = io ? LobbyStatus::Ok : status;
                                  if (status == LobbyStatus::Ok) {
                                      connected = true;
                                      PostConnection(kLobbyServersConnected);
                                      return;
                                  }
                                  if (!io)
                                      Log_Line("lobby service: the sign-in of user %llx was refused (status %d)",
                                               static_cast<unsigned long long>(config.user), int(status));
                                  Disconnect(kLobbyServerConnectFailure);
                              }};
    const std::vector<uint8_t> frame = signIn.Frame();
    if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size())) {
        Disconnect(kLobbyServerConnectFailure);
        return false;
    }
    return true;
}

// Does nothing when already disconnected, which lets completions call it freely and keeps one loss
// from being reported twice. The mirror's lobbies stay readable, but writes, chat and invitations
// fail because joined is emptied.
void LobbyClient::State::Disconnect(int32_t callback) {
    if (fd < 0) return;
    close(fd);
    fd = -1;
    connected = false;
    std::map<uint32_t, Pending> failed;
    // Moved out first, with fd already -1, because completions run in the loop below and one of
    // them may come back into Disconnect; pending must not change under the loop.
    failed.swap(pending);
    for (auto& [serial, p] : failed) p.complete(LobbyStatus::Failed, nullptr, true);
    {
        // Without the service, no lobby is held any more.
        std::lock_guard<std::mutex> guard(lock);
        joined.clear();
    }
    PostConnection(callback);
}

// Takes one whole body from the I/O thread: an event goes to HandleEvent, a reply carries serial,
// status and payload. A frame that is neither, or is too short for those fields, ends the
// connection, since the stream can no longer be relied on.
void LobbyClient::State::HandleFrame(const std::vector<uint8_t>& body) {
    LobbyReader reader(body.data(), body.size());
    const auto kind = LobbyKind(reader.U8());
    if (kind == LobbyKind::Event) {
        HandleEvent(reader);
        return;
    }
    const uint32_t serial = reader.U32();
    const auto status = LobbyStatus(reader.I32());
    auto it = pending.find(serial);
    if (kind != LobbyKind::Reply || !reader.Ok()) {
        Disconnect(kLobbyServersDisconnected);
        return;
    }
    // An answer can come after its call has expired at the deadline; the serial is then unknown
    // and the reply is dropped.
    if (it == pending.end()) return;
    Completion complete = std::move(it->second.complete);
    // Erased before the completion runs, because that may disconnect and swap pending away,
    // leaving the iterator invalid.
    pending.erase(it);
    // The reader now stands just behind the status. It and the bytes it reads last only for this
    // call, so completions copy what they keep.
    complete(status, &reader, false);
}

// Events come unasked and have no serial. One that cannot be read is dropped without ending the
// connection, and one with an unknown number is ignored. The mirror is changed before the event is
// posted, so a handler reads the new state.
void LobbyClient::State::HandleEvent(LobbyReader& reader) {
    const uint16_t callback = reader.U16();
    if (callback == kLobbyEventDataUpdate) {
        LobbyDataUpdate update;
        update.lobby = reader.U64();
        update.member = reader.U64();
        // Without a form the event reports success as false and the mirrored lobby is left as it
        // is.
        const bool present = reader.U8() != 0;
        LobbyInfo info;
        if (present && !reader.Lobby(&info)) return;
        update.success = present;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (present) Mirror(info);
        }
        PostEvent(&LobbyEventHandlers::data_update, update);
    } else if (callback == kLobbyEventChatUpdate) {
        LobbyChatUpdate update;
        update.lobby = reader.U64();
        update.changed = reader.U64();
        update.making_change = reader.U64();
        update.state = reader.U32();
        if (!reader.Done()) return;
        {
            std::lock_guard<std::mutex> guard(lock);
            auto it = lobbies.find(update.lobby);
            // A state without the entered bit means the member is gone, and no new form is needed
            // to take it out.
            if (it != lobbies.end() && (update.state & kLobbyMemberEntered) == 0) {
                auto& members = it->second.members;
                members.erase(std::remove_if(members.begin(), members.end(),
                                             [&](const LobbyMember& m) { return m.id == update.changed; }),
                              members.end());
            }
        }
        // A member that entered comes with its data in the 505 that follows;
        // ask for it so the mirror holds the new member.
        if (update.state & kLobbyMemberEntered) Reread(update.lobby);
        PostEvent(&LobbyEventHandlers::chat_update, update);
    } else if (callback == kLobbyEventChatMessage) {
        ChatEntry entry;
        entry.lobby = reader.U64();
        entry.sender = reader.U64();
        entry.id = reader.U32();
        entry.bytes = reader.Str(kLobbyMaxChatBytes);
        if (!reader.Done()) return;
        {
            std::lock_guard<std::mutex> guard(lock);
            // Stored before the event is posted, so the handler can look the entry up. Only the
            // newest kChatEntriesKept messages are held, over all lobbies together, and the oldest
            // goes first.
            chat.push_back(entry);
            if (chat.size() > kChatEntriesKept) chat.pop_front();
        }
        PostEvent(&LobbyEventHandlers::chat_message, LobbyChatMessage{entry.lobby, entry.sender, 1, entry.id});
    }
}

// Returns this user's stored secret, making and storing a random one the first time. An empty
// string means failure, and a new secret is returned only once it is on disk under its final name,
// so later runs read the same one.
std::string LobbyClient_UserSecret(const std::string& userFolder) {
    const std::string path = userFolder + "/lobby_secret";
    std::string secret(kLobbySecretBytes, '\0');
    const int existing = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (existing >= 0) {
        const ssize_t got = read(existing, secret.data(), secret.size());
        close(existing);
        // A file of too few bytes gives an empty result and is left alone; it is not replaced with
        // a new secret.
        return got == ssize_t(secret.size()) ? secret : std::string();
    }
    if (!Os_MakeFolders(userFolder) ||
        getrandom(secret.data(), secret.size(), 0) != ssize_t(secret.size()))
        return {};
    // Written whole under a temporary name, readable by its owner alone.
    const std::string temporary = path + ".tmp." + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    // fsync comes before the rename, so a crash cannot leave the final name on a file whose bytes
    // never reached the disk.
    const bool written = write(fd, secret.data(), secret.size()) == ssize_t(secret.size()) && fsync(fd) == 0;
    close(fd);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return {};
    }
    return secret;
}
