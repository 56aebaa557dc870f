// The animation managers' part of the battle-state snapshot: the manager
// header, each animation's fixed fields, tag kinds, matrix and tag records,
// then the names. Integers big-endian, floats and the matrix little-endian.
#include <bit>
#include <cstddef>
#include <cstring>

#include "files/byte_order.h"
#include "sprite/pani_anime.h"
#include "sprite/snapshot_buffer.h"

namespace {
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }
}  // namespace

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

void CPaniData_AniFrameTag::Write(ByteWriter& out) const { out.BeI32(kind); }

void CPaniData_AniFrameTag::Read(ByteReader& in) { in.BeI32(); }

void CPaniData_AniFrame::Write(ByteWriter& out) const {
    out.BeI32(index);
    out.LeF32(duration);
    out.BeI32(interpolation);
    Snap_WriteString(out, name);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame::Read(ByteReader& in) {
    index = in.BeI32();
    duration = in.LeF32();
    interpolation = in.BeI32();
    Snap_ReadString(in, name);
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_JumpTag::Write(ByteWriter& out) const {
    out.BeI32(target);
    out.BeI32(condition);
    out.BeI32(value);
    Snap_WriteString(out, label);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_JumpTag::Read(ByteReader& in) {
    target = in.BeI32();
    condition = in.BeI32();
    value = in.BeI32();
    Snap_ReadString(in, label);
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_StringTag::Write(ByteWriter& out) const {
    Snap_WriteString(out, label);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_StringTag::Read(ByteReader& in) {
    Snap_ReadString(in, label);
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_TranslationTag::Write(ByteWriter& out) const {
    out.LeF32(move.x);
    out.LeF32(move.y);
    out.LeF32(move.z);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_TranslationTag::Read(ByteReader& in) {
    move.x = in.LeF32();
    move.y = in.LeF32();
    move.z = in.LeF32();
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_ModeTag::Write(ByteWriter& out) const {
    out.BeI32(mode);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_ModeTag::Read(ByteReader& in) {
    mode = in.BeI32();
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_SeTag::Write(ByteWriter& out) const {
    out.BeI32(number);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_SeTag::Read(ByteReader& in) {
    number = in.BeI32();
    CPaniData_AniFrameTag::Read(in);
}

void CPaniData_AniFrame_EndTag::Write(ByteWriter& out) const {
    out.U8(keepVisible ? 1 : 0);
    CPaniData_AniFrameTag::Write(out);
}

void CPaniData_AniFrame_EndTag::Read(ByteReader& in) {
    keepVisible = in.U8() != 0;
    CPaniData_AniFrameTag::Read(in);
}

namespace {

// An animation's fixed fields ahead of its tags: four words, seven floats,
// ten words, the data's snapshot id and the tag count. Every save and load
// goes through them for each of the cockpit's and announcements'
// animations, so they are built and taken as one run.
constexpr size_t kAnimeHeadWords = 4 + 7 + 10 + 2;
constexpr size_t kAnimeHeadBytes = 4 * kAnimeHeadWords;

}  // namespace

void CPaniData_Anime::WriteState(ByteWriter& out) const {
    uint8_t head[kAnimeHeadBytes];
    uint8_t* p = head;
    for (int32_t v : {priority, altPriority, int32_t(useAltPriority ? 1 : 0), priorityBase}) {
        Be_WriteU32(p, uint32_t(v));
        p += 4;
    }
    for (float f : {priorityFactor, elapsed, startDelay, frameTime, blendFactor, frameRatio, speed}) {
        Le_WriteU32(p, std::bit_cast<uint32_t>(f));
        p += 4;
    }
    for (int32_t v : {tagIndex, offsetX, offsetY, xScale, int32_t(colour), drawOption, visible, modeValue, stopped,
                      flags, int32_t(data ? data->SnapshotId() : 0), int32_t(tags.size())}) {
        Be_WriteU32(p, uint32_t(v));
        p += 4;
    }
    out.Bytes(head, kAnimeHeadBytes);
    // The tags are definition data that seldom change once built: they are
    // written from the bytes they last wrote or were read from.
    if (keptVersion_ != tagsVersion_) KeepTagBytes();
    out.Bytes(keptTags_.data(), keptKindBytes_);
    Snap_WriteMatrix(out, matrix);
    out.Bytes(keptTags_.data() + keptKindBytes_, keptTags_.size() - keptKindBytes_);
}

void CPaniData_Anime::KeepTagBytes() const {
    keptTags_.clear();
    ByteWriter kept(keptTags_);
    for (const auto& tag : tags) kept.BeI32(tag->kind);
    keptKindBytes_ = kept.Size();
    for (const auto& tag : tags) tag->Write(kept);
    keptVersion_ = tagsVersion_;
}

void CPaniData_Anime::ReadState(ByteReader& in) {
    // A block cut short fails here; the manager's load then lets go of every
    // animation.
    const uint8_t* p = in.Bytes(kAnimeHeadBytes);
    if (!p) {
        tags.clear();
        TagsChanged();
        in.Fail();
        return;
    }
    const auto word = [&p] {
        const int32_t value = int32_t(Be_ReadU32(p));
        p += 4;
        return value;
    };
    priority = word();
    altPriority = word();
    useAltPriority = word() != 0;
    priorityBase = word();
    for (float* f : {&priorityFactor, &elapsed, &startDelay, &frameTime, &blendFactor, &frameRatio, &speed}) {
        *f = std::bit_cast<float>(Le_ReadU32(p));
        p += 4;
    }
    for (int32_t* v : {&tagIndex, &offsetX, &offsetY, &xScale}) *v = word();
    colour = uint32_t(word());
    for (int32_t* v : {&drawOption, &visible, &modeValue, &stopped, &flags}) *v = word();
    data = CPaniData::FromSnapshotId(uint32_t(word()));
    const int32_t count = word();
    // Each kind takes 4 bytes, so a count beyond the data is corrupt.
    const uint8_t* kinds = count < 0 ? nullptr : in.Bytes(size_t(count) * 4);
    if (!kinds) {
        tags.clear();
        TagsChanged();
        in.Fail();
        return;
    }
    matrix = Snap_ReadMatrix(in);
    // Records equal to the kept bytes of tags unchanged since are what the
    // tags hold already.
    if (keptVersion_ == tagsVersion_ && size_t(count) == tags.size() &&
        SameBytes(kinds, keptTags_.data(), keptKindBytes_)) {
        const size_t at = in.Position();
        const size_t recordBytes = keptTags_.size() - keptKindBytes_;
        const uint8_t* kept = in.Remaining() >= recordBytes ? in.Bytes(recordBytes) : nullptr;
        if (kept && SameBytes(kept, keptTags_.data() + keptKindBytes_, recordBytes)) return;
        if (kept) in.Seek(at);
    }
    const size_t recordsAt = in.Position();
    const uint8_t* records = in.Bytes(0);
    // A tag of the kind the animation already holds at that place is read
    // over, since the record sets every field of it.
    size_t held = 0;
    for (int32_t i = 0; i < count && !in.Failed(); ++i) {
        const int32_t kind = int32_t(Be_ReadU32(kinds + size_t(i) * 4));
        if (held == tags.size() || tags[held]->kind != kind) {
            // An unknown kind gets no tag, and no record is read for it.
            auto tag = PAniTag_Make(kind);
            if (!tag) continue;
            if (held == tags.size())
                tags.push_back(std::move(tag));
            else
                tags[held] = std::move(tag);
        }
        tags[held++]->Read(in);
    }
    tags.resize(held);
    TagsChanged();
    // Tags read whole from every record are kept as the bytes they came from.
    if (in.Failed() || !records || held != size_t(count)) return;
    keptTags_.assign(kinds, kinds + size_t(count) * 4);
    keptKindBytes_ = keptTags_.size();
    keptTags_.insert(keptTags_.end(), records, records + (in.Position() - recordsAt));
    keptVersion_ = tagsVersion_;
}

size_t CPaniData_AnimeManager::SaveState(uint8_t* buffer, size_t capacity) const {
    ByteWriter out(buffer, capacity);
    out.BeI32(frameCounter);
    out.BeI32(dimThreshold);
    out.BeI32(dimLevel);
    out.BeI32(altPriority ? 1 : 0);
    out.BeI32(int32_t(animations.size()));
    out.BeI32(int32_t(names.size()));
    for (const auto& anime : animations) anime->WriteState(out);
    for (const auto& name : names) Snap_WriteString(out, name);
    return out.Failed() ? 0 : out.Size();
}

size_t CPaniData_AnimeManager::LoadState(const uint8_t* buffer, size_t size) {
    ByteReader in(buffer, size);
    frameCounter = in.BeI32();
    dimThreshold = in.BeI32();
    dimLevel = in.BeI32();
    altPriority = in.BeI32() == 1;
    int32_t animeCount = in.BeI32();
    int32_t nameCount = in.BeI32();
    bool sane = !in.Failed() && animeCount >= 0 && nameCount >= 0 &&
                uint64_t(animeCount) * 156 + uint64_t(nameCount) * 4 <= in.Remaining();
    if (sane) {
        // The animations and names held are read over: every field of an
        // animation is in its record.
        animations.resize(size_t(animeCount));
        for (auto& anime : animations) {
            if (in.Failed()) break;
            if (!anime) anime = std::make_unique<CPaniData_Anime>();
            anime->ReadState(in);
        }
        names.resize(size_t(nameCount));
        for (std::string& name : names) {
            if (in.Failed()) break;
            Snap_ReadString(in, name);
        }
    }
    if (!sane || in.Failed()) {
        Release();
        return 0;
    }
    return in.Position();
}
