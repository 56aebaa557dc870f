// The animation managers' part of the battle-state snapshot: the manager
// header, each animation's fixed fields, tag kinds, matrix and tag records,
// then the names. Integers big-endian, floats and the matrix little-endian.
#include <cstddef>

#include "sprite/pani_anime.h"
#include "sprite/snapshot_buffer.h"

std::unique_ptr<CPaniData_AniFrameTag> PAniTag_Make(int32_t kind) {
    switch (kind) {
        case kPAniTagFrame:
            return std::make_unique<CPaniData_AniFrame>(std::string(), 0.0f, 0);
        case kPAniTagJump:
            return std::make_unique<CPaniData_AniFrame_JumpTag>(0, std::string(), 0, 0);
        case kPAniTagLabel:
            return std::make_unique<CPaniData_AniFrame_StringTag>(std::string());
        case kPAniTagTranslation:
            return std::make_unique<CPaniData_AniFrame_TranslationTag>(DxVec3{});
        case kPAniTagMode:
            return std::make_unique<CPaniData_AniFrame_ModeTag>(0);
        case kPAniTagSe:
            return std::make_unique<CPaniData_AniFrame_SeTag>(0);
        case kPAniTagEnd:
            return std::make_unique<CPaniData_AniFrame_EndTag>(false);
        default:
            return nullptr;
    }
}

void CPaniData_AniFrameTag::Write(SnapWriter& out) const { out.I32(kind); }

void CPaniData_AniFrameTag::Read(SnapReader& in) { in.I32(); }

void CPaniData_AniFrame::Write(SnapWriter& out) const {
    out.I32(index);
    out.Float(duration);
    out.I32(interpolation);
    out.String(name);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame::Read(SnapReader& in) {
    index = in.I32();
    duration = in.Float();
    interpolation = in.I32();
    name = in.String();
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_JumpTag::Write(SnapWriter& out) const {
    out.I32(target);
    out.I32(condition);
    out.I32(value);
    out.String(label);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_JumpTag::Read(SnapReader& in) {
    target = in.I32();
    condition = in.I32();
    value = in.I32();
    label = in.String();
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_StringTag::Write(SnapWriter& out) const {
    out.String(label);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_StringTag::Read(SnapReader& in) {
    label = in.String();
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_TranslationTag::Write(SnapWriter& out) const {
    out.Float(move.x);
    out.Float(move.y);
    out.Float(move.z);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_TranslationTag::Read(SnapReader& in) {
    move.x = in.Float();
    move.y = in.Float();
    move.z = in.Float();
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_ModeTag::Write(SnapWriter& out) const {
    out.I32(mode);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_ModeTag::Read(SnapReader& in) {
    mode = in.I32();
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_SeTag::Write(SnapWriter& out) const {
    out.I32(number);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_SeTag::Read(SnapReader& in) {
    number = in.I32();
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_EndTag::Write(SnapWriter& out) const {
    out.U8(keepVisible ? 1 : 0);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_EndTag::Read(SnapReader& in) {
    keepVisible = in.U8() != 0;
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_Anime::WriteState(SnapWriter& out) const {
    out.I32(priority);
    out.I32(altPriority);
    out.I32(useAltPriority ? 1 : 0);
    out.I32(priorityBase);
    for (float f : {priorityFactor, elapsed, startDelay, frameTime, blendFactor, frameRatio, speed}) out.Float(f);
    for (int32_t v : {tagIndex, offsetX, offsetY, xScale, int32_t(colour), drawOption, visible, modeValue, stopped,
                      flags})
        out.I32(v);
    out.I32(int32_t(data ? data->SnapshotId() : 0));
    out.I32(int32_t(tags.size()));
    for (const auto& tag : tags) out.I32(tag->kind);
    out.Matrix(matrix);
    for (const auto& tag : tags) tag->Write(out);
}

void CPaniData_Anime::ReadState(SnapReader& in) {
    priority = in.I32();
    altPriority = in.I32();
    useAltPriority = in.I32() != 0;
    priorityBase = in.I32();
    for (float* f : {&priorityFactor, &elapsed, &startDelay, &frameTime, &blendFactor, &frameRatio, &speed})
        *f = in.Float();
    for (int32_t* v : {&tagIndex, &offsetX, &offsetY, &xScale}) *v = in.I32();
    colour = uint32_t(in.I32());
    for (int32_t* v : {&drawOption, &visible, &modeValue, &stopped, &flags}) *v = in.I32();
    data = CPaniData::FromSnapshotId(uint32_t(in.I32()));
    int32_t count = in.I32();
    tags.clear();
    // Each kind takes at least 4 bytes, so a count beyond the data is corrupt.
    if (count < 0 || in.failed) {
        in.failed = true;
        return;
    }
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < count && !in.failed; ++i) kinds.push_back(in.I32());
    matrix = in.Matrix();
    for (int32_t kind : kinds) {
        if (in.failed) return;
        // An unknown kind gets no tag, and no record is read for it.
        auto tag = PAniTag_Make(kind);
        if (!tag) continue;
        tag->Read(in);
        tags.push_back(std::move(tag));
    }
}

size_t CPaniData_AnimeManager::SaveState(uint8_t* buffer, size_t capacity) const {
    SnapWriter out(buffer, capacity);
    out.I32(frameCounter);
    out.I32(dimThreshold);
    out.I32(dimLevel);
    out.I32(altPriority ? 1 : 0);
    out.I32(int32_t(animations.size()));
    out.I32(int32_t(names.size()));
    for (const auto& anime : animations) anime->WriteState(out);
    for (const auto& name : names) out.String(name);
    return out.failed ? 0 : out.Size();
}

size_t CPaniData_AnimeManager::LoadState(const uint8_t* buffer, size_t size) {
    SnapReader in(buffer, size);
    frameCounter = in.I32();
    dimThreshold = in.I32();
    dimLevel = in.I32();
    altPriority = in.I32() == 1;
    int32_t animeCount = in.I32();
    int32_t nameCount = in.I32();
    animations.clear();
    names.clear();
    bool sane = !in.failed && animeCount >= 0 && nameCount >= 0 &&
                uint64_t(animeCount) * 156 + uint64_t(nameCount) * 4 <= size - in.Size();
    if (sane) {
        for (int32_t i = 0; i < animeCount && !in.failed; ++i) {
            auto anime = std::make_unique<CPaniData_Anime>();
            anime->ReadState(in);
            animations.push_back(std::move(anime));
        }
        for (int32_t i = 0; i < nameCount && !in.failed; ++i) names.push_back(in.String());
    }
    if (!sane || in.failed) {
        Release();
        return 0;
    }
    return in.Size();
}
