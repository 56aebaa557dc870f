// Pattern animations: CPaniData holds a loaded ".pat" record with its world
// and animation matrices and draws one pattern or a blend of two;
// CPaniData_Anime plays a list of frame and control tags over it at 60 steps
// a second; CPaniData_AnimeManager keeps named animations and updates,
// draws and snapshots them together (pani_snapshot.cpp).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/dx_math.h"
#include "sprite/pat_file.h"

class DxDrawList;
class ByteWriter;
class ByteReader;

class CPaniData {
public:
    CPaniData();
    virtual ~CPaniData();
    CPaniData(const CPaniData&) = delete;
    CPaniData& operator=(const CPaniData&) = delete;

    // 1 when the file (extension replaced by ".pat") was loaded.
    int Load(const char* path);
    // Takes over a record built elsewhere (tests, tools).
    void Adopt(PAniDataRecord* loaded);
    void Free();
    void Reset();
    void SetPosition(int32_t x, int32_t y);
    void SetAnimTranslation(float x, float y);
    void PreTranslateAnim(float x, float y);
    void PreScaleAnim(float sx, float sy);
    void SetAnimMatrix(const DxMatrix& m) { animMatrix = m; }
    void DrawPattern(float factor, int32_t pattern, int32_t second);
    // 1 when the frame tag has a usable pattern index (looked up once by name).
    int ResolveTagPattern(class CPaniData_AniFrameTag* tag);
    // The id a snapshot stores for this object (0 stands for none).
    uint32_t SnapshotId() const { return snapshotId_; }
    static CPaniData* FromSnapshotId(uint32_t id);

    int32_t drawLayer = 0;
    std::unique_ptr<PAniDataRecord> record;
    DxMatrix worldMatrix;
    DxMatrix animMatrix;
    uint32_t colour = 0xFFFFFFFF;
    int32_t drawOption = 0;
    DxDrawList* drawList = nullptr;
    int32_t patternDrawFlag = 0;

private:
    uint32_t snapshotId_;
};

enum PAniTagKind : int32_t {
    kPAniTagFrame = 0,
    kPAniTagJump = 1,
    kPAniTagLabel = 2,
    kPAniTagTranslation = 3,
    kPAniTagMode = 4,
    kPAniTagSe = 5,
    kPAniTagEnd = 6,
};

// Jump conditions and interpolation kinds as scripts name them.
enum PAniJumpCondition : int32_t { kPAniJpAlways = 0, kPAniJpEqual = 1, kPAniJpGreater = 2, kPAniJpLess = 3 };
constexpr int32_t kPAniIpNone = 7;
constexpr int32_t kPAniUnresolved = -100;

class CPaniData_AniFrameTag {
public:
    explicit CPaniData_AniFrameTag(int32_t kind) : kind(kind) {}
    virtual ~CPaniData_AniFrameTag() = default;
    virtual int32_t SeNumber() const { return -1; }
    virtual int32_t ModeValue() const { return -1; }
    virtual const char* PatternName() const { return nullptr; }
    virtual int32_t PatternIndex() const { return -1; }
    virtual void SetPatternIndex(int32_t) {}
    virtual float Duration() const { return 0.0f; }
    virtual int32_t Interpolation() const { return 0; }
    virtual int32_t JumpTarget() const { return 0; }
    virtual int32_t JumpCondition() const { return 0; }
    virtual int32_t JumpValue() const { return 0; }
    virtual const std::string& JumpLabel() const;
    virtual const std::string& Label() const;
    virtual DxVec3 Translation() const { return {}; }
    virtual bool KeepVisible() const { return true; }
    // The snapshot record of the tag (its fields, then its kind).
    virtual void Write(ByteWriter& out) const;
    virtual void Read(ByteReader& in);

    const int32_t kind;
};

class CPaniData_AniFrame final : public CPaniData_AniFrameTag {
public:
    CPaniData_AniFrame(std::string name, float duration, int32_t interpolation)
        : CPaniData_AniFrameTag(kPAniTagFrame), name(std::move(name)), duration(duration), interpolation(interpolation) {}
    const char* PatternName() const override { return name.c_str(); }
    int32_t PatternIndex() const override { return index; }
    void SetPatternIndex(int32_t value) override { index = value; }
    float Duration() const override { return duration; }
    int32_t Interpolation() const override { return interpolation; }
    void Write(ByteWriter& out) const override;
    void Read(ByteReader& in) override;

    std::string name;
    int32_t index = kPAniUnresolved;
    float duration;
    int32_t interpolation;
};

class CPaniData_AniFrame_JumpTag final : public CPaniData_AniFrameTag {
public:
    CPaniData_AniFrame_JumpTag(int32_t target, std::string label, int32_t condition, int32_t value)
        : CPaniData_AniFrameTag(kPAniTagJump), target(target), label(std::move(label)), condition(condition), value(value) {}
    int32_t JumpTarget() const override { return target; }
    int32_t JumpCondition() const override { return condition; }
    int32_t JumpValue() const override { return value; }
    const std::string& JumpLabel() const override { return label; }
    void Write(ByteWriter& out) const override;
    void Read(ByteReader& in) override;

    int32_t target;
    std::string label;
    int32_t condition;
    int32_t value;
};

class CPaniData_AniFrame_StringTag final : public CPaniData_AniFrameTag {
public:
    explicit CPaniData_AniFrame_StringTag(std::string label) : CPaniData_AniFrameTag(kPAniTagLabel), label(std::move(label)) {}
    const std::string& Label() const override { return label; }
    void Write(ByteWriter& out) const override;
    void Read(ByteReader& in) override;

    std::string label;
};

class CPaniData_AniFrame_TranslationTag final : public CPaniData_AniFrameTag {
public:
    explicit CPaniData_AniFrame_TranslationTag(DxVec3 move) : CPaniData_AniFrameTag(kPAniTagTranslation), move(move) {}
    DxVec3 Translation() const override { return move; }
    void Write(ByteWriter& out) const override;
    void Read(ByteReader& in) override;

    DxVec3 move;
};

class CPaniData_AniFrame_ModeTag final : public CPaniData_AniFrameTag {
public:
    explicit CPaniData_AniFrame_ModeTag(int32_t mode) : CPaniData_AniFrameTag(kPAniTagMode), mode(mode) {}
    int32_t ModeValue() const override { return mode; }
    void Write(ByteWriter& out) const override;
    void Read(ByteReader& in) override;

    int32_t mode;
};

class CPaniData_AniFrame_SeTag final : public CPaniData_AniFrameTag {
public:
    explicit CPaniData_AniFrame_SeTag(int32_t number) : CPaniData_AniFrameTag(kPAniTagSe), number(number) {}
    int32_t SeNumber() const override { return number; }
    void Write(ByteWriter& out) const override;
    void Read(ByteReader& in) override;

    int32_t number;
};

class CPaniData_AniFrame_EndTag final : public CPaniData_AniFrameTag {
public:
    explicit CPaniData_AniFrame_EndTag(bool keepVisible) : CPaniData_AniFrameTag(kPAniTagEnd), keepVisible(keepVisible) {}
    bool KeepVisible() const override { return keepVisible; }
    void Write(ByteWriter& out) const override;
    void Read(ByteReader& in) override;

    bool keepVisible;
};

// A tag of the kind with default fields, to be filled by its Read; null for
// a kind outside 0..6.
std::unique_ptr<CPaniData_AniFrameTag> PAniTag_Make(int32_t kind);

class CPaniData_Anime {
public:
    CPaniData_Anime() { Init(); }
    virtual ~CPaniData_Anime() = default;
    CPaniData_Anime(const CPaniData_Anime&) = delete;
    CPaniData_Anime& operator=(const CPaniData_Anime&) = delete;

    void Init();
    void ResetPlayState();
    void Update();
    void Draw();
    void SetTagIndex(int32_t index);
    void GoToLabel(const char* name);
    int32_t FindLabel(const char* name) const;
    // The tag index after `index`, through jumps and the other non-frame tags;
    // `execute` runs them (translations, modes, sounds, an end tag's stop).
    // `endTag`, when given, receives the end tag met on the way, if any.
    int32_t StepTags(int32_t index, bool execute, const CPaniData_AniFrameTag** endTag = nullptr);
    void ClearTags();
    void Reserve(size_t n) { tags.reserve(n); }

    void AddFrame(const char* pattern, float duration) { AddFrameEx(pattern, duration, 0); }
    void AddFrameEx(const char* pattern, float duration, int32_t interpolation);
    void AddNumberedFrames(const char* prefix, int32_t first, int32_t count, int32_t step, float duration);
    void AddJumpToIndex(int32_t target) { AddJump(target, kPAniJpAlways, 0); }
    void AddJump(int32_t target, int32_t condition, int32_t value);
    void AddTagJump(const char* label) { AddJumpToLabel(label, kPAniJpAlways, 0); }
    void AddJumpToLabel(const char* label, int32_t condition, int32_t value);
    void AddLabel(const char* name);
    void AddModeTag(int32_t mode);
    void AddSe(int32_t number);
    void AddTranslation(float x, float y, float z);
    void AddEndTag(int32_t keepVisible);

    void SetMode(int32_t value) { modeValue = value; }
    int32_t GetMode() const { return modeValue; }
    void AddMode(int32_t value) { modeValue += value; }
    void SetData(CPaniData* value) { data = value; }
    bool IsNull() const { return data == nullptr; }

    // Snapshot record of one animation; false when the buffer runs out.
    void WriteState(ByteWriter& out) const;
    void ReadState(ByteReader& in);

    CPaniData* data;
    int32_t priority;
    int32_t altPriority;
    bool useAltPriority;
    int32_t priorityBase;
    float priorityFactor;
    float elapsed;
    float startDelay;
    float frameTime;
    float blendFactor;
    float frameRatio;
    float speed;
    int32_t tagIndex;
    // Changed only through the methods of this class (added, cleared, read
    // from a snapshot, a frame's pattern looked up): the snapshot keeps the
    // bytes the tags last wrote or were read from and uses them again until
    // the next change.
    std::vector<std::unique_ptr<CPaniData_AniFrameTag>> tags;
    int32_t offsetX, offsetY;
    int32_t xScale;
    DxMatrix matrix;
    uint32_t colour;
    int32_t drawOption;
    int32_t visible;
    int32_t modeValue;
    int32_t stopped;
    int32_t flags;

private:
    float TagDuration(int32_t index) const;
    void UpdateBlend(float duration);
    void TagsChanged() { ++tagsVersion_; }
    // The tags' snapshot bytes (their kinds, then their records) as the
    // version in `keptVersion_` wrote them; `keptKindBytes_` of them kinds.
    void KeepTagBytes() const;

    uint64_t tagsVersion_ = 1;
    mutable uint64_t keptVersion_ = 0;
    mutable std::vector<uint8_t> keptTags_;
    mutable size_t keptKindBytes_ = 0;
};

class CPaniData_AnimeManager {
public:
    CPaniData_AnimeManager() = default;
    virtual ~CPaniData_AnimeManager() { Release(); }
    CPaniData_AnimeManager(const CPaniData_AnimeManager&) = delete;
    CPaniData_AnimeManager& operator=(const CPaniData_AnimeManager&) = delete;

    CPaniData_Anime* AddAnime(CPaniData* data, const char* name);
    int32_t FindAnimeIndex(const char* name) const;
    CPaniData_Anime* GetAnime(const char* name) const;
    void Update();
    void Draw();
    void ResetAll();
    void SetModeAll(int32_t value);
    void ClearDrawLists();
    void DrawSorted(float factor, int32_t base);
    void Reserve(size_t n);
    void Release();

    // The snapshot: bytes written (0 when the buffer is too small) and bytes
    // read (0 for a buffer that ends early; the manager is then empty).
    size_t SaveState(uint8_t* buffer, size_t capacity) const;
    size_t LoadState(const uint8_t* buffer, size_t size);

    std::vector<std::unique_ptr<CPaniData_Anime>> animations;
    std::vector<std::string> names;
    int32_t frameCounter = 0;
    int32_t dimThreshold = 0;
    int32_t dimLevel = 0;
    bool altPriority = false;
};
