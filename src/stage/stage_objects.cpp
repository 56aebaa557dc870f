/*
 * Turns a stage's object script into pattern animations, steps them with the battle and queues
 * them for drawing. Loading reads the script in a temporary Squirrel VM, loads the one pattern
 * file it names and builds an animation from each command array. The pattern data and the
 * animation manager are shared by all functions here, and the animations point into the pattern
 * data, so the two are loaded and released together. Stepping advances the play state, while
 * queuing borrows the pattern data's draw list and matrix for the length of one call.
 */
#include "stage/stage_objects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/dx_file.h"
#include "gfx/dx_effect.h"
#include "platform/os/log.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sprite/pani_anime.h"
#include "sqbind/sqbind.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"

namespace {

constexpr const char* kObjectTable = "BgObject";
// The name the script is loaded and removed under in the VM; the table it defines is looked up
// separately, through the constant above.
constexpr const char* kObjectScript = "BgObject";
// Durations in the file are frames; the animations count seconds.
constexpr float kSecondsPerFrame = 0.016666668f;
constexpr int32_t kDefaultWait = 3;

// The pattern data the objects draw: loaded with the stage, never changed by
// the battle.
CPaniData g_objectPatterns;
// The objects' play state, battle state saved in its own block.
CPaniData_AnimeManager g_objectAnims;
// Draw the objects in grey: set by the black-out's redraw for one draw.
bool g_objectMono = false;

// Ends in a slash so that file names can be appended directly. It reads the current entry, so
// callers check first that there is a current stage.
std::string StageFolder() {
    return std::string(kBgBaseFolder) + "/" + BtlBg_GetCurrentEntry().folder + "/";
}

// Entries that are not strings and unknown names add no bit, so ["zenable", "alpha"] gives 1 | 2 =
// 3 and an empty list gives 0.
int32_t FlagWord(const sqbind::Object& list) {
    int32_t word = 0;
    SqArray_ForEach(list, [&](int32_t, const sqbind::Object& name) {
        if (name.GetType() != OT_STRING) return;
        const char* text = name.ToString();
        if (!std::strcmp(text, "zenable")) word |= kBgObjectZEnable;
        else if (!std::strcmp(text, "alpha")) word |= kBgObjectAlpha;
    });
    return word;
}

// Applied in array order: frames and jumps append to the animation, while the other tags
// overwrite, so the last "prio", "startpos" or "flag" wins.
void ApplyCommand(CPaniData_Anime& anime, const sqbind::Object& command) {
    const char* tag = Sqrat_GetStringSlot(command, "tag");
    if (!tag) return;
    const int32_t val = Sqrat_GetIntSlot(command, "val", 0);
    if (!std::strcmp(tag, "frm")) {
        const char* name = Sqrat_GetStringSlot(command, "name");
        // A frame without "wait" lasts 3 / 60 = 0.05 seconds; one without a name is still added,
        // under an empty name.
        anime.AddFrame(name ? name : "", float(Sqrat_GetIntSlot(command, "wait", kDefaultWait)) * kSecondsPerFrame);
    } else if (!std::strcmp(tag, "prio")) {
        // Priorities index the layers of the objects' draw list, so 150 becomes 99 and -5 becomes
        // 0.
        anime.priority = std::clamp(val, 0, kBgObjectLayers - 1);
    } else if (!std::strcmp(tag, "prio_ex")) {
        anime.altPriority = std::clamp(val, 0, kBgObjectLayers - 1);
    } else if (!std::strcmp(tag, "jmp")) {
        anime.AddJumpToIndex(val);
    } else if (!std::strcmp(tag, "startpos")) {
        anime.matrix = DxMatrix_Translation(float(Sqrat_GetIntSlot(command, "x", 0)),
                                            float(Sqrat_GetIntSlot(command, "y", 0)),
                                            float(Sqrat_GetIntSlot(command, "z", 0)));
    } else if (!std::strcmp(tag, "startdelay")) {
        anime.startDelay = float(val) * kSecondsPerFrame;
    } else if (!std::strcmp(tag, "flag")) {
        // Here "val" is a list of names, so the slot is fetched again as an object instead of
        // using the integer read above.
        anime.flags = FlagWord(command.GetSlot("val"));
    }
}

// "panidata" names a pattern file in the stage's folder.
bool ReadObjects(const sqbind::Object& root, const std::string& folder) {
    const char* patterns = Sqrat_GetStringSlot(root, "panidata");
    if (!patterns || !g_objectPatterns.Load((folder + patterns).c_str())) {
        Log_Line("stage: %s%s names no pattern file that loads, the stage has no objects", folder.c_str(),
                 kBgObjectFile);
        return false;
    }
    // Gaps are allowed: a missing or non-array member is skipped and the search goes on to
    // data099. The member name, such as "data007", also names the animation.
    for (int32_t i = 0; i < kBgObjectMembers; ++i) {
        char member[16];
        std::snprintf(member, sizeof member, "data%03d", i);
        const sqbind::Object commands = root.GetSlot(member);
        if (commands.GetType() != OT_ARRAY) continue;
        CPaniData_Anime* anime = g_objectAnims.AddAnime(&g_objectPatterns, member);
        if (!anime) continue;
        SqArray_ForEach(commands, [&](int32_t, const sqbind::Object& command) {
            if (command.GetType() == OT_TABLE) ApplyCommand(*anime, command);
        });
    }
    return true;
}

}  // namespace

bool BtlBg_LoadObjects() {
    // Emptying first means that each early return below leaves the stage without objects rather
    // than with those of the previous one.
    BtlBg_ReleaseObjects();
    if (!BtlBg_HasCurrentStage()) return false;
    const std::string folder = StageFolder();
    const std::string path = folder + kBgObjectFile;
    // Most stages have no objects: a missing file is not worth a line.
    if (!DxFile_Exists(path.c_str())) return false;
    bool loaded = false;
    CSquirrel vm(CSquirrel::kDefaultStackSize);
    if (vm.LoadScriptFile(path.c_str(), kObjectScript)) {
        const sqbind::Object root = sqbind::RootTable(vm.GetVM()).GetSlot(kObjectTable);
        if (root.GetType() == OT_TABLE) loaded = ReadObjects(root, folder);
        else Log_Line("stage: %s holds no table %s", path.c_str(), kObjectTable);
    }
    // The root table object has gone out of scope by now, so no reference to the script's table is
    // held here when the script is removed.
    vm.RemoveScript(kObjectScript);
    if (!loaded) BtlBg_ReleaseObjects();
    return loaded;
}

void BtlBg_ReleaseObjects() {
    // Animations go before the patterns because each was added with a pointer to that pattern
    // data.
    g_objectAnims.Release();
    g_objectPatterns.Free();
}

bool BtlBg_ReloadObjects() {
    BtlBg_ReleaseObjects();
    // A plain load leaves the grey flag alone; only a reload clears it.
    g_objectMono = false;
    return BtlBg_LoadObjects();
}

int32_t BtlBg_GetObjectCount() { return int32_t(g_objectAnims.animations.size()); }

int32_t BtlBg_GetObjectFlags(int32_t i) {
    if (i < 0 || i >= BtlBg_GetObjectCount()) return 0;
    return g_objectAnims.animations[size_t(i)]->flags;
}

void BtlBg_StepObjects(int32_t haltState, bool stopped) {
    if (haltState == -1 || stopped) return;
    // Zero counts as running; values below -1 also leave the animations where they are.
    if (haltState >= 0) g_objectAnims.Update();
}

DxMatrix BtlBg_ComputeObjectMatrix(const DxMatrix& view, const DxMatrix& projection, const DxMatrix& screen,
                                   float invHalfWidth, float invHalfHeight) {
    const DxMatrix camera = DxMatrix_Multiply(DxMatrix_Multiply(view, projection), screen);
    // Applied to a point before the camera. With inverse half sizes of 1/640 and 1/360, the point
    // (640, 360, 1024) becomes (1, -1, 1).
    const DxMatrix pixels = DxMatrix_Multiply(DxMatrix_Scaling(1.0f, -1.0f, 1.0f / 1024.0f),
                                              DxMatrix_Scaling(invHalfWidth, invHalfHeight, 1.0f));
    return DxMatrix_Multiply(pixels, camera);
}

// Call once with depthTested true and once with false to cover all objects, since each call skips
// the other group.
void BtlBg_QueueObjects(DxDrawList* list, const DxMatrix& matrix, uint32_t colour, uint32_t specular,
                        bool depthTested) {
    if (g_objectAnims.animations.empty()) return;
    CDxEffTag* tag = nullptr;
    // Grey takes precedence: while it is set, the specular colour is ignored.
    if (g_objectMono) {
        tag = DxEffTag_NewByName("TecBgObjectMono");
    } else if (specular != 0) {
        tag = DxEffTag_NewByName("TecBgPaniSpecular");
        // Red, green and blue come from bits 16, 8 and 0, and the top byte is dropped: 0x00FF8000
        // gives about 1.0, 0.502 and 0.
        const float rgb[3] = {float((specular >> 16) & 0xFFu) / 255.0f, float((specular >> 8) & 0xFFu) / 255.0f,
                              float(specular & 0xFFu) / 255.0f};
        if (tag) tag->SetFloatArray("g_fBgSpecular", rgb, 3);
    }
    g_objectPatterns.drawList = list;
    g_objectPatterns.worldMatrix = matrix;
    for (const auto& anime : g_objectAnims.animations) {
        if (((anime->flags & kBgObjectZEnable) != 0) != depthTested) continue;
        // A depth-tested object keeps its depth on the screen; the others
        // lie flat over the scene. The animation's own colour is battle
        // state: the stage colour stands in for this draw only.
        g_objectPatterns.patternDrawFlag = depthTested ? 1 : 0;
        const uint32_t own = anime->colour;
        anime->colour = colour;
        anime->Draw();
        anime->colour = own;
    }
    // The list belongs to the caller, so the pattern data must not keep the pointer after this
    // call.
    g_objectPatterns.drawList = nullptr;
    if (tag) DxEffTag_Clear();
}

void BtlBg_SetObjectMono(bool on) { g_objectMono = on; }
bool BtlBg_GetObjectMono() { return g_objectMono; }

size_t BtlBg_SaveObjectState(uint8_t* out, size_t room) { return g_objectAnims.SaveState(out, room); }

size_t BtlBg_LoadObjectState(const uint8_t* in, size_t size) {
    // Read into a local manager first, so a block that fails halfway never touches the live
    // objects.
    CPaniData_AnimeManager loaded;
    const size_t read = loaded.LoadState(in, size);
    if (read == 0) return 0;
    // Reached only after a successful read. The swap hands the old animations to the local
    // manager, which goes away on return; names move along with them so the two stay matched.
    std::swap(g_objectAnims.animations, loaded.animations);
    std::swap(g_objectAnims.names, loaded.names);
    g_objectAnims.frameCounter = loaded.frameCounter;
    g_objectAnims.dimThreshold = loaded.dimThreshold;
    g_objectAnims.dimLevel = loaded.dimLevel;
    g_objectAnims.altPriority = loaded.altPriority;
    return read;
}
