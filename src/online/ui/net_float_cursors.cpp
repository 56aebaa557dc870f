/*
 * Steps, places and draws the floating cursors and the page dots. Each kind of cursor works on one
 * animation set, kept in a function-local static and shared by all cursors of that kind; updates
 * and draws do nothing until it is activated. Opening starts the fade, StepRound carries the
 * cursor through opening, shown and closing, and drawing copies the current place and fade into
 * the animations before the set is drawn. The page dots go through the same states but draw
 * straight from a texture.
 */
#include "online/ui/net_float_cursors.h"

#include <algorithm>
#include <string>

#include "gfx/draw_list.h"
#include "sprite/pani_anime.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr int32_t kFloatCursorX = 640;
constexpr int32_t kRankingCursorLayer = 108;
constexpr int32_t kMemberRoomFrames = 16;
constexpr int32_t kPageDotsY = 120, kPageDotSize = 16, kPageDotPitch = 18, kPageDotsLayer = 103;

struct SharedSet {
    CPaniData_AnimeManager set;
    CPaniData* pattern = nullptr;
    bool active = false;

    void Activate(CPaniData* data) {
        // Comes first so that animations made over an earlier pattern are released before the new
        // one is taken. The pattern is only pointed to; Release drops the pointer and frees
        // nothing of it.
        Release();
        pattern = data;
        active = true;
    }
    void Release() {
        if (!active) return;
        set.Release();
        pattern = nullptr;
        active = false;
    }
};

SharedSet& MemberSet() {
    static SharedSet shared;
    return shared;
}
SharedSet& RankingSet() {
    static SharedSet shared;
    return shared;
}
SharedSet& ReplaySet() {
    static SharedSet shared;
    return shared;
}


void FadeInOver(CPosMoverBase& alpha, int32_t steps, float param) { alpha.StartInt(0, 255, steps, param); }

void PlaceAt(CPosMoverBase& mover, int32_t value, float param) { mover.StartInt(value, value, 1, param); }

// Starts from where the mover is now, not from its last target, so a cursor sent on in mid-glide
// does not jump. Caught at 180 on its way from 147 to 207, a call for 267 runs from 180 to 267 in
// five steps.
void GlideTo(CPosMoverBase& mover, int32_t value, float param) { mover.StartInt(int32_t(mover.pos), value, 5, param); }

// Callers shift the result into the top byte of a colour, so it has to stay within 0-255; a mover
// at 128 tints 0x80FFFFFF.
int32_t AlphaOf(const CPosMoverBase& alpha) { return std::clamp(int32_t(alpha.pos), 0, 255); }

void PlaceAnime(CPaniData_Anime* anime, int32_t x, int32_t y, int32_t layer, const CPosMoverBase& alpha) {
    if (!anime) return;
    anime->offsetX = x;
    anime->offsetY = y;
    anime->priority = layer;
    anime->colour = uint32_t(AlphaOf(alpha)) << 24 | 0xFFFFFFu;
    anime->visible = 1;
}

// The looping "Cursor" of the ranking and replay sets.
void BuildLoopingCursor(SharedSet& shared, CPaniData* pattern, const char* format) {
    shared.Activate(pattern);
    if (CPaniData_Anime* cursor = PaniAnime_CreateNamed(&shared.set, pattern, "Cursor", 4)) {
        PaniAnime_AddNumberedFrames(format, cursor, 100, 4, 15);
        cursor->AddJumpToIndex(0);
    }
}

// The fade-in, shown, fade-out round of the floating cursors, which glide
// only while shown and step their set in every state of the round.
template <typename Cursor>
void StepRound(Cursor& cursor, CPaniData_AnimeManager& set) {
    if (cursor.state < kNetFloatOpening || cursor.state > kNetFloatClosing) return;
    const int32_t was = cursor.state;
    cursor.state = PosMover_StepRound(cursor.alpha, was, cursor.closeRequest);
    // The frame a close begins on moves nothing else.
    if (was == kNetFloatShown && cursor.state == kNetFloatClosing) return;
    // Tested on the state before the step, so a glide asked for during the fade-in waits and first
    // moves on the frame after the cursor becomes shown.
    if (was == kNetFloatShown) {
        cursor.x.Update();
        cursor.y.Update();
    }
    set.Update();
}

bool Drawn(int32_t state) { return state >= kNetFloatOpening && state <= kNetFloatClosing; }

template <typename Cursor>
void ResetMovers(Cursor& cursor) {
    cursor.x.Reset();
    cursor.y.Reset();
    cursor.alpha.Reset();
}

// The member cursor's row animations: appear (in, then a loop of the lit
// frames) and leave.
void FillAppear(CPaniData_Anime* anime) {
    anime->ClearTags();
    PaniAnime_AddNumberedFrames("member_cursor_ac_%03d", anime, 0, 4, 5);
    PaniAnime_AddNumberedFrames("member_cursor_ac_%03d", anime, 100, 4, 15);
    // Index 4 is the start of the second run, so the loop leaves out the opening frames.
    anime->AddJumpToIndex(4);
}

void FillLeave(CPaniData_Anime* anime) {
    anime->ClearTags();
    PaniAnime_AddNumberedFrames("member_cursor_ac_%03d", anime, 200, 4, 5);
    anime->AddEndTag(1);
}

}  // namespace

// --- Member cursor ---------------------------------------------------------

void NetMemberCursor::ActivateSet(CPaniData* pattern) { MemberSet().Activate(pattern); }
void NetMemberCursor::ReleaseSet() { MemberSet().Release(); }
const CPaniData_AnimeManager& NetMemberCursor::Set() { return MemberSet().set; }

void NetMemberCursor::ReleaseRows() { rows.fill(Row{}); }

void NetMemberCursor::TakeRow(int32_t key) {
    Row* taken = nullptr;
    // The search goes on past free rows because the key may still turn up later; a free row is
    // taken only when no row has the key.
    for (Row& row : rows) {
        if (row.used && row.key == key) {
            taken = &row;
            break;
        }
        if (!row.used) taken = &row;
    }
    if (!taken) return;
    taken->used = true;
    taken->key = key;
    // A row taken while the set was inactive has no animation yet and gets one when it is next
    // taken with the set active.
    if (!taken->anime && MemberSet().active)
        taken->anime = PaniAnime_CreateNamed(&MemberSet().set, MemberSet().pattern, std::to_string(key).c_str(),
                                             kMemberRoomFrames);
    if (taken->anime) FillAppear(taken->anime);
}

void NetMemberCursor::Open(int32_t atX, int32_t atY) {
    ResetMovers(*this);
    // The rows are forgotten before the set is emptied, so none keeps a pointer into the old
    // contents, and TakeRow comes after so that its animation is made in the emptied set. The set
    // stays active throughout.
    ReleaseRows();
    MemberSet().set.Release();
    TakeRow(atY);
    targetX = atX;
    targetY = atY;
    PlaceAt(x, atX, 0.9f);
    PlaceAt(y, atY, 0.9f);
    // Back to 0 on each opening, so a caller's own layer has to be set after this call.
    layer = 0;
    FadeInOver(alpha, 7, 0.9f);
    state = kNetFloatOpening;
}

void NetMemberCursor::MoveToX(int32_t toX) {
    if (toX == targetX) return;
    GlideTo(x, toX, 0.9f);
    targetX = toX;
}

void NetMemberCursor::MoveToY(int32_t toY) {
    if (toY == targetY) return;
    // The row being left is found by targetY, so this has to run before targetY changes. A later
    // return to it finds the same entry in TakeRow and refills its animation.
    for (Row& row : rows)
        if (row.used && row.key == targetY && row.anime) FillLeave(row.anime);
    GlideTo(y, toY, 0.9f);
    targetY = toY;
    TakeRow(toY);
}

void NetMemberCursor::Update() {
    if (MemberSet().active) StepRound(*this, MemberSet().set);
}

void NetMemberCursor::Draw(int32_t offsetX) {
    if (!MemberSet().active || !Drawn(state)) return;
    // Each animation stays at its own row's y, the key, so the row left and the row entered can
    // show together; only x follows a mover.
    for (const Row& row : rows)
        if (row.used) PlaceAnime(row.anime, offsetX + int32_t(x.pos), row.key, layer, alpha);
    MemberSet().set.Draw();
}

void NetMemberCursor::Clear() {
    ResetMovers(*this);
    ReleaseRows();
    state = kNetFloatCleared;
    layer = 0;
    closeRequest = false;
    targetX = targetY = 0;
}

// --- Ranking cursor --------------------------------------------------------

void NetRankingCursor::BuildSet(CPaniData* pattern) {
    BuildLoopingCursor(RankingSet(), pattern, "ranking_cursor_ac_%03d");
}
void NetRankingCursor::ReleaseSet() { RankingSet().Release(); }
const CPaniData_AnimeManager& NetRankingCursor::Set() { return RankingSet().set; }

void NetRowGlideCursor::OpenAt(int32_t atY) {
    ResetMovers(*this);
    PlaceAt(x, kFloatCursorX, 0.0f);
    PlaceAt(y, atY, 0.0f);
    // A request left from the last round would otherwise close the reopened cursor.
    closeRequest = false;
    FadeInOver(alpha, 7, 1.0f);
    state = kNetFloatOpening;
}

void NetRowGlideCursor::MoveToY(int32_t toY) { GlideTo(y, toY, 0.0f); }

void NetRowGlideCursor::Clear() {
    ResetMovers(*this);
    state = kNetFloatCleared;
    layer = 0;
    closeRequest = false;
}

void NetRankingCursor::Open(int32_t, int32_t atY, int32_t) {
    OpenAt(atY);
    layer = kRankingCursorLayer;
}

void NetRankingCursor::Update() {
    if (RankingSet().active) StepRound(*this, RankingSet().set);
}

void NetRankingCursor::Draw() {
    if (!RankingSet().active || !Drawn(state)) return;
    PlaceAnime(RankingSet().set.GetAnime("Cursor"), int32_t(x.pos), int32_t(y.pos), layer, alpha);
    RankingSet().set.Draw();
}


// --- Replay cursor ---------------------------------------------------------

void NetReplayCursor::BuildSet(CPaniData* pattern) {
    SharedSet& shared = ReplaySet();
    BuildLoopingCursor(shared, pattern, "replay_cursor_ac_%03d");
    for (int32_t i = 0; i < kNetReplayCursorMarks; ++i) {
        const std::string name = "Cursor_Na_" + std::to_string(i);
        if (CPaniData_Anime* mark = PaniAnime_CreateNamed(&shared.set, pattern, name.c_str(), 1))
            PaniAnime_AddNumberedFrames("replay_cursor_na_%03d", mark, 0, 1, 1);
    }
    PlaceMarks();
}
void NetReplayCursor::ReleaseSet() { ReplaySet().Release(); }
const CPaniData_AnimeManager& NetReplayCursor::Set() { return ReplaySet().set; }

void NetReplayCursor::PlaceMarks() {
    // Mark 0 lies at 147, mark 3 at 327 and mark 9 at 687.
    for (int32_t i = 0; i < kNetReplayCursorMarks; ++i) PlaceMark(147 + 60 * i, i);
}

void NetReplayCursor::PlaceMark(int32_t atY, int32_t i) {
    const std::string name = "Cursor_Na_" + std::to_string(i);
    if (CPaniData_Anime* mark = ReplaySet().set.GetAnime(name.c_str())) {
        mark->offsetX = kFloatCursorX;
        mark->offsetY = atY;
    }
}


void NetReplayCursor::Update() {
    if (ReplaySet().active) StepRound(*this, ReplaySet().set);
}

void NetReplayCursor::Draw(int32_t drawLayer) {
    if (!ReplaySet().active || !Drawn(state)) return;
    layer = drawLayer;
    CPaniData_AnimeManager& set = ReplaySet().set;
    PlaceAnime(set.GetAnime("Cursor"), int32_t(x.pos), int32_t(y.pos), layer, alpha);
    for (int32_t i = 0; i < kNetReplayCursorMarks; ++i) {
        const std::string name = "Cursor_Na_" + std::to_string(i);
        CPaniData_Anime* mark = set.GetAnime(name.c_str());
        if (!mark) continue;
        mark->priority = layer - 1;
        mark->colour = uint32_t(AlphaOf(alpha)) << 24 | 0xFFFFFFu;
        // A count of 3 shows marks 0-2, a count of 0 hides them all, and ten or more shows all
        // ten.
        mark->visible = i < count ? 1 : 0;
    }
    set.Draw();
}

// Hides the base's Clear, which is not virtual: called through the base type, the count would
// stay.
void NetReplayCursor::Clear() {
    NetRowGlideCursor::Clear();
    count = 0;
}

// --- Page dots -------------------------------------------------------------

void NetPageDots::Open() {
    current = 0;
    closeRequest = false;
    count = 7;
    FadeIn();
}

// Restarts the fade alone and leaves the count, the lit dot and a pending close request as they
// are.
void NetPageDots::FadeIn() {
    alpha.StartInt(0, 255, 7, 1.0f);
    state = kNetFloatOpening;
}

void NetPageDots::Update() { state = PosMover_StepRound(alpha, state, closeRequest); }

int32_t NetPageDots::Width() const { return count > 0 ? kPageDotPitch * (count - 1) + kPageDotSize : 0; }

void NetPageDots::Draw(DxTexHandle iconSheet) const {
    if (!iconSheet || !Drawn(state)) return;
    // Seven dots are 124 wide, so the row begins at 578 and its last dot ends at 702.
    const int32_t x0 = 640 - Width() / 2;
    const uint32_t tint = uint32_t(AlphaOf(alpha)) << 24 | 0xFFFFFFu;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t sx = i == current ? 64 : 48;
        DrawList_AddTexRect(nullptr, iconSheet, x0 + kPageDotPitch * i, kPageDotsY - kPageDotSize / 2, kPageDotSize,
                            kPageDotSize, sx, 128, kPageDotSize, kPageDotSize, tint, 0, kPageDotsLayer, 1);
    }
}

void NetPageDots::Reset() {
    alpha.Reset();
    state = kNetFloatCleared;
    current = count = 0;
    closeRequest = false;
}
