/*
 * Takes one voice line from file to sound: the game thread opens and polls the read, a worker
 * decodes it and waits for the sound to end. The atomic state decides whose turn it is, and stop
 * cuts the worker's waits short. A line starts with Open, then Start, then Update each frame; Stop
 * brings any state back to idle.
 */
#include "sound/se_async_player.h"

#include <chrono>

#include "files/file_archiver.h"
#include "sound/sound_effect_manager.h"

std::string Sound_FindKindFile(const char* path) {
    for (const char* extension : {".ogg", ".wav"}) {
        const std::string name = std::string(path) + extension;
        if (DxFile_Exists(name.c_str())) return name;
    }
    return "";
}

SeAsyncPlayer::SeAsyncPlayer() : element(CSoundEffect_Element::Create(nullptr)) {}

// Destroying a std::thread that is still joinable ends the process, so the worker is joined here.
SeAsyncPlayer::~SeAsyncPlayer() { Stop(); }

bool SeAsyncPlayer::FindAndOpen(const char* path) {
    Stop();
    if (!path) return false;
    const std::string name = Sound_FindKindFile(path);
    if (name.empty() || !file.Open(name.c_str())) {
        Stop();
        return false;
    }
    return true;
}

int SeAsyncPlayer::Open(const char* path) {
    if (!FindAndOpen(path)) return 0;
    const uint32_t size = file.GetSize();
    int started;
    if (buffer) {
        // The buffer only grows: after a 6000-byte file, a 3000-byte one leaves it at 6000, and
        // decoding goes by the file's size. The owner must not resize it until the line is
        // decoded.
        if (buffer->size() < size) buffer->resize(size);
        started = file.StartRead(buffer->data(), uint32_t(buffer->size()), size);
    } else {
        started = file.StartRead(nullptr, 0, size);
    }
    readIssued = true;
    // A read that failed to start still answers 1; PollRead later turns it into finished.
    readFailed = !started;
    state = kSeAsyncOpened;
    return 1;
}

int SeAsyncPlayer::OpenOnly(const char* path) { return FindAndOpen(path) ? 1 : 0; }

int SeAsyncPlayer::Start() {
    switch (state) {
    case kSeAsyncIdle:
        state = kSeAsyncFinished;
        return 1;
    case kSeAsyncOpened:
        if (file.GetKind() != DxFileKind_Closed && !readIssued) return 0;
        state = kSeAsyncReading;
        return 1;
    default:
        return 0;
    }
}

void SeAsyncPlayer::Update() {
    switch (state) {
    case kSeAsyncReading:
        PollRead();
        break;
    case kSeAsyncDecoded:
        PlayDecoded();
        break;
    default:
        break;
    }
}

void SeAsyncPlayer::PollRead() {
    if (file.PollRead(0) != 2) return;
    if (readFailed || abortRead) {
        state = kSeAsyncFinished;
        return;
    }
    // Stop leaves this flag at 1, so it is cleared before the worker starts, or the worker would
    // skip decoding.
    stop = 0;
    state = kSeAsyncDecoding;
    if (!worker.joinable()) worker = std::thread([this] { DecodeThread(); });
}

void SeAsyncPlayer::PlayDecoded() {
    // A muted voice type plays at 0: silent, but it still runs to its end.
    element->PlayAtVoiceVolume();
    state = kSeAsyncPlaying;
}

template <typename Wait>
void SeAsyncPlayer::WaitWhile(Wait&& keepWaiting) const {
    while (!stop && keepWaiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SeAsyncPlayer::DecodeFile() {
    const uint32_t size = file.GetSize();
    const uint32_t transferred = file.GetTransferred();
    // The block and both sizes are taken before the file is closed. Only a block from the file
    // layer is freed below, also after a short read.
    void* own = buffer ? nullptr : file.TakeData();
    const auto* data = buffer ? buffer->data() : static_cast<const uint8_t*>(own);
    file.Close();
    // A short read leaves the element empty: the line then passes silently.
    if (data && transferred == size) {
        element->manager = &SoundEffect_GetManager();
        element->LoadFromMemory(data, size);
    }
    if (own) FileArchiver_FreeData(own);
}

void SeAsyncPlayer::DecodeThread() {
    if (!stop) DecodeFile();
    if (!stop) {
        state = kSeAsyncDecoded;
        WaitWhile([this] { return state != kSeAsyncPlaying; });
    }
    // Once stop is set, both waits return at once and the worker finishes.
    WaitWhile([this] { return element->IsPlaying() != 0; });
    state = kSeAsyncFinished;
}

// A running read is waited out in a loop without sleeping, with abortRead keeping PollRead from
// starting a worker. The worker is joined before the element is released, because it may still be
// decoding into it.
void SeAsyncPlayer::Stop() {
    if (state == kSeAsyncReading) {
        abortRead = true;
        while (state == kSeAsyncReading) Update();
    }
    stop = 1;
    if (worker.joinable()) worker.join();
    element->Release();
    file.Close();
    readIssued = readFailed = abortRead = false;
    state = kSeAsyncIdle;
}

void SeAsyncPlayer::Reset() {
    Stop();
    stop = 0;
    element->Reset();
    buffer = nullptr;
}

int SeAsyncPlayer::IsBusy() const {
    // Read once, so both tests see the same state even if the worker changes it in between.
    const int32_t now = state;
    return now != kSeAsyncIdle && now != kSeAsyncFinished ? 1 : 0;
}
