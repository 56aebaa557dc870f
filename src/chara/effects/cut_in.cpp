/*
 * Runs the timed darkening of the screen and starts the effect object that goes with it. Restart
 * arms a request, Step counts its phases down and has to be called once a frame, and Draw paints
 * the strength that Step left behind. Queued requests are copies, so a caller's own request and
 * the one in the list run apart. Saving and loading share one set of templates and so walk the
 * fields in the same order; the running index lives outside the list but travels in its block.
 */
#include "chara/effects/cut_in.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "chara/effects/effect_create.h"
#include "chara/objects/object_pools.h"
#include "chara/timing/stop_time.h"
#include "files/snapshot_archive.h"
#include "gfx/draw_list.h"

BtlCutInList g_BtlCutInList;
int32_t g_BtlCutInSerial = 0;

namespace {

BtlCutInDrawerServices g_cutInDrawerServices;

constexpr int32_t kHoldFadeFrames = 30;
constexpr int32_t kHalfStrengthMode = 1;
constexpr uint32_t kCutInObjectFlags = 0xC00000;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;
// An absurd request count in a snapshot is broken data, not a list.
constexpr uint32_t kMaxSavedRequests = 4096;

void StartCutIn(const BtlCutInRequest& request) {
    if (request.name.empty()) return;
    BtlEffectCreateRequest create;
    create.owner = BtlSide_GetActiveFighter(request.side);
    create.moveName = request.name;
    create.teamId = request.param;
    // A null result means no object was made, and the cut-in then runs without one. The bits are
    // ored in directly: BtlObj_SetFlags would drop 0x400000, which is not in its settable mask.
    if (CHARA_DATA* object = BtlEffect_Create(create)) object->objectFlags |= kCutInObjectFlags;
}

// A request's words and fades, then its name behind its length. A request
// read belongs to the list's black-out.
template <class Ar, class Request>
void VisitCutInRequest(Ar& ar, Request& r, BtlCutInBlackOut* owner) {
    ar.Fields(r.restartFlag, r.changedFlag, r.doneFlag, r.serial, r.side, r.mode, r.phase, r.phaseLength[0],
              r.phaseLength[1], r.phaseLength[2], r.remaining);
    ar.Int(r.color);
    ar.Int(r.layer);
    ar.Int(r.param);
    ar.Float(r.alpha);
    ar.Float(r.holdFade);
    ar.Text(r.name);
    if constexpr (Ar::kReading) r.owner = owner;
}

// The least a request takes: 14 integer words, two floats and the length word of an empty name, 68
// bytes.
constexpr size_t kCutInRequestBytes = 14 * 4 + 2 * 4 + 4;

// The cut-in index, the request count, the drawer's words, the requests, the
// two animations' state, then the held requests that are set.
template <class Ar, class Index, class Requests, class Words, class Words2, class Animations, class Held>
void VisitCutInList(Ar& ar, Index& index, Requests& requests, Words& words, Words2& words2, Animations& animations,
                    const Held& held, BtlCutInBlackOut* owner) {
    ar.Int(index);
    size_t count = requests.size();
    ar.Count(count, kCutInRequestBytes);
    // Checked before the resize below, so that a broken count cannot make the list allocate room
    // for it.
    if (count > kMaxSavedRequests) ar.Fail();
    if (ar.Failed()) return;
    for (auto& word : words) ar.Int(word);
    for (auto& word : words2) ar.Int(word);
    if constexpr (Ar::kReading) requests.resize(count);
    for (auto& request : requests) VisitCutInRequest(ar, request, owner);
    for (auto& animation : animations) {
        ar.Block(
            animation,
            [](const CPaniData_AnimeManager& m, uint8_t* out, size_t room) { return m.SaveState(out, room); },
            [](CPaniData_AnimeManager& m, const uint8_t* in, size_t size) { return m.LoadState(in, size); });
    }
    // Nothing in the block tells which held entries were set, so a load needs the same entries set
    // as the save had, or the bytes no longer line up.
    for (auto* request : held)
        if (request) VisitCutInRequest(ar, *request, owner);
}

}  // namespace

void BtlCutInList_Enqueue(BtlCutInList& list, const BtlCutInRequest& request) {
    if (list.requests.empty()) list.drawerWords[kCutInWordFadeInFrames] = 0;
    BtlCutInRequest& queued = list.requests.emplace_back(request);
    // The copy's owner and layer give way to the list's. Its phase and flags come over as they
    // are, so a request copied while done stays done until Restart.
    queued.owner = list.owner;
    queued.layer = list.drawerWords[kCutInWordBasePriority];
}

void BtlCutInDrawer_SetServices(const BtlCutInDrawerServices& services) { g_cutInDrawerServices = services; }

const BtlCutInDrawerServices& BtlCutInDrawer_Services() { return g_cutInDrawerServices; }

void BtlCutInRequest::Init(int32_t owner) {
    handle = 0;
    name.clear();
    serial = g_BtlCutInSerial++;
    side = owner;
    mode = 0;
    param = 1;
    alpha = 0.0f;
    color = 0xFF000000u;
    layer = 0;
    restartFlag = 0;
    Reset();
}

void BtlCutInRequest::Reset() {
    phaseLength = {6, 60, 6};
    phase = kCutInFadeIn;
    StepPhase();
    alpha = holdFade = 0.0f;
    restartFlag = changedFlag = 0;
    doneFlag = 1;
}

void BtlCutInRequest::Restart() {
    // Cleared first, since StepPhase sends a request still marked done straight to the end phase.
    doneFlag = 0;
    phase = kCutInFadeIn;
    StepPhase();
    alpha = holdFade = 0.0f;
    restartFlag = changedFlag = 1;
}

void BtlCutInRequest::StepPhase() {
    if (doneFlag) phase = kCutInDone;
    // Lengths 0, 0 and 6 pass over two phases and load 6 for the fade-out; three zero lengths end
    // the request at once.
    while (true) {
        if (phase >= kCutInDone) {
            phase = kCutInDone;
            doneFlag = 1;
            return;
        }
        remaining = phaseLength[size_t(phase)];
        if (remaining > 0) return;
        ++phase;
    }
}

float BtlCutInRequest::Progress() const {
    if (phase >= kCutInDone || phase < 0 || phaseLength[size_t(phase)] == 0) return 0.0f;
    return float(remaining) / float(phaseLength[size_t(phase)]);
}

bool BtlCutInRequest::Step() {
    if (doneFlag) return false;
    // Loads the length again, so phase lengths changed between Restart and the first Step take
    // effect.
    if (restartFlag) {
        StepPhase();
        restartFlag = 0;
    }
    bool holdBegan = false;
    // A phase change is acted on one Step after it was made: with lengths 6, 60 and 6 the sixth
    // Step enters the hold, and the seventh starts the object and returns true. A hold of length 0
    // is skipped and starts none.
    if (changedFlag) {
        if (phase == kCutInHold) {
            StartCutIn(*this);
            holdBegan = true;
        }
        changedFlag = 0;
    }
    if (remaining > 0) --remaining;
    if (remaining <= 0) {
        ++phase;
        StepPhase();
        changedFlag = 1;
    }
    const float strength = mode == kHalfStrengthMode ? 0.5f : 1.0f;
    holdFade = 0.0f;
    // The count has already gone down: the first of 6 fade-in frames has 5 left and gives 1 - 5/6,
    // about 0.17, or half that in mode 1.
    if (phase == kCutInFadeIn) alpha = (1.0f - Progress()) * strength;
    if (phase == kCutInHold) {
        alpha = strength;
        // Stays at 1 until fewer than 30 frames are left, then falls by 1/30 a frame: 15 left
        // gives 0.5.
        holdFade = std::min(1.0f, float(remaining) / float(kHoldFadeFrames));
    }
    if (phase == kCutInFadeOut) alpha = Progress() * strength;
    if (phase == kCutInDone) alpha = 0.0f;  // over: nothing is darkened
    return holdBegan;
}

void BtlCutInRequest::Draw(DxDrawList* list) const {
    if (doneFlag) return;
    // Takes the place of the colour's own top byte: strength 0.5 gives 127, so 0xFF000000 is drawn
    // as 0x7F000000.
    const uint32_t a = uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    DrawList_AddSolidRect(list, 0, 0, kScreenWidth, kScreenHeight, (color & 0xFFFFFFu) | a << 24, layer, 1);
}

size_t BtlCutInList_SaveRecord(const BtlCutInList& list, uint8_t* out, size_t room) {
    SnapWriter ar(out, room);
    VisitCutInList(ar, std::as_const(g_BtlCutInIndex), list.requests, list.drawerWords, list.drawerWords2,
                   list.animations, list.held, list.owner);
    return ar.Failed() ? 0 : ar.Position();
}

size_t BtlCutInList_LoadRecord(BtlCutInList& list, const uint8_t* in, size_t size) {
    const auto readIntoList = [&]() -> size_t {
        SnapReader ar(in, size);
        VisitCutInList(ar, g_BtlCutInIndex, list.requests, list.drawerWords, list.drawerWords2, list.animations,
                       list.held, list.owner);
        return ar.Failed() ? 0 : ar.Position();
    };
    if (Snap_InWholeLoad()) return readIntoList();
    // The animations cannot be copied: the block is read once into spares,
    // so that data refused anywhere leaves the list as it was, then into the
    // list.
    int32_t index = 0;
    std::vector<BtlCutInRequest> requests;
    std::array<int32_t, std::tuple_size_v<decltype(list.drawerWords)>> words;
    std::array<int32_t, std::tuple_size_v<decltype(list.drawerWords2)>> words2;
    CPaniData_AnimeManager spares[std::extent_v<decltype(BtlCutInList::animations)>];
    std::array<BtlCutInRequest, std::tuple_size_v<decltype(list.held)>> heldSpares;
    std::array<BtlCutInRequest*, std::tuple_size_v<decltype(list.held)>> held{};
    // The trial has to read as many held requests as the real pass, so a spare stands in just
    // where the list has one set.
    for (size_t i = 0; i < held.size(); ++i)
        if (list.held[i]) held[i] = &heldSpares[i];
    SnapReader check(in, size);
    VisitCutInList(check, index, requests, words, words2, spares, held, list.owner);
    if (check.Failed()) return 0;
    return readIntoList();
}

size_t BtlCutInList_Save(uint8_t* out, size_t room) { return BtlCutInList_SaveRecord(g_BtlCutInList, out, room); }

size_t BtlCutInList_Load(const uint8_t* in, size_t size) { return BtlCutInList_LoadRecord(g_BtlCutInList, in, size); }

size_t BtlCutInSerial_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kSnapVisitInt, g_BtlCutInSerial); }

size_t BtlCutInSerial_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kSnapVisitInt, g_BtlCutInSerial);
}
