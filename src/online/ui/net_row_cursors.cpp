/*
 * Builds, steps and draws the cursors that mark list rows. NetPhaseCursor is a state machine: the
 * list sets the selected and grey flags, Update steps the current phase's animation and changes
 * phase on its end or on a flag, and Draw shows the set of that phase. NetOnOffCursor has no
 * phases; its two animations share one set and each draw decides which is visible. Both draw
 * nothing until they are built.
 */
#include "online/ui/net_row_cursors.h"

#include "sprite/pani_anime_build.h"

namespace {

constexpr int32_t kRankCursorLayer = 102;

// A missing animation counts as ended, so a phase whose cursor could not be created does not hold
// up the state machine.
bool Ended(const CPaniData_Anime* anime) { return !anime || anime->stopped != 0; }

struct OnOffFrames {
    const char* off;
    const char* on;
    int32_t onFirst;
    int32_t onDuration;
};
// Indexed by NetOnOffKind, so the rows must stay in the order of that enum.
constexpr OnOffFrames kOnOffFrames[] = {
    {"rank_cursor_na_%03d", "rank_cursor_ac_%03d", 0, 20},
    {"start_cursor_na_%03d", "start_cursor_ac_%03d", 100, 15},
    {"match_cursor_na_%03d", "match_cursor_ac_%03d", 100, 15},
    {"room_cursor_na_%03d", "room_cursor_ac_%03d", 0, 20},
};

}  // namespace

NetPhaseCursor::PhaseSet* NetPhaseCursor::SetOf(int32_t forPhase) {
    // Phases count from 1 and the array from 0: phase 7 uses index 6, while 0 or 8 gives null.
    return forPhase >= kNetPhaseIdle && forPhase <= kNetPhaseLeaving ? &sets_[size_t(forPhase - 1)] : nullptr;
}

void NetPhaseCursor::Build(int32_t forPhase, CPaniData* pattern, const char* format, int32_t first, int32_t count,
                           int32_t duration, bool loop) {
    // Dereferenced without a check, so forPhase must be 1 to 7, as it is in BuildLeft and
    // BuildRight.
    PhaseSet& phaseSet = *SetOf(forPhase);
    if (phaseSet.built) phaseSet.set.Release();
    if (CPaniData_Anime* cursor = PaniAnime_CreateNamed(&phaseSet.set, pattern, "Cursor", count)) {
        PaniAnime_AddNumberedFrames(format, cursor, first, count, duration);
        // Phases 2, 4, 6 and 7 move on when Step reports an end, so their sets need the end tag.
        // Phase 3 is left by a flag and can loop.
        if (loop) cursor->AddJumpToIndex(0);
        else cursor->AddEndTag(1);
    }
    // Set even if no cursor was created, so that the next Build or Release still releases the set.
    phaseSet.built = true;
}

void NetPhaseCursor::BuildLeft(CPaniData* pattern) {
    Build(kNetPhaseIdle, pattern, "Lcursor384_ac_%03d", 0, 1, 3, false);
    Build(kNetPhaseSelecting, pattern, "Lcursor384_ac_%03d", 0, 4, 3, false);
    // First 100 and count 4 stand for the frames numbered 100 to 103.
    Build(kNetPhaseSelected, pattern, "Lcursor384_ac_%03d", 100, 4, 20, true);
    Build(kNetPhaseLeaving, pattern, "Lcursor384_ac_%03d", 200, 4, 3, false);
    Build(kNetPhaseGreying, pattern, "Lcursor384_na_%03d", 0, 4, 3, false);
    Build(kNetPhaseGrey, pattern, "Lcursor384_na_%03d", 100, 1, 20, false);
    Build(kNetPhaseUngreying, pattern, "Lcursor384_na_%03d", 200, 4, 3, false);
}

void NetPhaseCursor::BuildRight(CPaniData* pattern) {
    // The sets of the other four phases are not touched. Where they are not built, Step returns
    // true at once, so greying and its way back last one Update each.
    Build(kNetPhaseSelecting, pattern, "Rcursor288_ac_%03d", 0, 4, 3, false);
    Build(kNetPhaseSelected, pattern, "Rcursor288_ac_%03d", 100, 4, 20, true);
    Build(kNetPhaseLeaving, pattern, "Rcursor288_ac_%03d", 200, 4, 3, false);
}

void NetPhaseCursor::Start(int32_t next) {
    // Stored before the check, so a phase without a set is still entered.
    phase = next;
    PhaseSet* phaseSet = SetOf(next);
    if (!phaseSet || !phaseSet->built) return;
    // Without the rewind, an animation that ended on an earlier visit would still be stopped and
    // the phase would end on its first step.
    if (CPaniData_Anime* cursor = phaseSet->set.GetAnime("Cursor")) cursor->ResetPlayState();
}

bool NetPhaseCursor::Step(int32_t forPhase) {
    PhaseSet* phaseSet = SetOf(forPhase);
    if (!phaseSet || !phaseSet->built) return true;
    phaseSet->set.Update();
    return Ended(phaseSet->set.GetAnime("Cursor"));
}

void NetPhaseCursor::Begin() {
    selected = grey = false;
    Start(kNetPhaseIdle);
}

void NetPhaseCursor::Place(int32_t atX, int32_t atY) {
    x = atX;
    y = atY;
    layer = kNetPhaseCursorLayer;
    // Begin clears both flags, so a row placed again while selected has to be selected anew.
    Begin();
}

void NetPhaseCursor::Update() {
    // One call changes the phase at most once, and the new phase's animation takes its first step
    // on the next call.
    switch (phase) {
    case kNetPhaseIdle:
        Step(kNetPhaseIdle);
        if (selected) Start(kNetPhaseSelecting);
        break;
    case kNetPhaseSelecting:
        if (!selected) Start(kNetPhaseLeaving);
        else if (Step(kNetPhaseSelecting)) Start(kNetPhaseSelected);
        break;
    case kNetPhaseSelected:
        Step(kNetPhaseSelected);
        if (!selected) Start(kNetPhaseLeaving);
        else if (grey) Start(kNetPhaseGreying);
        break;
    case kNetPhaseGreying:
        // The flags are not read while greying, so a row deselected halfway leaves only from phase
        // 5. The phase is set without Start, so the single-frame grey set is not rewound.
        if (Step(kNetPhaseGreying)) phase = kNetPhaseGrey;
        break;
    case kNetPhaseGrey:
        Step(kNetPhaseGrey);
        if (!selected) Start(kNetPhaseLeaving);
        else if (!grey) Start(kNetPhaseUngreying);
        break;
    case kNetPhaseUngreying:
        if (Step(kNetPhaseUngreying)) Start(kNetPhaseSelected);
        break;
    case kNetPhaseLeaving:
        // A row selected again while leaving plays this phase out and passes through idle before
        // it is selected.
        if (Step(kNetPhaseLeaving)) Start(kNetPhaseIdle);
        break;
    default: break;
    }
}

void NetPhaseCursor::Draw(int32_t atX, int32_t atY, int32_t atLayer) {
    PhaseSet* phaseSet = SetOf(phase);
    if (!phaseSet || !phaseSet->built) return;
    if (CPaniData_Anime* cursor = phaseSet->set.GetAnime("Cursor")) {
        // Place and layer are written at each draw, so a row can move without a new Build; the
        // stored x, y and layer stay as they are.
        cursor->offsetX = atX;
        cursor->offsetY = atY;
        cursor->priority = atLayer;
        cursor->visible = 1;
    }
    phaseSet->set.Draw();
}

void NetPhaseCursor::Release() {
    for (PhaseSet& phaseSet : sets_) {
        if (phaseSet.built) phaseSet.set.Release();
        phaseSet.built = false;
    }
}

void NetPhaseCursor::Clear() {
    Release();
    phase = kNetPhaseNone;
    selected = grey = false;
    x = y = layer = 0;
}

void NetOnOffCursor::Build(NetOnOffKind kind, CPaniData* pattern) {
    // Both animations go into the one set, so an earlier build must be let go before it is filled
    // again.
    Release();
    kind_ = kind;
    const OnOffFrames& frames = kOnOffFrames[kind];
    if (CPaniData_Anime* off = PaniAnime_CreateNamed(&set_, pattern, "CursorOff", 1))
        PaniAnime_AddNumberedFrames(frames.off, off, 0, 1, 1);
    if (CPaniData_Anime* on = PaniAnime_CreateNamed(&set_, pattern, "CursorOn", 4)) {
        PaniAnime_AddNumberedFrames(frames.on, on, frames.onFirst, 4, frames.onDuration);
        on->AddJumpToIndex(0);
    }
    built_ = true;
}

void NetOnOffCursor::Update() {
    if (built_) set_.Update();
}

void NetOnOffCursor::DrawAt(int32_t atX, int32_t atY, int32_t atLayer, bool selected, uint32_t colour) {
    if (!built_) return;
    const struct {
        const char* name;
        bool on;
    } shown[] = {{"CursorOff", false}, {"CursorOn", true}};
    for (const auto& [name, on] : shown) {
        CPaniData_Anime* anime = set_.GetAnime(name);
        if (!anime) continue;
        anime->offsetX = atX;
        anime->offsetY = atY;
        anime->priority = atLayer;
        anime->colour = colour;
        // Both animations are written on each draw, since the one shown last time has to be hidden
        // when the selection changes.
        anime->visible = on == selected ? 1 : 0;
    }
    set_.Draw();
}

void NetOnOffCursor::Show(int32_t atX, int32_t atY, int32_t atLayer, bool selected) {
    DrawAt(atX, atY, atLayer, selected, kNetOnOffWhite);
}

void NetOnOffCursor::DrawStart(bool selected, int32_t atLayer) {
    if (built_) Show(384, 128, atLayer, selected);
}

void NetOnOffCursor::DrawRow(int32_t row, bool selected, int32_t atLayer) {
    if (!built_) return;
    // The rank cursor ignores atLayer. Row 2 stands at y 268 for the rank kind and at 228 for the
    // others.
    if (kind_ == kNetOnOffRank) Show(392, 128 + 70 * row, kRankCursorLayer, selected);
    else Show(384, 148 + 40 * row, atLayer, selected);
}

void NetOnOffCursor::Release() {
    if (built_) set_.Release();
    // Makes a second Release do nothing, which lets Build call it even the first time.
    built_ = false;
}
