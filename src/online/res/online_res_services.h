// What the online resource record's load steps reach in the online screens
// and their toolkit: the header and background animations, the components
// that build their animations from the record's pattern files, the search
// window, the room screen's effects, the online text drawer's rank-tag names,
// the room-list setting table, the random menu background and the component
// steps of the full online load. Those parts hand their entries over in one
// table (NetMenuRes_SetServices); an entry that is still empty does nothing
// and is logged once where it is called (shell/hook_call.h).
//
// Threads: the entries marked "loading thread" run on whichever thread runs
// the load (the record's loader or a caller's worker); every other entry runs
// on the game thread, once the load has ended (the record hands the game
// thread its part of each step, see resource_record.h).
#pragma once
#include <cstdint>

class CPaniData;

// The rank-tag names step 20 copies into the online text drawer: eleven
// names (a null one leaves that name as it was), the further name and the
// gap between two adjacent texts. The texts are cells of the record; the
// drawer copies them.
constexpr int32_t kNetRankTagNames = 11;
struct NetRankTagTexts {
    const char* names[kNetRankTagNames] = {};
    const char* further = nullptr;
    int32_t gap = 0;
};

struct NetMenuResServices {
    // A first entry's load has ended: the online header animation state and
    // the online background animation state (state and flag) back to 0.
    void (*resetHeaderAnimation)() = nullptr;
    void (*resetBackgroundAnimation)() = nullptr;

    // Step 14: the shared animation lists of the eight pattern users re-armed
    // (a live list released, then marked live), and their release.
    void (*rearmPatternUsers)() = nullptr;
    void (*releasePatternUsers)() = nullptr;
    // Step 14: the room screen's effects reset, and their release.
    void (*resetRoomEffects)() = nullptr;
    void (*releaseRoomEffects)() = nullptr;

    // Step 15: the menu pattern published as the current one (null forgets
    // it); the seven components that build their animations from it, and
    // their release.
    void (*publishMenuPattern)(CPaniData* pattern) = nullptr;
    void (*buildMenuComponents)(CPaniData* pattern) = nullptr;
    void (*releaseMenuComponents)() = nullptr;
    // Step 15 too: the ranking and replay boards' windows over the menu
    // pattern (the index window's data set, the sort windows, the managers
    // their owners fill), and their release.
    void (*buildBoardWindows)(CPaniData* pattern) = nullptr;
    void (*releaseBoardWindows)() = nullptr;
    // Step 16: the replay list's backdrop over the replay pattern and its
    // cursors over the cursor-effect pattern, and their release.
    void (*bindReplayHeader)(CPaniData* pattern) = nullptr;
    void (*releaseReplayHeader)() = nullptr;
    void (*bindReplayCursors)(CPaniData* pattern) = nullptr;
    void (*releaseReplayCursors)() = nullptr;
    // Step 17: the shared cursor animation list over the cursor-effect
    // pattern, and its release.
    void (*bindCursorList)(CPaniData* pattern) = nullptr;
    void (*releaseCursorList)() = nullptr;
    // Step 18: the search window's animations over the window pattern, and
    // their release.
    void (*bindSearchWindow)(CPaniData* pattern) = nullptr;
    void (*releaseSearchWindow)() = nullptr;

    // Step 20: the rank-tag names of the online text drawer.
    void (*setRankTagNames)(const NetRankTagTexts& texts) = nullptr;
    // Step 20 (loading thread): the room-list setting table, read after the
    // menu-info tables, and cleared with them (the releasing thread).
    void (*loadRoomListSettings)() = nullptr;
    void (*releaseRoomListSettings)() = nullptr;

    // Step 24: a random menu background, and its release. Releases at
    // levels 0-2 also let go of the menu effects' two animation lists.
    void (*loadMenuBackground)() = nullptr;
    void (*releaseMenuBackground)() = nullptr;
    void (*releaseMenuEffects)() = nullptr;

    // The component steps (codes 0, 19, 22, 23, 25-29 and 31), their release
    // at level 3, and what levels 0-2 release of them (loading thread for a
    // load; the releasing thread for a release).
    void (*loadComponentStep)(int32_t code) = nullptr;
    void (*releaseComponentStep)(int32_t code) = nullptr;
    void (*releaseComponents)(int32_t level, bool keepPlayerMatch) = nullptr;

    // Step 25 (game thread): the fighters' avatars are loaded, and they are
    // about to go (its release, and every release at levels 0-2).
    void (*avatarsLoaded)() = nullptr;
    void (*avatarsReleased)() = nullptr;
};

void NetMenuRes_SetServices(const NetMenuResServices& services);
const NetMenuResServices& NetMenuRes_Services();
