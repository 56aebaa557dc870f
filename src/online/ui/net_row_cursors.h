// The cursors that sit on the rows of the online lists, built from the
// cursor pattern data ("grpdat/System/cursor_ef00.pat").
//
// - NetPhaseCursor: one per row, seven phases: 1 idle, 2 becoming selected,
//   3 selected (looping), 4 greying, 5 grey, 6 back from grey, 7 leaving.
//   The owning list says whether the row is selected and whether the list
//   has lost focus (grey); each phase plays its own set. The left form
//   ("Lcursor384") has all seven sets; the right, pointer form
//   ("Rcursor288") only those of phases 2, 3 and 7, and draws nothing in
//   the others. A phase whose set is not built passes as if it had ended.
// - NetOnOffCursor: an "off" and an "on" animation, one of them shown: the
//   start cursor, and the rank (eight board rows) and match (eleven rows)
//   cursors; the rooms' member rows take the room kind.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "sprite/pani_anime.h"

enum NetPhaseCursorPhase : int32_t {
    kNetPhaseNone = 0,
    kNetPhaseIdle = 1,
    kNetPhaseSelecting = 2,
    kNetPhaseSelected = 3,
    kNetPhaseGreying = 4,
    kNetPhaseGrey = 5,
    kNetPhaseUngreying = 6,
    kNetPhaseLeaving = 7,
};

constexpr int32_t kNetPhaseCursorLayer = 202;

class NetPhaseCursor {
public:
    NetPhaseCursor() = default;
    NetPhaseCursor(const NetPhaseCursor&) = delete;
    NetPhaseCursor& operator=(const NetPhaseCursor&) = delete;

    // All seven sets from "Lcursor384", or phases 2, 3 and 7 from
    // "Rcursor288"; sets built before are let go of first.
    void BuildLeft(CPaniData* pattern);
    void BuildRight(CPaniData* pattern);
    // Idle, neither selected nor grey.
    void Begin();
    // Stores the place (layer 202), then Begin.
    void Place(int32_t atX, int32_t atY);
    void SetSelected(bool on) { selected = on; }
    void SetGrey(bool on) { grey = on; }
    void Update();
    void Draw(int32_t atX, int32_t atY, int32_t atLayer);
    void DrawPlaced() { Draw(x, y, layer); }
    void Release();
    // Release, phase 0, flags and place cleared.
    void Clear();

    int32_t phase = kNetPhaseNone;
    bool selected = false;
    bool grey = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t layer = 0;

private:
    struct PhaseSet {
        CPaniData_AnimeManager set;
        bool built = false;
    };
    // The set a phase plays, null for phase 0.
    PhaseSet* SetOf(int32_t forPhase);
    void Build(int32_t forPhase, CPaniData* pattern, const char* format, int32_t first, int32_t count,
               int32_t duration, bool loop);
    void Start(int32_t next);
    // Steps the phase's set; true once its animation has ended (or it is
    // not built).
    bool Step(int32_t forPhase);

    // Phases 1 to 7.
    std::array<PhaseSet, 7> sets_;
};

enum NetOnOffKind : int32_t { kNetOnOffRank = 0, kNetOnOffStart = 1, kNetOnOffMatch = 2, kNetOnOffRoom = 3 };
constexpr uint32_t kNetOnOffWhite = 0xFFFFFFFFu;

class NetOnOffCursor {
public:
    void Build(NetOnOffKind kind, CPaniData* pattern);
    void Update();
    // The start cursor at (384, 128); the rank cursor at (392, 128 + 70 row)
    // on layer 102, the match cursor at (384, 148 + 40 row). On when
    // selected, off otherwise.
    void DrawStart(bool selected, int32_t atLayer);
    void DrawRow(int32_t row, bool selected, int32_t atLayer);
    // The cursor at (x, y) in a colour, for a list that places its own rows
    // (the room rows); nothing before Build.
    void DrawAt(int32_t atX, int32_t atY, int32_t atLayer, bool selected, uint32_t colour);
    void Release();
    bool Built() const { return built_; }
    const CPaniData_AnimeManager& Set() const { return set_; }

    int32_t value = 0;

private:
    void Show(int32_t atX, int32_t atY, int32_t atLayer, bool selected);

    NetOnOffKind kind_ = kNetOnOffRank;
    CPaniData_AnimeManager set_;
    bool built_ = false;
};
