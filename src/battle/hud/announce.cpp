/*
 * Steps, draws, resets and snapshots the round, fight, KO and winner calls. Reset attaches a call
 * to the shared container, Start then builds its animations, and each Update compares frameCount
 * with finishFrame and stopFrame before counting on, so Draw goes quiet once the stop frame is
 * reached. The round call's opening waits with its text hidden until versionState becomes 1, when
 * Reveal sets new end frames. Saving and loading share the same visitor templates, which keeps
 * both directions in one word order.
 */
#include "battle/hud/announce.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "files/snapshot_archive.h"

CBtlAnnounce g_BtlAnnounce;
CBtlAnnounce_Ko g_BtlAnnounceKo;
CBtlAnnounce_Winner g_BtlAnnounceWinner;

namespace {

constexpr const char* kRoundPatternFile = "./grpdat/Announce/round_d00.pat";
constexpr const char* kTutorialPatternFile = "./grpdat/Announce/round_tutorial00.pat";
constexpr const char* kNamePatternFormat = "./grpdat/Announce/rc_cname/rc_cname_%s.pat";

// The round call's animations that the opening keeps hidden until the
// round flow asks for the round text.
constexpr const char* kRoundTextAnimations[] = {"ROUND_CALL_BACK", "ROUND_CALL_EFFECT", "ROUND_CALL"};
// The version number's animations and their x offsets once revealed.
struct VersionPiece {
    const char* name;
    int32_t x;
};
constexpr VersionPiece kVersionPieces[] = {
    {"VER_INFO__VER_MAJOR0", -9}, {"VER_INFO__VER_MAJOR1", 0},  {"VER_INFO__VER_DOT", 7},
    {"VER_INFO__VER_MINOR0", 14}, {"VER_INFO__VER_MINOR1", 23},
};
// Update tests n > 90, so count 91 is the first on which the reveal can run.
constexpr int32_t kRevealAfter = 90;
constexpr int32_t kRevealShownFrames = 80;
constexpr float kRevealRecCallSpeed = 240.0f;

// Undoes both ways the builders hide an animation, visible 0 and the 9999 start delay, and
// restarts it so that it plays from its beginning.
void RevealAnime(CPaniData_Anime& anime) {
    anime.ResetPlayState();
    anime.visible = 1;
    anime.startDelay = 0.0f;
}

}  // namespace

void CBtlAnnounceCall::BeginStart() {
    animations.Release();
    active = 1;
    finished = 0;
    frameCount = 0;
}

// The flags are tested against the count before it is raised: with finishFrame 40, finished
// appears in the 41st step after Start. When finishFrame and stopFrame are equal, the call
// finishes and stops drawing in the same step.
int32_t CBtlAnnounceCall::Advance() {
    const int32_t n = frameCount;
    if (n >= stopFrame) active = 0;
    if (!finished && n >= finishFrame) finished = 1;
    animations.Update();
    ++frameCount;
    return 1;
}

int32_t CBtlAnnounceCall::Update() {
    if (!container || !active) return 0;
    return Advance();
}

int32_t CBtlAnnounceCall::Draw() {
    if (!container || !active) return 0;
    animations.Draw();
    return 1;
}

void CBtlAnnounceCall::Stop() {
    if (container) active = 0;
}

// The animations themselves are kept; only Release or the next Start drops them. finishFrame and
// stopFrame go to 0 too, so a call needs its Start before it can run for any length.
void CBtlAnnounceCall::Reset() {
    container = &g_BtlAnnounce;
    active = finished = frameCount = finishFrame = stopFrame = 0;
    animations.frameCounter = 0;
}

void CBtlAnnounceCall::Release() { animations.Release(); }

namespace {

// The manager of a stopped call as the snapshot holds it: its words, no
// animations. A stopped call's animations are never updated or drawn again
// (its next start releases them and builds its own), so leaving them out
// spares every frame of a fight, when all the calls are stopped, writing
// and reading their frame lists; a load of the block releases them.
size_t SaveStoppedCallManager(const CPaniData_AnimeManager& m, uint8_t* out, size_t room) {
    // Only the manager's own words are copied into an empty manager, so the block keeps the form
    // that LoadState reads but lists no animations.
    CPaniData_AnimeManager stopped;
    stopped.frameCounter = m.frameCounter;
    stopped.dimThreshold = m.dimThreshold;
    stopped.dimLevel = m.dimLevel;
    stopped.altPriority = m.altPriority;
    return stopped.SaveState(out, room);
}

// A call's header, then its animations' state (none while it is stopped).
template <class Ar, class Call>
void VisitAnnounceCall(Ar& ar, Call& call) {
    call.VisitHeader(ar);
    const bool stopped = call.active == 0;
    ar.Block(
        call.animations,
        [stopped](const CPaniData_AnimeManager& m, uint8_t* out, size_t room) {
            return stopped ? SaveStoppedCallManager(m, out, room) : m.SaveState(out, room);
        },
        [](CPaniData_AnimeManager& m, const uint8_t* in, size_t size) { return m.LoadState(in, size); });
}

// The order of the words is the stored layout, so changing it makes older blocks unreadable.
// container is not stored: a loaded call keeps the one that Reset gave it.
template <class Ar, class Call>
void VisitFightHeader(Ar& ar, Call& c) {
    ar.Fields(c.active, c.finished, c.frameCount, c.reserved, c.finishFrame, c.stopFrame);
}

template <class Ar, class Call>
void VisitKoHeader(Ar& ar, Call& c) {
    for (auto* word :
         {&c.active, &c.finished, &c.frameCount, &c.koKind, &c.scriptValue, &c.suppress, &c.finishFrame, &c.stopFrame})
        ar.Int(*word);
}

template <class Ar, class Call>
void VisitWinnerHeader(Ar& ar, Call& c) {
    ar.Fields(c.active, c.finished, c.frameCount, c.result, c.winnerSide, c.winnerChara, c.finishFrame, c.stopFrame,
              c.perfect);
}

// version is not among the words, so a load leaves the call's version numbers as they were.
template <class Ar, class Call>
void VisitRoundHeader(Ar& ar, Call& c) {
    ar.Fields(c.roundIndex, c.openingFlag, c.reserved[0], c.reserved[1], c.active, c.finished, c.stage, c.versionState,
              c.frameCount, c.reserved[2], c.finishFrame, c.stopFrame);
}

}  // namespace

size_t CBtlAnnounceCall::SaveState(uint8_t* out, size_t room) const {
    SnapWriter ar(out, room);
    VisitAnnounceCall(ar, *this);
    return ar.Failed() ? 0 : ar.Position();
}

size_t CBtlAnnounceCall::LoadState(const uint8_t* in, size_t size) {
    SnapReader ar(in, size);
    VisitAnnounceCall(ar, *this);
    return ar.Failed() ? 0 : ar.Position();
}

void CBtlAnnounce_Fight::VisitHeader(SnapWriter& ar) const { VisitFightHeader(ar, *this); }
void CBtlAnnounce_Fight::VisitHeader(SnapReader& ar) { VisitFightHeader(ar, *this); }
void CBtlAnnounce_Ko::VisitHeader(SnapWriter& ar) const { VisitKoHeader(ar, *this); }
void CBtlAnnounce_Ko::VisitHeader(SnapReader& ar) { VisitKoHeader(ar, *this); }
void CBtlAnnounce_Winner::VisitHeader(SnapWriter& ar) const { VisitWinnerHeader(ar, *this); }
void CBtlAnnounce_Winner::VisitHeader(SnapReader& ar) { VisitWinnerHeader(ar, *this); }
void CBtlAnnounce_Round::VisitHeader(SnapWriter& ar) const { VisitRoundHeader(ar, *this); }
void CBtlAnnounce_Round::VisitHeader(SnapReader& ar) { VisitRoundHeader(ar, *this); }

// The opening's reveal: the version number laid out, the round text shown,
// the call ending 80 frames later.
void CBtlAnnounce_Round::Reveal(int32_t n) {
    // BuildVersion makes the tens digit only for a major of 10 or more, so its presence tells
    // whether the leading text must move left by 9 to make room.
    const bool tens = animations.GetAnime("VER_INFO__VER_MAJOR0") != nullptr;
    if (CPaniData_Anime* text = animations.GetAnime("VER_INFO__STRING_VER")) {
        RevealAnime(*text);
        text->offsetX = tens ? -9 : 0;
    }
    for (const VersionPiece& piece : kVersionPieces) {
        CPaniData_Anime* anime = animations.GetAnime(piece.name);
        if (!anime) continue;
        RevealAnime(*anime);
        anime->offsetX = piece.x;
    }
    for (const char* name : kRoundTextAnimations)
        if (CPaniData_Anime* anime = animations.GetAnime(name)) RevealAnime(*anime);
    // Replaces the 9999 that BuildClause set for the opening. A reveal on count 91 gives
    // finishFrame 92 and stopFrame 171, so finished is raised by the next Update while the text
    // stays on screen.
    finishFrame = n + 1;
    stopFrame = n + kRevealShownFrames;
    if (CPaniData_Anime* recCall = animations.GetAnime("REC_CALL_T")) recCall->speed = kRevealRecCallSpeed;
    // Moves versionState off 1 so that the next Update does not reveal again and push the end
    // frames back.
    versionState = kReady;
}

int32_t CBtlAnnounce_Round::Update() {
    if (!container || !active) return 0;
    const int32_t n = frameCount;
    if (n >= stopFrame) active = 0;
    if (!finished) {
        if (n > kRevealAfter) {
            if (stage <= 0) stage = 1;
            // The request is only looked at after count 90; a versionState of 1 set earlier stays
            // pending until then.
            if (versionState == 1) Reveal(n);
        }
        if (n >= finishFrame) finished = 1;
    }
    // Calls other than fight-only become ready on their first Update, whatever their animations
    // are doing; IsReady therefore does not mean finished.
    if (roundIndex != kFightOnly) {
        stage = std::max(stage, kReady);
    } else if (stage < kReady) {
        // Start gives the fight-only call stage 255, so this is not reached straight after it.
        // With a stage below 100 the count is put just past finishFrame.
        stage = 1;
        frameCount = finishFrame + 1;
    }
    animations.Update();
    ++frameCount;
    return 1;
}

// A later battle's calls must not start from what an earlier battle's KO
// and winner left in them.
void CBtlAnnounce_Ko::Reset() {
    CBtlAnnounceCall::Reset();
    koKind = scriptValue = suppress = 0;
}

void CBtlAnnounce_Winner::Reset() {
    CBtlAnnounceCall::Reset();
    // Start builds nothing for result 0, so the default of 1 means a win for side 0 unless the
    // caller sets otherwise.
    result = 1;
    winnerSide = winnerChara = perfect = 0;
}

// roundIndex and openingFlag are what Start builds from, so they must be set after this and before
// Start; left at 0 they select the opening. version is not cleared.
void CBtlAnnounce_Round::Reset() {
    CBtlAnnounceCall::Reset();
    stage = versionState = 0;
    roundIndex = openingFlag = 0;
    std::fill(std::begin(reserved), std::end(reserved), 0);
}

// Asking has an effect: a fight-only call's stage goes from 255 to 100.
bool CBtlAnnounce_Round::IsReady() {
    if (roundIndex == kFightOnly) {
        stage = kReady;
        return true;
    }
    return stage >= kReady;
}

void CBtlAnnounce_Round::Skip() {
    if (IsOpening()) {
        for (const char* name : {"REC_CALL", "REC_CALL_T"})
            if (CPaniData_Anime* anime = animations.GetAnime(name)) anime->ResetPlayState();
    }
    FastForward();
}

// Runs the missed frames through Update rather than setting the count, so flags and animations
// advance together. The opening is left at count 91, where the next Update may reveal; a call that
// reaches stopFrame sooner ends the loop by going inactive.
void CBtlAnnounce_Round::FastForward() {
    while (frameCount <= kRevealAfter && active && container) Update();
}

void CBtlAnnounce::LoadPatterns() {
    if (!roundPatterns.record) roundPatterns.Load(kRoundPatternFile);
    if (!tutorialPatterns.record) tutorialPatterns.Load(kTutorialPatternFile);
}

int32_t CBtlAnnounce::LoadNamePattern(int32_t side, const std::string& name) {
    if (side < 0 || side > 1) return 0;
    char path[256];
    std::snprintf(path, sizeof path, kNamePatternFormat, name.c_str());
    return namePatterns[side].Load(path);
}

void CBtlAnnounce::StopRoundAndFight() {
    round.Stop();
    fight.Stop();
}

// Drops the name patterns and the two calls this container owns. The KO and winner calls stand
// outside it and need their own Release.
void CBtlAnnounce::ReleaseAnimations() {
    for (CPaniData& names : namePatterns) names.Free();
    StopRoundAndFight();
    fight.Release();
    round.Release();
}

// The animations go before the pattern files they were built on.
void CBtlAnnounce::Release() {
    ReleaseAnimations();
    roundPatterns.Free();
    tutorialPatterns.Free();
}

// Unlike Release, this keeps the round and tutorial patterns loaded for the next battle.
void CBtlAnnounce::StopAll() {
    StopRoundAndFight();
    ReleaseAnimations();
}

void BtlAnnounce_ResetAll() {
    g_BtlAnnounce.round.Reset();
    g_BtlAnnounce.fight.Reset();
    g_BtlAnnounceKo.Reset();
    g_BtlAnnounceWinner.Reset();
}

void BtlAnnounce_ClearForBattle() {
    BtlAnnounce_ResetAll();
    for (CBtlAnnounceCall* call : std::initializer_list<CBtlAnnounceCall*>{
             &g_BtlAnnounce.round, &g_BtlAnnounce.fight, &g_BtlAnnounceKo, &g_BtlAnnounceWinner})
        call->Release();
}

void BtlAnnounce_UpdateOthers() {
    g_BtlAnnounceKo.Update();
    g_BtlAnnounceWinner.Update();
}

void BtlAnnounce_DrawAll() {
    g_BtlAnnounce.round.Draw();
    g_BtlAnnounce.fight.Draw();
    g_BtlAnnounceKo.Draw();
    g_BtlAnnounceWinner.Draw();
}

namespace {
// The round and fight calls, then the KO and winner calls. The calls hold
// their animations, which cannot be copied: the block is read in place.
template <class Ar, class Announce, class Ko, class Winner>
void VisitAnnounce(Ar& ar, Announce& announce, Ko& ko, Winner& winner) {
    VisitAnnounceCall(ar, announce.round);
    VisitAnnounceCall(ar, announce.fight);
    VisitAnnounceCall(ar, ko);
    VisitAnnounceCall(ar, winner);
}
}  // namespace

size_t BtlAnnounce_Save(uint8_t* out, size_t room) {
    SnapWriter ar(out, room);
    VisitAnnounce(ar, std::as_const(g_BtlAnnounce), std::as_const(g_BtlAnnounceKo), std::as_const(g_BtlAnnounceWinner));
    return ar.Failed() ? 0 : ar.Position();
}

// Failure is tested only after the four calls were visited in place, so an answer of 0 does not
// mean they are unchanged.
size_t BtlAnnounce_Load(const uint8_t* in, size_t size) {
    SnapReader ar(in, size);
    VisitAnnounce(ar, g_BtlAnnounce, g_BtlAnnounceKo, g_BtlAnnounceWinner);
    return ar.Failed() ? 0 : ar.Position();
}
