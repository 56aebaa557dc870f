// The tutorial talk player: plays one talk over the lesson battle (message
// pages in a large window the player pages through, spoken lines in a
// smaller talk box, voice clips, pauses, pulsing highlight boxes and the
// battle gauges switched off and on). The lesson run owns one, hands it the
// lesson's start or end talk, feeds it the player's input every frame and
// steps it; the round flow waits until it has finished; the lesson overlay
// draws it.
//
// The voice clips load on the voice player's own thread; that thread is
// joined before the voice player goes (a reset, a new talk, the destructor).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "flow/tutorial_voice.h"
#include "tutorial/tutorial_talk.h"

// Fade states of the window and the talk box.
enum TalkFade : int32_t {
    kTalkFadeStart = 0,
    kTalkFadeIn = 1,
    kTalkFadeShown = 2,
    kTalkFadeWaiting = 3,
    kTalkFadeOut = 4,
    kTalkFadeGone = 5,
};

// The input bits the owner hands over.
enum TalkInputBit : int32_t {
    kTalkInputDecide = 1,
    kTalkInputBack = 2,
    kTalkInputSkip = 4,
};

constexpr int32_t kTalkAlphaStep = 16;
constexpr int32_t kTalkPastEnd = 10000;

class CTutorialTalkReader {
public:
    CTutorialTalkReader() = default;
    virtual ~CTutorialTalkReader() = default;
    CTutorialTalkReader(const CTutorialTalkReader&) = delete;
    CTutorialTalkReader& operator=(const CTutorialTalkReader&) = delete;

    void Reset();
    // Drops the old talk and voice, keeps the new talk (not owned) and resets.
    void SetTalk(const CTutorialTalk* value);
    void ForceFinished();
    void Update();
    void Draw() const;
    // Whether a previous message page exists; apply 1 also goes there.
    int32_t GoBack(int32_t apply);
    int32_t CountPages() const;
    bool IsRunning() const { return talk && playing && !finished; }
    bool IsFinished() const { return finished != 0; }

    const CTutorialTalk* talk = nullptr;
    int32_t playing = 0;
    int32_t finished = 0;
    int32_t layer = 450;
    int32_t itemIndex = 0;
    int32_t itemStart = 1;
    int32_t itemFrames = 0;
    int32_t pageIndex = 0;
    int32_t pageCount = 0;
    int32_t pagesBack = 0;
    int32_t cameBack = 0;
    int32_t inputBits = 0;
    int32_t windowX = 240, windowY = 238, windowW = 800, windowH = 180;
    int32_t messageItem = -1;
    int32_t windowAlpha = 0;
    int32_t windowFade = kTalkFadeStart;
    int32_t talkBoxX = 170, talkBoxY = 490, talkBoxW = 940, talkBoxH = 140;
    int32_t talkItem = -1;
    int32_t talkBoxAlpha = 0;
    int32_t talkBoxFade = kTalkFadeStart;
    int32_t boxFrames = 0;
    std::array<int32_t, kTutorialTalkBoxValues> box{};
    std::unique_ptr<TutorialVoicePlayer> voice;

private:
    const CTutorialTalk_Item* Item(int32_t index) const;
    // The item a back step goes to: the second message before the current
    // item, else the first item; -1 when no message comes before it.
    int32_t PreviousPageItem() const;
    void NextItem();
    void StepMessage(bool first);
    void StepTalkLine(bool first);
    void StepItem(const CTutorialTalk_Item& item, bool first);
    void StepEnd();
};

// A talk layer's fade one frame on.
void TutorialTalk_StepFade(int32_t& fade, int32_t& alpha);
// The highlight box's alpha in frame `frames` (a 30-frame pulse) for its
// style: filled styles 0 and 2, framed 1 and 3.
int32_t TutorialTalk_BoxAlpha(int32_t style, int32_t frames);
// The box's x, mirrored for styles 0 and 1 when the player is on side 1.
int32_t TutorialTalk_BoxX(int32_t style, int32_t x, int32_t width, int32_t localSide);
