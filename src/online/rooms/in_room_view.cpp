/*
 * Keeps a room screen's view in step with the room, one Step a frame. The lines are rebuilt from
 * the source while opening and shown; a leave only polls the screen until it has closed. A screen
 * service that is not set counts as satisfied, so the view still reaches its finished state.
 */
#include "online/rooms/in_room_view.h"

void NetInRoomView::Setup() {
    Clear();
    readySilent_ = true;
    readyMarks_ = {1, 1};
    state_ = kInRoomOpening;
}

void NetInRoomView::Clear() {
    state_ = kInRoomIdle;
    blinks_ = {};
    lines_ = NetRoomLines();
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
    // A repeated call would ask the screen to close again and take a finished view back to
    // leaving.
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
        // A first frame of {1, 0} is silent; side 1 then turning ready plays 151, and dropping out
        // again plays 143.
        for (size_t side = 0; side < 2; ++side) ready[side] = lines_.fighters[side].readyStatus == 2 ? 1 : 0;
        PlayReadyCues(ready);
        return;
    }
    case kInRoomLeaving:
        if (!services_.screenClosed || services_.screenClosed()) state_ = kInRoomFinished;
        return;
    default: return;
    }
}
