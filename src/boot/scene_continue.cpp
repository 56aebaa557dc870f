/*
 * Runs the continue countdown: each frame the credit object's counter becomes a number for the
 * script, and the script's answers drive the sounds, the state and the end of the scene.
 * SceneContinue_Load comes before SceneContinue_Init, which starts the count, and
 * SceneContinue_Step then runs once a frame. The state in g_SceneContinue starts as counting and
 * turns to time over when the script reports the count's end, or to chosen through
 * SceneContinue_DoContinue. SceneProc_Continue drives this for scene 13 and picks the next scene
 * from the final state. Calls into the scene VM take its lock, as loader threads use the same VM.
 */
#include "boot/scene_continue.h"

#include <algorithm>
#include <cstdio>

#include "boot/boot_services.h"
#include "boot/mode_start.h"
#include "boot/scene_requests.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "script/scene_vm.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"

CScene_Continue g_SceneContinue;

namespace {
// SceneContinue_Finalize leaves this slot alone, so the continue call can go on sounding after the
// countdown's own voices are freed.
std::unique_ptr<CSoundEffect_Element> g_currentVoice;

// FeedCountdown divides by 60, so a full counter shows as 600 / 60 = 10.
constexpr int32_t kCountFrames = 600;
constexpr int32_t kCreditCounting = 2;
constexpr int32_t kStartSe = 160;
// Count n plays "normal_se" element 260 - n (9 plays 251, 0 plays 260).
constexpr int32_t kCountSeBase = 260;
constexpr int32_t kLastCountWithSe = 9;

constexpr const char* kVoiceCount = "./se/continue_se/%s/%s_00_4100";
constexpr const char* kVoiceCall = "./se/continue_se/%s/%s_00_4101";
constexpr const char* kVoiceTimeOver = "./se/continue_se/%s/%s_00_4102";

CScene_Continue& C() { return g_SceneContinue; }

int32_t CallContinueInt(const char* function) {
    SceneVmLock lock = SceneVm_Lock();
    return SceneScript_CallInt(C().script, kContinueTable, function, 0);
}

void CallContinue(const char* function) {
    SceneVmLock lock = SceneVm_Lock();
    SqSceneScript_CallFunction(C().script, kContinueTable, function);
}

void PlaySe(int32_t element) { SoundEffect_GetManager().Play("normal_se", element); }

void LoadVoices(int32_t chara) {
    char name[64];
    // Without a short name the function returns here and the voices held before stay as they are.
    if (!Hook_Ask(g_BootServices.battle.copyCharaShortName, static_cast<const char*>(nullptr), chara, name,
                  int32_t(sizeof name)))
        return;
    C().voiceCount = SceneVoice_Load(kVoiceCount, name);
    // SceneVoice_SetCurrent only replaces the element, so the old voice is stopped here first.
    if (SceneVoice_Current()) SceneVoice_StopCurrent();
    SceneVoice_SetCurrent(SceneVoice_Load(kVoiceCall, name));
    C().voiceTimeOver = SceneVoice_Load(kVoiceTimeOver, name);
}

// The side's countdown words as the credit object keeps them; the count
// shown is the second counter in seconds, below the first counter.
void FeedCountdown(int32_t side) {
    CreditCountdown* countdown = Hook_Ask(g_BootServices.credit.countdown, static_cast<CreditCountdown*>(nullptr), side);
    const int32_t entry = Hook_Ask(g_BootServices.credit.entryState, 0, side);
    // With the entry in another state than counting, or without countdown words, the count ends at
    // once: the script gets 0 and "SetCountEnd", and AnnounceCount asks for that end later in the
    // same step.
    if (entry != kCreditCounting || !countdown) {
        SceneContinue_ShowCount(0);
        CallContinue("SetCountEnd");
        return;
    }
    // Until the script has started its count, both counters are refilled to 600 on each frame, so
    // no time is lost before it.
    if (CallContinueInt("IsCountStart") == 0) {
        countdown->counter1 = countdown->counter2 = kCountFrames;
        countdown->restartFlag = countdown->doneFlag = 0;
        C().lastCount = -1;
    } else if (countdown->restartFlag) {
        // Forgetting the last number lets the same count be announced again after a restart.
        C().lastCount = -1;
        countdown->restartFlag = 0;
    }
    if (C().state == kContinueCounting) {
        // A counter2 of 599 gives 9, and 59 gives 0. The limit counter1 - 1 matters only when it
        // is lower: 9 seconds with counter1 at 5 shows 4.
        const int32_t seconds = countdown->counter2 > 0 ? countdown->counter2 / 60 : 0;
        SceneContinue_ShowCount(std::min(seconds, countdown->counter1 - 1));
    } else {
        countdown->doneFlag = 1;
    }
}

// The run goes on from character select; the side's record counts the
// continue (its score shows it).
void GoOnAfterContinue(int32_t side) {
    // The range test guards the record array; a side outside it still goes on to character select.
    if (side >= 0 && side < kBtlSideCount) ++g_BtlPlayerRecords[side].continueCount;
    SceneReq_CharaSelect(0);
}

// A new count 0-9 is announced once; the count's end plays the time-over voice.
void AnnounceCount() {
    CallContinue("Update");
    const int32_t count = CallContinueInt("GetCount");
    // Once the count is over the number is only tracked, without a sound.
    if (C().state != kContinueCounting) {
        C().lastCount = count;
        return;
    }
    // One number lasts many frames, so the comparison with lastCount sounds it on the first of
    // them only. The opening 10 is above the limit and stays silent.
    if (count >= 0 && count <= kLastCountWithSe && count != C().lastCount) {
        PlaySe(kCountSeBase - count);
        C().lastCount = count;
    }
    if (CallContinueInt("GetCountEnd") != 0) {
        if (C().voiceTimeOver) C().voiceTimeOver->PlayAtVoiceVolume();
        C().state = kContinueTimeOver;
    }
}
}  // namespace

std::unique_ptr<CSoundEffect_Element> SceneVoice_Load(const char* format, const char* name) {
    char path[260];
    // The name fills both places: "abc" with the 4100 format gives
    // "./se/continue_se/abc/abc_00_4100".
    std::snprintf(path, sizeof path, format, name, name);
    auto voice = CSoundEffect_Element::Create(&SoundEffect_GetManager());
    voice->volumeType = SeVolumeType_Voice;
    voice->Load(path);
    return voice;
}

void SceneVoice_StopCurrent() {
    if (g_currentVoice) g_currentVoice->StopNow();
    g_currentVoice.reset();
}

void SceneVoice_SetCurrent(std::unique_ptr<CSoundEffect_Element> voice) { g_currentVoice = std::move(voice); }
CSoundEffect_Element* SceneVoice_Current() { return g_currentVoice.get(); }

int32_t SceneContinue_Load() {
    SceneVmLock lock = SceneVm_Lock();
    C().script.Release();
    if (!C().script.Load(SceneVm_Get(), kContinueScript, kContinueClass)) return 0;
    if (C().voiceChara >= 0) LoadVoices(C().voiceChara);
    C().loaded = 1;
    return 1;
}

int32_t SceneContinue_Init(int32_t side) {
    if (C().loaded) {
        CallContinue("Initialize");
        C().lastCount = -1;
        C().state = kContinueCounting;
        Bgm_Stop();
        Bgm_Load(kContinueBgm);
        Bgm_Play();
        PlaySe(kStartSe);
        if (CSoundEffect_Element* voice = C().voiceCount.get()) {
            voice->volumeType = SeVolumeType_Voice;
            voice->ApplyTypeVolume();
            voice->StopNow();
        }
    }
    // Outside the loaded test, so the credit object is told to start even when the script did not
    // load.
    Hook_Call(g_BootServices.credit.continueStart, side);
    return 1;
}

int32_t SceneContinue_Step(int32_t side) {
    FeedCountdown(side);
    if (C().loaded) AnnounceCount();
    const int32_t sceneEnd = CallContinueInt("GetSceneEnd");
    if (C().state == kContinueCounting) return 0;
    // Time over holds the scene until the script's count-end value is 0 or less and the voice has
    // finished. A chosen continue waits for neither and returns the script's "GetSceneEnd"
    // directly.
    if (C().state == kContinueTimeOver) {
        const bool voicePlaying = C().voiceTimeOver && C().voiceTimeOver->IsPlaying();
        if (CallContinueInt("GetCountEnd") > 0 || voicePlaying) return 0;
    }
    return sceneEnd;
}

int32_t SceneContinue_DoContinue() {
    // A repeated call changes nothing, so the continue call sounds once per countdown. Time over
    // does not block a continue: the state is replaced by chosen.
    if (!C().loaded || C().state == kContinueChosen) return 1;
    C().state = kContinueChosen;
    if (!Hook_Ask(g_BootServices.battle.isNormalBattleEx, false) && SceneVoice_Current())
        SceneVoice_Current()->PlayAtVoiceVolume();
    CallContinue("SetDoContinue");
    return 1;
}

int32_t SceneContinue_Render() {
    CallContinue("Render");
    return 1;
}

void SceneContinue_SetVoiceChara(int32_t chara) { C().voiceChara = chara; }

int32_t SceneContinue_InitDecisionWindow() {
    CallContinue("InitDecisionWind");
    return 1;
}

int32_t SceneContinue_GetDecisionCount() { return CallContinueInt("GetConDecisionCnt"); }
int32_t SceneContinue_GetState() { return C().state; }

void SceneContinue_ShowCount(int32_t count) {
    SceneVmLock lock = SceneVm_Lock();
    SqSceneScript_CallWithInt(C().script, kContinueTable, "SetCount", count);
}

int32_t SceneContinue_Finalize() {
    // Callers such as SceneProc_ReleaseAll run this with no countdown loaded; the music is then
    // left playing.
    if (!C().loaded) return 0;
    {
        SceneVmLock lock = SceneVm_Lock();
        SqSceneScript_CallFunction(C().script, kContinueTable, "Finalize");
        C().script.Release();
    }
    Bgm_Stop();
    C().voiceCount.reset();
    C().voiceTimeOver.reset();
    C().loaded = 0;
    return 1;
}

int32_t SceneProc_Continue() {
    const int32_t side = g_BtlModeInfo.side;
    if (g_SceneEntered != 0) {
        // SceneContinue_Load reads voiceChara to pick the voices, so it is set first.
        C().voiceChara = 0;
        SceneContinue_Load();
        SceneContinue_Init(side);
        g_SceneEntered = 0;
    }
    const int32_t end = SceneContinue_Step(side);
    if (C().loaded) SceneContinue_Render();
    const bool leaving = SceneProc_ReturnToTitleCheck();
    if (end != 0) {
        const bool continued = C().state == kContinueChosen;
        SceneContinue_Finalize();
        // The return-to-title check has already changed the scene, so no second request is made.
        if (leaving) return 1;
        // A continue goes on with the run (the credit has the side in play
        // again); game over would wait for that side's entry for ever.
        if (continued) GoOnAfterContinue(side);
        else Scene_Change(kSceneGameOver);
    }
    return 1;
}

void SceneContinue_Reset() {
    SceneContinue_Finalize();
    // Needed besides the finalise, which does not free the shared voice.
    SceneVoice_StopCurrent();
    g_SceneContinue.lastCount = -1;
    g_SceneContinue.state = kContinueCounting;
    g_SceneContinue.voiceChara = -1;
}
