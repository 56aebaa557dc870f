// The header band across the top of the online screens. Each screen asks
// for its mode's band (casual, rank, player match, ranking, replays, the
// sub-menu background); the band opens with an animation, holds and closes
// when the screen asks, then the plain band shows again. One global object
// runs this as a state machine over 28 states and draws the animations of
// its state; the animations are built over the online pattern data
// (grpdat/Network/new/network00.pat) once it has loaded.
//
// States: 0 the plain band; for each header three states in a row, opening,
// shown and closing (sub-menu 1, casual 4, rank 7, player-match create 10,
// search 13, player-match menu 16, ranking 19, replay 22, replay board 25);
// 28 a header shown without an animation.
#pragma once
#include <array>
#include <cstdint>

#include "sprite/pani_anime.h"

class CPaniData;

enum class NetHeader : int32_t {
    SubMenu,
    CasualMatch,
    RankMatch,
    PlayerMatchCreate,
    PlayerMatchSearch,
    PlayerMatchBg,
    Ranking,
    Replay,
    ReplayBoard,
};

constexpr int32_t kNetHeaderStates = 28;
constexpr int32_t kNetHeaderStatic = 28;

class NetHeaderAnim {
public:
    static NetHeaderAnim& Instance();

    // Opens the header's band from its start; a header already opening,
    // shown or closing is left as it is, and nothing happens before
    // BuildSets (there are no animations to start).
    void Open(NetHeader header);
    void ShowStatic();
    // Only while a header is shown; an opening header closes as soon as it
    // has opened.
    void RequestClose();
    void Reset();

    bool IsPlayerMatchCreate() const { return state >= 10 && state <= 12; }
    bool IsPlayerMatchSearch() const { return state >= 13 && state <= 15; }
    bool IsPlayerMatchBg() const { return state >= 16 && state <= 18; }
    // False while a band moves in the states the online lists wait on.
    bool IsSettled() const;

    // Both do nothing before BuildSets.
    void Update();
    void Draw();

    // Game thread, over the loaded pattern data: every set built again.
    void BuildSets(CPaniData* pattern);
    void ReleaseSets();
    bool Built() const { return built_; }
    // The set drawn in a state (0 the plain band); for tests and screenshots.
    const CPaniData_AnimeManager& Set(int32_t setState) const { return sets_[size_t(setState)]; }

    // A screen leaving while a header it asked for is still pending marks
    // the band shown, so the screen that follows closes it.
    void LatchPendingShown() {
        if (pending) shown = true;
    }

    int32_t state = 0;
    bool shown = false;
    bool closeRequest = false;
    // A header asked for and not yet taken up by the screen it is for;
    // Reset leaves it as it is.
    bool pending = false;

private:
    void StartSet(int32_t setState, bool labelledOnly);
    bool SetFinished(int32_t setState) const;

    std::array<CPaniData_AnimeManager, kNetHeaderStates> sets_;
    bool built_ = false;
};
