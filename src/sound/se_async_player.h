// A voice line played without stalling the frame: the file is read through
// the file layer, decoded into the player's own sound-effect element on a
// worker thread, and played once at the voice volume when the game thread
// next updates the player.
//
// States and who moves them:
//   idle (0) -> opened (6) by Open, or finished (5) by Start (nothing to play)
//   opened (6) -> reading (1) by Start
//   reading (1) -> decoding (2) by Update once the read is done; finished (5)
//     when it failed
//   decoding (2) -> decoded (3) by the worker (finished (5) when stopped)
//   decoded (3) -> playing (4) by Update
//   playing (4) -> finished (5) by the worker when the sound ends
//   finished (5) -> idle (0) by Stop
// The game thread and the worker share only the state and stop words; the
// worker polls them every millisecond.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "files/dx_file.h"
#include "sound/sound_effect_element.h"

enum SeAsyncState : int32_t {
    kSeAsyncIdle = 0,
    kSeAsyncReading = 1,
    kSeAsyncDecoding = 2,
    kSeAsyncDecoded = 3,
    kSeAsyncPlaying = 4,
    kSeAsyncFinished = 5,
    kSeAsyncOpened = 6,
};

// The sound file of a path without extension: path + ".ogg" when that
// exists, else path + ".wav" when that exists, else "".
std::string Sound_FindKindFile(const char* path);

class SeAsyncPlayer {
public:
    SeAsyncPlayer();
    // Stops first, so a running worker never outlives the player.
    ~SeAsyncPlayer();
    SeAsyncPlayer(const SeAsyncPlayer&) = delete;
    SeAsyncPlayer& operator=(const SeAsyncPlayer&) = delete;

    // Stops what played, finds the file (".ogg" before ".wav"), opens it and
    // reads it whole (into the owner's buffer when one is set). 1, or 0 with
    // the player stopped.
    int Open(const char* path);
    // Finds and opens the file without reading it; 1, or 0 with the player
    // stopped.
    int OpenOnly(const char* path);
    // Idle: nothing to play, finished; 1. Opened with its read issued:
    // reading; 1. Otherwise 0.
    int Start();
    // Once a frame on the game thread: takes a finished read to the worker,
    // and plays a decoded sound.
    void Update();
    // Aborts a read, ends and joins the worker, releases the sound and the
    // file; idle afterwards.
    void Stop();
    // Stop, then forgets the owner's buffer and resets the element.
    void Reset();
    // 1 while opened, reading, decoding, decoded or playing.
    int IsBusy() const;
    int32_t GetState() const { return state; }
    bool HasWorker() const { return worker.joinable(); }
    const CSoundEffect_Element& Element() const { return *element; }

    // Read target supplied by the owner (it stays the owner's); null: the
    // file layer's own block, freed once decoded.
    std::vector<uint8_t>* buffer = nullptr;

private:
    bool FindAndOpen(const char* path);
    void PollRead();
    void PlayDecoded();
    void DecodeThread();
    void DecodeFile();
    // Sleeps in 1 ms steps while keepWaiting answers true and stop is clear.
    template <typename Wait>
    void WaitWhile(Wait&& keepWaiting) const;

    std::atomic<int32_t> stop{0};
    std::atomic<int32_t> state{kSeAsyncIdle};
    std::thread worker;
    CDxFile file;
    bool readIssued = false;
    bool readFailed = false;
    bool abortRead = false;
    std::unique_ptr<CSoundEffect_Element> element;
};
