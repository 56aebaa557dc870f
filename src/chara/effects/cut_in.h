// Cut-ins and black-outs of super moves: a request names the side whose
// fighter owns it, the move its cut-in effect object plays and a mode, and
// runs through three timed phases (fade in, hold, fade out) while the
// screen is darkened. The request list is battle state with a big-endian
// snapshot, and so is the running counter that numbers the requests.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sprite/pani_anime.h"

class DxDrawList;
struct BtlCutInBlackOut;

enum BtlCutInPhase : int32_t {
    kCutInFadeIn = 0,
    kCutInHold = 1,
    kCutInFadeOut = 2,
    kCutInDone = 3,
};

struct BtlCutInRequest {
    int32_t handle = 0;  // not battle state
    // The black-out that shows the request. Never saved: a load links the
    // request to its list's black-out again.
    BtlCutInBlackOut* owner = nullptr;
    int32_t restartFlag = 0;
    int32_t changedFlag = 0;
    int32_t doneFlag = 1;
    int32_t serial = -1;
    int32_t side = 0;
    int32_t mode = 0;  // 1: half-strength black-out
    int32_t phase = kCutInFadeIn;
    std::array<int32_t, 3> phaseLength = {6, 60, 6};
    int32_t remaining = 0;
    uint32_t color = 0xFF000000u;
    int32_t layer = 0;
    std::string name;  // the move of the cut-in effect object; empty: none
    int32_t param = 1;
    float alpha = 0.0f;
    float holdFade = 0.0f;

    // Takes the next serial number for `side` and resets.
    void Init(int32_t side);
    // Idle (done), lengths 6, 60 and 6, no fade.
    void Reset();
    // Runs again from the fade-in.
    void Restart();
    // One frame: true when the hold phase has just begun (and the cut-in
    // effect object was started).
    bool Step();
    // Loads the current phase's length, skipping phases of length 0.
    void StepPhase();
    // The share of the current phase still to run.
    float Progress() const;
    // While it runs: the black-out over the whole reference screen on its
    // layer, in its colour at its strength. Reads the request only.
    void Draw(DxDrawList* list) const;
};

// What the black-out keeps in the list's first drawer words.
enum BtlCutInDrawerWord : size_t {
    kCutInWordFadeInFrames = 0,  // frames of the shown request's fade-in
    kCutInWordBasePriority = 1,  // the layer queued requests draw on
    kCutInWordEnabled = 2,       // the black-out is drawn
    kCutInWordLoaded = 3,        // the black-out's pictures are loaded
    kCutInWordHoldCounter = 4,   // frames the black-out has held
    kCutInWordBackgroundAlpha = 5,  // the black layer behind the cut-in background
};

// The request list of the battle. Its running index is g_BtlCutInIndex
// (stop_time.h).
struct BtlCutInList {
    std::vector<BtlCutInRequest> requests;
    std::array<int32_t, 7> drawerWords = {};
    std::array<int32_t, 5> drawerWords2 = {};
    CPaniData_AnimeManager animations[2];
    // Requests the cut-in drawer keeps apart; saved with the list when set.
    std::array<BtlCutInRequest*, 3> held = {};
    // The black-out that shows the list's requests (not battle state).
    BtlCutInBlackOut* owner = nullptr;
};

extern BtlCutInList g_BtlCutInList;

// A copy of the request joins the list: shown by the list's black-out on the
// base priority's layer. The first request of an empty list starts the
// fade-in count again.
void BtlCutInList_Enqueue(BtlCutInList& list, const BtlCutInRequest& request);

// What the fade natives need of the cut-in drawer, which owns the screen
// fades and hands this table over whole. An empty entry does nothing.
struct BtlCutInDrawerServices {
    // The fade slot of kind 0, 1 or 2 (none: no slot, and fades of that kind
    // change nothing).
    BtlCutInRequest* (*fadeSlot)(int32_t kind) = nullptr;
    // Whether the fades are drawn.
    void (*setFadeRenderFlag)(bool on) = nullptr;
};

void BtlCutInDrawer_SetServices(const BtlCutInDrawerServices& services);
const BtlCutInDrawerServices& BtlCutInDrawer_Services();
extern int32_t g_BtlCutInSerial;

// The list's snapshot: a 56-byte header, 64 bytes and the name for each
// request, the two animations and the held requests. Bytes written (0 when
// it does not fit) and bytes read (0 for data cut short).
size_t BtlCutInList_SaveRecord(const BtlCutInList& list, uint8_t* out, size_t room);
size_t BtlCutInList_LoadRecord(BtlCutInList& list, const uint8_t* in, size_t size);
// The same for the battle's list, g_BtlCutInList.
size_t BtlCutInList_Save(uint8_t* out, size_t room);
size_t BtlCutInList_Load(const uint8_t* in, size_t size);
// The running counter: one big-endian word.
size_t BtlCutInSerial_Save(uint8_t* out, size_t room);
size_t BtlCutInSerial_Load(const uint8_t* in, size_t size);
