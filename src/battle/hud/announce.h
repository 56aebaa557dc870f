// The battle's announcements: the round call, "Fight", the KO call and the
// winner call. Each is a full-screen pattern animation built in code when it
// starts (frame names, durations, sound tags), which counts its own frames,
// raises its finished flag at a fixed frame (the round flow waits for it)
// and stops drawing at another.
//
// They draw from the pattern files the container CBtlAnnounce holds: the
// round patterns, the tutorial patterns and one name pattern set per side.
// A pattern name the files do not hold draws nothing, and a call that has
// no container yet (before its Reset) does nothing and answers 0.
//
// Every call is a program-wide singleton: g_BtlAnnounce holds the round
// call and "Fight"; g_BtlAnnounceKo and g_BtlAnnounceWinner stand beside it.
//
// Snapshot: each call writes a big-endian header (Ko 32, Winner 36, Round 48,
// Fight 24 bytes) followed by its animations' state. The battle-state block
// is the round call, "Fight", the KO call and the winner call in that order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/snapshot_archive.h"
#include "sprite/pani_anime.h"

class CBtlAnnounce;

// What every call has: its flags, frame count and the frames at which it
// reports finished and stops drawing.
class CBtlAnnounceCall {
public:
    virtual ~CBtlAnnounceCall() = default;

    // One frame: 0 when inactive or without a container, else 1. The step in
    // which the call stops still updates its animations.
    virtual int32_t Update();
    // 1 when it drew.
    int32_t Draw();
    void Stop();
    int32_t IsFinished() const { return finished; }
    // Before a round: the container is the program's one, the counters 0.
    virtual void Reset();
    void Release();

    // Header then animations (none while the call is stopped): the bytes
    // used, 0 when the buffer is short.
    size_t SaveState(uint8_t* out, size_t room) const;
    size_t LoadState(const uint8_t* in, size_t size);
    // The header words of the snapshot, in their order, for either direction.
    virtual void VisitHeader(SnapWriter& ar) const = 0;
    virtual void VisitHeader(SnapReader& ar) = 0;

    int32_t active = 0;
    int32_t finished = 0;
    CBtlAnnounce* container = nullptr;
    CPaniData_AnimeManager animations;
    int32_t frameCount = 0;
    int32_t finishFrame = 0;
    int32_t stopFrame = 0;

protected:
    // Start's common part: the old animations go, the flags and frame count
    // restart.
    void BeginStart();
    // The shared step after the flags were checked.
    int32_t Advance();
};

class CBtlAnnounce_Fight : public CBtlAnnounceCall {
public:
    void Start();

    int32_t reserved = 0;

    void VisitHeader(SnapWriter& ar) const override;
    void VisitHeader(SnapReader& ar) override;
};

// KO call kinds: 0 down, 1 break (match point), 2 and 3 double KO, 4 time up,
// 8 and 9 the lessons' success and failure; 5 to 7 and above 9 have no call
// text.
class CBtlAnnounce_Ko : public CBtlAnnounceCall {
public:
    void Start();
    // Also forgets the last call's kind and words.
    void Reset() override;

    int32_t koKind = 0;
    int32_t scriptValue = 0;  // the KO'd fighter's script value, kept with the call
    int32_t suppress = 0;  // non-zero: the call runs but builds nothing

    void VisitHeader(SnapWriter& ar) const override;
    void VisitHeader(SnapReader& ar) override;
};

// Winner call results: 0 none, 1 to 3 a win (1 names the character, 2 and 3
// play fixed voices), 4 a draw.
class CBtlAnnounce_Winner : public CBtlAnnounceCall {
public:
    void Start();
    // Also forgets the last call's result and winner.
    void Reset() override;

    int32_t result = 1;
    int32_t winnerSide = 0;
    int32_t winnerChara = 0;
    int32_t perfect = 0;

    void VisitHeader(SnapWriter& ar) const override;
    void VisitHeader(SnapReader& ar) override;
};

// Round call indices: 0 to 4 the usual rounds, 5 and above further calls,
// -1 and -2 the special calls, -3 no round animation at all (straight to
// "Fight"). The opening case (round 0, or -1 with the opening flag) plays
// the opening animation first and keeps the round text hidden until the
// round flow asks for it (versionState 1).
class CBtlAnnounce_Round : public CBtlAnnounceCall {
public:
    static constexpr int32_t kReady = 100;      // stage and versionState: done
    static constexpr int32_t kFightOnly = -3;

    void Start();
    // Adds the round call's own step: the opening's reveal and the stage.
    int32_t Update() override;
    // Also forgets the last round's index, stage and reveal, so a battle
    // starts from the same state whatever battle came before it.
    void Reset() override;
    bool IsReady();
    bool IsOpening() const { return (openingFlag == 1 && roundIndex == -1) || roundIndex == 0; }
    void Skip();
    void FastForward();

    int32_t roundIndex = 0;
    int32_t openingFlag = 0;
    int32_t reserved[3] = {};
    int32_t stage = 0;         // 0, 1, 100 or 255 (the fight-only call)
    int32_t versionState = 0;  // 1 asks for the reveal; 100 done
    // The battle-data version the opening shows: major 0-99, two digits.
    int32_t version[3] = {};

    void VisitHeader(SnapWriter& ar) const override;
    void VisitHeader(SnapReader& ar) override;

private:
    void BuildClause();
    void BuildVersion();
    void Reveal(int32_t n);
};

class CBtlAnnounce {
public:
    // The two shared pattern files (start-up, and the wake-up load asks
    // again): each is read once while it is not loaded; a missing file
    // leaves its data empty.
    void LoadPatterns();
    // A side's character name patterns; 0 for a side above 1.
    int32_t LoadNamePattern(int32_t side, const std::string& name);
    void StopRoundAndFight();
    void ReleaseAnimations();
    void Release();
    void StopAll();

    CPaniData roundPatterns;
    CPaniData tutorialPatterns;
    CPaniData namePatterns[2];
    CBtlAnnounce_Fight fight;
    CBtlAnnounce_Round round;
};

extern CBtlAnnounce g_BtlAnnounce;
extern CBtlAnnounce_Ko g_BtlAnnounceKo;
extern CBtlAnnounce_Winner g_BtlAnnounceWinner;

// Every call's Reset (each round's set-up); the animations of the last
// calls stay until a call starts again.
void BtlAnnounce_ResetAll();
// Every call's Reset with its animations dropped (a new battle's set-up), so
// that no call of the last battle is left in the battle's state.
void BtlAnnounce_ClearForBattle();
// The calls' updates after the round call and "Fight": the KO and winner
// calls.
void BtlAnnounce_UpdateOthers();
// Draws the round call, "Fight", the KO and the winner call where shown.
void BtlAnnounce_DrawAll();

// The battle-state block: round, fight, KO and winner calls.
size_t BtlAnnounce_Save(uint8_t* out, size_t room);
size_t BtlAnnounce_Load(const uint8_t* in, size_t size);
