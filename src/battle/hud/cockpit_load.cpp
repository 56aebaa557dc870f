// Loading the cockpit: its pictures, the effect pattern file, the
// animations built over it and the portraits. Reading and decoding may run
// on a loader thread (BtlCockpit_ReadFiles); making textures runs on the
// game thread, which owns the GL context (CBattleCockpit::Load).
#include <cstdio>
#include <memory>

#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_life_gauge.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/hud/tug_effects.h"
#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "gfx/image_file.h"
#include "platform/os/log.h"
#include "sprite/pat_file.h"

namespace {

// Indexed by texture number. A null entry has no picture to read; BtlCockpit_ReadFiles passes over
// it without counting it as missing.
constexpr const char* kCockpitPictures[kCockpitTextureCount] = {
    "./grpdat/Cockpit/gauge_00", nullptr, "./grpdat/Cockpit/gauge_02", "./grpdat/Cockpit/gauge_03", nullptr};
constexpr const char* kEffectPatternPath = "./grpdat/Cockpit/gauge_ef01.pat";
constexpr const char* kTugPatternPath = "./grpdat/Cockpit/gauge_ef00.pat";

// Each effect animation's frames last this long, in seconds.
constexpr float kEffectFrameTime = 0.05f;
// Eight frames of 0.05 seconds make one pass last 0.4 seconds.
constexpr int32_t kEffectFrames = 8;
constexpr int32_t kEffectLayer = 800;

struct EffectAnimation {
    const char* name;   // "%d": the side
    const char* frame;  // "%d": the side + 1 where the name has one; "%03d": the frame
    bool loops;
    bool frameNamesSide;
};
// For side 0, "mantleoff_%d" becomes "mantleoff_0" with frames "mantle_off_1p000" to
// "mantle_off_1p007": the animation counts sides from 0, the frame names from 1.
constexpr EffectAnimation kEffectAnimations[] = {
    {"winmk_%d_0", "win_n%03d", false, false},           {"winmk_%d_1", "win_c%03d", false, false},
    {"mantleoff_%d", "mantle_off_%dp%03d", false, true}, {"mantleoff_g%d", "mantle_off_%dp%03d_g", true, true},
    {"mantleoffc_g%d", "ccv_off_%dp%03d_g", true, true}, {"charge_%d", "exs_%dpmax_%03d", false, true},
};

struct TrainingDisplay {
    const char* anime;
    const char* frame;
};
constexpr TrainingDisplay kTrainingDisplays[] = {
    {"tm_damagedisp0", "training_info000"},
    {"mi_damagedisp0", "tutorial_info000"},
    {"tm_damagedisp1", "training_info001"},
    {"tm_attackstatusdisp0", "training_info102"},
};
constexpr int32_t kAttackStatusLayer = 286;

// The whole file through the file layer; false when it cannot be read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    CDxFile file;
    if (!file.Open(path) || !file.StartRead(nullptr, 0, 0)) return false;
    const uint32_t size = file.GetTransferred();
    auto* data = static_cast<uint8_t*>(file.TakeData());
    if (!data) return false;
    // The bytes are copied because the buffer from TakeData has to go back through
    // FileArchiver_FreeData.
    bytes->assign(data, data + size);
    FileArchiver_FreeData(data);
    // An empty file counts as unreadable, so it ends up in the missing list.
    return size != 0;
}

// A picture found by base name and decoded; false when missing or broken.
bool ReadPicture(const char* baseName, ImagePixels* picture) {
    CDxFile* raw = nullptr;
    if (!DxImage_OpenFile(baseName, &raw)) return false;
    // Takes over the file object at once, so it is deleted on whichever path the function leaves.
    std::unique_ptr<CDxFile> file(raw);
    const uint32_t size = file->GetSize();
    void* data = file->TakeData();
    // A short read is refused before decoding: the transferred count must equal the file's size.
    const bool ok = data && size != 0 && file->GetTransferred() == size &&
                    Image_Decode(static_cast<const uint8_t*>(data), size, picture);
    // Must follow the decoding, which reads from this buffer.
    FileArchiver_FreeData(data);
    file->Close();
    return ok;
}

}  // namespace

std::string BtlCockpit_PortraitPath(int32_t character) {
    char path[64];
    // Character 7 gives "gauge_chr007". There is no extension, since the picture is looked up by
    // base name.
    std::snprintf(path, sizeof path, "./grpdat/Cockpit/chara/gauge_chr%03d", character);
    return path;
}

// Touches no textures, which is what allows it on a loader thread. A failed file does not stop the
// rest: its name goes into missing, which Load logs later, and the result is true only when
// nothing was missed.
bool BtlCockpit_ReadFiles(CockpitFiles& files, int32_t leftCharacter, int32_t rightCharacter) {
    for (int32_t i = 0; i < kCockpitTextureCount; ++i) {
        const char* name = kCockpitPictures[i];
        if (!name) continue;
        files.found[size_t(i)] = ReadPicture(name, &files.pictures[size_t(i)]);
        if (!files.found[size_t(i)]) files.missing.emplace_back(name);
    }
    if (!ReadWholeFile(kEffectPatternPath, &files.effectPattern)) files.missing.emplace_back(kEffectPatternPath);
    if (!ReadWholeFile(kTugPatternPath, &files.tugPattern)) files.missing.emplace_back(kTugPatternPath);
    files.characters = {leftCharacter, rightCharacter};
    for (size_t side = 0; side < 2; ++side) {
        // A negative character means the side has no portrait to read, which is not an error.
        if (files.characters[side] < 0) continue;
        const std::string path = BtlCockpit_PortraitPath(files.characters[side]);
        files.portraitFound[side] = ReadPicture(path.c_str(), &files.portraits[side]);
        if (!files.portraitFound[side]) files.missing.push_back(path);
    }
    return files.missing.empty();
}

// Runs even when files are missing and uses what was found. The order matters: the effect data
// comes before the animations built over it, and the textures and portraits before the atlas,
// which takes their handles.
void CBattleCockpit::Load(CockpitFiles& files) {
    if (loaded) ReleaseResources();
    for (const std::string& name : files.missing) Log_Line("cockpit: cannot read %s", name.c_str());
    for (size_t i = 0; i < textures.size(); ++i)
        if (files.found[i]) textures[i] = DxTex_CreateFromPixels(files.pictures[i]);
    if (!files.effectPattern.empty())
        effectData.Adopt(PAniData_ParseMemory(files.effectPattern.data(), files.effectPattern.size(), true));
    RestartAnimations();
    BtlTug_LoadGraphics(files.tugPattern);
    // A side whose picture could not be read still gets its character, with a null picture.
    for (size_t side = 0; side < 2; ++side)
        if (files.characters[side] >= 0)
            portrait[side]->SetPicture(files.characters[side],
                                       files.portraitFound[side] ? &files.portraits[side] : nullptr);
    // The pieces point at pixels inside files, so files must stay alive and unchanged until Build
    // returns.
    std::vector<CockpitAtlasPiece> pieces;
    for (size_t i = 0; i < textures.size(); ++i)
        if (files.found[i]) pieces.push_back({textures[i], &files.pictures[i]});
    for (size_t side = 0; side < 2; ++side)
        if (files.characters[side] >= 0 && files.portraitFound[side])
            pieces.push_back({portrait[side]->texture, &files.portraits[side]});
    atlas.Build(pieces);
    // Set last: the life bars neither update nor draw while this is 0.
    loaded = 1;
}

// Reads and creates textures in one blocking call, for the characters the portraits already hold.
// It belongs on the game thread because of the textures.
void CBattleCockpit::Load() {
    CockpitFiles files;
    BtlCockpit_ReadFiles(files, portrait[0]->character, portrait[1]->character);
    Load(files);
}

// Releasing first keeps a second call from adding the same animations again. Four training
// displays and six effects for each of two sides make 16, within the 32 reserved. Resetting the
// bars' clocks sends their sheen back to the strip's start.
void CBattleCockpit::RestartAnimations() {
    for (const auto& bar : life) bar->time = 0.0f;
    animations.Release();
    animations.Reserve(32);
    LoadTrainingDisplays();
    BuildEffectAnimations();
}

void CBattleCockpit::LoadTrainingDisplays() {
    for (const TrainingDisplay& display : kTrainingDisplays) {
        CPaniData_Anime* anime = animations.AddAnime(&effectData, display.anime);
        anime->AddFrame(display.frame, 2.0f);
        // A single frame that jumps back to itself, so the display stays up for as long as it is
        // visible. It starts hidden; SetTrainingDisplays turns it on.
        anime->AddJumpToIndex(0);
        anime->AddEndTag(1);
        anime->visible = 0;
        // Wrapped in std::string to compare the text; two plain char pointers would compare
        // addresses.
        if (std::string(display.anime) == "tm_attackstatusdisp0") anime->priority = kAttackStatusLayer;
    }
}

void CBattleCockpit::BuildEffectAnimations() {
    for (int32_t side = 0; side < 2; ++side) {
        for (const EffectAnimation& effect : kEffectAnimations) {
            char name[32];
            std::snprintf(name, sizeof name, effect.name, side);
            CPaniData_Anime* anime = animations.AddAnime(&effectData, name);
            anime->priority = kEffectLayer;
            for (int32_t frame = 0; frame < kEffectFrames; ++frame) {
                char frameName[48];
                if (effect.frameNamesSide)
                    std::snprintf(frameName, sizeof frameName, effect.frame, side + 1, frame);
                else
                    std::snprintf(frameName, sizeof frameName, effect.frame, frame);
                anime->AddFrame(frameName, kEffectFrameTime);
            }
            if (effect.loops)
                anime->AddJumpToIndex(0);
            else
                anime->AddEndTag(0);
            // Looping effects run visibly from the start, while the one-shot win marks start
            // hidden.
            anime->visible = effect.loops ? 1 : 0;
        }
    }
}

void CBattleCockpit::SetTrainingDisplays(bool damage0, bool damage1, bool tutorialDamage, bool attackStatus) {
    struct Placement {
        const char* anime;
        bool show;
        int32_t x, y;
    };
    const Placement placements[] = {
        {"tm_damagedisp0", damage0, 640, 134},
        {"tm_damagedisp1", damage1, 624, 232},
        {"mi_damagedisp0", tutorialDamage, 640, 132},
        {"tm_attackstatusdisp0", attackStatus, 365, 134},
    };
    for (const Placement& p : placements) {
        CPaniData_Anime* anime = animations.GetAnime(p.anime);
        // An animation that has not been built is skipped, so the call does no harm before
        // loading.
        if (!anime) continue;
        // The position is written only when showing; a hidden display keeps its last place.
        if (p.show) {
            anime->offsetX = p.x;
            anime->offsetY = p.y;
        }
        anime->visible = p.show ? 1 : 0;
    }
}

// Replaces one portrait during play by reading the file on the spot. A negative or unreadable
// character is logged and leaves the side with a null picture. The atlas is not rebuilt here.
void CBattleCockpit::SetCharacter(int32_t side, int32_t character, int32_t colour) {
    if (side < 0 || side > 1) return;
    ImagePixels picture;
    const std::string path = BtlCockpit_PortraitPath(character);
    const bool found = character >= 0 && ReadPicture(path.c_str(), &picture);
    if (!found) Log_Line("cockpit: cannot read %s", path.c_str());
    // Has to come before SetPicture, while the portrait still holds the handle the atlas knows.
    atlas.Forget(portrait[size_t(side)]->texture);
    portrait[size_t(side)]->SetPicture(character, found ? &picture : nullptr);
    portrait[size_t(side)]->colour = colour;
}
