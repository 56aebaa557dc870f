/*
 * Holds distinct players in a packed array and alternates between letting it fill and retiring a
 * copied batch. Update is a two-state machine: one call copies the table, the next removes the
 * copied entries, matched by identity because Add can shift positions in between.
 */
#include "online/rooms/recent_players.h"

void NetRecentPlayers::Reset() { *this = NetRecentPlayers(); }

bool NetRecentPlayers::Add(const NetRecentPlayer& player, const ConnectedTest& connected) {
    for (int32_t i = 0; i < count_; ++i)
        if (Same(entries_[size_t(i)], player)) return false;
    if (count_ == kRecentPlayers) {
        int32_t gone = -1;
        // The lowest index is the oldest player, since Add appends and Remove closes gaps in
        // order. With an empty test everyone counts as gone, so entry 0 goes.
        for (int32_t i = 0; i < count_ && gone < 0; ++i) {
            const NetRecentPlayer& entry = entries_[size_t(i)];
            if (!connected || !connected(entry.account_id, entry.flags)) gone = i;
        }
        if (gone < 0) return false;
        Remove(gone);
    }
    entries_[size_t(count_++)] = player;
    return true;
}

void NetRecentPlayers::Remove(int32_t index) {
    if (index < 0 || index >= count_) return;
    for (int32_t i = index; i + 1 < count_; ++i) entries_[size_t(i)] = entries_[size_t(i + 1)];
    --count_;
}

void NetRecentPlayers::Update() {
    if (state_ == 1) {
        // The submission was taken on the frame it was made (result 0).
        if (result_ == 0) {
            for (int32_t s = 0; s < submittedCount_; ++s) {
                // A copied player that Add has since dropped is simply not found.
                for (int32_t i = 0; i < count_; ++i) {
                    if (!Same(entries_[size_t(i)], submitted_[size_t(s)])) continue;
                    Remove(i);
                    break;
                }
            }
        }
        submittedCount_ = 0;
        state_ = 0;
        timer_ = kRecentSubmitFrames;
        return;
    }
    if (timer_ > 0) {
        --timer_;
        return;
    }
    if (count_ == 0) return;
    submitted_ = entries_;
    submittedCount_ = count_;
    result_ = 0;
    state_ = 1;
}
