// The chosen fighter as a large animated picture beside the online menus:
// two picture slots, each loaded from the fighter's pattern file
// "./grpdat/Network/new/net_chr/net_chr%03d.pat" with six animations over
// its frames "face_net%03d" (idle, entering, leaving, turning to the held
// pose, held, turning back). A small state machine plays them in answer to
// the request bytes the screens set; the held pose also shows the player's
// platform mark and id.
//
// Threads: a slot is filled in two halves. Read takes the file's bytes on
// any thread (the online loader's or the illustration loader's) into a slot
// no one draws; Install parses them on the game thread (the pattern's pages
// become textures) and publishes the slot ready. The load state is atomic:
// ready is stored with release and read with acquire, and the game thread
// steps and draws only ready slots. Everything else is the game thread's.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "online/res/net_pattern_slot.h"
#include "online/ui/net_player_text.h"
#include "sprite/pani_anime.h"

constexpr const char* kNetCharaPictureFormat = "./grpdat/Network/new/net_chr/net_chr%03d.pat";
constexpr int32_t kNetCharaPictures = 2;
constexpr int32_t kNetCharaPictureAnims = 6;
constexpr int32_t kNetCharaPictureLayer = 90;

enum NetCharaPictureLoad : int32_t { kNetPictureFree = 0, kNetPictureLoading = 1, kNetPictureReady = 2 };

// The picture's states: 1 hidden, 2 idle, 3 entering, 4 turning to the held
// pose, 5 held, 6 turning back, 7 leaving.
enum NetCharaPictureState : int32_t {
    kNetPictureHidden = 1,
    kNetPictureIdle = 2,
    kNetPictureEntering = 3,
    kNetPictureTurning = 4,
    kNetPictureHeld = 5,
    kNetPictureTurningBack = 6,
    kNetPictureLeaving = 7,
};

struct NetCharaPictureSlot {
    std::atomic<int32_t> loadState{kNetPictureFree};
    int32_t state = kNetPictureHidden;
    bool requestEnter = false;
    bool requestLeave = false;
    bool requestTurn = false;
    bool requestReturn = false;
    bool requestHold = false;
    bool visible = false;
    NetPatternSlot pattern;
    // A0 idle, A1 entering, A2 leaving, A3 turning, A4 held, A5 turning back;
    // one animation "Illust" in each.
    std::array<CPaniData_AnimeManager, kNetCharaPictureAnims> anims;
    int32_t charaId = -1;
    int32_t layer = 0;
    // The file read for Install.
    std::vector<uint8_t> fileBytes;
};

// Slot 0 or 1, or null.
NetCharaPictureSlot* NetCharaPicture_Get(int32_t slot);

// Any thread: the bytes of the fighter's pattern file (empty when missing).
std::vector<uint8_t> NetCharaPicture_ReadFile(int32_t charaId);
// On a free slot no one draws: the fighter's file bytes taken; the slot is
// loading. Read takes them from the file (any thread).
void NetCharaPicture_Prepare(int32_t slot, int32_t charaId, std::vector<uint8_t> bytes);
void NetCharaPicture_Read(int32_t slot, int32_t charaId);
// Game thread: the read file parsed and the six animations built; the slot
// is ready (a missing file gives a ready slot that draws nothing).
void NetCharaPicture_Install(int32_t slot);
// Game thread: Read and Install.
void NetCharaPicture_Load(int32_t slot, int32_t charaId);
// A ready slot's animations and pattern let go of: free.
void NetCharaPicture_Release(int32_t slot);
// Release, then every field back to its reset value.
void NetCharaPicture_Reset(int32_t slot);
void NetCharaPicture_ReleaseAll();
// Both slots reset, the fighter loaded into the first free one (slot 0) and
// shown.
void NetCharaPicture_LoadFirstFree(int32_t charaId);
// The first free or ready slot, or -1.
int32_t NetCharaPicture_FirstFree();
int32_t NetCharaPicture_FirstReady();

// One frame of the state machine of a ready slot, or of both.
void NetCharaPicture_Step(int32_t slot);
void NetCharaPicture_StepAll();
// Both slots' pictures; the held pose adds the player's platform mark and
// id (when the player is present).
void NetCharaPicture_DrawAll(const NetPlayerRef& player);

// Requests, taken up by the step.
void NetCharaPicture_RequestEnter(int32_t slot);
// Not stored while the slot is hidden.
void NetCharaPicture_RequestLeave(int32_t slot);
void NetCharaPicture_RequestTurn(int32_t slot);
void NetCharaPicture_RequestReturn(int32_t slot);
void NetCharaPicture_RequestHold(int32_t slot);
// Hidden at once.
void NetCharaPicture_Hide(int32_t slot);
// Idle from the start, unless idle or entering already or a return waits.
void NetCharaPicture_ShowIdle(int32_t slot);
void NetCharaPicture_RequestLeaveAll();
void NetCharaPicture_RequestTurnAll();
void NetCharaPicture_RequestReturnAll();
void NetCharaPicture_RequestHoldAll();
void NetCharaPicture_ShowIdleAll();

// Straight into a state, its animation restarted.
void NetCharaPicture_StartIdle(int32_t slot);
void NetCharaPicture_StartEnter(int32_t slot);
void NetCharaPicture_StartTurn(int32_t slot);
void NetCharaPicture_StartHold(int32_t slot);
void NetCharaPicture_StartReturn(int32_t slot);
void NetCharaPicture_StartLeave(int32_t slot);
// A waiting turn request taken now; the held pose now (a turn request
// dropped).
void NetCharaPicture_TakeTurnRequest(int32_t slot);
void NetCharaPicture_HoldNow(int32_t slot);
