// The talk engine's frame: the talk keys, the state machine (one state step
// after another while a step asks for more), then the pictures, sounds and
// fades of the frame.
#include <algorithm>
#include <cstring>
#include <string>

#include "input/pad_state.h"
#include "scene/menu_sound.h"
#include "script/scene_vm.h"
#include "shell/file_use_hooks.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "talk/talk_engine.h"
#include "talk/talk_flow_tags.h"
#include "talk/talk_message_config.h"
#include "talk/talk_services.h"

namespace {
// However a script is made, a frame ends after this many steps.
constexpr int32_t kStepsPerFrame = 1024;
constexpr int32_t kFinishFadeFrames = 40;
constexpr int32_t kSkipSlide = 300;
constexpr int32_t kSkipSlideStep = 30;
constexpr int32_t kVoiceKeyWait = 121;
constexpr int32_t kAutoKeyWait = 300;
constexpr int32_t kNoticeHoldFrames = 600;
constexpr int32_t kNoticeSlideStep = 20;
constexpr int32_t kNoticeLeft = 20;

// A channel number outside 0 to 2 becomes 0, because the wait states use it directly as an index
// into bgm, voices and sounds.
int32_t WaitChannel(int32_t channel) { return channel >= 0 && channel <= 2 ? channel : 0; }

// A timed wait's length: 0, -1, -2 and -3 are the standard lengths.
int32_t TimedWaitFrames(int32_t frames) {
    // Another negative number is passed on unchanged. With -4 the first count in StepTimedWait is
    // already past the limit, so the wait ends at once.
    switch (frames) {
    case 0: return 120;
    case -1: return 60;
    case -2: return 180;
    case -3: return 240;
    default: return frames;
    }
}

// The label's name in its stored form ':' '"' name '"'.
std::string LabelName(const std::string& stored) {
    // The stored form of abc is six characters long, so the name is the three from position 2.
    // Anything shorter than three characters must leave here, since size() - 3 is unsigned and
    // would wrap to a huge length.
    if (stored.size() < 3) return "";
    return stored.substr(2, stored.size() - 3);
}
}  // namespace

// The keys are read once, before the frame's steps. A press that one step takes is therefore gone
// for the later steps of the same frame.
void TalkEngine::Update() {
    PadState view;
    PadState_GetPlayerPad(view, Hook_Ask(Talk_Services().side, 0), 0);
    TalkKeys_Update(keys, view, FileUse_RecorderExists());
    StepFrame();
}

void TalkEngine::StepFrame() {
    int32_t updatePictures = 0;
    skipAdvanced_ = false;
    // Step answers true to run the next state within this frame and false to wait for the next
    // one. Each step writes updatePictures anew, so the last step decides whether the pictures
    // move.
    for (int32_t step = 0; step < kStepsPerFrame && Step(&updatePictures); ++step) {
    }
    if (updatePictures == 1) {
        firstFrameShown = true;
        UpdatePictures();
    }
    if (staffRoll.state == TalkStaffRoll::kRunning)
        staffRoll.Update(keys.pressed[kTalkKeyDecideHeld], skipMode, updatePictures == 1);
    if (skipMode) {
        ++skipFrames;
        // The indicator comes in from 300 to 0 in ten frames. After skip mode ends it slides out
        // by 30 a frame and is dropped on the eleventh, when 330 exceeds 300.
        skipSlide = skipSlide > kSkipSlideStep ? skipSlide - kSkipSlideStep : 0;
    } else if (skipIndicator) {
        skipSlide += kSkipSlideStep;
        if (skipSlide > kSkipSlide) skipIndicator = false;
    }
    // The scene fade and the notice step even when the pictures stand still. kTalkFinishing
    // depends on this: it stops the pictures but waits for this fade.
    sceneFade.Step();
    StepNotice();
}

void TalkEngine::UpdatePictures() {
    for (CTalkChara& chara : charas) chara.Update();
    speaker.Update();
    for (CTalkEventCG& cg : eventCgs) cg.Update();
    for (int32_t i = 0; i < 3; ++i) {
        bgm[i].FadeStep();
        voices[i].FadeStep();
        sounds[i].FadeStep();
    }
    background.Update();
    shake.StepShake();
    window.Update();
    animes.Update();
    if (drawEffect) ++effectFrames;
    for (CTalkPAniObjectBase* object :
         std::initializer_list<CTalkPAniObjectBase*>{&keyMark, &keyMarkAuto, &title, &letterbox, &stageBoard})
        object->Update();
    for (CDrawScreenFade& fade : extraFades) fade.Step();
    if (lastPictures.state != TalkLastPictures::kOff &&
        !lastPictures.TryEnd(&keys.pressed[kTalkKeyAdvance]))
        lastPictures.Step(EndingCg_Current());
    if (state != kTalkLoading && companion.loaded) {
        SceneVmLock lock = SceneVm_Lock();
        SqSceneScript_CallFunction(companion, kTalkCompanionTable, "Update");
    }
}

// State 1 slides the notice in from the left, state 2 holds it for 600 frames, and state 3 slides
// it out until its right edge has left the screen, which returns it to 0.
void TalkEngine::StepNotice() {
    switch (noticeState) {
    case 1:
        noticeX += kNoticeSlideStep;
        if (noticeX > kNoticeLeft) {
            noticeX = kNoticeLeft;
            noticeFrames = 0;
            noticeState = 2;
        }
        return;
    case 2:
        if (++noticeFrames > kNoticeHoldFrames - 1) noticeState = 3;
        return;
    case 3:
        noticeX -= kNoticeSlideStep;
        if (noticeX + noticeWidth < 0) noticeState = 0;
        return;
    default: return;
    }
}

bool TalkEngine::Step(int32_t* updatePictures) {
    // The controls come before the switch because they can change the state. A menu opened here
    // stops the pictures in the same frame.
    if (keysEnabled) StepControls();
    switch (state) {
    case kTalkIdle:
    case kTalkBegin:
    case kTalkFinishing:
    case kTalkBackLog:
    case kTalkPauseMenu:
    case kTalkWindowHidden:
    case kTalkSoundOptions:
    case kTalkOtherOptions:
    case kTalkLoadError:
    case kTalkFinished: *updatePictures = 0; break;
    case kTalkLoading: break;
    default: *updatePictures = 1; break;
    }
    if (state == kTalkLoading) {
        const bool more = StepLoading();
        *updatePictures = more ? 1 : 0;
        return more;
    }
    return RunState();
}

// A page stop counts while its text is still being revealed as well as at the key wait. A
// kTalkStopKey stop does not count, so neither the back log nor the pause menu opens there.
bool TalkEngine::WaitsForPlayer() const {
    return ((state == kTalkKeyWait || state == kTalkShow) && stopCode == kTalkStopPage) ||
           (state == kTalkChoice && stopCode == kTalkStopChoice);
}

void TalkEngine::StepControls() {
    // The options page over the talk reads the pads itself.
    if (state == kTalkOtherOptions) return;
    if (keys.Pressed(kTalkKeyBackLog) && WaitsForPlayer()) {
        keys.Take(kTalkKeyBackLog);
        // Skip mode is ended before the back log opens; otherwise the pages would run on by
        // themselves after it closes.
        skipMode = false;
        OpenBackLog(false);
        MenuSound_Play(kMenuSoundConfirm);
    }
    // Here the menu key ends the talk instead of opening the menu. In the first two cases
    // BuildPauseItems leaves the menu without items, so there would be nothing to choose.
    const bool menuSkips = g_SceneState.scene == kTalkOwnScene || Hook_Ask(Talk_Services().playKind, 0) != 0 ||
                           state == kTalkStaffRoll || state == kTalkLastPicture;
    if (!pauseMenu.visible && state != kTalkWindowHidden && keys.Pressed(kTalkKeyMenu)) {
        // SkipToEnd restarts the scene fade through Finish, so a second press while a fade runs or
        // the talk is finishing must not reach it.
        if (menuSkips && !FrameFade_IsActive(&sceneFade.fade) && !loading && !finishing) {
            keys.Take(kTalkKeyMenu);
            SkipToEnd();
        } else if (!menuSkips && WaitsForPlayer()) {
            keys.Take(kTalkKeyMenu);
            skipMode = false;
            OpenPauseMenu(true, false);
            MenuSound_Play(kMenuSoundConfirm);
        }
    }
    // With the back log or the menu up, the skip key must not switch skip mode on behind it.
    if (state == kTalkBackLog || state == kTalkPauseMenu) return;
    if (skipMode) {
        // The key that ends skip mode is taken, so the same press does not also turn the page.
        if (keys.Take(kTalkKeyAdvance) || keys.Take(kTalkKeyCancel) || keys.Take(kTalkKeySkip)) {
            skipMode = false;
            MenuSound_Play(kMenuSoundBack);
        }
    } else if (keys.Take(kTalkKeySkip)) {
        skipMode = true;
        // Zero is a multiple of 3, so AdvanceRequested can answer true in this very frame, and
        // then again at frames 3, 6 and so on.
        skipFrames = 0;
        skipIndicator = true;
        skipSlide = kSkipSlide;
        MenuSound_Play(kMenuSoundConfirm);
    }
}

bool TalkEngine::AdvanceRequested() {
    // During a timed key wait the player's key is ignored, except in the talk's own scene; skip
    // mode below still advances.
    if (keys.Pressed(kTalkKeyAdvance) && (g_SceneState.scene == kTalkOwnScene || !timedKeyWait)) {
        keys.Take(kTalkKeyAdvance);
        return true;
    }
    // Skip advances once in a frame, however many states the frame runs.
    if (!skipMode || skipFrames % 3 != 0 || skipAdvanced_) return false;
    skipAdvanced_ = true;
    return true;
}

bool TalkEngine::RunState() {
    switch (state) {
    case kTalkBegin:
        keysEnabled = true;
        if (page.Create(1, 1280, 512)) PlaceMessage();
        EnterResourceMode(kTalkResourceStart);
        return false;
    case kTalkRun: return StepRun();
    case kTalkShow: return StepShow();
    case kTalkWaitPictures:
        if (!PicturesIdle()) return false;
        state = kTalkRun;
        return true;
    case kTalkWaitMusic:
        // stopArg was brought into 0 to 2 by ActOnStop before this state was entered.
        if (bgm[stopArg].stream.playing != 0) return false;
        state = kTalkRun;
        return true;
    case kTalkWaitVoice:
    case kTalkWaitSound: {
        const CTalkSoundPlayer& player =
            state == kTalkWaitVoice ? static_cast<const CTalkSoundPlayer&>(voices[stopArg]) : sounds[stopArg];
        if (player.IsPlaying()) return false;
        state = kTalkRun;
        return true;
    }
    case kTalkWaitScript:
        if (CallWait(stopArg)) return false;
        state = kTalkRun;
        return true;
    case kTalkKeyWait: return StepKeyWait();
    case kTalkPageEnd: return StepPageEnd();
    case kTalkTimedWait: return StepTimedWait();
    case kTalkFinishing:
        if (!TalkFade_Done(sceneFade)) return false;
        EndingDispatch();
        // EndingDispatch picks what follows. If it left the talk unfinished, the new state runs at
        // once; a finished talk ends the frame's steps.
        return state != kTalkFinished;
    case kTalkBackLog: return StepBackLog();
    case kTalkPauseMenu: return StepPauseMenu();
    case kTalkWindowHidden: return StepWindowHidden();
    case kTalkOtherOptions: return StepOptionPage();
    case kTalkStaffRoll: return StepStaffRoll();
    case kTalkLastPicture: return StepLastPicture();
    case kTalkChoice: return StepChoice();
    case kTalkGoSub: return StepGoSub();
    case kTalkReturn: return StepReturn();
    default: return false;
    }
}

bool TalkEngine::StepRun() {
    draw.RunUntilStop();
    stopCode = draw.StopCode();
    stopArg = draw.StopArg1();
    stopArg2 = draw.StopArg2();
    // The two loading stops go straight to their resource mode and skip the reveal, so the page is
    // neither shown nor handed to the back log here.
    if (stopCode == kTalkStopLoadActor) {
        EnterResourceMode(kTalkResourceActor);
        return true;
    }
    if (stopCode == kTalkStopLoadStage) {
        EnterResourceMode(kTalkResourceStage);
        return true;
    }
    if (stopCode == kTalkStopPage || stopCode == kTalkStopKey) HandPageToBackLog();
    // The reveal is counted in hundredths of a step: 12 steps give 1200. A revealSpeed of 50 then
    // shows one step every two frames, as Render divides by 100.
    fullLength = page.CountRevealSteps() * 100;
    state = kTalkShow;
    return true;
}

bool TalkEngine::StepShow() {
    if (autoMode && !autoMarkShown) {
        keyMarkAuto.StartA();
        autoMarkShown = true;
    }
    if (revealed < fullLength) {
        // The first press just completes the page. In skip mode this uses up the frame's one
        // advance, so the full page stays until a later third frame.
        if (AdvanceRequested()) {
            SetAuto(false);
            HideKeyMarks();
            revealed = fullLength;
        } else if (g_TalkMessageOptions.speed == 1) {
            revealed = fullLength;
        } else {
            revealed += revealSpeed;
            return false;
        }
    }
    ActOnStop();
    return true;
}

void TalkEngine::ActOnStop() {
    switch (stopCode) {
    case kTalkStopEnd: EndOfScript(); return;
    case kTalkStopPage:
    case kTalkStopKey: EnterKeyWait(stopCode == kTalkStopPage); return;
    case kTalkStopWaitAll: state = kTalkWaitPictures; return;
    case kTalkStopWaitMusic:
    case kTalkStopWaitVoice:
    case kTalkStopWaitSound:
        stopArg = WaitChannel(stopArg);
        state = stopCode == kTalkStopWaitMusic ? kTalkWaitMusic
                : stopCode == kTalkStopWaitVoice ? kTalkWaitVoice
                                                 : kTalkWaitSound;
        return;
    case kTalkStopWaitScript: state = kTalkWaitScript; return;
    case kTalkStopWaitFrames:
        // For this stop the first argument says whether a key may cut the wait short, and the
        // second gives its length.
        waitSkippable = stopArg == 1;
        waitLimit = TimedWaitFrames(stopArg2);
        waitCounter = 0;
        state = kTalkTimedWait;
        return;
    case kTalkStopChoice: OpenChoice(); return;
    case kTalkStopCall: state = kTalkGoSub; return;
    case kTalkStopReturn: state = kTalkReturn; return;
    case kTalkStopReload:
        if (noSubScript) state = kTalkFinished;
        else EnterResourceMode(kTalkResourceReload);
        return;
    default: state = kTalkRun; return;
    }
}

void TalkEngine::EndOfScript() {
    HideKeyMarks();
    const uint32_t flags = kindFlags;
    // The high bit must come together with 4 or 8, or one of those must stand alone: 0x10004 and 4
    // match, 0x24 does not. This test goes first, so these kinds are not caught by the name test
    // below.
    const bool staffRollKind = (flags & 0x10004) == 0x10004 || (flags & 0x10008) == 0x10008 || flags == 4 || flags == 8;
    if (staffRollKind) {
        if (lastTalk) state = kTalkFinished;
        else GotoStaffRoll(1);
        return;
    }
    if (flags == 1 || flags == 2 || flags == 16 || flags == 0x20 || flags == 0x100 || (flags & kTalkKindFromName)) {
        Finish();
        return;
    }
    state = kTalkFinished;
}

// clear is true for a page stop and false for a key stop, which keeps its text so that the script
// can add to it. The minimum wait holds back automatic advance only; a key works at once.
void TalkEngine::EnterKeyWait(bool clear) {
    clearAfterWait = clear;
    minimumWait = 0;
    if (!timedKeyWait) {
        if (pageVoiceBits) {
            minimumWait = kVoiceKeyWait;
            // A voiced page gets no countdown, because the playing voice itself holds the page.
            // The 121 frames of minimumWait keep a short voice from turning it too soon.
            autoCountdown = 0;
        } else {
            autoCountdown = kAutoKeyWait;
        }
    } else {
        autoCountdown = pageVoiceBits ? timedWithVoice : timedWithoutVoice;
    }
    ShowKeyMark();
    state = kTalkKeyWait;
}

bool TalkEngine::StepKeyWait() {
    if (minimumWait > 0) --minimumWait;
    if (!autoMode) ShowKeyMark();
    bool advance = false;
    if (AdvanceRequested()) {
        SetAuto(false);
        advance = true;
    } else if (autoMode || timedKeyWait) {
        if (autoCountdown > 0) --autoCountdown;
        // Channel 0 of the voices and sounds holds an automatic advance; the other channels do
        // not. Without sound, a countdown of 300 runs out on the 300th step.
        const bool soundHolds = voices[0].IsPlaying() || sounds[0].IsPlaying();
        advance = !soundHolds && autoCountdown <= 0 && minimumWait == 0;
    }
    if (!advance) return false;
    state = kTalkPageEnd;
    return true;
}

bool TalkEngine::StepPageEnd() {
    if (pageScroll && page.wipe && page.StepWipe()) return false;
    voices[0].Stop();
    sounds[0].Stop();
    pageVoiceBits = 0;
    HideKeyMarks();
    // When the page is kept, revealed stays at its old fullLength, so the next text goes on
    // appearing from there instead of from the top.
    if (clearAfterWait) ClearPage();
    page.ResetWipe();
    pageScroll = false;
    state = kTalkRun;
    return true;
}

bool TalkEngine::StepTimedWait() {
    if (waitSkippable && AdvanceRequested()) {
        // A skipped wait falls through to kTalkRun like one that ran out. With a limit of 120 the
        // 120th step is the one that ends it.
        SetAuto(false);
    } else if (++waitCounter < waitLimit) {
        return false;
    }
    state = kTalkRun;
    return true;
}

void TalkEngine::OpenChoice() {
    choiceDlg.Reset();
    choiceDlg.SetButtons(kDlgButtonsNone);
    for (const std::string& text : choices) choiceDlg.AddButton(text.c_str());
    choiceDlg.SetInputPlayer(1, 0);
    choiceDlg.layer = kTalkChoiceLayer;
    choiceDlg.Open();
    chosen = -1;
    state = kTalkChoice;
}

bool TalkEngine::StepChoice() {
    int32_t pick = -1;
    // With no choices the dialog could never give an answer, so the first index stands and the
    // script goes on.
    if (g_TalkMessageOptions.unattended || choices.empty()) {
        pick = 0;
    } else {
        choiceDlg.Update();
        // Accepted results count up from kDlgResultAccepted, one for each button, so the
        // difference is the index into choices.
        if (choiceDlg.result >= kDlgResultAccepted) pick = choiceDlg.result - kDlgResultAccepted;
        // A choice must be made: cancel opens it again.
        else if (choiceDlg.result == kDlgResultDeclined) OpenChoice();
    }
    if (pick < 0) return false;
    // The press that chose does not also advance the next page.
    keys.Take(kTalkKeyAdvance);
    chosen = pick;
    choiceDlg.Close(1);
    ClearPage();
    state = kTalkRun;
    return true;
}

bool TalkEngine::StepGoSub() {
    // The return position is kept as an offset into the whole buffer, not as a pointer, since
    // adding a script file can move the buffer.
    const uint32_t at = textBase + draw.ReadOffset();
    bool found = callStack.size() >= 2 && script.block != nullptr;
    uint32_t target = 0;
    if (found) {
        // The top frame is the jump's target and the one under it is the caller, which is where
        // the return position belongs. Hence at least two frames are needed.
        callStack[callStack.size() - 2].resume = at;
        const TalkCallFrame top = callStack.back();
        uint32_t fileStart = 0;
        if (!top.script.empty() && top.script != scriptPath) {
            const char* name = top.script.c_str();
            const TalkScriptEntry* entry = AddScriptFile(name) ? FindScriptFile(name) : nullptr;
            found = entry != nullptr;
            if (entry) fileStart = entry->offset;
        }
        const std::string label = LabelName(top.label);
        if (found && label.empty()) {
            // A jump into another script without a label starts at its top.
            found = !top.script.empty();
            target = fileStart;
        } else if (found) {
            const char* start = Buffer() + fileStart;
            const char* after = TalkLabel_Find(draw.Kind(), start, label.c_str());
            // A result that stands on a zero byte counts as not found.
            found = *after != 0;
            target = uint32_t(after - Buffer());
        }
    }
    if (found) {
        PrepareInterpreter(target, 0);
    } else {
        if (callStack.size() >= 2) {
            callStack[callStack.size() - 2].resume = 0;
            // The failed target is dropped again, so a later return does not take it for a level
            // that was entered.
            callStack.pop_back();
        }
        // The buffer may have grown (and moved) while the script was looked
        // for: the interpreter goes on where it stood, in the new buffer.
        PrepareInterpreter(textBase, at - textBase);
    }
    ClearPage();
    state = kTalkRun;
    return true;
}

bool TalkEngine::StepReturn() {
    if (callStack.size() < 2) {
        SkipToEnd();
        return true;
    }
    callStack.pop_back();
    // After the pop the caller is on top. Its resume is counted from the start of the buffer,
    // hence the base of 0.
    PrepareInterpreter(0, callStack.back().resume);
    ClearPage();
    state = kTalkRun;
    return true;
}

bool TalkEngine::PicturesIdle() {
    // Argument 1 waits for a shake of kind 3 to 7 and nothing else, argument 0 waits for all the
    // pictures, and other arguments do not wait.
    if (stopArg == 1) return !(shake.slot.kind >= 3 && shake.slot.kind <= 7);
    if (stopArg != 0) return true;
    if (window.IsBusy() || title.IsActive() || letterbox.IsActive()) return false;
    for (const CTalkChara& chara : charas)
        if (chara.IsBusy()) return false;
    for (const CTalkEventCG& cg : eventCgs)
        if (cg.IsBusy()) return false;
    if (speaker.IsBusy() || background.IsBusy()) return false;
    for (const CDrawScreenFade& fade : extraFades)
        if (!TalkFade_Done(fade)) return false;
    // A battle actor the script waits for holds the wait until it shows the
    // pattern.
    if (patternWait.on &&
        !Hook_Ask(Talk_Services().actorAtPattern, true, patternWait.object, patternWait.pattern))
        return false;
    return true;
}

bool TalkEngine::CallWait(int32_t argument) {
    // Without a companion or its "Wait" nothing could end the wait: it ends.
    if (!companion.loaded) return false;
    SceneVmLock lock = SceneVm_Lock();
    // The wait goes on as long as "Wait" answers 1; another answer ends it.
    return SceneScript_CallIntWith(companion, kTalkCompanionTable, "Wait", &argument, 1, 0) == 1;
}

void TalkEngine::Finish() {
    finishing = true;
    state = kTalkFinishing;
    // The pictures stand still through the closing fade: a window the
    // script has begun to close is gone at once rather than left standing
    // as an empty frame.
    if (window.state == TalkWindowFrame::kClosing) window.ClearWindowAnim();
    sceneFade.Init(0);
    // An ending talk chosen by name goes on without the closing fade, unless it is the last talk
    // or the player left through the menu.
    const bool endingWithoutFade = (kindFlags & kTalkKindFromName) &&
                                   (kindFlags & (kTalkKindEnding | kTalkKindSecondEnding)) && !lastTalk &&
                                   !endedFromMenu;
    if (!endingWithoutFade) TalkFade_Start(sceneFade, 0, 255, kFinishFadeFrames, kTalkSceneFadeLayer);
}

void TalkEngine::SkipToEnd() {
    // A page partly shown is completed, because the fade runs over a still picture. A page not yet
    // begun stays empty.
    if (revealed > 0 && revealed < fullLength) revealed = fullLength;
    StopSounds(false);
    Finish();
    HideKeyMarks();
}

void TalkEngine::ClearPage() {
    revealed = 0;
    draw.ResetPage();
    // These counts belong to the page text reset above. Left standing, they would cut the
    // beginning off the next page's entry.
    backLogTextTaken = backLogLinesTaken = 0;
}

void TalkEngine::HandPageToBackLog() {
    // A page kept over a key wait is handed over in parts: each entry
    // takes what the page gained since the last one.
    const std::string& text = draw.PageText();
    const std::vector<int32_t>& widths = page.widths;
    // If 10 characters were taken at a key stop and the page now has 25, the entry gets the last
    // 15. The limit matters because substr throws when its start lies past the end.
    const size_t textFrom = std::min(backLogTextTaken, text.size());
    const size_t linesFrom = std::min(backLogLinesTaken, widths.size());
    const std::vector<int32_t> lines(widths.begin() + std::ptrdiff_t(linesFrom), widths.end());
    backLog.AddPage(text.substr(textFrom), lines, pageVoice);
    backLogTextTaken = text.size();
    backLogLinesTaken = widths.size();
    // The voice goes with the first part only; a later part of the same page would otherwise
    // repeat it.
    pageVoice = TalkVoiceRecord{};
}

void TalkEngine::ShowKeyMark() {
    // StepKeyWait calls this each frame, and without the test the mark's animation would start
    // over every time.
    if (keyMarkShown) return;
    keyMarkShown = true;
    if (autoMode) keyMarkAuto.StartA();
    else keyMark.StartA();
}

void TalkEngine::HideKeyMarks() {
    if (keyMarkShown || autoMarkShown) {
        // Both marks are reset, since autoMode may have changed after one of them was started.
        keyMark.Reset();
        keyMarkAuto.Reset();
    }
    keyMarkShown = autoMarkShown = false;
}
