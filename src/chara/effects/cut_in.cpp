#include "chara/effects/cut_in.h"

#include <algorithm>
#include <iterator>

#include "chara/effects/effect_create.h"
#include "chara/objects/object_pools.h"
#include "chara/timing/stop_time.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"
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
    if (CHARA_DATA* object = BtlEffect_Create(create)) object->objectFlags |= kCutInObjectFlags;
}

void SaveRequest(ByteWriter& w, const BtlCutInRequest& r) {
    for (int32_t word : {r.restartFlag, r.changedFlag, r.doneFlag, r.serial, r.side, r.mode, r.phase, r.phaseLength[0],
                         r.phaseLength[1], r.phaseLength[2], r.remaining, int32_t(r.color), r.layer, r.param})
        w.BeI32(word);
    // The two fades keep the byte order they have in memory on the game's
    // machines: little-endian.
    w.LeF32(r.alpha);
    w.LeF32(r.holdFade);
    w.BeU32(uint32_t(r.name.size()));
    w.Bytes(r.name.data(), r.name.size());
}

void LoadRequest(ByteReader& in, BtlCutInRequest& r, BtlCutInBlackOut* owner) {
    r.owner = owner;
    int32_t* words[] = {&r.restartFlag, &r.changedFlag,    &r.doneFlag,       &r.serial,         &r.side,     &r.mode,
                        &r.phase,       &r.phaseLength[0], &r.phaseLength[1], &r.phaseLength[2], &r.remaining};
    for (int32_t* word : words) *word = in.BeI32();
    r.color = in.BeU32();
    r.layer = in.BeI32();
    r.param = in.BeI32();
    r.alpha = in.LeF32();
    r.holdFade = in.LeF32();
    const uint32_t length = in.BeU32();
    const uint8_t* text = in.Bytes(length);
    r.name = text ? std::string(reinterpret_cast<const char*>(text), length) : std::string();
}

}  // namespace

void BtlCutInList_Enqueue(BtlCutInList& list, const BtlCutInRequest& request) {
    if (list.requests.empty()) list.drawerWords[kCutInWordFadeInFrames] = 0;
    BtlCutInRequest& queued = list.requests.emplace_back(request);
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
    doneFlag = 0;
    phase = kCutInFadeIn;
    StepPhase();
    alpha = holdFade = 0.0f;
    restartFlag = changedFlag = 1;
}

void BtlCutInRequest::StepPhase() {
    if (doneFlag) phase = kCutInDone;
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
    if (restartFlag) {
        StepPhase();
        restartFlag = 0;
    }
    bool holdBegan = false;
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
    if (phase == kCutInFadeIn) alpha = (1.0f - Progress()) * strength;
    if (phase == kCutInHold) {
        alpha = strength;
        holdFade = std::min(1.0f, float(remaining) / float(kHoldFadeFrames));
    }
    if (phase == kCutInFadeOut) alpha = Progress() * strength;
    if (phase == kCutInDone) alpha = 0.0f;  // over: nothing is darkened
    return holdBegan;
}

void BtlCutInRequest::Draw(DxDrawList* list) const {
    if (doneFlag) return;
    const uint32_t a = uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    DrawList_AddSolidRect(list, 0, 0, kScreenWidth, kScreenHeight, (color & 0xFFFFFFu) | a << 24, layer, 1);
}

size_t BtlCutInList_SaveRecord(const BtlCutInList& list, uint8_t* out, size_t room) {
    ByteWriter w(out, room);
    w.BeI32(g_BtlCutInIndex);
    w.BeU32(uint32_t(list.requests.size()));
    for (int32_t word : list.drawerWords) w.BeI32(word);
    for (int32_t word : list.drawerWords2) w.BeI32(word);
    for (const BtlCutInRequest& request : list.requests) SaveRequest(w, request);
    for (const CPaniData_AnimeManager& animation : list.animations) {
        const size_t used = w.Failed() ? 0 : animation.SaveState(out + w.Position(), room - w.Position());
        if (used == 0) return 0;
        w.Seek(w.Position() + used);
    }
    for (const BtlCutInRequest* request : list.held)
        if (request) SaveRequest(w, *request);
    return w.Failed() ? 0 : w.Position();
}

size_t BtlCutInList_LoadRecord(BtlCutInList& list, const uint8_t* in, size_t size) {
    ByteReader r(in, size);
    const int32_t index = r.BeI32();
    const uint32_t count = r.BeU32();
    if (r.Failed() || count > kMaxSavedRequests) return 0;
    BtlCutInList loaded;
    for (int32_t& word : loaded.drawerWords) word = r.BeI32();
    for (int32_t& word : loaded.drawerWords2) word = r.BeI32();
    loaded.requests.resize(count);
    for (BtlCutInRequest& request : loaded.requests) LoadRequest(r, request, list.owner);
    if (r.Failed()) return 0;
    // The animations are read into spares first, so that data cut short
    // further on leaves the list as it was.
    const size_t animationsAt = r.Position();
    size_t used = animationsAt;
    for (size_t i = 0; i < std::size(list.animations); ++i) {
        CPaniData_AnimeManager spare;
        const size_t n = spare.LoadState(in + used, size - used);
        if (n == 0) return 0;
        used += n;
    }
    ByteReader rest(in + used, size - used);
    std::array<BtlCutInRequest, 3> held;
    for (size_t i = 0; i < held.size(); ++i)
        if (list.held[i]) LoadRequest(rest, held[i], list.owner);
    if (rest.Failed()) return 0;
    for (size_t i = 0, at = animationsAt; i < std::size(list.animations); ++i)
        at += list.animations[i].LoadState(in + at, size - at);
    g_BtlCutInIndex = index;
    list.requests = std::move(loaded.requests);
    list.drawerWords = loaded.drawerWords;
    list.drawerWords2 = loaded.drawerWords2;
    for (size_t i = 0; i < held.size(); ++i)
        if (list.held[i]) *list.held[i] = held[i];
    return used + rest.Position();
}

size_t BtlCutInList_Save(uint8_t* out, size_t room) { return BtlCutInList_SaveRecord(g_BtlCutInList, out, room); }

size_t BtlCutInList_Load(const uint8_t* in, size_t size) { return BtlCutInList_LoadRecord(g_BtlCutInList, in, size); }

size_t BtlCutInSerial_Save(uint8_t* out, size_t room) {
    ByteWriter w(out, room);
    w.BeI32(g_BtlCutInSerial);
    return w.Failed() ? 0 : w.Position();
}

size_t BtlCutInSerial_Load(const uint8_t* in, size_t size) {
    ByteReader r(in, size);
    const int32_t serial = r.BeI32();
    if (r.Failed()) return 0;
    g_BtlCutInSerial = serial;
    return r.Position();
}
