// Notices to single members of the joined room: a line per notice sends the
// member a room message ("000:" and a value), waits 120 frames and sends it
// again, five times in all; then the line fails and the member's mark word
// says so. A line whose member has left ends quietly. Sixteen lines; a
// seventeenth notice takes the oldest active line, whose send is cancelled.
//
// Recipients of value-0 notices are also kept in a ring of 30, newest
// overwriting oldest, so the room can tell later whom it told.
//
// Every call is made with the room manager's mutex held.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/matchmaking/joined_room_members.h"
#include "net/matchmaking/session_update_requests.h"

constexpr int32_t kNoticeLines = 16;
constexpr int32_t kNoticeRingEntries = 30;
constexpr int32_t kNoticeResendFrames = 120;
constexpr int32_t kNoticeSends = 5;
constexpr int32_t kNoticeFailed = -999;

enum NoticeLineState : int32_t {
    kNoticeIdle = 0,
    kNoticeSending = 1,
    kNoticeWaiting = 2,
    kNoticeDone = 3,
    kNoticeLineFailed = 4,
};

struct JoinedRoomNoticeLine {
    int32_t state = kNoticeIdle;
    int32_t result = 0;
    uintptr_t owner = 0;
    std::string session_id;
    int32_t send_count = 0;
    int32_t frames = 0;
    NpAccountIdRecord recipient;
    uint64_t target = 0;  // the recipient's join time
    int32_t value = 0;
    std::unique_ptr<SendGameSessionMessageRequest> request;
};

class JoinedRoomNoticeTable {
public:
    // The line's result: 0 when a notice to the same member and target is
    // already being sent (nothing more is sent).
    int32_t Send(uintptr_t owner, const std::string& sessionId, const NpAccountIdRecord& recipient, uint64_t target,
                 int32_t value, JoinedRoomMemberList& members);
    // One frame of every active line.
    void Tick(JoinedRoomMemberList& members);
    // Every line cancelled and idle; the ring stays.
    void ClearLines();
    // Lines and ring back to rest.
    void Reset();
    bool AnyActive() const { return !active_.empty(); }
    bool InRing(const NpAccountIdRecord& account) const;
    const JoinedRoomNoticeLine& Line(int32_t index) const { return lines_[size_t(index)]; }
    const std::vector<int32_t>& Active() const { return active_; }

private:
    int32_t TakeLine();
    void Transmit(JoinedRoomNoticeLine& line, JoinedRoomMemberList& members);
    void Fail(JoinedRoomNoticeLine& line, JoinedRoomMemberList& members);
    // false when the line's recipient left: the line is then done.
    bool RecipientStays(JoinedRoomNoticeLine& line, const JoinedRoomMemberList& members);

    std::array<NpAccountIdRecord, kNoticeRingEntries> ring_{};
    int32_t head_ = 0;
    std::array<JoinedRoomNoticeLine, kNoticeLines> lines_{};
    std::vector<int32_t> active_;  // line indices in sending order
};
