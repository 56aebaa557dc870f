/*
 * Plays lists of tags as animations and draws the patterns they name. An update advances each
 * animation's time; when a frame's duration has run out, StepTags walks over jumps, sounds, moves
 * and modes to the next frame. Drawing repeats that walk without running the tags, to find the
 * frame to blend towards, then sets up the CPaniData and lets it draw. Animations may share one
 * CPaniData, so its layer, matrix and colour hold only for the draw that set them.
 */
#include "sprite/pani_anime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sound/se_play_record.h"
#include "sound/sound_effect_manager.h"
#include "sprite/ease_apply.h"
#include "sprite/pattern_draw.h"

namespace {

// One animation step: single-precision 1/60 s.
constexpr float kAnimStep = 0.016666668f;

// Live CPaniData objects by snapshot id (index + 1). Ids are handed out
// lowest free first, so two processes that create their data in the same
// order give equal snapshots for equal states.
std::vector<CPaniData*>& DataRegistry() {
    // Built on first use, so a CPaniData constructed during static initialisation finds it ready.
    static std::vector<CPaniData*> registry;
    return registry;
}

uint32_t RegisterData(CPaniData* data) {
    auto& registry = DataRegistry();
    auto free = std::find(registry.begin(), registry.end(), nullptr);
    if (free != registry.end()) {
        *free = data;
        return uint32_t(free - registry.begin()) + 1;
    }
    registry.push_back(data);
    return uint32_t(registry.size());
}

// The condition describes the tag's value against the mode: kPAniJpGreater with value 3 jumps in
// mode 2 but not in mode 3. Conditions without a case here jump unconditionally.
bool JumpTaken(const CPaniData_AniFrameTag& tag, int32_t mode) {
    int32_t value = tag.JumpValue();
    switch (tag.JumpCondition()) {
        case kPAniJpEqual:
            return value == mode;
        case kPAniJpGreater:
            return mode < value;
        case kPAniJpLess:
            return value < mode;
        default:
            return true;
    }
}

}  // namespace

CPaniData::CPaniData() : snapshotId_(RegisterData(this)) { Reset(); }

// The slot is emptied, not erased, so the ids of the other objects stay valid; the next object
// created may get this id again.
CPaniData::~CPaniData() { DataRegistry()[snapshotId_ - 1] = nullptr; }

CPaniData* CPaniData::FromSnapshotId(uint32_t id) {
    const auto& registry = DataRegistry();
    return id >= 1 && id <= registry.size() ? registry[id - 1] : nullptr;
}

int CPaniData::Load(const char* path) {
    // The old record goes first, so a failed load leaves the object with no record rather than the
    // previous one.
    Free();
    record.reset(PAniData_LoadFile(path, 1));
    worldMatrix = DxMatrix_Identity();
    animMatrix = DxMatrix_Identity();
    return record ? 1 : 0;
}

// Takes ownership of the record. Unlike Load, it leaves both matrices as they are.
void CPaniData::Adopt(PAniDataRecord* loaded) { record.reset(loaded); }

void CPaniData::Free() { record.reset(); }

void CPaniData::Reset() {
    drawLayer = 0;
    record.reset();
    worldMatrix = DxMatrix_Identity();
    animMatrix = DxMatrix_Identity();
    colour = 0xFFFFFFFF;
    drawOption = 0;
    drawList = nullptr;
    patternDrawFlag = 0;
}

void CPaniData::SetPosition(int32_t x, int32_t y) { worldMatrix = DxMatrix_Translation(float(x), float(y), 0.0f); }

void CPaniData::SetAnimTranslation(float x, float y) { animMatrix = DxMatrix_Translation(x, y, 0.0f); }

void CPaniData::PreTranslateAnim(float x, float y) {
    // The new matrix is the left factor here and in PreScaleAnim, while translation tags multiply
    // on the right; swapping the operands changes the result once a scale is involved.
    animMatrix = DxMatrix_Multiply(DxMatrix_Translation(x, y, 0.0f), animMatrix);
}

void CPaniData::PreScaleAnim(float sx, float sy) {
    animMatrix = DxMatrix_Multiply(DxMatrix_Scaling(sx, sy, 1.0f), animMatrix);
}

void CPaniData::DrawPattern(float factor, int32_t pattern, int32_t second) {
    DxMatrix combined = DxMatrix_Multiply(animMatrix, worldMatrix);
    PAniDrawCommand command;
    command.drawList = drawList;
    command.layer = drawLayer;
    command.colour = colour;
    command.specular = uint32_t(drawOption);
    command.pattern = pattern;
    // A factor of 0 draws the first pattern alone at weight 1; a factor of 0.25 gives it weight
    // 0.75 and passes the second pattern along.
    command.nextPattern = factor == 0.0f ? -1 : second;
    command.matrix = &combined;
    command.weight = 1.0f - factor;
    command.record = record.get();
    command.imageOption = patternDrawFlag;
    PAni_DrawPatternFlat(&command);
}

// The index has three states: 0 or more is found, kPAniUnresolved is not looked up yet, and -1 is
// looked up without success. Control tags report -1 and so never count as drawable.
int CPaniData::ResolveTagPattern(CPaniData_AniFrameTag* tag) {
    if (!tag) return 0;
    int32_t index = tag->PatternIndex();
    if (index >= 0) return 1;
    // Without a record nothing is decided yet: one loaded later still finds
    // the pattern.
    if (index != kPAniUnresolved || !record) return 0;
    int32_t found = -1;
    const char* name = tag->PatternName();
    if (name && *name) {
        for (size_t n = 0; n < record->patterns.size(); ++n) {
            const PAniPattern* pattern = record->patterns[n].get();
            if (pattern && std::strcmp(pattern->name.data(), name) == 0) {
                found = int32_t(n);
                break;
            }
        }
    }
    // A failed search is stored as -1 too, so the names are not compared again at each draw.
    tag->SetPatternIndex(found);
    return found >= 0 ? 1 : 0;
}

const std::string& CPaniData_AniFrameTag::JumpLabel() const {
    // Static because the caller gets a reference, which has to outlive the call.
    static const std::string empty;
    return empty;
}

const std::string& CPaniData_AniFrameTag::Label() const { return JumpLabel(); }

// The play fields have no initialisers in the class, so a new one needs a value here or in
// ResetPlayState.
void CPaniData_Anime::Init() {
    data = nullptr;
    priority = 0;
    altPriority = 0;
    useAltPriority = false;
    priorityBase = -1;
    priorityFactor = 1.0f;
    startDelay = 0.0f;
    speed = 1.0f;
    tags.clear();
    TagsChanged();
    flags = 0;
    visible = 1;
    ResetPlayState();
}

// Leaves the tags, speed, start delay and visible alone: an animation hidden by an end tag stays
// hidden after this call.
void CPaniData_Anime::ResetPlayState() {
    elapsed = 0.0f;
    frameTime = 0.0f;
    blendFactor = 0.0f;
    frameRatio = 0.0f;
    tagIndex = 0;
    offsetX = 0;
    offsetY = 0;
    modeValue = 0;
    stopped = 0;
    drawOption = 0;
    colour = 0xFFFFFFFF;
    xScale = 1000;
    matrix = DxMatrix_Identity();
}

float CPaniData_Anime::TagDuration(int32_t index) const {
    return index >= 0 && size_t(index) < tags.size() ? tags[size_t(index)]->Duration() : 0.0f;
}

void CPaniData_Anime::UpdateBlend(float duration) {
    // A duration near zero gives ratio 0 instead of a division by zero. Otherwise 0.125 s into a
    // 0.5 s frame gives 0.25, which the easing turns into the blend factor.
    frameRatio = std::fabs(duration) < 0.00001f ? 0.0f : frameTime / duration;
    int32_t kind = tagIndex >= 0 && size_t(tagIndex) < tags.size() ? tags[size_t(tagIndex)]->Interpolation() : 0;
    blendFactor = kind >= 0 && kind < kPAniIpNone ? Ease_Apply(kind, frameRatio) : 1.0f;
}

void CPaniData_Anime::Update() {
    const CPaniData_AniFrameTag* end = nullptr;
    if (stopped) {
        // Stopped on the frame before an end tag, which has now been drawn
        // once: the end tag hides it.
        StepTags(tagIndex, false, &end);
        if (end && !end->KeepVisible()) visible = 0;
        return;
    }
    float step = speed * kAnimStep;
    // The update that uses up the delay still returns, and what it overshoots is dropped. At speed
    // 1 a delay of 0.02 falls to about 0.0033, then to 0, and the frame time starts with the third
    // update.
    if (startDelay > 0.0f) {
        startDelay -= step;
        if (startDelay < 0.0f) startDelay = 0.0f;
        return;
    }
    frameTime += step;
    if (!tags.empty()) {
        float t = frameTime;
        float d = TagDuration(tagIndex);
        bool progress = true;
        // One step can cross several frames: with durations of 0.01, a step of 0.0167 leaves
        // 0.0067 on the next frame. A duration of 0 takes nothing off frameTime, which clears
        // progress, so a list of zero-length frames moves on once per update instead of looping
        // forever.
        while (t >= d && progress) {
            frameTime -= d;
            tagIndex = StepTags(tagIndex, true);
            d = TagDuration(tagIndex);
            progress = frameTime < t;
            t = frameTime;
        }
        UpdateBlend(d);
        // The frame before an end tag is drawn once and no more: the
        // animation stops here, and hides at its next update. Deciding it in
        // the update, not the drawing, keeps the saved state the same
        // whether a frame is drawn or only run again.
        StepTags(tagIndex, false, &end);
        if (end) stopped = 1;
    }
    elapsed += step;
}

// Handles the tag at index first, then follows the list until the next tag is a frame, and returns
// that frame's index. With execute false the animation is left unchanged, so Update and Draw can
// use it to look ahead.
int32_t CPaniData_Anime::StepTags(int32_t index, bool execute, const CPaniData_AniFrameTag** endTag) {
    const int32_t count = int32_t(tags.size());
    if (count == 0) return 0;
    // A cycle of jumps that never reaches a frame stops after one tag per
    // list entry.
    for (int32_t processed = 0; processed < count; ++processed) {
        if (index < 0 || index >= count) index = 0;
        const int32_t remembered = index;
        const CPaniData_AniFrameTag& tag = *tags[size_t(index)];
        bool jumped = false;
        switch (tag.kind) {
            case kPAniTagJump:
                if (JumpTaken(tag, modeValue)) {
                    int32_t target = tag.JumpTarget();
                    // A target of -1 means the jump goes by label; a label that is not found leads
                    // to the start of the list.
                    if (target == -1) target = std::max(FindLabel(tag.JumpLabel().c_str()), 0);
                    index = target;
                    jumped = true;
                }
                break;
            case kPAniTagTranslation:
                if (execute) {
                    DxVec3 move = tag.Translation();
                    // Moves add up in the matrix until ResetPlayState, so a looping list shifts
                    // further on each pass.
                    matrix = DxMatrix_Multiply(matrix, DxMatrix_Translation(move.x, move.y, move.z));
                }
                break;
            case kPAniTagMode:
                if (execute) modeValue = tag.ModeValue();
                break;
            case kPAniTagSe:
                if (execute) {
                    SePlayRecord params;
                    params.key0 = 5;
                    SoundEffect_GetManager().Play("normal_se", tag.SeNumber(), &params);
                }
                break;
            case kPAniTagEnd:
                // Reported even when the tags are not executed, which is how Update sees an end
                // coming. The pointer refers into tags and is good only until the list changes.
                if (endTag) *endTag = &tag;
                if (execute) {
                    stopped = 1;
                    if (!tag.KeepVisible()) visible = 0;
                }
                while (index > 0 && tags[size_t(index)]->kind != kPAniTagFrame) --index;
                // The walk back has found the frame before the end tag, so the animation holds
                // there. With frame 0, sound 1 and end 2, stepping from 0 returns 0.
                jumped = true;
                break;
            default:
                break;
        }
        int32_t next = jumped ? index : index + 1;
        // Past the last tag the list starts again at 0, except after a jump: its target is used,
        // even when its condition did not hold.
        if (next >= count) {
            next = tag.kind == kPAniTagJump ? tag.JumpTarget() : 0;
            if (next == -1) next = std::max(FindLabel(tag.JumpLabel().c_str()), 0);
        }
        if (next < 0 || next >= count) next = 0;
        // A tag that leads to itself is returned even if it is no frame, since following it again
        // would change nothing.
        if (tags[size_t(next)]->kind == kPAniTagFrame || next == remembered) return next;
        index = next;
    }
    // Reached when no frame turned up within count tags, so the result may be a control tag;
    // callers have to check before using it as a frame.
    return index;
}

void CPaniData_Anime::Draw() {
    if (!visible || !data || startDelay > 0.0f || tags.empty()) return;
    if (tagIndex < 0 || size_t(tagIndex) >= tags.size()) return;
    CPaniData_AniFrameTag* current = tags[size_t(tagIndex)].get();
    CPaniData_AniFrameTag* next = tags[size_t(StepTags(tagIndex, false))].get();
    // priorityBase wins over altPriority, which wins over priority. A base of 100 with factor 0.5
    // gives 150; a factor of 0 or less leaves 100.
    int32_t p = priority;
    if (useAltPriority && altPriority >= 1) p = altPriority;
    if (priorityBase >= 0) {
        p = priorityBase;
        if (priorityFactor > 0.0f) p += int32_t(float(priorityBase) * priorityFactor);
        p = std::max(p, 0);
    }
    data->drawLayer = p;
    data->animMatrix = DxMatrix_Multiply(DxMatrix_Translation(float(offsetX), float(offsetY), 0.0f), matrix);
    // xScale counts in thousandths: 500 draws at half width, and 1000 needs no scaling.
    if (xScale != 1000) data->PreScaleAnim(float(xScale) / 1000.0f, 1.0f);
    data->colour = colour;
    data->drawOption = drawOption;
    // A record loaded after the frames were added has their patterns
    // looked up here, which changes the tags.
    if (current->PatternIndex() == kPAniUnresolved || next->PatternIndex() == kPAniUnresolved) TagsChanged();
    // Without a current pattern nothing is drawn, even if the next frame has one.
    if (!data->ResolveTagPattern(current)) return;
    if (data->ResolveTagPattern(next))
        data->DrawPattern(blendFactor, current->PatternIndex(), next->PatternIndex());
    else
        data->DrawPattern(1.0f, current->PatternIndex(), -1);
}

void CPaniData_Anime::SetTagIndex(int32_t index) {
    tagIndex = index;
    UpdateBlend(TagDuration(tagIndex));
    if (tagIndex < 0 || size_t(tagIndex) >= tags.size()) return;
    // StepTags runs the control tags passed on the way, so landing on a label still sets modes and
    // plays sounds up to the first frame. The guard ends the loop for a list that has no frame.
    for (size_t guard = 0; guard < tags.size() && tags[size_t(tagIndex)]->kind != kPAniTagFrame; ++guard)
        tagIndex = StepTags(tagIndex, true);
}

void CPaniData_Anime::GoToLabel(const char* name) { SetTagIndex(std::max(FindLabel(name), 0)); }

// The first of several equal labels wins, and a null name matches an empty label.
int32_t CPaniData_Anime::FindLabel(const char* name) const {
    for (size_t i = 0; i < tags.size(); ++i)
        if (tags[i]->kind == kPAniTagLabel && tags[i]->Label() == (name ? name : "")) return int32_t(i);
    return -1;
}

void CPaniData_Anime::ClearTags() {
    tags.clear();
    TagsChanged();
    // The tag index and frame time refer to the old list, so they have to go with it.
    ResetPlayState();
}

void CPaniData_Anime::AddFrameEx(const char* pattern, float duration, int32_t interpolation) {
    // A null name becomes an empty one, which matches no pattern: such a frame takes up its time
    // but draws nothing.
    tags.push_back(std::make_unique<CPaniData_AniFrame>(pattern ? pattern : "", duration, interpolation));
    // The pattern is looked up now rather than at the first drawing: the
    // index is saved with the battle state, and a state must not depend on
    // whether a frame was drawn (online, re-run frames never are).
    if (data) data->ResolveTagPattern(tags.back().get());
    TagsChanged();
}

void CPaniData_Anime::AddNumberedFrames(const char* prefix, int32_t first, int32_t count, int32_t step,
                                        float duration) {
    for (int32_t i = 0; i < count; ++i) {
        char name[96];
        // The number is padded to three digits: prefix "walk", first 0, count 3 and step 2 give
        // walk000, walk002 and walk004. Names are cut at 95 characters.
        std::snprintf(name, sizeof name, "%s%0*d", prefix ? prefix : "", 3, first + i * step);
        AddFrame(name, duration);
    }
}

void CPaniData_Anime::AddJump(int32_t target, int32_t condition, int32_t value) {
    // A negative target means the last tag added before this jump: with three tags in the list it
    // becomes 2. This keeps -1 free to mark jumps by label.
    if (target < 0) target = std::max(int32_t(tags.size()) - 1, 0);
    tags.push_back(std::make_unique<CPaniData_AniFrame_JumpTag>(target, std::string(), condition, value));
    TagsChanged();
}

void CPaniData_Anime::AddJumpToLabel(const char* label, int32_t condition, int32_t value) {
    // The label is looked up when the jump is walked, so it may be added to the list later.
    tags.push_back(std::make_unique<CPaniData_AniFrame_JumpTag>(-1, label ? label : "", condition, value));
    TagsChanged();
}

void CPaniData_Anime::AddLabel(const char* name) {
    tags.push_back(std::make_unique<CPaniData_AniFrame_StringTag>(name ? name : ""));
    TagsChanged();
}

void CPaniData_Anime::AddModeTag(int32_t mode) {
    tags.push_back(std::make_unique<CPaniData_AniFrame_ModeTag>(mode));
    TagsChanged();
}

void CPaniData_Anime::AddSe(int32_t number) {
    tags.push_back(std::make_unique<CPaniData_AniFrame_SeTag>(number));
    TagsChanged();
}

void CPaniData_Anime::AddTranslation(float x, float y, float z) {
    tags.push_back(std::make_unique<CPaniData_AniFrame_TranslationTag>(DxVec3{x, y, z}));
    TagsChanged();
}

void CPaniData_Anime::AddEndTag(int32_t keepVisible) {
    tags.push_back(std::make_unique<CPaniData_AniFrame_EndTag>(keepVisible != 0));
    TagsChanged();
}

// The two vectors run in parallel, so each animation needs its name at the same index. The manager
// owns the animation but not the data, and the returned pointer survives later additions because
// the vector holds pointers.
CPaniData_Anime* CPaniData_AnimeManager::AddAnime(CPaniData* data, const char* name) {
    auto anime = std::make_unique<CPaniData_Anime>();
    anime->data = data;
    animations.push_back(std::move(anime));
    names.emplace_back(name ? name : "");
    return animations.back().get();
}

int32_t CPaniData_AnimeManager::FindAnimeIndex(const char* name) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == (name ? name : "")) return int32_t(i);
    return -1;
}

CPaniData_Anime* CPaniData_AnimeManager::GetAnime(const char* name) const {
    int32_t i = FindAnimeIndex(name);
    return i >= 0 && size_t(i) < animations.size() ? animations[size_t(i)].get() : nullptr;
}

void CPaniData_AnimeManager::Update() {
    for (auto& anime : animations) anime->Update();
    ++frameCounter;
}

void CPaniData_AnimeManager::Draw() {
    for (auto& anime : animations) anime->Draw();
}

void CPaniData_AnimeManager::ResetAll() {
    for (auto& anime : animations) anime->ResetPlayState();
}

void CPaniData_AnimeManager::SetModeAll(int32_t value) {
    for (auto& anime : animations) anime->modeValue = value;
}

void CPaniData_AnimeManager::ClearDrawLists() {
    for (auto& anime : animations)
        if (anime->data) anime->data->drawList = nullptr;
}

// Sorts only for a negative factor with a base other than -1, highest priority first and equal
// ones in the order they were added; otherwise the list order stands.
void CPaniData_AnimeManager::DrawSorted(float factor, int32_t base) {
    std::vector<std::pair<int32_t, size_t>> order;
    order.reserve(animations.size());
    for (size_t i = 0; i < animations.size(); ++i) order.emplace_back(animations[i]->priority, i);
    if (base != -1 && factor < 0.0f)
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [priority, i] : order) {
        CPaniData_Anime& anime = *animations[i];
        // Bit 0 of flags keeps an animation out of this method only; Draw does not look at it.
        if (!anime.data || (anime.flags & 1)) continue;
        if (dimThreshold != 0 && dimThreshold < anime.priority) {
            uint32_t c = anime.colour;
            uint32_t level = uint32_t(std::clamp(dimLevel, 0, 255));
            // Clamping the level keeps each channel within its 8 bits: 200 at level 128 becomes
            // 25600 / 255 = 100. Alpha is not dimmed.
            uint32_t r = ((c >> 16) & 0xFF) * level / 255;
            uint32_t g = ((c >> 8) & 0xFF) * level / 255;
            uint32_t b = (c & 0xFF) * level / 255;
            anime.colour = (c & 0xFF000000) | r << 16 | g << 8 | b;
        }
        // These three settings stay on the animation, so a later plain Draw uses them as well.
        anime.useAltPriority = altPriority;
        anime.priorityBase = base;
        anime.priorityFactor = factor;
        anime.Draw();
        // The flag lasts for one drawing: of two animations sharing a CPaniData, only the first
        // drawn here sees it.
        anime.data->patternDrawFlag = 0;
    }
}

void CPaniData_AnimeManager::Reserve(size_t n) {
    animations.reserve(n);
    names.reserve(n);
}

// Pointers from AddAnime and GetAnime are dead after this; the CPaniData objects live on, as do
// the dimming settings.
void CPaniData_AnimeManager::Release() {
    animations.clear();
    animations.shrink_to_fit();
    names.clear();
    names.shrink_to_fit();
    frameCounter = 0;
}
