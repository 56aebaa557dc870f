/*
 * Steps the queued cut-in requests and the three fade slots once a frame, then draws what they
 * left. The update drops finished requests, selects one of the rest and turns it into a few
 * counters and alpha values; drawing and the darkness queries work from those and from the
 * requests themselves. Queue, counters and both animations sit in g_BtlCutInList, while the
 * pattern data and slots sit in g_BtlCutInBlackOut. Loading builds the animations, and a reset
 * clears the running state without loading them again.
 */
#include "battle/camera/cut_in_blackout.h"

#include <algorithm>

#include "chara/timing/stop_time.h"
#include "gfx/draw_list.h"

BtlCutInBlackOut g_BtlCutInBlackOut;

namespace {

enum BlackOutAnimation : size_t { kAnimBackground = 0, kAnimFinish = 1 };

constexpr const char* kBackgroundName = "bg00";
constexpr const char* kFinishName = "spfinish_00";
constexpr int32_t kSlotKinds[3] = {100, 101, 102};
// Paired with kSlotKinds by index: kind 100 gets layer 588, kind 101 layer 101 and kind 102 layer
// 404.
constexpr int32_t kSlotPriorities[3] = {588, 101, 404};
constexpr int32_t kEndedHoldFrames = 30;
constexpr int32_t kBackgroundX = 640;
constexpr int32_t kBackgroundY = 380;
constexpr float kBackgroundFrameSeconds = 4.0f;
constexpr float kFinishStep = 0.0666666701f;
constexpr float kFinishHold = 0.666666687f;
// The finish flash covers the black-out until its last three tags.
constexpr size_t kFinishTailTags = 3;
constexpr int32_t kBlackOutWidth = 1280;
constexpr int32_t kBlackOutHeight = 720;

int32_t& DrawerWord(BtlCutInDrawerWord word) { return g_BtlCutInList.drawerWords[word]; }
std::vector<BtlCutInRequest>& Queue() { return g_BtlCutInList.requests; }
CPaniData_AnimeManager& Background() { return g_BtlCutInList.animations[kAnimBackground]; }
CPaniData_AnimeManager& Finish() { return g_BtlCutInList.animations[kAnimFinish]; }

void ForEachAnime(CPaniData_AnimeManager& manager, void (*apply)(CPaniData_Anime&)) {
    for (auto& anime : manager.animations) apply(*anime);
}
void Restart(CPaniData_Anime& anime) { anime.ResetPlayState(); }
void Show(CPaniData_Anime& anime) { anime.visible = 1; }
void Hide(CPaniData_Anime& anime) { anime.visible = 0; }
void RestartAndHide(CPaniData_AnimeManager& manager) {
    manager.frameCounter = 0;
    ForEachAnime(manager, Restart);
    ForEachAnime(manager, Hide);
}

// The cut-in background drifts through ten pictures and loops; the finish
// flash plays once and hides itself.
void BuildAnimations(CPaniData& data, int32_t basePriority) {
    CPaniData_Anime& background = *Background().AddAnime(&data, kBackgroundName);
    background.priority = basePriority + 1;
    // The opening picture stands before the label, so the jump back to "Loop" skips it and it
    // shows once per restart.
    background.AddFrame("cut_bg_S000", kBackgroundFrameSeconds);
    background.AddLabel("Loop");
    background.AddNumberedFrames("cut_bg_k", 0, 10, 1, kBackgroundFrameSeconds);
    background.AddTagJump("Loop");
    background.visible = 0;

    CPaniData_Anime& finish = *Finish().AddAnime(&data, kFinishName);
    finish.priority = basePriority + 2;
    finish.AddNumberedFrames("ult_finish", 0, 10, 1, kFinishStep);
    finish.AddNumberedFrames("ult_finish", 100, 6, 1, kFinishStep);
    finish.AddNumberedFrames("ult_finish", 200, 2, 1, kFinishStep);
    // This picture stays ten times as long as its neighbours.
    finish.AddFrame("ult_finish202", kFinishHold);
    finish.AddFrame("ult_finish203", kFinishStep);
    finish.AddEndTag(0);
    finish.visible = 0;
}

// The request ends: a held one keeps at most 30 hold frames, one that has
// not reached its hold skips it.
void EndRequest(BtlCutInRequest& request) {
    // The minimum can shorten a hold but not lengthen it: 50 frames left become 30, 12 stay 12.
    if (request.phase == kCutInHold)
        request.remaining = std::min(request.remaining, kEndedHoldFrames);
    else
        request.phaseLength[kCutInHold] = 0;
}

// Within one mode both levels must be at least as high, so a request with more holdFade but less
// alpha does not take over, and a full tie goes to the later one.
bool Replaces(const BtlCutInRequest& request, const BtlCutInRequest& best) {
    if (request.mode == best.mode) return request.holdFade >= best.holdFade && request.alpha >= best.alpha;
    return request.mode == kCutInKindOverride || request.mode < best.mode;
}

// Null stands for no request, be it index -1 or one beyond the queue. The pointer leads into the
// vector, so it must not be kept across an enqueue or an erase.
const BtlCutInRequest* Current() {
    const int32_t index = g_BtlCutInIndex;
    return index >= 0 && size_t(index) < Queue().size() ? &Queue()[size_t(index)] : nullptr;
}

// The tail is added to the index rather than taken from the size, which would wrap round for lists
// under three tags. With 21 tags, index 17 still counts as running (20 < 21) and index 18 does
// not.
bool FinishRunning() {
    for (const auto& anime : Finish().animations)
        if (anime->visible && size_t(anime->tagIndex) + kFinishTailTags < anime->tags.size()) return true;
    return false;
}

// The list holds plain pointers to the global slots. Loading, resetting, enqueuing and installing
// each set them again, so none of these relies on another having run first.
void ArmSlots() {
    for (size_t i = 0; i < g_BtlCutInBlackOut.slots.size(); ++i)
        g_BtlCutInList.held[i] = &g_BtlCutInBlackOut.slots[i];
    g_BtlCutInList.owner = &g_BtlCutInBlackOut;
}

void ShowRequest(const BtlCutInRequest& r) {
    const int32_t oldAlpha = DrawerWord(kCutInWordBackgroundAlpha);
    if (r.mode == kCutInKindSuper) {
        // The black layer thins as holdFade grows: 0.25 gives v 63 and alpha 192, 1.0 gives alpha
        // 0. The lower bound of 0 covers a holdFade above 1.
        const int32_t v = int32_t(r.holdFade * 255.0f);
        const int32_t alpha = std::max(0, 255 - v);
        // Black that goes from full to nothing within one frame uncovers the background at once,
        // so its animation starts from the beginning.
        if (oldAlpha == 255 && alpha == 0) ForEachAnime(Background(), Restart);
        // The background's own alpha is all or nothing, with the colour bits kept; the gradual
        // change lies in the alpha word.
        for (auto& anime : Background().animations)
            anime->colour = (anime->colour & 0xFFFFFFu) | (v != 0 ? 0xFF000000u : 0u);
        DrawerWord(kCutInWordBackgroundAlpha) = alpha;
    }
    // A half request does not count as held, so it does not raise the counter that lets
    // BtlCutIn_Draw show the background.
    const bool held = r.phase == kCutInHold && r.mode != kCutInKindHalf;
    if (r.phase == kCutInFadeIn) ++DrawerWord(kCutInWordFadeInFrames);
    Background().Update();
    if (held) {
        // After the hold the counter stays above 0 as long as another super or override is queued,
        // which keeps the drawing condition met between the two. Without one it drops to 0 and the
        // background is no longer drawn.
        ++DrawerWord(kCutInWordHoldCounter);
    } else if (DrawerWord(kCutInWordHoldCounter) != 0) {
        if (r.mode == kCutInKindSuper) RestartAndHide(Background());
        if (!BtlCutIn_HasBlocking(&r)) DrawerWord(kCutInWordHoldCounter) = 0;
    }
}

}  // namespace

void BtlCutIn_Load() {
    // Building adds to the animation managers, so what an earlier load left is released first.
    if (DrawerWord(kCutInWordLoaded)) BtlCutIn_Release();
    BtlCutInBlackOut& b = g_BtlCutInBlackOut;
    b.background.Load(kCutInPatternFile);
    b.background.SetPosition(kBackgroundX, kBackgroundY);
    BuildAnimations(b.background, kCutInBasePriority);
    // The slots draw no serial: loading the pictures leaves the battle's
    // request count alone.
    for (size_t i = 0; i < b.slots.size(); ++i) {
        BtlCutInRequest& slot = b.slots[i];
        slot = BtlCutInRequest{};
        slot.owner = &b;
        slot.mode = kSlotKinds[i];
        slot.layer = kSlotPriorities[i];
    }
    ArmSlots();
    DrawerWord(kCutInWordLoaded) = 1;
}

// The animations were built on the pattern data, so they go before it is freed.
void BtlCutIn_Release() {
    Background().Release();
    Finish().Release();
    g_BtlCutInBlackOut.background.Free();
    DrawerWord(kCutInWordLoaded) = 0;
}

void BtlCutIn_Reset() {
    ArmSlots();
    // The fade natives can switch this off during a battle, so each reset switches it on again.
    DrawerWord(kCutInWordEnabled) = 1;
    Queue().clear();
    // Serials only tell queued requests apart: an empty queue numbers anew,
    // so every battle counts the same from its start.
    g_BtlCutInSerial = 0;
    g_BtlCutInIndex = -1;
    DrawerWord(kCutInWordHoldCounter) = 0;
    DrawerWord(kCutInWordBackgroundAlpha) = 0;
    DrawerWord(kCutInWordFadeInFrames) = 0;
    DrawerWord(kCutInWordBasePriority) = kCutInBasePriority;
    RestartAndHide(Background());
    RestartAndHide(Finish());
    for (size_t i = 0; i < g_BtlCutInBlackOut.slots.size(); ++i) {
        BtlCutInRequest& slot = g_BtlCutInBlackOut.slots[i];
        slot.mode = kSlotKinds[i];
        slot.layer = kSlotPriorities[i];
        slot.owner = &g_BtlCutInBlackOut;
        slot.Reset();
    }
    g_BtlCutInList.drawerWords2 = {};
}

void BtlCutIn_Enqueue(const BtlCutInRequest& request) {
    ArmSlots();
    BtlCutInList_Enqueue(g_BtlCutInList, request);
}

void BtlCutIn_EndBySource(int32_t side) {
    for (BtlCutInRequest& request : Queue())
        if (request.side == side) EndRequest(request);
}

void BtlCutIn_EndSlot(int32_t kind) {
    for (BtlCutInRequest& slot : g_BtlCutInBlackOut.slots)
        if (slot.mode == kind) EndRequest(slot);
}

// The slot keeps its own owner and layer. A mode that matches no slot changes nothing.
void BtlCutIn_SetSlot(const BtlCutInRequest& request) {
    for (BtlCutInRequest& slot : g_BtlCutInBlackOut.slots) {
        if (slot.mode != request.mode) continue;
        slot.phaseLength = request.phaseLength;
        slot.phase = request.phase;
        slot.remaining = request.remaining;
        slot.restartFlag = request.restartFlag;
        slot.changedFlag = request.changedFlag;
        slot.doneFlag = request.doneFlag;
        slot.color = request.color;
        slot.alpha = request.alpha;
        slot.holdFade = request.holdFade;
    }
}

// For modes 1, 0, 0 the choice moves from index 0 to 1, and on to 2 only if that one is at least
// as strong on both levels.
int32_t BtlCutIn_SelectCurrent() {
    int32_t best = -1;
    for (size_t i = 0; i < Queue().size(); ++i) {
        const BtlCutInRequest& request = Queue()[i];
        if (best >= 0 && !Replaces(request, Queue()[size_t(best)])) continue;
        best = int32_t(i);
        // Stopping here matters: any lower mode later in the queue would pass the comparison in
        // Replaces and push the override out.
        if (request.mode == kCutInKindOverride) break;
    }
    return best;
}

bool BtlCutIn_HasRival(const BtlCutInRequest& request) {
    return std::any_of(Queue().begin(), Queue().end(), [&](const BtlCutInRequest& other) {
        return other.serial != request.serial && other.mode == request.mode && other.phase == request.phase;
    });
}

// Given a request, its own serial is skipped, so it cannot block itself; null skips nothing.
bool BtlCutIn_HasBlocking(const BtlCutInRequest* request) {
    return std::any_of(Queue().begin(), Queue().end(), [&](const BtlCutInRequest& other) {
        if (request && other.serial == request->serial) return false;
        return other.mode == kCutInKindSuper || other.mode == kCutInKindOverride;
    });
}

// The rewind makes a flash that is already playing begin again.
void BtlCutIn_PlayFinish() {
    ForEachAnime(Finish(), Restart);
    ForEachAnime(Finish(), Show);
}

void BtlCutIn_SetBackgroundVisible(bool visible) { ForEachAnime(Background(), visible ? Show : Hide); }

void BtlCutIn_HideAll() {
    RestartAndHide(Background());
    RestartAndHide(Finish());
}

void BtlCutIn_SetFlash(int32_t index, int32_t value) {
    if (index >= 0 && index < 3) g_BtlCutInList.drawerWords2[size_t(index)] = value;
}

// Zero and negative words count as off. The index may be null, and it is left untouched when the
// answer is false.
bool BtlCutIn_AnyFlash(int32_t* index) {
    for (int32_t i = 0; i < 3; ++i)
        if (g_BtlCutInList.drawerWords2[size_t(i)] > 0) {
            if (index) *index = i;
            return true;
        }
    return false;
}

void BtlCutIn_Update() {
    auto& queue = Queue();
    for (size_t i = 0; i < queue.size();) {
        // Step stands first in the condition below, so it runs for every request whatever its
        // mode.
        BtlCutInRequest& request = queue[i];
        // The background starts once, when a super's hold begins; a second
        // super holding at the same time leaves it running.
        if (request.Step() && request.mode == kCutInKindSuper) {
            // If two supers reach their hold in the same frame, the first finds the second not yet
            // stepped and restarts the background; the second then finds the first holding and
            // does not.
            if (!BtlCutIn_HasRival(request)) ForEachAnime(Background(), Restart);
            ForEachAnime(Background(), Show);
        }
        // Erasing moves the next request to index i, so i advances only when nothing was removed.
        if (request.doneFlag)
            queue.erase(queue.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    // Selection waits until the erasing is over, since that shifts the indices.
    g_BtlCutInIndex = BtlCutIn_SelectCurrent();
    if (const BtlCutInRequest* current = Current()) {
        ShowRequest(*current);
    } else {
        DrawerWord(kCutInWordFadeInFrames) = 0;
        DrawerWord(kCutInWordBackgroundAlpha) = 0;
        DrawerWord(kCutInWordHoldCounter) = 0;
    }
    Finish().Update();
    for (BtlCutInRequest& slot : g_BtlCutInBlackOut.slots) slot.Step();
}

void BtlCutIn_Draw(DxDrawList* list) {
    const bool finishRunning = FinishRunning();
    const bool enabled = DrawerWord(kCutInWordEnabled) != 0;
    const BtlCutInRequest* current = Current();
    // The enabled word holds back only supers; other modes are drawn without it. A running finish
    // flash holds back both.
    if (current && (enabled || current->mode != kCutInKindSuper) && !finishRunning) {
        current->Draw(list);
        if (current->mode == kCutInKindSuper) {
            // Under a super the most recently queued request of another mode is drawn as well,
            // hence the search from the back.
            const auto other = std::find_if(Queue().rbegin(), Queue().rend(),
                                            [&](const BtlCutInRequest& r) { return r.mode != current->mode; });
            if (other != Queue().rend()) other->Draw(list);
        }
    }
    // Both animations draw from this pattern data, so the list is set even when the background is
    // skipped.
    g_BtlCutInBlackOut.background.drawList = list;
    if (DrawerWord(kCutInWordHoldCounter) != 0 && enabled && !finishRunning) {
        if (const int32_t alpha = DrawerWord(kCutInWordBackgroundAlpha))
            DrawList_AddSolidRect(list, 0, 0, kBlackOutWidth, kBlackOutHeight, uint32_t(alpha) << 24,
                                  DrawerWord(kCutInWordBasePriority) + 1, 1);
        Background().Draw();
    }
    Finish().Draw();
    for (const BtlCutInRequest& slot : g_BtlCutInBlackOut.slots) slot.Draw(list);
}

// The strongest level wins, levels are not added: a request at 0.5 with slots 100 at 0.9 and 102
// at 0.3 gives 0.9, while BtlCutIn_GetStageDarkness gives 0.5. Finished slots are passed over,
// whatever alpha they still hold.
float BtlCutIn_GetDarkness() {
    float darkness = Current() ? Current()->alpha : 0.0f;
    for (const BtlCutInRequest& slot : g_BtlCutInBlackOut.slots)
        if (!slot.doneFlag) darkness = std::max(darkness, slot.alpha);
    return darkness;
}

float BtlCutIn_GetStageDarkness() {
    float darkness = Current() ? Current()->alpha : 0.0f;
    for (const BtlCutInRequest& slot : g_BtlCutInBlackOut.slots)
        if (!slot.doneFlag && slot.mode == kCutInKindStageSlot) darkness = std::max(darkness, slot.alpha);
    return darkness;
}

int32_t BtlCutIn_HoldCounter() { return DrawerWord(kCutInWordHoldCounter); }
int32_t BtlCutIn_BackgroundAlpha() { return DrawerWord(kCutInWordBackgroundAlpha); }

void BtlCutIn_InstallServices() {
    BtlCutInDrawerServices drawer;
    // The argument here is the slot's index, 0 to 2, unlike the kinds 100 to 102 that
    // BtlCutIn_EndSlot takes. Callers get a pointer to the live slot, or null outside the range.
    drawer.fadeSlot = [](int32_t kind) -> BtlCutInRequest* {
        return kind >= 0 && kind < 3 ? &g_BtlCutInBlackOut.slots[size_t(kind)] : nullptr;
    };
    drawer.setFadeRenderFlag = [](bool on) { DrawerWord(kCutInWordEnabled) = on ? 1 : 0; };
    BtlCutInDrawer_SetServices(drawer);
    ArmSlots();
}
