/*
 * Plays a fighter's voice lines from a small state machine on the game thread while a worker
 * thread loads them. OnCursor and OnDecide only note the wanted character and restart the counter;
 * Step, once a frame, polls IsReady, which itself issues the load, and plays a line when both the
 * load and the delay allow. The request word passes the voice bank between the threads, and
 * whoever does not hold it must leave the bank alone.
 */
#include "menu/single/chara_voice_player.h"

#include <cstdio>

#include "battle/records/chara_table.h"
#include "boot/scene_continue.h"
#include "sound/sound_effect_element.h"

namespace {
class SoundVoiceBank final : public CharaVoiceBank {
public:
    void Load(int32_t chara) override {
        const char* name = BtlCharaTbl_GetNameShort(chara);
        for (int32_t slot = 0; slot < kCharaVoiceSlots; ++slot) {
            // Emptied before the name is checked, so an unknown character does not keep the
            // previous one's lines.
            slots_[slot].reset();
            if (!name) continue;
            char format[64];
            // The doubled percent signs survive as %s for SceneVoice_Load to fill in; slot 2 gives
            // "./se/charaselect_se/%s/%s_00_4002".
            std::snprintf(format, sizeof format, "./se/charaselect_se/%%s/%%s_00_400%d", slot);
            auto voice = SceneVoice_Load(format, name);
            if (voice && voice->GetSize() > 0) slots_[slot] = std::move(voice);
        }
    }
    void Free() override {
        for (auto& slot : slots_) slot.reset();
    }
    bool Has(int32_t slot) const override { return Valid(slot) && slots_[slot]; }
    void Play(int32_t slot) override {
        if (Has(slot)) slots_[slot]->PlayAtVoiceVolume();
    }
    bool IsPlaying(int32_t slot) const override { return Has(slot) && slots_[slot]->IsPlaying(); }
    void StopAll() override {
        for (auto& slot : slots_)
            if (slot) slot->StopNow();
    }

private:
    static bool Valid(int32_t slot) { return slot >= 0 && slot < kCharaVoiceSlots; }
    std::unique_ptr<CSoundEffect_Element> slots_[kCharaVoiceSlots];
};
}  // namespace

std::unique_ptr<CharaVoiceBank> CharaVoiceBank_CreateSound() { return std::make_unique<SoundVoiceBank>(); }

CharaVoicePlayer::CharaVoicePlayer(std::unique_ptr<CharaVoiceBank> bank) : bank_(std::move(bank)) {}

CharaVoicePlayer::~CharaVoicePlayer() { Stop(); }

void CharaVoicePlayer::Start() {
    // A thread stays joinable until it is joined, so a second call cannot start another worker.
    if (worker_.joinable()) return;
    stop_.store(false, std::memory_order_release);
    worker_ = std::thread([this] { Worker(); });
}

void CharaVoicePlayer::Reset() {
    state_ = kCharaVoiceIdle;
    counter_ = -1;
    wanted_.store(-1, std::memory_order_release);
}

void CharaVoicePlayer::Worker() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] {
                return stop_.load(std::memory_order_acquire) ||
                       request_.load(std::memory_order_acquire) == kCharaVoiceLoadRequested;
            });
            // Stop is tested before the load, so a request still pending at that moment is
            // dropped.
            if (stop_.load(std::memory_order_acquire)) break;
        }
        // Runs without the mutex, so a long load does not hold up a thread that needs the lock;
        // the word, still 1, keeps the game thread off the slots.
        bank_->Load(loaded_.load(std::memory_order_acquire));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Changed under the mutex so that a waiter between testing its condition and falling
            // asleep cannot miss the wake-up.
            request_.store(kCharaVoiceNoRequest, std::memory_order_release);
        }
        wake_.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Also replaces a dropped request, which releases anyone in WaitIdle.
        request_.store(kCharaVoiceWorkerEnded, std::memory_order_release);
    }
    wake_.notify_all();
}

void CharaVoicePlayer::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return request_.load(std::memory_order_acquire) != kCharaVoiceLoadRequested; });
}

void CharaVoicePlayer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true, std::memory_order_release);
    }
    wake_.notify_all();
    // The join lets a running load finish, and only then may the bank be touched from here.
    if (worker_.joinable()) worker_.join();
    if (bank_) {
        bank_->StopAll();
        bank_->Free();
    }
}

// loaded_ is set when a load is requested, not when it ends, so it counts only together with the
// word. If 5 is loading and 3 becomes wanted, calls return false until the word is 0; the next one
// frees 5 and requests 3, and a later one returns true. Characters passed over meanwhile are never
// loaded. Lines that failed to load still count as ready and are not retried.
bool CharaVoicePlayer::IsReady() {
    const int32_t request = request_.load(std::memory_order_acquire);
    if (request == kCharaVoiceLoadRequested) return false;
    const int32_t wanted = wanted_.load(std::memory_order_acquire);
    if (request == kCharaVoiceNoRequest && loaded_.load(std::memory_order_acquire) == wanted) return true;
    if (stop_.load(std::memory_order_acquire) || request == kCharaVoiceWorkerEnded || wanted < 0) return false;
    bank_->StopAll();
    bank_->Free();
    loaded_.store(wanted, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        request_.store(kCharaVoiceLoadRequested, std::memory_order_release);
    }
    wake_.notify_all();
    return false;
}

void CharaVoicePlayer::Step() {
    switch (state_) {
    case kCharaVoiceIdle: break;
    case kCharaVoiceDecide:
        // IsReady stands first so that the load is requested on the first step; the counter is
        // still 0 then, so the line plays on the second step at the earliest.
        if (IsReady() && counter_ != 0) {
            PlayVoice(2);
            state_ = kCharaVoiceIdle;
        }
        break;
    case kCharaVoiceFirst:
        // Here too IsReady comes first: the load runs during the 300-frame delay instead of after
        // it.
        if (IsReady() && counter_ >= kCharaVoiceDelay) {
            PlayVoice(0);
            state_ = kCharaVoiceSecond;
            counter_ = 0;
        }
        break;
    case kCharaVoiceSecond:
        // The wait for the second line starts once the first has ended.
        if (bank_->IsPlaying(0)) return;
        if (IsReady() && counter_ >= kCharaVoiceDelay) {
            PlayVoice(1);
            state_ = kCharaVoiceIdle;
        }
        break;
    default: state_ = kCharaVoiceIdle; break;
    }
    if (counter_ != -1) ++counter_;
}

void CharaVoicePlayer::OnCursor(int32_t chara) {
    // A pending decide line is not cut off by cursor moves; once it has been played the state is
    // idle and they count again.
    if (state_ == kCharaVoiceDecide) return;
    StopAll();
    state_ = kCharaVoiceFirst;
    wanted_.store(chara, std::memory_order_release);
    counter_ = 0;
}

void CharaVoicePlayer::OnDecide(int32_t chara) {
    StopAll();
    state_ = kCharaVoiceDecide;
    wanted_.store(chara, std::memory_order_release);
    counter_ = 0;
}

void CharaVoicePlayer::StopAll() {
    // During a load the slots belong to the worker, and nothing can be sounding, since IsReady
    // stopped and freed the lines before requesting it.
    if (request_.load(std::memory_order_acquire) != kCharaVoiceLoadRequested) bank_->StopAll();
}

void CharaVoicePlayer::PlayVoice(int32_t slot) {
    if (request_.load(std::memory_order_acquire) == kCharaVoiceLoadRequested) return;
    bank_->StopAll();
    if (bank_->Has(slot)) bank_->Play(slot);
}
