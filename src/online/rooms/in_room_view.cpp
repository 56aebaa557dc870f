#include "online/rooms/in_room_view.h"

bool NetRoomVsPair::Update(int32_t first, int32_t second) {
    if (!enabled) return false;
    if (first < 0 || second < 0) {
        Reset();
        return false;
    }
    if (!HasEmpty() && members[0] == first && members[1] == second) return false;
    members[0] = first;
    members[1] = second;
    return true;
}

void NetInRoomView::Setup() {
    Clear();
    vs_.enabled = true;
    readySilent_ = true;
    readyMarks_ = {1, 1};
    state_ = kInRoomOpening;
}

void NetInRoomView::Clear() {
    state_ = kInRoomIdle;
    blinks_ = {};
    lines_ = NetRoomLines();
    vs_ = NetRoomVsPair();
}

void NetInRoomView::Cue(int32_t cue) const {
    if (services_.cue) services_.cue(cue);
}

void NetInRoomView::PlayReadyCues(const std::array<uint8_t, 2>& ready) {
    bool changed = false;
    for (size_t side = 0; side < 2; ++side) {
        if (ready[side] == readyMarks_[side]) continue;
        if (ready[side])
            Cue(kInRoomReadyCue);
        else if (!readySilent_)
            Cue(kInRoomUnreadyCue);
        readyMarks_[side] = ready[side];
        changed = true;
    }
    // Both sides of the first frame are heard alike.
    if (changed) readySilent_ = false;
}

void NetInRoomView::BeginLeave() {
    if (Leaving()) return;
    if (services_.closeScreen) services_.closeScreen();
    state_ = kInRoomLeaving;
}

void NetInRoomView::Step(const NetRoomLinesSource& source) {
    switch (state_) {
    case kInRoomOpening:
        lines_ = NetRoomLines_Build(source, blinks_);
        if (!services_.screenShown || services_.screenShown()) state_ = kInRoomShown;
        return;
    case kInRoomShown: {
        lines_ = NetRoomLines_Build(source, blinks_);
        std::array<uint8_t, 2> ready{};
        for (size_t side = 0; side < 2; ++side) ready[side] = lines_.fighters[side].readyStatus == 2 ? 1 : 0;
        PlayReadyCues(ready);
        if (vs_.Update(lines_.fighters[0].member, lines_.fighters[1].member) && services_.startVs)
            services_.startVs();
        return;
    }
    case kInRoomLeaving:
        if (!services_.screenClosed || services_.screenClosed()) state_ = kInRoomFinished;
        return;
    default: return;
    }
}
