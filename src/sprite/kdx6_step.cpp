/*
 * Advances an animation cursor step by step through the frames of a pattern list. KDX6_FrameStep
 * takes a command jump, or else applies a pending change, adds the step's time and runs the
 * frame's end action once its duration has run out; it then refreshes the values derived from the
 * new position, such as the predicted next frame and the progress. Kdx6StepEvents reports what
 * happened; its flags are only set here, so clearing them is up to the owner. An elapsed of -1
 * marks a stopped cursor until Kdx6Draw_RestartFrame puts it back to 0.
 */
#include "sprite/kdx6_step.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

// Accumulator units in one tick: speed 128 gives a tick every step, speed 64 one every second
// step.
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
            // RunEndAction lowers the counter before testing it for 0, so a counter of 1 now means
            // the exit is taken.
            if ((d.endFlags & Kdx6EndFlag_LoopCounter) && loopCounter == 1)
                return Relative(frame, d.loopExit, d.endFlags & Kdx6EndFlag_ExitRelative);
            return Relative(frame, d.jumpTarget, d.endFlags & Kdx6EndFlag_JumpRelative);
        default: return frame;
    }
}

// Under the lock a jump to a pattern keeps the current one and only rewinds to frame 0. Elapsed
// time and loop counter are left as they are, unlike in EnterFrame.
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
    // Must follow the change of frame, because the loop count is read from the frame the cursor
    // now stands on.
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
            // A counter of 3 jumps back at 2 and at 1, then leaves through loopExit at 0. Entering
            // a frame with a loop count of its own reloads the counter.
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
            // KDX6_FrameStep skips pending changes and time while this is negative.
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
        // Elapsed grows by one however many ticks the speed covers: 300 units from zero leave 44
        // and still count once.
        ++c->elapsed;
        e->tick = 1;
    }
    const uint16_t duration = f->display.duration;
    // A tick in progress counts as a whole one. With duration 4 from a fresh start, speed 128 ends
    // the frame on the fifth call and speed 64 on the ninth.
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
        // Taking the speed off gives the position before this step: elapsed 2, speed 128,
        // accumulator 0 and duration 4 make 128 / 512 = 0.25. A frame just entered or stopped goes
        // negative and keeps progress 0.
        const int t = c->elapsed * kTick - c->speed + c->accumulator;
        if (t > 0 && c->duration > 0) c->progress = float(t) / float(c->duration * kTick);
    }
    ++c->stepCount;
    ++c->stepCount2;
    c->stepped = 1;
}

}  // namespace

// A negative pattern or frame stands for the cursor's own.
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
    // A loop count of 0 leaves the counter alone, so the frames inside a loop do not disturb it.
    if (f && f->display.loopCount != 0) cursor->loopCounter = f->display.loopCount;
}

// Negative means nothing is pending, so 0 is a real request. A pending pattern wins over a pending
// frame, which is dropped.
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
    // With no current frame nothing moves: pending changes stay unapplied and the step counters
    // stand still.
    if (!f) return 0;
    int result = 0;
    if (events->command == 1) {
        result = TakeCommandJump(cursor, f, events);
    } else if (cursor->elapsed >= 0) {
        if (Kdx6AnimCursor_ApplyPending(cursor, events)) {
            result = 1;
            // The pending change moved the cursor, so time must run against the new frame's
            // duration.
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

// On success the pointer leads into the pattern list's own frame, not to a copy; on failure out is
// left untouched.
bool Kdx6AnimCursor_GetDisplay(const Kdx6AnimCursor* cursor, const Kdx6FrameDisplay** out) {
    const Kdx6Frame* f = Kdx6Draw_GetFrame(cursor, -1, -1);
    if (!f) return false;
    *out = &f->display;
    return true;
}

int Kdx6AnimCursor_PredictNextFrame(const Kdx6AnimCursor* cursor, int pattern, int frame) {
    // Resolved before the lookup because relative jumps are added to the actual frame number.
    if (frame < 0) frame = cursor->frame;
    return PredictFrom(Kdx6Draw_GetFrame(cursor, pattern, frame), frame, cursor->loopCounter);
}

int Kdx6AnimCursor_GetEndAction(const Kdx6AnimCursor* cursor) {
    const Kdx6Frame* f = Kdx6Draw_GetFrame(cursor, -1, -1);
    // The answer for a missing frame equals Kdx6End_GoToPattern.
    return f ? f->display.endAction : 0;
}

// Field order and widths must match Kdx6AnimCursor_LoadState. Progress alone is little-endian; the
// other four-byte fields are big-endian.
int Kdx6AnimCursor_SaveState(const Kdx6AnimCursor* c, uint8_t* b) {
    ByteWriter out(b, kKdx6CursorSnapshotSize);
    for (int32_t field : {c->pattern, c->frame, c->duration, c->pendingPattern, c->pendingFrame, c->elapsed,
                          c->accumulator, c->loopCounter, c->speed, c->stepPattern, c->nextFrame})
        out.BeI32(field);
    out.LeF32(c->progress);
    out.BeI32(c->stepCount);
    out.BeI32(c->reserved);
    out.U8(c->stepped ? 1 : 0);
    out.BeI32(c->stepCount2);
    // List ids start at 1, so 0 can stand for no list.
    out.BeU32(c->data ? c->data->id : 0);
    return int(out.Size());
}

int Kdx6AnimCursor_LoadState(Kdx6AnimCursor* c, const uint8_t* b) {
    ByteReader in(b, kKdx6CursorSnapshotSize);
    for (int32_t* field : {&c->pattern, &c->frame, &c->duration, &c->pendingPattern, &c->pendingFrame, &c->elapsed,
                           &c->accumulator, &c->loopCounter, &c->speed, &c->stepPattern, &c->nextFrame})
        *field = in.BeI32();
    c->progress = in.LeF32();
    c->stepCount = in.BeI32();
    c->reserved = in.BeI32();
    c->stepped = in.U8() ? 1 : 0;
    c->stepCount2 = in.BeI32();
    // A list that has since been destroyed gives null, and KDX6_FrameStep then returns 0 without
    // moving the cursor.
    c->data = Kdx6PatternList_FromId(in.BeU32());
    return int(in.Position());
}

void Kdx6AnimCursor_Copy(Kdx6AnimCursor* to, const Kdx6AnimCursor* from) { *to = *from; }

void Kdx6AnimCursor_ClearStepped(Kdx6AnimCursor* cursor) { cursor->stepped = 0; }
