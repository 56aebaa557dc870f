// The grid's character voices: moving the cursor onto a fighter plays its
// first line 300 frames later and its second line 300 frames after the first
// has ended; deciding a fighter plays its decide line as soon as it is
// loaded. A worker thread loads a character's three lines when asked:
//
//   request word   -1 before the first load, 0 idle, 1 load requested,
//                  2 the worker has ended
//
// The game thread touches the voice slots only while the word is 0, the
// worker only while it is 1, so the slots need no lock; the word itself,
// and the loaded and wanted characters, are atomics (release on write,
// acquire on read). The worker sleeps on a condition variable until a load
// is requested or it is told to stop.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

constexpr int32_t kCharaVoiceSlots = 3;
constexpr int32_t kCharaVoiceDelay = 300;

enum CharaVoiceState : int32_t {
    kCharaVoiceIdle = -1,
    kCharaVoiceDecide = 0,
    kCharaVoiceFirst = 1,
    kCharaVoiceSecond = 2,
};

enum CharaVoiceRequest : int32_t {
    kCharaVoiceNeverLoaded = -1,
    kCharaVoiceNoRequest = 0,
    kCharaVoiceLoadRequested = 1,
    kCharaVoiceWorkerEnded = 2,
};

// Where the lines come from and go to: the game's sound effects, or a fake
// in tests. Load runs on the worker thread, the rest on the game thread.
class CharaVoiceBank {
public:
    virtual ~CharaVoiceBank() = default;
    // Fills the three slots with the character's lines; a line that does not
    // load leaves its slot empty.
    virtual void Load(int32_t chara) = 0;
    virtual void Free() = 0;
    virtual bool Has(int32_t slot) const = 0;
    virtual void Play(int32_t slot) = 0;
    virtual bool IsPlaying(int32_t slot) const = 0;
    virtual void StopAll() = 0;
};

// The lines "./se/charaselect_se/<short>/<short>_00_400<n>" at the voice
// volume.
std::unique_ptr<CharaVoiceBank> CharaVoiceBank_CreateSound();

class CharaVoicePlayer {
public:
    explicit CharaVoicePlayer(std::unique_ptr<CharaVoiceBank> bank);
    ~CharaVoicePlayer();
    CharaVoicePlayer(const CharaVoicePlayer&) = delete;
    CharaVoicePlayer& operator=(const CharaVoicePlayer&) = delete;

    // Starts the worker (once).
    void Start();
    // Idle, nothing counted, nothing wanted.
    void Reset();
    // Once a frame.
    void Step();
    void OnCursor(int32_t chara);
    void OnDecide(int32_t chara);
    // Stops and joins the worker, then frees the lines.
    void Stop();
    void StopAll();
    void PlayVoice(int32_t slot);
    // True once the wanted character's lines are loaded; asks for them when
    // another character's are.
    bool IsReady();

    int32_t State() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    int32_t Counter() const { return counter_; }
    int32_t RequestWord() const { return request_.load(std::memory_order_acquire); }
    // Blocks until no load is pending (tests; a seeded run's frames).
    void WaitIdle();
    void SetStopFlag() { stop_.store(true, std::memory_order_release); }

private:
    void Worker();

    std::unique_ptr<CharaVoiceBank> bank_;
    int32_t state_ = kCharaVoiceIdle;
    int32_t counter_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int32_t> request_{kCharaVoiceNeverLoaded};
    std::atomic<int32_t> loaded_{-1};
    std::atomic<int32_t> wanted_{-1};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread worker_;
};
