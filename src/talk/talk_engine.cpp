/*
 * Holds the talk engine's lifecycle, its choice of talk kind and ending mode, and the operations
 * that script commands call. SetTalkKind turns a kind code or file name into flags, and
 * SetKindFlags derives the ending mode from them; SetScriptFile stores the path that Begin pushes
 * as the first call frame. Reset puts playback and scene back while loaded data stays, whereas
 * Unload joins the loader thread and drops the data, the script path included, so a path must be
 * set again before Begin. Questions about the game around the talk go through the hooks of
 * Talk_Services.
 */
#include "talk/talk_engine.h"

#include <cstdio>
#include <cstring>

#include "files/dx_file.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "scene/sys_window.h"
#include "script/scene_vm.h"
#include "shell/file_use_hooks.h"
#include "sound/sound_settings.h"
#include "shell/hook_call.h"
#include "talk/talk_entry.h"
#include "talk/talk_ini_cache.h"
#include "talk/talk_loader.h"
#include "talk/talk_scene_tags.h"
#include "talk/talk_services.h"

namespace {
constexpr int32_t kExtraFadeLayers[3] = {772, 600, 505};
constexpr int32_t kNoticePadding = 40;

struct KindCode {
    int32_t code;
    uint32_t flags;
};
// A code that is not listed leaves SetTalkKind's plain flag in place; code 9 never reaches this
// table, as its flags come from the file name.
constexpr KindCode kKindCodes[] = {
    {0, 0x1},     {1, 0x10}, {2, 0x2}, {3, 0x20},  {4, 0x10004},
    {5, 0x4},     {6, 0x10008}, {7, 0x8}, {8, 0x100},
};

enum EndingFamily { kFamilyNone, kFamily80, kFamily90 };

// "_90_" followed by two digits and a dot.
bool HasNumbered90(const char* name) {
    // The tests stop at the first mismatch, so a name that ends early is not read past its
    // terminator. The search restarts one character on because matches can overlap: in
    // "_90_90_12." the second match begins at the underscore that closes the first.
    for (const char* p = std::strstr(name, "_90_"); p; p = std::strstr(p + 1, "_90_"))
        if (p[4] >= '0' && p[4] <= '9' && p[5] >= '0' && p[5] <= '9' && p[6] == '.') return true;
    return false;
}

EndingFamily FamilyOf(const char* name) {
    // Tested first, so a name that carries both an 80 and a 90 mark counts as family 80.
    if (std::strstr(name, "_80.")) return kFamily80;
    if (std::strstr(name, "_90.") || std::strstr(name, "_95.") || HasNumbered90(name)) return kFamily90;
    return kFamilyNone;
}

const char* FileNameOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    // Both separators may occur in one path and the later one wins: "a/b\c.txt" gives "c.txt".
    if (back && (!slash || back > slash)) slash = back;
    return slash ? slash + 1 : path;
}

// The formats come from script data: they are never handed to printf. The
// first placeholder takes the value; everything else stays as written.
std::string FillFormat(const std::string& format, const char* placeholder, const std::string& value) {
    std::string text = format;
    const size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, std::strlen(placeholder), value);
    return text;
}

}  // namespace

void TalkFade_Start(CDrawScreenFade& fade, int32_t from, int32_t to, int32_t frames, int32_t layer) {
    fade.Init(layer);
    FrameFade_Init(&fade.fade, from, to, frames);
}

bool TalkFade_Done(const CDrawScreenFade& fade) {
    return !FrameFade_IsActive(&fade.fade) || FrameFade_IsDone(&fade.fade);
}

// The loader is given this engine while it is still being built. Reset comes last because it works
// on the members prepared above it and installs the restore callback for this engine.
TalkEngine::TalkEngine() : loader_(std::make_unique<TalkStartResourceThread>(this)) {
    scriptIndex.reserve(8);
    callStack.reserve(8);
    shake.InitShake();
    draw.Attach(this, &page);
    Reset();
}

// Unload has to run while loader_ still exists, since it joins the thread through it; only then
// can the loader be destroyed.
TalkEngine::~TalkEngine() {
    Unload();
    RemoveRestore();
    companion.Release();
    loader_.reset();
}

// Returns the playback words, the controls and the scene to their start values. The script set,
// text tables and pattern data are not touched, so it can run without a new load; Unload is what
// drops them.
void TalkEngine::Reset() {
    kindFlags = 0;
    sceneKind = -1;
    state = savedState = kTalkIdle;
    keysEnabled = loading = finishing = false;
    TalkKeys_Clear(keys);
    revealed = fullLength = 0;
    revealSpeed = 100;
    stopArg = stopArg2 = 0;
    pageVoiceBits = minimumWait = autoCountdown = 0;
    clearAfterWait = timedKeyWait = waitSkippable = false;
    timedWithVoice = timedWithoutVoice = waitCounter = waitLimit = 0;
    motionSlot = motionNumber = -1;
    pageScroll = firstFrameShown = false;
    layoutMode = 0;
    // The option is stored inverted, 0 for automatic sending on, as SetAuto writes it.
    autoMode = g_TalkMessageOptions.autoSetting == 0;
    lastTalk = endedFromMenu = false;
    endingMode = 0;
    endResult = 0;
    endingCategory = endingCharacter = -1;
    endingFlag = 0;
    skipMode = skipIndicator = false;
    skipFrames = skipSlide = 0;
    ResetScene();
    for (int32_t i = 0; i < 3; ++i) {
        bgm[i].RefreshVolume();
        voices[i].RefreshVolume();
        sounds[i].RefreshVolume();
    }
    choices.clear();
    chosen = -1;
    branchOverride = 0;
    noticeState = noticeX = noticeWidth = noticeFrames = 0;
    noticeText.clear();
    actor = ActorRequest{};
    stagePending = false;
    stage = -1;
    patternWait = PatternWait{};
    actorShadow = actorEffect = -1;
    drawEffect = false;
    effectFrames = monoRequest = 0;
    endingMusic = endingLength = endingCgIndex = lastCgFollows = 0;
    lastPictures.Reset();
    staffRoll.Reset();
    backLogFromMenu = false;
    pageVoice = TalkVoiceRecord{};
    backLogTextTaken = backLogLinesTaken = 0;
    pauseMenu.Reset();
    hiddenPulse = 0;
    restoring = false;
    namePlateDisabled = 0;
    nameKind = 0;
    nameText.clear();
    easyText.clear();
    easyAlign = easyX = easyY = 0;
    namePlate.Reset();
    easyMessage.Reset();
    // Unload takes the callback away, so each Reset has to install it again.
    InstallRestore();
}

void TalkEngine::ResetScene() {
    // With false, music channel 2 plays on through the clearing; Unload passes true to end it as
    // well.
    StopSounds(false);
    sceneFade.Init(0);
    for (int32_t i = 0; i < 3; ++i) extraFades[i].Init(kExtraFadeLayers[i]);
    window.ClearWindowAnim();
    window.Unbind();
    namePlate.ClearText();
    easyMessage.ClearText();
    for (CTalkPAniObjectBase* object :
         std::initializer_list<CTalkPAniObjectBase*>{&keyMark, &keyMarkAuto, &title, &letterbox, &stageBoard})
        object->Init();
    for (CTalkChara& chara : charas) chara.Release();
    for (CTalkEventCG& cg : eventCgs) cg.Release();
    speaker.Release();
    background.Release();
    shake.ResetShake();
    ClearPage();
}

// The order matters. The loader thread fills the script set and the tables, so it is told to
// cancel and joined before anything is released; releasing first would free data while it is still
// being written. Sounds are stopped before their buffers go.
void TalkEngine::Unload() {
    cancelLoad = true;
    loader_->Join();
    handOver.Clear();
    StopSounds(true);
    page.Release();
    namePlate.Release();
    easyMessage.Release();
    tables.Release();
    for (CTalkChara& chara : charas) chara.Release();
    for (CTalkEventCG& cg : eventCgs) cg.Release();
    speaker.Release();
    background.Release();
    DropCompanion();
    script.Release();
    // The entries are offsets into the script buffer and mean nothing once it is released, so they
    // go with it, as does textBase.
    scriptIndex.clear();
    textBase = 0;
    for (int32_t i = 0; i < 3; ++i) {
        bgm[i].ReleaseBuffer();
        voices[i].ReleaseBuffer();
        sounds[i].ReleaseBuffer();
    }
    window.Unbind();
    // These objects hold animations bound from animes, so they let go of them before the manager
    // is released.
    for (CTalkPAniObjectBase* object :
         std::initializer_list<CTalkPAniObjectBase*>{&keyMark, &keyMarkAuto, &title, &letterbox, &stageBoard})
        object->DetachAnime();
    animes.Release();
    patterns.ResetPatternData();
    RemoveRestore();
    // Lowered only after the join; left raised, it would still ask for a cancel when the next load
    // starts.
    cancelLoad = false;
    startLoader = loading = false;
    resourceMode = kTalkResourceNone;
    scriptPath[0] = 0;
    startPosition = -1;
    noSubScript = false;
    choiceDlg.Reset();
    callStack.clear();
    lastPictures.Reset();
    staffRoll.Reset();
    backLog.Clear();
    pauseMenu.ClearItems();
}

// Expects scriptPath to be set already, because its value is copied into the first call frame. The
// stack is cleared first, so the talk starts with exactly one frame: the main script without a
// label.
void TalkEngine::Begin() {
    state = kTalkBegin;
    // Story mode with play kind 0 has its own layout; a layout that is not
    // cached leaves the current one.
    const TalkServices& services = Talk_Services();
    const bool story = Hook_Ask(services.storyMode, false) && Hook_Ask(services.playKind, 0) == 0;
    g_TalkIniCache.Select(story ? kTalkMessageConfig : kArcadeTalkMessageConfig);
    backLogFromMenu = false;
    // An empty font slot or a negative font kind gives the back log kind 0.
    const CBMFont* font = BMFontSlots[kTalkMessageFontSlot];
    backLog.Init(this, font && font->kind >= 0 ? font->kind : 0);
    pauseMenu.Reset();
    pauseMenu.cursor = 0;
    callStack.clear();
    PushCallFrame(scriptPath, "");
}

// Every kind code but 9 maps straight to flags. Code 9 reads the file name alone, without its
// folders, so a folder name cannot decide the kind. For example, "a_90.txt" gives 0x204 and
// "a_80.txt" gives 0x10204, while "br_90.txt" gives 0x208.
void TalkEngine::SetTalkKind(const char* path, int32_t kindCode) {
    if (kindCode != 9) {
        uint32_t flags = kTalkKindPlain;
        for (const KindCode& k : kKindCodes)
            if (k.code == kindCode) flags = k.flags;
        SetKindFlags(flags);
        return;
    }
    const char* name = FileNameOf(path ? path : "");
    const EndingFamily family = FamilyOf(name);
    // These names take the second ending flag and return early, so they neither set the ending
    // information nor mark the last talk.
    if (std::strstr(name, "br_")) {
        SetKindFlags(family == kFamily80 ? 0x10208 : family == kFamily90 ? 0x208 : 0x200);
        return;
    }
    if (family == kFamilyNone) {
        SetKindFlags(0x200);
        return;
    }
    const TalkServices& services = Talk_Services();
    SetEndingInfo(Hook_Ask(services.category, -1), family == kFamily90 ? 1 : 0, Hook_Ask(services.character, -1));
    // Must precede SetKindFlags, which reads lastTalk for the ending mode. It is only ever raised
    // here; Reset lowers it.
    if (std::strstr(name, "_95.")) lastTalk = true;
    SetKindFlags(family == kFamily80 ? 0x10204 : 0x204);
}

// Replaces the flags as a whole and works out the ending mode anew. With the staff-roll flag set
// and lastTalk false, 0x4 gives mode 5, the roll and then the closing talk, while 0x204 gives mode
// 1, the roll alone. With lastTalk true both give 0.
void TalkEngine::SetKindFlags(uint32_t flags) {
    kindFlags = flags;
    endingMode = 0;
    if (!(flags & (kTalkKindEnding | kTalkKindSecondEnding))) return;
    // The character's ending test: 2 for the last talk, else its staff-roll flag.
    const int32_t test = lastTalk ? 2 : Hook_Ask(Talk_Services().staffRollFlag, 0) != 0 ? 1 : 0;
    if (flags & kTalkKindFromName)
        endingMode = test != 2 ? 1 : 0;
    else
        endingMode = test == 1 ? 5 : test == 0 ? 1 : 0;
}

bool TalkEngine::SetScriptFile(const char* path) {
    // A refused path leaves the previous scriptPath as it was.
    if (!path || !DxFile_Exists(path)) return false;
    FileUse_Report(path);
    std::snprintf(scriptPath, sizeof scriptPath, "%s", path);
    return true;
}

int32_t TalkEngine::PushCallFrame(const char* path, const char* label) {
    TalkCallFrame frame;
    frame.script = path ? path : "";
    if (label && *label) frame.label = std::string(":\"") + label + "\"";
    callStack.push_back(std::move(frame));
    return 1;
}

// The action picks one of three ways: 0 and up releases the actor and leaves a pending request, -1
// only releases it, and anything lower places it at once without releasing. Slots outside 4 to 10
// are ignored and leave the request unchanged.
void TalkEngine::PlaceActor(int32_t slot, int32_t action, int32_t x, int32_t y, int32_t facing) {
    if (slot < 4 || slot > 10) return;
    const TalkServices& services = Talk_Services();
    actor.slot = slot;
    actor.action = action;
    actor.code = 999;
    if (action >= -1) Hook_Call(services.releaseActor, slot);
    actor.x = x;
    actor.y = y;
    actor.facing = facing;
    if (action >= 0)
        actor.pending = true;
    else if (action < -1)
        Hook_Call(services.placeActor, slot, x, y, facing);
}

// Despite its name, frames becomes the reveal speed; SetForceSending passes its percentage through
// it. A value below 1 is raised to 1, and switching off returns the speed to 100 whatever was
// passed.
void TalkEngine::SetTimedWait(bool on, int32_t frames, int32_t withVoice, int32_t withoutVoice) {
    timedKeyWait = on;
    timedWithVoice = withVoice;
    timedWithoutVoice = withoutVoice;
    const int32_t speed = on ? frames : 100;
    revealSpeed = speed < 1 ? 1 : speed;
}

void TalkEngine::SetForceSending(int32_t on, int32_t speedPercent, int32_t voiceWait, int32_t plainWait) {
    SetTimedWait(on != 0, speedPercent, voiceWait, plainWait);
}

// Each call hands out the same buffer from its start, so text from an earlier call lasts only
// until the next user writes. The old contents are not cleared, and each out pointer may be null.
char* TalkEngine::GetTextBuffer(char** cursor, int32_t* used, int32_t* capacity) {
    if (cursor) *cursor = textBuffer_;
    if (used) *used = 0;
    if (capacity) *capacity = kTalkTextBufferBytes;
    return textBuffer_;
}

// The first rule that applies wins. A branch override keeps the script's choice ahead of both
// options; a talk with the from-name flag then takes the episode option unless it is -1; otherwise
// the story setting forces 1 for values up to 1, forces 0 for 2, and leaves the choice to the
// script above that.
int32_t TalkEngine::BranchChoice(int32_t scriptChoice) {
    if (branchOverride != 0) return scriptChoice;
    if (kindFlags & kTalkKindFromName) return episodeOption != -1 ? episodeOption : scriptChoice;
    const int32_t setting = g_TalkMessageOptions.storyBranch;
    if (setting <= 1) return 1;
    return setting == 2 ? 0 : scriptChoice;
}

bool TalkEngine::SideHasMember(const char* shortName) {
    return Hook_Ask(Talk_Services().sideHasMember, false, shortName);
}

int32_t TalkEngine::SideBranchCounter() { return Hook_Ask(Talk_Services().sideBranchCounter, 0); }

void TalkEngine::OpenWindow(int32_t kind, int32_t position, bool withTitle) {
    // Pattern data without the secondary window has no whole window to open.
    if (!window.Complete()) return;
    windowKind = kind;
    windowPosition = position;
    window.SetWindow(kind, position, false);
    window.OpenWindow();
    if (withTitle) title.StartA();
}

void TalkEngine::SystemCommand(int32_t number) {
    switch (number) {
    case 0: letterbox.StartA(); return;
    case 1:
    case 2: OpenWindow(1, -1, number == 1); return;
    case 10:
        window.CloseWindow();
        ForgetNamePlate();
        title.StartB();
        letterbox.StartB();
        // Only a banner sliding in or holding is sent out; one that is off must stay off.
        if (noticeState == 1 || noticeState == 2) noticeState = 3;
        return;
    case 11: letterbox.CloseWithoutBars(); return;
    case 20:
        window.FadeInWindow();
        title.FadeIn(false);
        letterbox.FadeIn(false);
        return;
    case 21:
        window.FadeOutWindow();
        title.FadeOut(false);
        letterbox.FadeOut(false);
        return;
    case 200:
        window.CloseWindow();
        ForgetNamePlate();
        return;
    case 1000:
        kindFlags = kTalkKindPlain;
        endingMode = 0;
        return;
    case 9999:
        // Music channel 2 is stopped too, and setting the run state drops whatever wait was in
        // progress.
        StopSounds(true);
        pageVoiceBits = 0;
        state = kTalkRun;
        return;
    default: break;
    }
    // Indexed by number less 1001, in an order unlike that of the kind codes: 1003 gives 0x10004,
    // the flags of kind code 4, while 1004 gives 0x10, those of code 1.
    constexpr uint32_t kFlagRules[] = {0x2, 0x4, 0x10004, 0x10, 0x20, 0x8, 0x10008};
    if (number >= 1001 && number <= 1007) return SetKindFlags(kFlagRules[number - 1001]);
    // 100-102, 110-112, 120-122, 130-132: window kind of the tens digit at the
    // position of the units digit less one.
    const int32_t tens = number / 10 - 10, units = number % 10;
    // 112 opens kind 1 at position 1 and 120 opens kind 2 at position -1; 115 fails the units test
    // and does nothing.
    if (number >= 100 && number < 140 && units <= 2) OpenWindow(tens, units - 1, false);
}

void TalkEngine::CallScript(int32_t n) {
    if (!companion.loaded) return;
    // The lock stays in scope until the companion's function has returned.
    SceneVmLock lock = SceneVm_Lock();
    SqSceneScript_CallWithInt(companion, kTalkCompanionTable, "Call", n);
}

void TalkEngine::SetNotice(const std::string& text) {
    noticeX = -noticeWidth;
    noticeText = text;
    noticeWidth = SysWin_MeasureFont3Text(text.c_str()) + kNoticePadding;
    noticeState = 1;
}

void TalkEngine::SetNoticeNumber(int32_t value) {
    // Without a configured format the bare number is shown; with "No. %d", the value 7 gives "No.
    // 7".
    SetNotice(FillFormat(numberFormat.empty() ? "%d" : numberFormat, "%d", std::to_string(value)));
}

void TalkEngine::SetNoticeDebug() {
    SetNotice(FillFormat(debugFormat.empty() ? "%s" : debugFormat, "%s", "[deb]"));
}

void TalkEngine::TalkIn() { Talk_ClearOverlay(); }

void TalkEngine::MonoOn() {
    DxEffTag_Clear();
    monoRequest = 1;
}

void TalkEngine::MonoOff() {
    DxEffTag_Clear();
    monoRequest = 0;
}

const char* TalkEngine::SetEndingName(const char* text) {
    const char* name = text ? text : "";
    staffRoll.SetCardName(name);
    // Points at the terminator, so a caller can read on from there; null is treated as an empty
    // name.
    return name + std::strlen(name);
}

char* TalkEngine::RunSceneTag(CD3DXTalkMessageDraw& interpreter, char* text) {
    return TalkSceneTags_Run(*this, interpreter, text);
}

// Only the music has a channel that can be spared: with false, bgm[2] plays on while the third
// voice and sound channels stop like the others.
void TalkEngine::StopSounds(bool withChannel2) {
    for (int32_t i = 0; i < 3; ++i) {
        if (i < 2 || withChannel2) bgm[i].Stop();
        voices[i].Stop();
        sounds[i].Stop();
    }
}

void TalkEngine::PauseVoices() {
    for (CTalkSoundVoice& voice : voices) voice.Pause();
}

// Resumes the voices only, as the counterpart of PauseVoices, which leaves music and sound effects
// running.
void TalkEngine::ResumeSounds() {
    for (CTalkSoundVoice& voice : voices) voice.Resume();
}

// Writes the option as well as this talk's mode; Reset reads the option back, so the choice
// carries over to later talks.
void TalkEngine::SetAuto(bool on) {
    g_TalkMessageOptions.autoSetting = on ? 0 : 1;
    autoMode = on;
}

void TalkEngine::ApplySoundSettings() {
    SoundSetting_ApplyBgmVolume();
    SoundSetting_ApplySeVolume();
    for (int32_t i = 0; i < 3; ++i) {
        bgm[i].SetCategoryVolume(bgm[i].CategoryVolume());
        voices[i].SetCategoryVolume(voices[i].CategoryVolume());
        sounds[i].SetCategoryVolume(sounds[i].CategoryVolume());
    }
}
