// The talk's resource modes: the loader thread's work, the completion steps
// on the game thread, the combined script buffer with its index, and the
// companion script "<script>_sq.txt" with its table "Talk" in the scene VM.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "files/dx_file.h"
#include "gfx/bm_font.h"
#include "gfx/image_file.h"
#include "platform/os/log.h"
#include "scene/now_loading.h"
#include "script/scene_vm.h"
#include "script/squirrel_host.h"
#include "shell/file_use_hooks.h"
#include "shell/hook_call.h"
#include "talk/talk_engine.h"

#include "platform/os/log.h"
#include "talk/talk_font_draw_info.h"
#include "talk/talk_ini_cache.h"
#include "talk/talk_script_file.h"
#include "talk/talk_loader.h"
#include "talk/talk_message_config.h"
#include "talk/talk_services.h"

// Joins first, since a body still running uses this object and its owner and must end before
// either goes.
TalkStartResourceThread::~TalkStartResourceThread() { Join(); }

// Runs on the loader thread, or on the launching thread when none could be started. The result
// travels only through the engine's loadResult, which StepLoading reads after joining.
void TalkStartResourceThread::Body() {
    TalkEngine* engine = static_cast<TalkEngine*>(owner);
    engine->loadResult = engine->RunResourceMode();
}

// Any earlier run is joined first, so one object never carries two. If the thread can't start, the
// body runs right here and launched_ goes back to false; Finished then answers true at once, and
// StepLoading completes the load in the same step.
void TalkStartResourceThread::Launch() {
    Join();
    launched_ = true;
    if (!SceneResourceThread_Start(this)) {
        launched_ = false;
        Body();
    }
}

bool TalkStartResourceThread::Finished() { return !launched_ || !SceneResourceThread_IsRunning(this); }

void TalkStartResourceThread::Join() {
    if (!launched_) return;
    SceneResourceThread_Join(this);
    launched_ = false;
}

// Only arms the load: the thread starts at the next StepLoading, which sees startLoader. The mode,
// the cleared cancel flag and textKind are therefore all set before the loader reads them.
void TalkEngine::EnterResourceMode(int32_t mode) {
    state = kTalkLoading;
    loading = true;
    cancelLoad = false;
    loadResult = kTalkLoadRunning;
    resourceMode = mode;
    startLoader = true;
    // The loader reads the speaker table in the message font's code page.
    const CBMFont* font = BMFontSlots[kTalkMessageFontSlot];
    // An empty font slot or a negative kind falls back to 0, so a kind of -1 loads with 0 while a
    // kind of 2 stays 2.
    textKind = font && font->kind >= 0 ? font->kind : 0;
}

// The loader thread's side of each mode. The actor and stage modes drop their hook's answer and
// report done either way, so only the other modes can fail here.
int32_t TalkEngine::RunResourceMode() {
    if (cancelLoad) return kTalkLoadCancelled;
    const TalkServices& services = Talk_Services();
    switch (resourceMode) {
    case kTalkResourceStart: return LoadStartResources();
    case kTalkResourceEnding: return LoadEndingResources();
    case kTalkResourceReload:
        if (!LoadScript()) return kTalkLoadFailed;
        return cancelLoad ? kTalkLoadCancelled : kTalkLoadDone;
    case kTalkResourceActor:
        Hook_Ask(services.loadActor, false, actor.slot, actor.action);
        return kTalkLoadDone;
    case kTalkResourceStage:
        Hook_Ask(services.loadStage, false, stage);
        return kTalkLoadDone;
    default: return kTalkLoadFailed;
    }
}

// The script, the name table and the pattern file are required, and losing one fails the load. The
// back log picture is optional: if it doesn't decode, nothing is queued for it. Cancelling is
// looked at between the larger steps, so a cancelled load stops early.
int32_t TalkEngine::LoadStartResources() {
    if (cancelLoad) return kTalkLoadCancelled;
    if (!LoadScript() || !draw.LoadNameTable(textKind)) return kTalkLoadFailed;
    // The message font's kind is its language: the metrics of that section.
    TalkFontDrawInfo_Load(textKind);
    tables.LoadGetWindow();
    tables.LoadTextTable(scriptPath);
    tables.LoadBackLogRows();
    ImagePixels picture;
    if (DxImage_Decode(kTalkBackLogPicture, &picture)) handOver.AddPicture(std::move(picture), &tables.backLogPicture);
    if (cancelLoad) return kTalkLoadCancelled;
    std::vector<uint8_t> patternFile;
    if (!TalkPatternData::ReadPatternFile(&patternFile)) return kTalkLoadFailed;
    // The bytes are only queued here; patterns is filled when StepLoading drains the hand-over on
    // the game thread.
    handOver.AddPatternFile(std::move(patternFile), &patterns);
    return cancelLoad ? kTalkLoadCancelled : kTalkLoadDone;
}

// Returns true only when a start, reload, actor or stage load has completed and FinishLoad has set
// the talk running. Waiting, cancelled, failed and ending loads all return false.
bool TalkEngine::StepLoading() {
    // The loading screen fades in from its start, so a short load never
    // shows it over the talk.
    CNowLoading* screen = Hook_Ask(Talk_Services().loadingScreen, static_cast<CNowLoading*>(nullptr));
    if (startLoader) {
        startLoader = false;
        loader_->Launch();
        if (screen) screen->Restart();
    }
    if (screen) screen->Update();
    // Once cancelLoad is set nothing is completed here, even if the loader has finished: the state
    // stays at loading.
    if (!loader_->Finished() || cancelLoad) return false;
    // Joining comes before loadResult is read, so the thread's write is certain to be complete.
    loader_->Join();
    const int32_t result = loadResult;
    // Textures are made here, on the game thread, before the completion.
    const bool handedOver = result == kTalkLoadDone ? handOver.Drain() : (handOver.Clear(), true);
    // A cancelled load has its queue cleared and counts as handed over, so it isn't taken for an
    // error. A load that succeeded but can't be drained does end in the error state.
    if (result == kTalkLoadFailed || !handedOver) {
        state = kTalkLoadError;
        return false;
    }
    if (result != kTalkLoadDone) return false;
    // The mode is copied and the fields are reset before the completion runs, because the
    // completion may arm another load. With no staff roll images, FinishEndingLoad can go through
    // EndingDispatch to the closing talk and EnterResourceMode; a later reset would wipe that new
    // mode.
    const int32_t mode = resourceMode;
    resourceMode = kTalkResourceNone;
    loading = false;
    if (mode == kTalkResourceEnding) {
        FinishEndingLoad();
        // FinishEndingLoad has already chosen the next state, which FinishLoad would overwrite
        // with kTalkRun.
        return false;
    }
    if (mode == kTalkResourceStart) {
        // Must follow the drain, since the animations are built from the pattern data it delivers.
        AttachAnimations();
        namePlate.Setup(textKind);
        namePlate.texture.layer = kTalkPageLayer;
        PlaceMessage();
        // Notices fill the first two GetWindow rows (their own defaults when
        // the rows are empty).
        numberFormat = tables.getWindow[0];
        debugFormat = tables.getWindow[1];
        BuildPauseItems();
    }
    if (mode == kTalkResourceStart || mode == kTalkResourceReload) LoadCompanion();
    FinishLoad(mode);
    return mode == kTalkResourceActor || mode == kTalkResourceStage || mode == kTalkResourceStart ||
           mode == kTalkResourceReload;
}

void TalkEngine::FinishLoad(int32_t mode) {
    const TalkServices& services = Talk_Services();
    switch (mode) {
    case kTalkResourceStart:
    case kTalkResourceReload:
        // A start position of zero or below begins at the top of the script.
        PrepareInterpreter(0, startPosition > 0 ? uint32_t(startPosition) : 0);
        ClearPage();
        pageVoiceBits = 0;
        break;
    case kTalkResourceActor:
        Hook_Call(services.finishActor, actor.slot);
        ApplySoundSettings();
        Hook_Call(services.placeActor, actor.slot, actor.x, actor.y, actor.facing);
        actor.pending = false;
        break;
    case kTalkResourceStage:
        Hook_Call(services.finishStage, stage);
        stagePending = false;
        break;
    default: break;
    }
    state = kTalkRun;
}

// The offset counts from base, and both are clamped to the buffer. With 1000 bytes, base 900 and
// offset 200 give a text of 100 bytes starting at offset 100, its end; base 1200 becomes 1000 and
// leaves an empty text.
void TalkEngine::PrepareInterpreter(uint32_t base, uint32_t offset) {
    const uint32_t size = BufferSize();
    if (base > size) base = size;
    textBase = base;
    TalkLayoutValues values;
    values.fontHeight = TalkConfig_Value(kTalkMessageNormalFontH);
    values.rubyHeight = TalkConfig_Value(kTalkMessageRubyFontH);
    values.emphasisHeight = TalkConfig_Value(kTalkMessageEmphasisFontH);
    values.emphasisLineOffset = TalkConfig_Value(kTalkMessageEmphasisAddY);
    values.lineOffsetX = TalkConfig_Value(kTalkMessageFontOffsetX);
    values.lineHeight = TalkConfig_MessageLineHeight();
    if (values.fontHeight <= 0) values.lineHeight = -1;
    values.startOffset = std::min(offset, size - base);
    values.glyphOffsetX = TalkFontDrawInfo_Get(kTalkFontGlyphX);
    values.glyphOffsetY = TalkFontDrawInfo_Get(kTalkFontGlyphY);
    char* text = reinterpret_cast<char*>(script.block);
    if (!text) return;
    draw.SetUp(text + base, size - base, values);
}

namespace {
// A script that is no text is refused as a failed load (the talk ends with
// its load error); what the interpreter copes with is only logged.
bool ScriptUsable(const char* path, const CFileAllocMemoyData& file) {
    const char* text = reinterpret_cast<const char*>(file.block);
    // A negative size becomes 0; cast directly, -1 would turn into a huge length.
    const size_t size = file.size > 0 ? size_t(file.size) : 0;
    const std::string problem = TalkScript_Problem(text, size);
    if (!problem.empty()) {
        Log_Line("talk: %s is not a talk script: %s; the talk ends", path, problem.c_str());
        return false;
    }
    const std::string warning = TalkScript_Warning(text, size);
    if (!warning.empty()) Log_Line("talk: %s: %s", path, warning.c_str());
    return true;
}
}  // namespace

bool TalkEngine::LoadScript() {
    script.Release();
    // The index holds offsets into the block just released, so it can't outlive it.
    scriptIndex.clear();
    if (!script.LoadFile(scriptPath)) return false;
    if (!ScriptUsable(scriptPath, script)) {
        script.Release();
        return false;
    }
    draw.SetSourceName(scriptPath);
    // The sub script is joined to every script, so the whole load fails if it can't be added.
    return AddScriptFile(kTalkSubScript);
}

// Relies on AddScriptFile keeping the index sorted by name. The pointer returned points into the
// vector, so adding another script file may invalidate it.
const TalkScriptEntry* TalkEngine::FindScriptFile(const char* name) const {
    const auto at = std::lower_bound(scriptIndex.begin(), scriptIndex.end(), name,
                                     [](const TalkScriptEntry& e, const char* n) { return e.name < n; });
    for (auto it = at; it != scriptIndex.end(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// Appends a file behind the script and notes where it begins: 200 bytes added to 1000 give an
// entry at 1000 and a size of 1200. A name already indexed succeeds without growing the buffer,
// and a failure leaves the old script as it was. Success replaces script.block, so pointers taken
// from it earlier must be fetched again.
bool TalkEngine::AddScriptFile(const char* name) {
    if (FindScriptFile(name)) return true;
    if (!script.block) return false;
    CFileAllocMemoyData file;
    if (!file.LoadFile(name) || file.size <= 0 || !ScriptUsable(name, file)) return false;
    const uint32_t oldSize = uint32_t(script.size);
    const uint64_t newSize = uint64_t(oldSize) + uint64_t(file.size);
    // Summed in 64 bits so it can't wrap, then held below the int32 limit, because script.size is
    // an int32_t.
    if (newSize >= 0x7FFFFFFF) return false;
    // One block with a zero behind it, as the file layer's blocks are.
    std::unique_ptr<uint8_t[]> joined(new uint8_t[newSize + 1]);
    std::memcpy(joined.get(), script.block, oldSize);
    std::memcpy(joined.get() + oldSize, file.block, size_t(file.size));
    joined[newSize] = 0;
    // The old block is the source of the first copy, so it is released only after both copies are
    // made.
    script.Release();
    script.block = joined.release();
    script.size = int32_t(newSize);
    FileUse_Report(name);
    scriptIndex.push_back({name, oldSize});
    std::sort(scriptIndex.begin(), scriptIndex.end(),
              [](const TalkScriptEntry& a, const TalkScriptEntry& b) { return a.name < b.name; });
    return true;
}

namespace {
// "<folder>/<base>_sq.txt" of the script path.
std::string CompanionPath(const char* scriptPath) {
    std::string path = scriptPath;
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // Only a dot behind the last slash starts an extension: "talk/a.txt" gives "talk/a_sq.txt",
    // while "v1.2/a" keeps its folder and gives "v1.2/a_sq.txt".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + "_sq.txt";
}
}  // namespace

void TalkEngine::AttachAnimations() {
    animes.Release();
    CPaniData* data = patterns.Data();
    // Ending talks show the ending window and no letterbox bars.
    const int32_t style = kindFlags & (kTalkKindEnding | kTalkKindSecondEnding) ? TalkWindowFrame::kStyleEnding
                                                                                 : TalkWindowFrame::kStyleMessage;
    window.Bind(animes.AddAnime(data, "MessageWindow"), animes.AddAnime(data, "MessageWindowSub"),
                animes.AddAnime(data, "MessageWindowSide"), style);
    keyMark.Attach(animes.AddAnime(data, "KeyWaitAnime"), kTalkPageLayer);
    keyMarkAuto.Attach(animes.AddAnime(data, "KeyWaitAnimeAuto"), kTalkPageLayer);
    title.Attach(animes.AddAnime(data, "TalkTitle"), CTalkCinemaScape::kLayer);
    letterbox.Bind(animes.AddAnime(data, "TalkCinemaScape"), style);
    stageBoard.Attach(animes.AddAnime(data, "TalkBgBoard"), kTalkStageBoardLayer);
}

// The previous companion goes even when the new script has none. It is dropped before this method
// takes the VM lock, as DropCompanion takes the lock itself. A missing companion file is normal
// and ends quietly.
void TalkEngine::LoadCompanion() {
    DropCompanion();
    const std::string path = CompanionPath(scriptPath);
    if (!DxFile_Exists(path.c_str())) return;
    FileUse_Report(path.c_str());
    SceneVmLock lock = SceneVm_Lock();
    if (!companion.Load(SceneVm_Get(), path.c_str(), kTalkCompanionTable)) return;
    SqSceneScript_CallFunction(companion, kTalkCompanionTable, "Initialize");
}

void TalkEngine::DropCompanion() {
    if (!companion.loaded) return;
    SceneVmLock lock = SceneVm_Lock();
    // Finalize needs the companion's table, so it runs before the release and the deletion of the
    // root entry.
    SqSceneScript_CallFunction(companion, kTalkCompanionTable, "Finalize");
    // Kept aside because the VM is still needed after the companion is released.
    CSquirrel* vm = companion.vm;
    companion.Release();
    // What the companion defined goes too, so a later talk without one
    // finds no stale "Talk" functions.
    if (vm) vm->DeleteRootEntry(kTalkCompanionTable);
}
