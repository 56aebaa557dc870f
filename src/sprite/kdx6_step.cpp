#include "sprite/kdx6_step.h"

#include <cstring>

#include "files/byte_order.h"

namespace {

constexpr int kTick = 128;

int Relative(int base, int target, bool relative) { return relative ? base + target : target; }

// The frame that follows the given one: where the end action will lead when
// the loop counter stands as it does now.
int PredictFrom(const Kdx6Frame* f, int frame, int loopCounter) {
    if (!f) return frame;
    const Kdx6FrameDisplay& d = f->display;
    switch (d.endAction) {
        case Kdx6End_NextFrame: return frame + 1;
        case Kdx6End_JumpInPattern:
            if ((d.endFlags & Kdx6EndFlag_LoopCounter) && loopCounter == 1)
                return Relative(frame, d.loopExit, d.endFlags & Kdx6EndFlag_ExitRelative);
            return Relative(frame, d.jumpTarget, d.endFlags & Kdx6EndFlag_JumpRelative);
        default: return frame;
    }
}

bool TakeCommandJump(Kdx6AnimCursor* c, const Kdx6Frame* f, Kdx6StepEvents* e) {
    const int target = f->display.commandJumpTarget;
    if (f->display.endFlags & Kdx6EndFlag_CommandToPattern) {
        if (!e->lock) {
            c->pattern = target;
            c->pendingPattern = -1;
            e->patternChanged = 1;
        }
        c->frame = 0;
    } else {
        c->frame = target;
    }
    c->pendingFrame = -1;
    e->frameChanged = 1;
    return true;
}

void EnterFrame(Kdx6AnimCursor* c, int frame, Kdx6StepEvents* e) {
    c->frame = frame;
    c->pendingFrame = -1;
    e->frameChanged = 1;
    Kdx6Draw_RestartFrame(c);
}

void RunEndAction(Kdx6AnimCursor* c, const Kdx6FrameDisplay& d, Kdx6StepEvents* e) {
    switch (d.endAction) {
        case Kdx6End_GoToPattern:
            if (!e->lock) {
                c->pattern = Relative(c->pattern, d.jumpTarget, d.endFlags & Kdx6EndFlag_JumpRelative);
                c->pendingPattern = -1;
                e->patternChanged = 1;
            }
            e->jumped = 1;
            EnterFrame(c, 0, e);
            break;
        case Kdx6End_NextFrame: EnterFrame(c, c->frame + 1, e); break;
        case Kdx6End_JumpInPattern:
            if (c->loopCounter > 0) --c->loopCounter;
            if ((d.endFlags & Kdx6EndFlag_LoopCounter) && c->loopCounter == 0)
                EnterFrame(c, Relative(c->frame, d.loopExit, d.endFlags & Kdx6EndFlag_ExitRelative), e);
            else
                EnterFrame(c, Relative(c->frame, d.jumpTarget, d.endFlags & Kdx6EndFlag_JumpRelative), e);
            break;
        case Kdx6End_Stop:
            if (e->lock) {
                c->frame = 0;
                c->pendingFrame = -1;
                e->frameChanged = 1;
            }
            e->stopped = 1;
            c->elapsed = -1;
            c->accumulator = 0;
            break;
        default: break;
    }
}

// Adds this step's time and reports whether the current frame has run out.
bool AdvanceTime(Kdx6AnimCursor* c, const Kdx6Frame* f, Kdx6StepEvents* e) {
    c->accumulator += c->speed;
    if (c->accumulator >= kTick) {
        while (c->accumulator >= kTick) c->accumulator -= kTick;
        ++c->elapsed;
        e->tick = 1;
    }
    const uint16_t duration = f->display.duration;
    const uint16_t counted = uint16_t(c->accumulator > 0 ? c->elapsed + 1 : c->elapsed);
    return counted > duration;
}

void UpdateTail(Kdx6AnimCursor* c) {
    const Kdx6Frame* f = Kdx6Draw_GetFrame(c, -1, -1);
    c->nextFrame = PredictFrom(f, c->frame, c->loopCounter);
    c->stepPattern = c->pattern;
    c->duration = 0;
    c->progress = 0;
    if (f) {
        c->duration = f->display.duration;
        const int t = c->elapsed * kTick - c->speed + c->accumulator;
        if (t > 0 && c->duration > 0) c->progress = float(t) / float(c->duration * kTick);
    }
    ++c->stepCount;
    ++c->stepCount2;
    c->stepped = 1;
}

}  // namespace

Kdx6Frame* Kdx6Draw_GetFrame(const Kdx6AnimCursor* cursor, int pattern, int frame) {
    if (!cursor || !cursor->data) return nullptr;
    if (pattern < 0) pattern = cursor->pattern;
    if (frame < 0) frame = cursor->frame;
    return Kdx6PatternList_GetFrame(cursor->data, pattern, frame);
}

void Kdx6Draw_RestartFrame(Kdx6AnimCursor* cursor) {
    cursor->elapsed = 0;
    cursor->accumulator = 0;
    const Kdx6Frame* f = Kdx6Draw_GetFrame(cursor, -1, -1);
    if (f && f->display.loopCount != 0) cursor->loopCounter = f->display.loopCount;
}

int Kdx6AnimCursor_ApplyPending(Kdx6AnimCursor* cursor, Kdx6StepEvents* events) {
    if (cursor->pendingPattern >= 0) {
        cursor->pattern = cursor->pendingPattern;
        cursor->frame = 0;
        cursor->pendingPattern = -1;
        cursor->pendingFrame = -1;
        events->patternChanged = 1;
        events->frameChanged = 1;
    } else if (cursor->pendingFrame >= 0) {
        cursor->frame = cursor->pendingFrame;
        cursor->pendingFrame = -1;
        events->frameChanged = 1;
    } else {
        return 0;
    }
    Kdx6Draw_RestartFrame(cursor);
    return 1;
}

int KDX6_FrameStep(Kdx6AnimCursor* cursor, Kdx6StepEvents* events) {
    const Kdx6Frame* f = Kdx6Draw_GetFrame(cursor, -1, -1);
    if (!f) return 0;
    int result = 0;
    if (events->command == 1) {
        result = TakeCommandJump(cursor, f, events);
    } else if (cursor->elapsed >= 0) {
        if (Kdx6AnimCursor_ApplyPending(cursor, events)) {
            result = 1;
            f = Kdx6Draw_GetFrame(cursor, -1, -1);
        }
        // A jump to a missing frame waits there until the owner moves it.
        if (f && AdvanceTime(cursor, f, events)) {
            RunEndAction(cursor, f->display, events);
            result = 1;
        }
    }
    UpdateTail(cursor);
    return result;
}

bool Kdx6AnimCursor_GetDisplay(const Kdx6AnimCursor* cursor, const Kdx6FrameDisplay** out) {
    const Kdx6Frame* f = Kdx6Draw_GetFrame(cursor, -1, -1);
    if (!f) return false;
    *out = &f->display;
    return true;
}

int Kdx6AnimCursor_PredictNextFrame(const Kdx6AnimCursor* cursor, int pattern, int frame) {
    if (frame < 0) frame = cursor->frame;
    return PredictFrom(Kdx6Draw_GetFrame(cursor, pattern, frame), frame, cursor->loopCounter);
}

int Kdx6AnimCursor_GetEndAction(const Kdx6AnimCursor* cursor) {
    const Kdx6Frame* f = Kdx6Draw_GetFrame(cursor, -1, -1);
    return f ? f->display.endAction : 0;
}

int Kdx6AnimCursor_SaveState(const Kdx6AnimCursor* c, uint8_t* b) {
    const int32_t fields[] = {c->pattern, c->frame, c->duration, c->pendingPattern, c->pendingFrame, c->elapsed,
                              c->accumulator, c->loopCounter, c->speed, c->stepPattern, c->nextFrame};
    for (size_t i = 0; i < std::size(fields); ++i) Be_WriteU32(b + 4 * i, uint32_t(fields[i]));
    uint32_t progressBits;
    std::memcpy(&progressBits, &c->progress, 4);
    Le_WriteU32(b + 44, progressBits);
    Be_WriteU32(b + 48, uint32_t(c->stepCount));
    Be_WriteU32(b + 52, uint32_t(c->reserved));
    b[56] = c->stepped ? 1 : 0;
    Be_WriteU32(b + 57, uint32_t(c->stepCount2));
    Be_WriteU32(b + 61, c->data ? c->data->id : 0);
    return kKdx6CursorSnapshotSize;
}

int Kdx6AnimCursor_LoadState(Kdx6AnimCursor* c, const uint8_t* b) {
    int32_t* fields[] = {&c->pattern, &c->frame, &c->duration, &c->pendingPattern, &c->pendingFrame, &c->elapsed,
                         &c->accumulator, &c->loopCounter, &c->speed, &c->stepPattern, &c->nextFrame};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = int32_t(Be_ReadU32(b + 4 * i));
    const uint32_t progressBits = Le_ReadU32(b + 44);
    std::memcpy(&c->progress, &progressBits, 4);
    c->stepCount = int32_t(Be_ReadU32(b + 48));
    c->reserved = int32_t(Be_ReadU32(b + 52));
    c->stepped = b[56] ? 1 : 0;
    c->stepCount2 = int32_t(Be_ReadU32(b + 57));
    c->data = Kdx6PatternList_FromId(Be_ReadU32(b + 61));
    return kKdx6CursorSnapshotSize;
}

void Kdx6AnimCursor_Copy(Kdx6AnimCursor* to, const Kdx6AnimCursor* from) { *to = *from; }

void Kdx6AnimCursor_ClearStepped(Kdx6AnimCursor* cursor) { cursor->stepped = 0; }
