// The talk engine: one object that plays one talk at a time. A talk is a
// script read by the interpreter in passes; each pass ends at a stop code,
// and the engine's state machine waits for what the stop asked (a key, a
// sound, a picture, a timer, a choice, the companion script's "Wait", another
// script) before it runs the next pass. Around it sit the player's controls
// (advance, automatic sending, skip), the talk's pictures and sound channels,
// and the loader thread that reads the script before the talk begins.
//
// Scenes reach it through talk_entry.h; tests may drive an engine of their
// own through the same members.
//
// States (the engine's state word):
//   0 idle, 1 begin, 2 loading, 3 run, 4 show, 5 wait pictures, 6 wait music,
//   7 wait voice, 8 wait sound, 9 wait script, 10 key wait, 11 page end,
//   12 timed wait, 13 finishing, 14 back log, 15 choice, 16 staff roll,
//   17 last picture, 18 go-sub, 19 return, 20 pause menu, 21 window hidden,
//   22 and 23 option screens, 24 load error, 25 finished.
// A talk enters at 1, loads (2), alternates 3 and 4 with the wait states and
// ends in 25, or in 24 when its script cannot be loaded. An ending talk goes
// from 13 through its staff roll (16), last pictures (17) or closing talk
// by its ending mode.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/message_texture.h"
#include "gfx/screen_fade.h"
#include "scene/scene_message_dlg.h"
#include "script/scene_script.h"
#include "talk/ending/last_pictures.h"
#include "talk/ending/staff_roll.h"
#include "talk/talk_anime_objects.h"
#include "talk/talk_back_log.h"
#include "talk/talk_engine_ops.h"
#include "talk/talk_keys.h"
#include "talk/talk_message_draw.h"
#include "talk/talk_pause_menu.h"
#include "talk/talk_picture_objects.h"
#include "sprite/pani_anime.h"
#include "talk/talk_pattern_data.h"
#include "talk/talk_screen_shake.h"
#include "talk/talk_script_file.h"
#include "talk/talk_simple_text.h"
#include "talk/talk_start_resources.h"
#include "talk/talk_sound_player.h"
#include "talk/talk_window_frame.h"

enum TalkState : int32_t {
    kTalkIdle = 0,
    kTalkBegin = 1,
    kTalkLoading = 2,
    kTalkRun = 3,
    kTalkShow = 4,
    kTalkWaitPictures = 5,
    kTalkWaitMusic = 6,
    kTalkWaitVoice = 7,
    kTalkWaitSound = 8,
    kTalkWaitScript = 9,
    kTalkKeyWait = 10,
    kTalkPageEnd = 11,
    kTalkTimedWait = 12,
    kTalkFinishing = 13,
    kTalkBackLog = 14,
    kTalkChoice = 15,
    kTalkStaffRoll = 16,
    kTalkLastPicture = 17,
    kTalkGoSub = 18,
    kTalkReturn = 19,
    kTalkPauseMenu = 20,
    kTalkWindowHidden = 21,
    kTalkSoundOptions = 22,
    kTalkOtherOptions = 23,
    kTalkLoadError = 24,
    kTalkFinished = 25,
};

// The stops that the scene tags give (the interpreter's own end at 11).
enum TalkSceneStop : int32_t {
    kTalkStopReload = 12,
    kTalkStopLoadActor = 13,
    kTalkStopLoadStage = 14,
};

enum TalkResourceMode : int32_t {
    kTalkResourceNone = 0,
    kTalkResourceStart = 1,
    kTalkResourceEnding = 2,
    kTalkResourceReload = 3,
    kTalkResourceActor = 4,
    kTalkResourceStage = 5,
};

// What a resource mode's loader answers.
enum TalkLoadResult : int32_t {
    kTalkLoadRunning = 0,
    kTalkLoadDone = 1,
    kTalkLoadFailed = 2,
    kTalkLoadCancelled = 3,
};

// Talk kind flags.
enum TalkKindFlag : uint32_t {
    kTalkKindPlain = 0x1,
    kTalkKindCode2 = 0x2,
    kTalkKindEnding = 0x4,
    kTalkKindSecondEnding = 0x8,
    kTalkKindCode1 = 0x10,
    kTalkKindCode3 = 0x20,
    kTalkKindCode8 = 0x100,
    kTalkKindFromName = 0x200,
    kTalkKind80 = 0x10000,
};
// Ending modes: what the finishing state does next.
enum TalkEndingMode : int32_t {
    kTalkEndingNone = 0,
    kTalkEndingStaffRoll = 1,
    kTalkEndingLastCg = 2,
    kTalkEndingAfterLastCg = 3,
    kTalkEndingClosingTalk = 4,
    kTalkEndingRollThenClosing = 5,
    // The talk was left through the pause menu: story end, character
    // select, main menu.
    kTalkEndingMenuStory = 6,
    kTalkEndingMenuCharaSelect = 7,
    kTalkEndingMenuMainMenu = 8,
};

// Talks of these kinds are drawn over a black backdrop.
constexpr uint32_t kTalkBackdropKinds = 0x13d;

constexpr const char* kTalkSubScript = "BattleRes/talk/script/sub.txt";
constexpr const char* kTalkCompanionTable = "Talk";
constexpr int32_t kTalkTextBufferBytes = 1024;
// The talk's layers.
constexpr int32_t kTalkPageLayer = 771;
constexpr int32_t kTalkSceneFadeLayer = 850;
constexpr int32_t kTalkChoiceLayer = 790;
constexpr int32_t kTalkArcadeDimLayer = 769;
constexpr int32_t kTalkStageBoardLayer = 255;
constexpr int32_t kTalkSkipIndicatorLayer = 795;
constexpr const char* kTalkMonoEffect = "TecTalkMono";

// The talk's full-screen fades are screen fades of the graphics layer: a
// start puts the fade on its layer and runs its alpha from one value to
// another over the frames (black until the caller sets the colour words);
// a fade is done once it is inactive or has reached its last frame.
void TalkFade_Start(CDrawScreenFade& fade, int32_t from, int32_t to, int32_t frames, int32_t layer);
bool TalkFade_Done(const CDrawScreenFade& fade);

// One frame of the call stack: the script (empty: the main one), the label
// as ':' '"' name '"' (empty: none) and where the caller goes on.
struct TalkCallFrame {
    std::string script;
    std::string label;
    uint32_t resume = 0;
};

// A script appended to the combined buffer, at its offset.
struct TalkScriptEntry {
    std::string name;
    uint32_t offset = 0;
};

class TalkStartResourceThread;

class TalkEngine final : public TalkEngineOps {
public:
    TalkEngine();
    ~TalkEngine() override;
    TalkEngine(const TalkEngine&) = delete;
    TalkEngine& operator=(const TalkEngine&) = delete;

    // Lifecycle (game thread).
    void Reset();
    // Stops the loader (cancel, join), every sound and picture, the
    // companion script and the script set.
    void Unload();
    // State 1 with one call frame for the current script.
    void Begin();
    void SetTalkKind(const char* path, int32_t kindCode);
    void SetKindFlags(uint32_t flags);
    // False when the file does not exist.
    bool SetScriptFile(const char* path);
    // The ending's music, length and picture record of the category and
    // character (talk_engine_ending.cpp).
    void SetEndingInfo(int32_t category, int32_t flag, int32_t character);

    // One frame: the talk keys from the talk side's pad, then StepFrame.
    void Update();
    // One frame with the key record as it stands.
    void StepFrame();
    // One state step; true when another should run this frame.
    bool Step(int32_t* updatePictures);
    void Render();

    // Acts on the stop left in stopCode and its arguments (state 4 after
    // the page is revealed).
    void ActOnStop();
    void Finish();
    void SkipToEnd();
    void ClearPage();
    void SetAuto(bool on);
    void StopSounds(bool withChannel2);
    // The voices hold while the back log or the pause menu is open from its
    // key, and play on where they stood when the talk goes on.
    void PauseVoices();
    void ResumeSounds();

    // Resource modes and the script set.
    void EnterResourceMode(int32_t mode);
    bool StepLoading();
    // The loader's work for the current mode (loader thread).
    int32_t RunResourceMode();
    bool LoadScript();
    // Mode 1 on the loader thread: the script set, the name table, the text
    // tables, the back-log resources and the talk pattern data.
    int32_t LoadStartResources();
    const TalkScriptEntry* FindScriptFile(const char* name) const;
    bool AddScriptFile(const char* name);
    const char* Buffer() const { return reinterpret_cast<const char*>(script.block); }
    uint32_t BufferSize() const { return uint32_t(script.size); }

    // Picture operations of the scene tags (talk_engine_pictures.cpp). The
    // current talk side decides motions, exits and shakes.
    void BgIn(const char* file, int32_t kind, int32_t mode);
    void BgOut(int32_t kind);
    void EventIn(int32_t slot, const char* file, int32_t number);
    void EventOut(int32_t slot, int32_t number);
    void CharaEnter(int32_t slot, int32_t character, int32_t face, int32_t position, int32_t kind);
    void CharaExit(int32_t slot, int32_t character, int32_t face, int32_t motion, int32_t type);
    void CharaSetFace(int32_t slot, int32_t face, int32_t later, int32_t frames);
    void CharaShake(int32_t slot, int32_t face, int32_t kind);
    // Slot -1: every character with a picture; mode 0 full, 1 dimmed.
    void SetSpeakerTint(int32_t slot, int32_t mode);
    void SetCharaMirror(int32_t slot, int32_t code);
    void SpeakerShow(int32_t character, int32_t face, const TalkTransition& t, int32_t width, int32_t height);
    void SpeakerHide(int32_t character, int32_t face, const TalkTransition& t, int32_t width, int32_t height);
    // Extra fade n to (fade-out) or from (fade-in) the colour; speed 1 at once,
    // any other speed over 90 frames.
    void ExtraFadeIn(int32_t n, int32_t red, int32_t green, int32_t blue, int32_t speed);
    void ExtraFadeOut(int32_t n, int32_t red, int32_t green, int32_t blue, int32_t speed);
    void ExtraFadeReset(int32_t n);
    int32_t TalkSide() const;

    // Layout (talk_engine_layout.cpp): character layers, the partner that
    // makes room or slides in, the message page's place, and the redraw
    // after a device reset.
    void PutCharaOnLayer(int32_t slot, int32_t layer, int32_t step);
    void MoveCharacterTo(int32_t slot);
    void StepCharacterIn(int32_t mode, int32_t slot);
    void PlaceMessage();
    void RestoreMessage();
    // The device-restored callback draws this engine's page again.
    void InstallRestore();
    void RemoveRestore();

    // The option volumes on the game's lists and every talk channel
    // (talk_engine_sounds.cpp).
    void ApplySoundSettings();

    // The endings (talk_engine_ending.cpp): the staff roll, the last
    // pictures and the closing talk, by ending mode.
    void GotoStaffRoll(int32_t lastCgFollowsArg);
    // Loader thread: the roll, the last pictures; 1 done, 2 failed, 3
    // cancelled.
    int32_t LoadEndingResources();
    void PlayEndingMusic(bool onlyWhenReady);
    void EndingDispatch();
    // Everything the talk shows and plays cleared, the ending music kept.
    void ResetScene();

    // The back log and the pause menu (talk_engine_pause.cpp).
    void OpenBackLog(bool fromMenu);
    void BuildPauseItems();
    void OpenPauseMenu(bool saveState, bool showAtOnce);
    // The pad that answers the pause menu's confirmation.
    int32_t ConfirmPad() const;

    // The easy message of the scripts' free-text tags.
    void SetEasyMessage(const char* text, int32_t align, int32_t x, int32_t y);
    // Makes the easy message's page the first time (base height, ruby
    // height, emphasis height and offset, line height, width and height
    // factors), with the bound render targets kept; later calls change
    // nothing.
    void RenderEasyMessage(int32_t baseHeight, int32_t rubyHeight, int32_t emphasisHeight, int32_t emphasisOffset,
                           int32_t lineHeight, int32_t widthFactor, int32_t heightFactor);
    // A non-zero v takes the name plate away and lets speaker lines pass
    // without one (narration); 0 gives it back with the last name shown.
    void DisableNamePlate(int32_t v);

    // The pictures under "TecTalkMono" (grey) from the next frame, or no
    // longer; either way the effect layer's current effect is cleared.
    void MonoOn();
    void MonoOff();
    bool MonoShown() const { return monoRequest == 1; }
    // The staff roll's card picture by name, in place of the character's own
    // ("%s_ed001"); answers the end of the text.
    const char* SetEndingName(const char* text);
    // The answer of the talk's last choice (-1 before any).
    int32_t GetChosen() const { return chosen; }

    // Engine operations of the scene tags.
    int32_t PushCallFrame(const char* path, const char* label);
    void PlaceActor(int32_t slot, int32_t action, int32_t x, int32_t y, int32_t facing);
    void SetTimedWait(bool on, int32_t frames, int32_t withVoice, int32_t withoutVoice);
    // The free 1024-byte text buffer of the tags.
    char* GetTextBuffer(char** cursor, int32_t* used, int32_t* capacity);

    // What the interpreter asks (talk_engine_ops.h).
    void SetNamePlate(const char* name, int32_t a, int32_t b) override;
    void SetPageScroll() override { pageScroll = true; }
    void PushCall(const char* file, const char* label) override { PushCallFrame(file, label); }
    int32_t BranchValue() override { return chosen; }
    void SetChoices(const std::vector<std::string>& list) override { choices = list; }
    void SetBranchOverride(int32_t value) override { branchOverride = value; }
    int32_t BranchChoice(int32_t scriptChoice) override;
    bool SideHasMember(const char* shortName) override;
    int32_t SideBranchCounter() override;
    void SystemCommand(int32_t number) override;
    void CallScript(int32_t n) override;
    void SetNoticeNumber(int32_t value) override;
    void SetNoticeDebug() override;
    void ChangeLayout(int32_t mode) override { layoutMode = mode; }
    void SetForceSending(int32_t on, int32_t speedPercent, int32_t voiceWait, int32_t plainWait) override;
    void TalkIn() override;
    void EasyMessageSetup(const int32_t values[7]) override;
    void EasyMessagePrint(const char* text, int32_t align, int32_t x, int32_t y) override {
        SetEasyMessage(text, align, x, y);
    }
    bool TextTableLoaded() override { return tables.textTableLoaded; }
    bool FindTextPair(int32_t id, std::string* first, std::string* second) override;
    void GlyphOffsets(int32_t pair, int32_t* x, int32_t* y) override;
    char* RunSceneTag(CD3DXTalkMessageDraw& interpreter, char* text) override;

    // The talk's words.
    uint32_t kindFlags = 0;
    int32_t sceneKind = -1;
    int32_t state = kTalkIdle;
    int32_t savedState = kTalkIdle;
    bool keysEnabled = false;
    bool loading = false;
    bool finishing = false;
    TalkKeyRecord keys;

    int32_t revealed = 0;
    int32_t fullLength = 0;
    int32_t revealSpeed = 100;

    int32_t stopCode = 0;
    int32_t stopArg = 0;
    int32_t stopArg2 = 0;
    bool autoMode = false;
    // Bit 0: a voice on channel 0, bit 1: a sound on channel 0, started by
    // the page.
    int32_t pageVoiceBits = 0;
    int32_t minimumWait = 0;
    int32_t autoCountdown = 0;
    bool clearAfterWait = false;
    bool timedKeyWait = false;
    int32_t timedWithVoice = 0;
    int32_t timedWithoutVoice = 0;
    int32_t waitCounter = 0;
    int32_t waitLimit = 0;
    bool waitSkippable = false;
    int32_t motionSlot = -1;
    int32_t motionNumber = -1;
    bool pageScroll = false;
    bool keyMarkShown = false;
    bool autoMarkShown = false;
    bool firstFrameShown = false;
    int32_t layoutMode = 0;
    // The message window's kind and position as last opened.
    int32_t windowKind = -1;
    int32_t windowPosition = -1;

    char scriptPath[kTalkPathCapacity] = {};
    int32_t startPosition = -1;
    bool noSubScript = false;
    CTalkScriptFileData script;
    std::vector<TalkScriptEntry> scriptIndex;
    // Where the interpreter's current text starts in the buffer.
    uint32_t textBase = 0;
    std::vector<TalkCallFrame> callStack;

    bool lastTalk = false;
    bool endedFromMenu = false;
    int32_t endingMode = 0;
    // Where the talk sends the scene that plays it once it is over: 0 on
    // into the scene, else a hand-over kind (0xFF after a won stage, 0x100
    // to the next stage's VS screen, 0x101 and up to a further scene).
    int32_t endResult = 0;
    // The talk's result once it finished; 0 before.
    int32_t Result() const { return state == kTalkFinished ? endResult : 0; }
    int32_t endingCategory = -1;
    int32_t endingFlag = 0;
    int32_t endingCharacter = -1;

    bool skipMode = false;
    int32_t skipFrames = 0;
    bool skipIndicator = false;
    int32_t skipSlide = 0;

    std::vector<std::string> choices;
    int32_t chosen = -1;
    CSceneMessageDlg choiceDlg;
    int32_t branchOverride = 0;
    int32_t episodeOption = -1;

    // The notice banner: 0 off, 1 sliding in, 2 holding, 3 sliding out.
    int32_t noticeState = 0;
    int32_t noticeX = 0;
    int32_t noticeWidth = 0;
    int32_t noticeFrames = 0;
    std::string noticeText;
    std::string numberFormat;
    std::string debugFormat;

    // The actor request of the scene tags.
    struct ActorRequest {
        bool pending = false;
        int32_t slot = 0;
        int32_t action = 0;
        int32_t code = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t facing = -1;
    } actor;
    bool stagePending = false;
    int32_t stage = -1;
    // The picture wait condition of the scene tags: battle object, pattern.
    struct PatternWait {
        bool on = false;
        int32_t object = 0;
        int32_t pattern = 0;
    } patternWait;
    // The actors' shadow (-1 to 4) and effect (-1 to 2) modes, the effect
    // layer's drawing flag and frame counter.
    int32_t actorShadow = -1;
    int32_t actorEffect = -1;
    bool drawEffect = false;
    int32_t effectFrames = 0;
    // "TecTalkMono" drawn over the pictures while the request is 1.
    int32_t monoRequest = 0;
    bool arcadeLayout = false;
    // The ending's music number (the ending information's, or the script's
    // through BGM channel 99), length value and picture record.
    int32_t endingMusic = 0;
    int32_t endingLength = 0;
    int32_t endingCgIndex = 0;
    // 1 when the last pictures follow the staff roll.
    int32_t lastCgFollows = 0;
    TalkLastPictures lastPictures;
    TalkStaffRoll staffRoll;

    // The back log with the voice and the lines of the current page that it
    // has not taken yet.
    CTalkBackLog backLog;
    bool backLogFromMenu = false;
    TalkVoiceRecord pageVoice;
    size_t backLogTextTaken = 0;
    size_t backLogLinesTaken = 0;
    CTalkModePauseMenu pauseMenu;
    // The hidden window's caption pulse.
    int32_t hiddenPulse = 0;

    // The name plate's and easy message's feeds, kept to draw them again
    // after a device reset.
    bool restoring = false;
    // Non-zero while the name plate is taken away (DisableNamePlate).
    int32_t namePlateDisabled = 0;
    std::string nameText;
    int32_t nameKind = 0;
    TalkNamePlateParam nameParam;
    std::string easyText;
    int32_t easyAlign = 0;
    int32_t easyX = 0;
    int32_t easyY = 0;
    CTalkCharaName namePlate;
    CTalkEasyMessage easyMessage;

    // The start resources the loader reads (talk_start_resources.h) and the
    // talk pattern data with the animations bound to the engine's objects.
    TalkStartTables tables;
    TalkHandOver handOver;
    TalkPatternData patterns;
    CPaniData_AnimeManager animes;

    int32_t resourceMode = kTalkResourceNone;
    std::atomic<int32_t> loadResult{kTalkLoadRunning};
    std::atomic<bool> cancelLoad{false};
    bool startLoader = false;
    int32_t textKind = 0;

    // The members the talk drives.
    TalkScreenShake shake;
    CTalkChara charas[5];
    CTalkSoundBGM bgm[3];
    CTalkSoundVoice voices[3];
    CTalkSoundSE sounds[3];
    TalkWindowFrame window;
    CTalkMessageKeyWaitMark keyMark;
    CTalkMessageKeyWaitMarkAuto keyMarkAuto;
    CTalkTitle title;
    CTalkCinemaScape letterbox;
    CTalkStageBgBoard stageBoard;
    CMessageTexture page;
    CD3DXTalkMessageDraw draw;
    CDrawScreenFade sceneFade;
    CDrawScreenFade extraFades[3];
    CTalkBG background;
    CTalkEventCG eventCgs[3];
    CTalkSpeakerCG speaker;
    SqSceneScript companion;

private:
    // The controls at the top of each step.
    void StepControls();
    bool AdvanceRequested();
    void EndOfScript();
    void EnterKeyWait(bool clear);
    void ShowKeyMark();
    void HideKeyMarks();
    bool RunState();
    bool StepRun();
    bool StepShow();
    bool PicturesIdle();
    bool StepKeyWait();
    bool StepPageEnd();
    bool StepTimedWait();
    bool StepChoice();
    void OpenChoice();
    bool StepGoSub();
    bool StepReturn();
    void FinishLoad(int32_t mode);
    void PrepareInterpreter(uint32_t base, uint32_t offset);
    void LoadCompanion();
    void DropCompanion();
    void UpdatePictures();
    void StepNotice();
    void SetNotice(const std::string& text);
    bool CallWait(int32_t argument);
    void OpenWindow(int32_t kind, int32_t position, bool withTitle);
    // The name plate goes with the window that closes; the next speaker
    // line names the speaker again.
    void ForgetNamePlate();
    void AttachAnimations();
    void RenderSkipIndicator();
    void RenderPauseScreens();
    bool WaitsForPlayer() const;
    void HandPageToBackLog();
    bool StepBackLog();
    bool StepPauseMenu();
    bool RunPauseItem(int32_t id);
    bool StepWindowHidden();
    bool StepOptionPage();
    bool StepStaffRoll();
    bool StepLastPicture();
    void FinishEndingLoad();
    void StartLastCg();
    void StartClosingTalk();

    std::unique_ptr<TalkStartResourceThread> loader_;
    bool skipAdvanced_ = false;
    char textBuffer_[kTalkTextBufferBytes] = {};
};
