// The talk voice of the tutorial menus: a name is asked for, its file is
// read on a loader thread, and the voice plays once it is in. Asking for the
// name that plays already changes nothing.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "files/file_text.h"
#include "sound/sound_effect_element.h"

struct TutorialVoicePlayer {
    TutorialVoicePlayer() = default;
    ~TutorialVoicePlayer();
    TutorialVoicePlayer(const TutorialVoicePlayer&) = delete;
    TutorialVoicePlayer& operator=(const TutorialVoicePlayer&) = delete;

    // The voice to play next: a path without its ".wav".
    std::string requested;
    std::string playing;
    std::unique_ptr<CSoundEffect_Element> voice;

    std::thread loader;
    std::atomic<bool> loaded{false};
    FileText image;
};

// Once a frame: a finished load plays (a file that could not be read plays
// nothing); a requested name that differs from the one playing starts the
// loader on its file.
void TutorialVoice_Update(TutorialVoicePlayer& player);
// The voice stopped and freed, a running load waited for and dropped.
void TutorialVoice_Stop(TutorialVoicePlayer& player);
