// Player cards of the online screens, prepared in the background. Preparing
// a card (CPlayerBoard::IsReady) finds or loads its four part pictures,
// which can mean reading files, so a screen queues its cards, a loader thread
// prepares them and the screen draws a card only once its state says ready.
//
// Card state: 0 empty, 1 queued, 2 being prepared, 3 ready. The states are
// shared by the game thread and the loader thread: 0 -> 1 (game thread) and
// 1 -> 2 (loader) change under the loader's queue mutex; the loader stores 3
// with release order once the card is prepared, and the game thread loads
// the state with acquire order before it draws or releases the card. A card
// in state 3 holds the pictures it loaded and is released before it is
// filled again.
//
// Holders: NetBoardSlot (one card and its state), NetBoardPair (a card shown
// once ready, and the one shown until then), and NetItemBoards, the card of
// each of the 288 card items with the lists of listed item ids and slots
// that a list reload prepares. The game thread owns the holders, the pending
// requests and the lists; the loader reads the cards of the requests it was
// handed.
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "playercard/card/player_board.h"
#include "scene/scene_resource_thread.h"

enum NetBoardState : int32_t { kNetBoardEmpty = 0, kNetBoardQueued = 1, kNetBoardPreparing = 2, kNetBoardReady = 3 };

class NetBoardLoader;
class NetItemBoards;

class NetBoardSlot {
public:
    NetBoardSlot();
    ~NetBoardSlot();
    NetBoardSlot(const NetBoardSlot&) = delete;
    NetBoardSlot& operator=(const NetBoardSlot&) = delete;

    // A ready card's pictures released; state 0.
    void Release();
    void ClearData();
    // Released, then prepared now; state 3 and true when it is ready.
    bool Load(bool tablesOnly);
    // Released; ready at once when the part tables hold its pictures,
    // otherwise handed to the loader's pending requests.
    void Queue(NetBoardLoader& loader);
    // Stores the position, alpha and layer in the card and draws it.
    void Draw(int32_t x, int32_t y, int32_t alpha, int32_t layer);
    // The width of the card's fourth part picture, 0 without one.
    int32_t PictureWidth() const;
    bool IsReady() const { return state.load(std::memory_order_acquire) == kNetBoardReady; }

    std::atomic<int32_t> state{kNetBoardEmpty};
    CPlayerBoard card;
};

// Shows `main` once ready, `fallback` until then.
class NetBoardPair {
public:
    NetBoardPair();
    ~NetBoardPair();

    void Draw(int32_t x, int32_t y, int32_t alpha, int32_t layer);
    void Release(bool keepFallback);
    void ClearData();
    // The fourth part picture's width of main when it is in use, else of
    // fallback when that is, else 0.
    int32_t PictureWidth() const;
    void AddFallbackToList(NetItemBoards& boards);

    NetBoardSlot main;
    NetBoardSlot fallback;
};

// One card to prepare: a slot (kind 0) or a store card with its state
// (kind 1).
struct NetBoardRequest {
    int32_t kind = 0;
    NetBoardSlot* slot = nullptr;
    CPlayerBoard* card = nullptr;
    std::atomic<int32_t>* stateRef = nullptr;

    std::atomic<int32_t>* State() const { return kind == 0 ? (slot ? &slot->state : nullptr) : stateRef; }
    CPlayerBoard* Card() const { return kind == 0 ? (slot ? &slot->card : nullptr) : card; }
};

// 0 once the loader's thread has ended, 1 while it runs, -256 for a thread
// that was never started (or was joined).
int32_t NetLoaderThread_Poll(CSceneResourceThread* thread);

// The loader thread: prepares the requests of its queue, then waits a while
// for more before it ends, so a screen that queues cards frame after frame
// hands them to one thread rather than starting one each frame. A join
// (SceneResourceThread_Join) waits out that while; Stop ends it at once.
class NetBoardLoadThread : public CSceneResourceThread {
public:
    ~NetBoardLoadThread() override { Stop(); }
    void Body() override;

    // Under the mutex: a request whose state is 0 is marked 1 and queued;
    // one already queued, being prepared or ready is not queued again.
    void Enqueue(const NetBoardRequest& request);
    size_t QueuedCount();
    // Hands the queue over: wakes the thread when it waits for work, starts
    // it when it has ended and its queue holds requests.
    void Kick();
    // True while the thread has requests to prepare (queued or in hand).
    // While loaders are waited for (SceneResourceThread_WaitsOnPoll) it
    // first waits for them to be done and so answers false.
    bool Busy();
    // Ends the thread once its queue is done and joins it.
    void Stop();

    // How long the thread waits for more requests before it ends.
    static constexpr std::chrono::milliseconds kLinger{200};
    std::chrono::milliseconds linger = kLinger;

private:
    friend class NetBoardLoader;
    bool BusyLocked() const { return alive_ && (!queue_.empty() || preparing_); }

    std::vector<NetBoardRequest> queue_;
    std::mutex mutex_;
    // Woken for queued requests and for Stop; and once a batch is done.
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Started and not yet ending; a batch in hand; asked to end.
    bool alive_ = false;
    bool preparing_ = false;
    bool stop_ = false;
};

// Steps: 0 idle, 1 collecting, 2 finishing, 3 finished, 4 done.
class NetBoardLoader {
public:
    void Begin();
    void Reset();
    void Finish() { finish = true; }
    void QueueSlot(NetBoardSlot* slot);
    void QueueCard(CPlayerBoard* card, std::atomic<int32_t>* stateRef);
    // One step, once a frame while cards are in use: 1 busy (steps 1-3),
    // 0 idle (steps 0 and 4).
    int32_t Poll();
    // Joins the thread and drops what waits.
    void Shutdown();

    std::vector<NetBoardRequest> pending;
    NetBoardLoadThread thread;
    int32_t step = 0;
    bool finish = false;
};

constexpr int32_t kNetItemBoards = 288;
constexpr int32_t kNetItemIdList = 256;
constexpr int32_t kNetItemSlotList = 64;

// Whether the card item id is one the list reload prepares: 4-7, 120-222,
// 249-274 and 277-287.
bool NetItemBoards_IsListed(int32_t id);

// The card of each card item id 0-287; ids of 288 and more are ignored by
// every operation.
class NetItemBoards {
public:
    // Phase: 0 not used yet, 1 open, 2 closed.
    int32_t Phase() const { return phase_; }
    bool IsClosed() const { return phase_ == 2; }

    // Open: phase 1, every state 0, the loader collecting, the lists empty.
    void BeginReset(NetBoardLoader& loader);
    // The listed ids in order: each card's layout kind set and the id listed.
    void BuildKindTable();
    // While open: the loader's poll result while it is busy; once it is done
    // the loader is reset, every card released and the store closed (0).
    // Not open: phase - 1 at once.
    int32_t PollReset(NetBoardLoader& loader);

    // An unlisted id: ready at once from the part tables, else queued.
    void QueueItem(NetBoardLoader& loader, int32_t id);
    // Prepared from files now and ready.
    void LoadItemNow(int32_t id);
    void ReleaseItem(int32_t id);
    bool IsFree(int32_t id) const;
    bool IsReady(int32_t id) const;
    void ClearItem(int32_t id);
    void DrawItem(int32_t id);
    // True when any of the four part ids differs; false for an id past 287.
    bool PartsDiffer(int32_t id, const std::array<int32_t, 4>& parts) const;
    // The card to fill, or null for an id past 287.
    CPlayerBoard* Card(int32_t id);

    void AddId(int32_t id);
    void AddSlot(NetBoardSlot* slot);
    void ResetLists();
    // Every ready listed slot and card released.
    void ReleaseListed();
    // Released, then every listed card and slot prepared from files.
    void ReloadListed();
    // Every card's pictures released (with their ids) and every state 0; the
    // loader must have ended.
    void ReleaseAll();

    int32_t IdCount() const { return idCount_; }
    int32_t ListedId(int32_t index) const;
    int32_t SlotCount() const { return slotCount_; }
    int32_t State(int32_t id) const;

private:
    void SetKind(int32_t id);
    void ReleaseCard(int32_t id);

    std::array<CPlayerBoard, kNetItemBoards> cards_;
    std::array<std::atomic<int32_t>, kNetItemBoards> states_{};
    int32_t phase_ = 0;
    std::array<int32_t, kNetItemIdList> idList_{};
    int32_t idCount_ = 0;
    std::array<NetBoardSlot*, kNetItemSlotList> slotList_{};
    int32_t slotCount_ = 0;
};

extern NetBoardLoader g_NetBoardLoader;
extern NetItemBoards g_NetItemBoards;

// The item reset of the global store over the global loader: begun (with
// the kind table built) by the replay list on entry, polled every frame by
// the replay list and the battle's network tail; the caller raises the
// loader's finish flag when it is about to leave.
void NetMenu_BeginItemReset();
int32_t NetMenu_PollItemReset();
