/*
 * Prepares board cards on a background thread and keeps the item cards with their states. Requests
 * gather in NetBoardLoader, whose Poll hands them to NetBoardLoadThread; the thread prepares each
 * card and then marks its state ready, which passes the card back to the game thread.
 * NetItemBoards holds a card and an atomic state per id, plus lists of ids and slots that are
 * reloaded together. A reset starts with NetMenu_BeginItemReset and is then polled until the
 * loader is done.
 */
#include "online/res/board_loader.h"

#include <algorithm>
#include <chrono>

#include "gfx/dx_texture.h"

NetBoardLoader g_NetBoardLoader;
NetItemBoards g_NetItemBoards;

namespace {

// One past the last valid id. Unused id list entries hold it, so ValidId rejects them and the
// loops over the list need no count.
constexpr int32_t kNoItemId = kNetItemBoards;
constexpr size_t kFourthPart = 3;

bool InUse(int32_t state) { return state >= kNetBoardQueued && state <= kNetBoardReady; }

// A state the game thread reads before it touches the card: acquire pairs
// with the loader's release of 3.
int32_t StateOf(const std::atomic<int32_t>* state) { return state ? state->load(std::memory_order_acquire) : 0; }

bool ValidId(int32_t id) { return id >= 0 && id < kNetItemBoards; }

}  // namespace

NetBoardSlot::NetBoardSlot() { PlayerBoardData_Clear(card); }

NetBoardSlot::~NetBoardSlot() { card.ReleaseTextures(true); }

// Textures are released just from the ready state; before that the loader thread may still be
// working on the card.
void NetBoardSlot::Release() {
    if (state.load(std::memory_order_acquire) == kNetBoardReady) card.ReleaseTextures(false);
    state.store(kNetBoardEmpty, std::memory_order_relaxed);
}

void NetBoardSlot::ClearData() { PlayerBoardData_Clear(card); }

// Prepares the card on the calling thread, without the loader. On failure the slot stays empty, as
// Release left it.
bool NetBoardSlot::Load(bool tablesOnly) {
    Release();
    if (!card.IsReady(tablesOnly)) return false;
    state.store(kNetBoardReady, std::memory_order_release);
    return true;
}

// A card that already answers ready skips the loader; otherwise the slot stays empty in the
// pending list until Poll enqueues it.
void NetBoardSlot::Queue(NetBoardLoader& loader) {
    Release();
    if (card.IsReady(true)) {
        state.store(kNetBoardReady, std::memory_order_release);
        return;
    }
    loader.QueueSlot(this);
}

void NetBoardSlot::Draw(int32_t x, int32_t y, int32_t alpha, int32_t layer) {
    card.posX = x;
    card.posY = y;
    card.alpha = alpha;
    card.layer = layer;
    card.Draw();
}

int32_t NetBoardSlot::PictureWidth() const {
    const DxTexHandle picture = card.partTexture[kFourthPart];
    return picture ? DxTex_GetWidth(picture) : 0;
}

NetBoardPair::NetBoardPair() = default;

NetBoardPair::~NetBoardPair() {
    ClearData();
    main.card.ReleaseTextures(true);
    fallback.card.ReleaseTextures(true);
}

// The fallback is drawn for as long as main is not ready.
void NetBoardPair::Draw(int32_t x, int32_t y, int32_t alpha, int32_t layer) {
    (main.IsReady() ? main : fallback).Draw(x, y, alpha, layer);
}

void NetBoardPair::Release(bool keepFallback) {
    main.Release();
    if (!keepFallback) fallback.Release();
}

void NetBoardPair::ClearData() {
    main.ClearData();
    fallback.ClearData();
}

int32_t NetBoardPair::PictureWidth() const {
    if (StateOf(&main.state) != kNetBoardEmpty) return main.PictureWidth();
    if (StateOf(&fallback.state) != kNetBoardEmpty) return fallback.PictureWidth();
    return 0;
}

void NetBoardPair::AddFallbackToList(NetItemBoards& boards) { boards.AddSlot(&fallback); }

// The check and the change to queued share one lock, so a second request for a card that is
// queued, preparing or ready is dropped. A request without a state skips this check.
void NetBoardLoadThread::Enqueue(const NetBoardRequest& request) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::atomic<int32_t>* state = request.State();
    if (state) {
        if (InUse(state->load(std::memory_order_relaxed))) return;
        state->store(kNetBoardQueued, std::memory_order_relaxed);
    }
    queue_.push_back(request);
}

size_t NetBoardLoadThread::QueuedCount() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void NetBoardLoadThread::Kick() {
    // As with a started loader, a run that waits for its loaders has the
    // earlier requests done before it hands on more.
    Busy();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return;
        if (alive_) {
            wake_.notify_one();
            return;
        }
        alive_ = true;
        stop_ = false;
    }
    // The thread that ended last may still be on its way out.
    SysThread_Close(&thread);
    const auto run = [](void* self) { static_cast<NetBoardLoadThread*>(self)->Body(); };
    if (SysThread_Start(&thread, run, this)) return;
    // Without a thread the requests wait in the queue, as for a loader
    // that could not start.
    status = -1;
    const std::lock_guard<std::mutex> lock(mutex_);
    alive_ = false;
}

bool NetBoardLoadThread::Busy() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (SceneResourceThread_WaitsOnPoll()) idle_.wait(lock, [this] { return !BusyLocked(); });
    return BusyLocked();
}

void NetBoardLoadThread::Stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Requests already queued are still prepared by a running thread, since Body leaves only
        // with an empty queue.
        stop_ = true;
    }
    wake_.notify_all();
    SysThread_Close(&thread);
}

// Takes the whole queue as one batch, prepares it without the lock and looks again. It ends once
// the queue is empty and either stop_ is set or linger has passed without a new request.
void NetBoardLoadThread::Body() {
    std::vector<NetBoardRequest> taken;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (!wake_.wait_for(lock, linger, [this] { return stop_ || !queue_.empty(); }) || queue_.empty()) break;
        taken.swap(queue_);
        for (const NetBoardRequest& request : taken)
            if (std::atomic<int32_t>* state = request.State()) state->store(kNetBoardPreparing, std::memory_order_relaxed);
        preparing_ = true;
        lock.unlock();
        for (const NetBoardRequest& request : taken) {
            if (CPlayerBoard* card = request.Card()) {
                card->ReleaseTextures(false);
                card->IsReady(false);
            }
            // Ready whatever the preparation answered: a missing part's
            // picture falls back to part 0's.
            if (std::atomic<int32_t>* state = request.State()) state->store(kNetBoardReady, std::memory_order_release);
        }
        taken.clear();
        lock.lock();
        preparing_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    // Cleared under the same lock as the last look at the queue: a request added later finds it
    // false, so its Kick starts a new thread instead of waking one that is leaving.
    alive_ = false;
    idle_.notify_all();
}

// Answers -256 without a thread handle, 1 while it runs and 0 once it has ended.
int32_t NetLoaderThread_Poll(CSceneResourceThread* thread) {
    if (!thread->thread.handle) return -256;
    return SceneResourceThread_IsRunning(thread) ? 1 : 0;
}

void NetBoardLoader::Begin() {
    pending.clear();
    finish = false;
    step = 1;
}

void NetBoardLoader::Reset() {
    pending.clear();
    step = 0;
    finish = false;
}

void NetBoardLoader::QueueSlot(NetBoardSlot* slot) { pending.push_back({0, slot, nullptr, nullptr}); }

void NetBoardLoader::QueueCard(CPlayerBoard* card, std::atomic<int32_t>* stateRef) {
    pending.push_back({1, nullptr, card, stateRef});
}

// Step 1 hands on requests at every poll until finish is set, and step 2 waits for the thread.
// With an idle thread, three polls still answer 1 from finish on (steps 1, 2 and 3) before the
// first 0.
int32_t NetBoardLoader::Poll() {
    switch (step) {
    case 1:
        if (finish) {
            step = 2;
            return 1;
        }
        for (const NetBoardRequest& request : pending) thread.Enqueue(request);
        pending.clear();
        thread.Kick();
        return 1;
    case 2:
        // A thread that never started has nothing to finish either.
        if (!thread.Busy()) step = 3;
        return 1;
    case 3: step = 4; return 1;
    default: return 0;
    }
}

void NetBoardLoader::Shutdown() {
    thread.Stop();
    pending.clear();
    const std::lock_guard<std::mutex> lock(thread.mutex_);
    thread.queue_.clear();
}

bool NetItemBoards_IsListed(int32_t id) {
    return (id >= 4 && id <= 7) || (id >= 120 && id <= 222) || (id >= 249 && id <= 274) || (id >= 277 && id <= 287);
}

// States read empty from here on, but the textures stay until PollReset sees the loader done.
void NetItemBoards::BeginReset(NetBoardLoader& loader) {
    phase_ = 1;
    for (std::atomic<int32_t>& state : states_) state.store(kNetBoardEmpty, std::memory_order_relaxed);
    loader.Begin();
    ResetLists();
}

// Id 130 gets kind 6 and id 277 kind 17 with its parts zeroed; 5 and 280 are listed but keep their
// kind.
void NetItemBoards::SetKind(int32_t id) {
    if (!NetItemBoards_IsListed(id)) return;
    CPlayerBoard& card = cards_[size_t(id)];
    // Listed id 222 keeps the kind it has.
    if ((id >= 120 && id <= 221) || (id >= 249 && id <= 274)) {
        card.layoutKind = 6;
    } else if (id == 277 || id == 278) {
        card.layoutKind = 17;
        card.partId.fill(0);
    }
}

// Appends the listed ids in rising order, 4 + 103 + 26 + 11 = 144 of them if the list has room. It
// must follow ResetLists, or they would be added a second time.
void NetItemBoards::BuildKindTable() {
    for (int32_t id = 0; id < kNetItemBoards; ++id) {
        if (!NetItemBoards_IsListed(id)) continue;
        SetKind(id);
        if (idCount_ < kNetItemIdList) idList_[size_t(idCount_++)] = id;
    }
}

// The 0 comes once, from the call that completes the reset. Later calls return phase_ - 1 = 1, the
// same answer as a busy loader, so polling has to stop at the 0.
int32_t NetItemBoards::PollReset(NetBoardLoader& loader) {
    if (phase_ != 1) return phase_ - 1;
    if (const int32_t busy = loader.Poll()) return busy;
    loader.Reset();
    ReleaseAll();
    phase_ = 2;
    return 0;
}

void NetItemBoards::QueueItem(NetBoardLoader& loader, int32_t id) {
    // Listed ids are prepared by the list reload.
    if (!ValidId(id) || NetItemBoards_IsListed(id)) return;
    if (cards_[size_t(id)].IsReady(true)) {
        states_[size_t(id)].store(kNetBoardReady, std::memory_order_release);
        return;
    }
    loader.QueueCard(&cards_[size_t(id)], &states_[size_t(id)]);
}

// Runs on the calling thread and marks the card ready whatever IsReady answers. Ignoring invalid
// ids is what lets ReloadListed pass it unused list entries.
void NetItemBoards::LoadItemNow(int32_t id) {
    if (!ValidId(id)) return;
    cards_[size_t(id)].IsReady(false);
    states_[size_t(id)].store(kNetBoardReady, std::memory_order_release);
}

// Indexes without a range check, so callers test ValidId first.
void NetItemBoards::ReleaseCard(int32_t id) {
    if (StateOf(&states_[size_t(id)]) != kNetBoardReady) return;
    cards_[size_t(id)].ReleaseTextures(false);
    states_[size_t(id)].store(kNetBoardEmpty, std::memory_order_relaxed);
}

void NetItemBoards::ReleaseItem(int32_t id) {
    if (ValidId(id)) ReleaseCard(id);
}

// False for an invalid id too, so a false answer does not prove the card is in use.
bool NetItemBoards::IsFree(int32_t id) const { return ValidId(id) && !InUse(StateOf(&states_[size_t(id)])); }

bool NetItemBoards::IsReady(int32_t id) const { return ValidId(id) && StateOf(&states_[size_t(id)]) == kNetBoardReady; }

int32_t NetItemBoards::State(int32_t id) const { return ValidId(id) ? StateOf(&states_[size_t(id)]) : 0; }

void NetItemBoards::ClearItem(int32_t id) {
    if (ValidId(id)) PlayerBoardData_Clear(cards_[size_t(id)]);
}

void NetItemBoards::DrawItem(int32_t id) {
    if (ValidId(id)) cards_[size_t(id)].Draw();
}

bool NetItemBoards::PartsDiffer(int32_t id, const std::array<int32_t, 4>& parts) const {
    if (!ValidId(id)) return false;
    const CPlayerBoard& card = cards_[size_t(id)];
    return !std::equal(parts.begin(), parts.end(), card.partId.begin());
}

CPlayerBoard* NetItemBoards::Card(int32_t id) { return ValidId(id) ? &cards_[size_t(id)] : nullptr; }

void NetItemBoards::AddId(int32_t id) {
    if (idCount_ < kNetItemIdList) idList_[size_t(idCount_++)] = id;
}

void NetItemBoards::AddSlot(NetBoardSlot* slot) {
    if (slotCount_ < kNetItemSlotList) slotList_[size_t(slotCount_++)] = slot;
}

void NetItemBoards::ResetLists() {
    idList_.fill(kNoItemId);
    idCount_ = 0;
    slotList_.fill(nullptr);
    slotCount_ = 0;
}

int32_t NetItemBoards::ListedId(int32_t index) const {
    return index >= 0 && index < kNetItemIdList ? idList_[size_t(index)] : kNoItemId;
}

void NetItemBoards::ReleaseListed() {
    for (NetBoardSlot* slot : slotList_) {
        if (!slot) break;
        slot->Release();
    }
    for (const int32_t id : idList_)
        if (ValidId(id)) ReleaseCard(id);
}

// Old textures go first, while the states still say ready; then the listed cards and slots are
// prepared on the calling thread, without the loader.
void NetItemBoards::ReloadListed() {
    ReleaseListed();
    for (const int32_t id : idList_) LoadItemNow(id);
    for (NetBoardSlot* slot : slotList_) {
        if (!slot) break;
        slot->Load(false);
    }
}

// Unlike ReleaseCard, this releases every card's textures whatever its state.
void NetItemBoards::ReleaseAll() {
    for (CPlayerBoard& card : cards_) card.ReleaseTextures(true);
    for (std::atomic<int32_t>& state : states_) state.store(kNetBoardEmpty, std::memory_order_relaxed);
}

void NetMenu_BeginItemReset() {
    g_NetItemBoards.BeginReset(g_NetBoardLoader);
    g_NetItemBoards.BuildKindTable();
}

int32_t NetMenu_PollItemReset() { return g_NetItemBoards.PollReset(g_NetBoardLoader); }
