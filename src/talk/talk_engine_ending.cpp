// The ending of an ending talk: after its script the staff roll (state 16),
// then the last pictures (state 17) or a closing talk, by the ending mode;
// the ending music on BGM channel 2 starts once the roll begins to scroll.
#include <string>

#include "script/scene_vm.h"
#include "shell/hook_call.h"
#include "sound/bgm_player.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"

namespace {
constexpr int32_t kEndingFadeFrames = 40;
constexpr int32_t kClosingTalkNumber = 95;
// The staff roll's card turns away a little differently by mode: the
// normal route, the second route, and the boss rush cleared or not.
constexpr int32_t kCardNormal = 0;
constexpr int32_t kCardBossRushCleared = 1;
constexpr int32_t kCardBossRush = 2;
constexpr int32_t kCardSecondRoute = 3;

bool IsBossRush(int32_t category) { return category == 6 || category == 7; }
}  // namespace

void TalkEngine::SetEndingInfo(int32_t category, int32_t flag, int32_t character) {
    endingCategory = category;
    endingFlag = flag;
    endingCharacter = character;
    const TalkServices& services = Talk_Services();
    const int32_t variant = Hook_Ask(services.routeVariant, -1);
    int32_t modeValue = kCardNormal;
    if (category == 0) modeValue = variant == 1 ? kCardSecondRoute : kCardNormal;
    else if (IsBossRush(category)) modeValue = flag == 1 ? kCardBossRushCleared : kCardBossRush;
    const std::string name = Hook_Ask(services.characterName, std::string());
    staffRoll.SetCardFromCharacter(modeValue, character, name.c_str());
    // Both files are small; reading them here keeps an ending right after
    // the data changed (a language switch).
    LoadAllEndingCGInfo();
    LoadEndingInfo();
    const EndingLookup ending = LookupEnding(category, name.c_str(), variant);
    endingMusic = ending.music;
    endingLength = ending.length;
    endingCgIndex = ending.cgIndex;
    EndingCg_SetIndex(ending.cgIndex);
}

void TalkEngine::GotoStaffRoll(int32_t lastCgFollowsArg) {
    if (kindFlags & kTalkKindFromName) lastCgFollowsArg = endedFromMenu ? 0 : 1;
    lastCgFollows = lastCgFollowsArg;
    if (companion.loaded) {
        SceneVmLock lock = SceneVm_Lock();
        SqSceneScript_CallFunction(companion, kTalkCompanionTable, "GotoStaffRoll");
    }
    TalkActor_ReleaseAll();
    Hook_Call(Talk_Services().releaseStage);
    // The roll's and pictures' textures are made again from what the loader
    // decodes.
    staffRoll.Release();
    lastPictures.Release();
    EnterResourceMode(kTalkResourceEnding);
}

int32_t TalkEngine::LoadEndingResources() {
    const int32_t roll = staffRoll.Load(endingLength, cancelLoad, handOver);
    if (roll == 1) return kTalkLoadCancelled;
    if (roll != 0) return kTalkLoadFailed;
    if (cancelLoad) return kTalkLoadCancelled;
    const int32_t pictures = lastPictures.Load(cancelLoad, handOver);
    if (pictures == 1) return kTalkLoadCancelled;
    if (pictures != 0) return kTalkLoadFailed;
    return cancelLoad ? kTalkLoadCancelled : kTalkLoadDone;
}

void TalkEngine::FinishEndingLoad() {
    DxTexHandle cover = nullptr;
    if (lastCgFollows) {
        cover = eventCgs[0].DetachTexture();
        if (!cover) cover = eventCgs[1].DetachTexture();
    }
    ResetScene();
    int32_t extraWait = 0;
    if (endingMode == kTalkEndingRollThenClosing) {
        endingMode = kTalkEndingClosingTalk;
        if (endedFromMenu) TalkFade_Start(sceneFade, 255, 0, kEndingFadeFrames, kTalkSceneFadeLayer);
    } else if (lastCgFollows) {
        endingMode = kTalkEndingLastCg;
        // An invisible fade: the cover shows the last picture of the talk.
        TalkFade_Start(sceneFade, 0, 0, kEndingFadeFrames, kTalkSceneFadeLayer);
    } else {
        endingMode = kTalkEndingLastCg;
        TalkFade_Start(sceneFade, 255, 0, kEndingFadeFrames, kTalkSceneFadeLayer);
        extraWait = kEndingFadeFrames;
    }
    // The ending music waits on channel 2 for the scroll.
    bgm[2].Stop();
    bgm[2].RefreshVolume();
    bgm[2].OpenBGMNumber(endingMusic);
    state = kTalkStaffRoll;
    staffRoll.Start(cover, extraWait);
    if (staffRoll.imageCount == 0) EndingDispatch();
}

void TalkEngine::PlayEndingMusic(bool onlyWhenReady) {
    const int32_t started = staffRoll.scrollStarted;
    if (onlyWhenReady ? started != 1 : started == 2) return;
    staffRoll.scrollStarted = 2;
    // Full level, no fade, the music option's volume.
    bgm[2].RefreshVolume();
    bgm[2].StartFull();
}

void TalkEngine::EndingDispatch() {
    switch (endingMode) {
    case kTalkEndingStaffRoll: GotoStaffRoll(0); break;
    case kTalkEndingLastCg: StartLastCg(); break;
    case kTalkEndingClosingTalk: StartClosingTalk(); break;
    case kTalkEndingRollThenClosing: GotoStaffRoll(1); break;
    default: state = kTalkFinished; break;
    }
    if (state != kTalkFinished) finishing = false;
}

void TalkEngine::StartLastCg() {
    if (companion.loaded) {
        SceneVmLock lock = SceneVm_Lock();
        SqSceneScript_CallFunction(companion, kTalkCompanionTable, "GotoEndingLastCG");
    }
    StopSounds(true);
    staffRoll.Stop();
    endingMode = kTalkEndingAfterLastCg;
    TalkFade_Start(sceneFade, 255, 0, kEndingFadeFrames, kTalkSceneFadeLayer);
    state = kTalkLastPicture;
    lastPictures.Start();
    if (!lastPictures.IsAllLoaded(EndingCg_Current())) {
        lastPictures.state = TalkLastPictures::kOff;
        EndingDispatch();
    }
}

void TalkEngine::StartClosingTalk() {
    StopSounds(true);
    Hook_Call(Talk_Services().releaseStage);
    Bgm_Stop();
    staffRoll.Stop();
    lastTalk = true;
    stageBoard.Init();
    SetTalkKind("", IsBossRush(endingCategory) ? 7 : 5);
    char path[kTalkPathCapacity];
    if (Talk_BuildArcadePath(kClosingTalkNumber, -1, path, sizeof path)) SetScriptFile(path);
    EnterResourceMode(kTalkResourceStart);
}

bool TalkEngine::StepStaffRoll() {
    PlayEndingMusic(true);
    if (staffRoll.state == TalkStaffRoll::kOff || staffRoll.state == TalkStaffRoll::kFinished) Finish();
    return false;
}

bool TalkEngine::StepLastPicture() {
    PlayEndingMusic(false);
    if (lastPictures.state == TalkLastPictures::kOff || lastPictures.state == TalkLastPictures::kDone) Finish();
    return false;
}
