/*
 * Runs each notice as a small state machine on one of a fixed set of lines. Send claims a line and
 * starts its first request; Tick then polls the request, counts the wait after a successful one,
 * and sends again until the sends run out or the recipient leaves the member list. active_ holds
 * the indices of lines in progress, oldest first, and every busy line is in it. A successful
 * request does not end a line, it only starts the wait.
 */
#include "net/matchmaking/joined_room_notices.h"

#include <algorithm>

namespace {
constexpr size_t kNoticeTextBytes = 32;

// Compares the platform too, unlike the member list's Find.
bool SameAccount(const NpAccountIdRecord& a, const NpAccountIdRecord& b) {
    return a.account_id == b.account_id && a.platform == b.platform;
}

bool Busy(const JoinedRoomNoticeLine& line) { return line.state == kNoticeSending || line.state == kNoticeWaiting; }

// Does nothing without a request, so callers need not check. A request is aborted and finished
// before it is freed.
void DropRequest(JoinedRoomNoticeLine& line) {
    if (!line.request) return;
    line.request->Abort();
    line.request->Finish();
    line.request.reset();
}
}  // namespace

int32_t JoinedRoomNoticeTable::Send(uintptr_t owner, const std::string& sessionId, const NpAccountIdRecord& recipient,
                                    uint64_t target, int32_t value, JoinedRoomMemberList& members) {
    for (int32_t index : active_) {
        const JoinedRoomNoticeLine& line = lines_[size_t(index)];
        // The value is not compared: while a line is busy for this member and target, a notice
        // with another value is not sent either.
        if (Busy(line) && line.target == target && SameAccount(line.recipient, recipient)) return 0;
    }
    if (value == 0 && !InRing(recipient)) {
        ring_[size_t(head_)] = NpAccountIdRecord_FromId(recipient.account_id, recipient.platform);
        // After entry 29 the head returns to 0, where the oldest recipient is overwritten next.
        head_ = (head_ + 1) % kNoticeRingEntries;
    }
    JoinedRoomNoticeLine& line = lines_[size_t(TakeLine())];
    line.owner = owner;
    line.session_id = sessionId;
    line.state = kNoticeIdle;
    line.result = 0;
    line.send_count = 0;
    line.frames = 0;
    line.recipient = recipient;
    line.target = target;
    line.value = value;
    Transmit(line, members);
    // If the request could not start, this is kNoticeFailed. The line's index then stays in
    // active_ until the next Tick drops it.
    return line.result;
}

int32_t JoinedRoomNoticeTable::TakeLine() {
    int32_t taken = -1;
    // The scan runs to the end, so the free line with the highest index wins: 15 when all are
    // free.
    for (int32_t i = 0; i < kNoticeLines; ++i)
        if (!Busy(lines_[size_t(i)])) taken = i;
    // Reached only when every line is busy, so active_ cannot be empty here.
    if (taken < 0) taken = active_.front();
    DropRequest(lines_[size_t(taken)]);
    // A line that failed in Send may still be listed; removing it first keeps each index in
    // active_ once.
    active_.erase(std::remove(active_.begin(), active_.end(), taken), active_.end());
    active_.push_back(taken);
    return taken;
}

void JoinedRoomNoticeTable::Transmit(JoinedRoomNoticeLine& line, JoinedRoomMemberList& members) {
    DropRequest(line);
    char text[kNoticeTextBytes];
    NpNotice_Format(line.value, text, sizeof text);
    line.request = std::make_unique<SendGameSessionMessageRequest>();
    line.request->SetSessionId(line.session_id);
    line.request->SetRecipient(line.recipient);
    line.request->SetText(text);
    if (line.request->Start(line.owner))
        line.state = kNoticeSending;
    else
        Fail(line, members);
}

void JoinedRoomNoticeTable::Fail(JoinedRoomNoticeLine& line, JoinedRoomMemberList& members) {
    DropRequest(line);
    // The target is matched as join time, so a member who left and came back with another join
    // time is not marked for the old notice.
    const int32_t index = members.Find(line.recipient.account_id, &line.target);
    if (index >= 0) members.MarkFailed(index);
    line.state = kNoticeLineFailed;
    line.result = kNoticeFailed;
}

// Changes the line when it returns false: the request is gone and the state is done, which makes
// Tick drop the line in the same pass.
bool JoinedRoomNoticeTable::RecipientStays(JoinedRoomNoticeLine& line, const JoinedRoomMemberList& members) {
    if (members.Find(line.recipient.account_id, &line.target) >= 0) return true;
    DropRequest(line);
    line.state = kNoticeDone;
    line.result = 0;
    return false;
}

void JoinedRoomNoticeTable::Tick(JoinedRoomMemberList& members) {
    for (size_t position = 0; position < active_.size();) {
        JoinedRoomNoticeLine& line = lines_[size_t(active_[position])];
        // The order of these tests matters: RecipientStays may free the request, and its false
        // result keeps IsRunning from being called on null.
        if (line.state == kNoticeSending && line.request && RecipientStays(line, members) &&
            !line.request->IsRunning()) {
            if (line.request->State() == kWebApiSuccess) {
                line.state = kNoticeWaiting;
                line.frames = 0;
            } else {
                Fail(line, members);
            }
        } else if (line.state == kNoticeWaiting && RecipientStays(line, members) &&
                   ++line.frames >= kNoticeResendFrames) {
            line.frames = 0;
            // send_count counts finished waits. The first send leaves it at 0 and resends follow
            // at 1 to 4, so the fifth wait brings it to 5 and the line fails. A request that ends
            // without success fails the line at once, with no resend.
            if (++line.send_count >= kNoticeSends)
                Fail(line, members);
            else
                Transmit(line, members);
        }
        // After an erase the next index slides into this position, so the position moves on only
        // when the line stays.
        if (Busy(line))
            ++position;
        else
            active_.erase(active_.begin() + std::ptrdiff_t(position));
    }
}

void JoinedRoomNoticeTable::ClearLines() {
    for (JoinedRoomNoticeLine& line : lines_) {
        // Overwriting the line would free its request without the abort and finish.
        DropRequest(line);
        line = JoinedRoomNoticeLine{};
    }
    active_.clear();
}

void JoinedRoomNoticeTable::Reset() {
    ClearLines();
    ring_.fill(NpAccountIdRecord{});
    head_ = 0;
}

bool JoinedRoomNoticeTable::InRing(const NpAccountIdRecord& account) const {
    // The valid test keeps unfilled ring entries from matching.
    return std::any_of(ring_.begin(), ring_.end(),
                       [&](const NpAccountIdRecord& entry) { return entry.valid && SameAccount(entry, account); });
}
