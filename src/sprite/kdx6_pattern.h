// A character's kdx6 patterns in memory: numbered animations whose frames
// carry up to five picture layers, timing and jump rules, and hurt and attack
// boxes. Every list carries a 32-bit id under which battle-state snapshots
// refer to it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kKdx6MaxPatterns = 1000;
inline constexpr int kKdx6Layers = 5;

enum Kdx6EndAction : uint8_t {
    Kdx6End_GoToPattern = 0,
    Kdx6End_NextFrame = 1,
    Kdx6End_JumpInPattern = 2,
    Kdx6End_Stop = 3,
};

enum Kdx6EndFlag : uint8_t {
    Kdx6EndFlag_CommandToPattern = 1 << 0,
    Kdx6EndFlag_LoopCounter = 1 << 1,
    Kdx6EndFlag_JumpRelative = 1 << 2,
    Kdx6EndFlag_ExitRelative = 1 << 3,
    Kdx6EndFlag_Morph = 1 << 7,
};

enum Kdx6LayerKind : uint8_t {
    Kdx6Layer_CutCell = 0,
    Kdx6Layer_PAniPattern = 1,
};

struct Kdx6Layer {
    uint8_t kind = Kdx6Layer_CutCell;
    int16_t sprite = -1;  // negative: the layer is empty
    int32_t offsetX = 0, offsetY = 0;
    uint8_t red = 255, green = 255, blue = 255;
    uint8_t blendKind = 0;
    uint8_t alpha = 0;
    float rotateX = 0, rotateY = 0, rotateZ = 0;  // turns
    uint8_t rotationOrder = 0;
    float zoomX = 1, zoomY = 1;
    uint8_t layerSlot = 0;
    bool operator==(const Kdx6Layer&) const = default;
};

struct Kdx6FrameDisplay {
    std::array<Kdx6Layer, kKdx6Layers> layers;
    uint8_t interpolation = 0;
    uint16_t duration = 0;
    uint8_t endAction = Kdx6End_GoToPattern;
    uint8_t endFlags = 0;
    uint16_t priority = 0;  // "AFPR"
    uint16_t frameId = 0;   // "AFID"
    std::array<uint8_t, 4> parameters{};
    int16_t jumpTarget = 0;
    int16_t commandJumpTarget = 0;
    int16_t loopCount = 0;
    int16_t loopExit = 0;
    uint8_t jumpHold = 0;  // "AFJH"
    bool operator==(const Kdx6FrameDisplay&) const = default;
};

struct Kdx6Box {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint8_t flag = 0;
    bool operator==(const Kdx6Box&) const = default;
};

// A motion vector: kind (high nibble and low nibble each 1 or 2, set by the
// clear and set tags) and four values.
struct Kdx6AsVector {
    uint8_t kind = 0;
    std::array<int16_t, 4> values{};
    bool operator==(const Kdx6AsVector&) const = default;
};

struct Kdx6AsT0Record {
    uint8_t byte = 0;
    std::array<int16_t, 4> words{};
    std::array<float, 2> floats{};
    bool operator==(const Kdx6AsT0Record&) const = default;
};

// A frame's motion state: what the character engine reads of its movement,
// physics and state flags while the frame shows.
struct Kdx6AsRecord {
    std::optional<Kdx6AsVector> vector;
    uint16_t mx = 0;  // "ASMX"
    std::optional<Kdx6AsT0Record> t0;
    uint8_t ss = 0, ys = 0, cn = 0, cs = 0, aa = 0, mv = 0, ct = 0;
    uint32_t flags0 = 0, flags1 = 0;  // "ASF0", "ASF1"
    uint32_t cf = 0, at = 0, de = 0;  // "ASCF" (bit 0 is a flag), "ASAT", "ASDE"
    bool operator==(const Kdx6AsRecord&) const = default;
};

struct Kdx6AtRecord {
    uint32_t guard = 0;  // "ATGD"
    std::array<std::array<int16_t, 4>, 3> vectors{};  // hit a, hit b, guard a, guard b per row
    std::array<int16_t, 2> hitEffect{}, guardEffect{};
    int16_t sound = 0, soundUnused = 0;  // "ATSN", "ATSU"
    uint8_t kk = 0, ng = 0, sp = 0, sa = 0, hs = 0, ht = 0, sh = 0, rf = 0, hh = 0;
    int16_t gn = 0, bc = 0;
    uint32_t flags1 = 0;  // "ATF1"
    int16_t at = 0, am = 0, ca = 0, ab = 0, vd = 0;
    uint8_t bg = 0;
    std::array<uint8_t, 3> colour0{};
    bool operator==(const Kdx6AtRecord&) const = default;
};

// An attack record in the battle-state snapshot: 71 big-endian bytes, the
// fields in record order with the vector table last. Both answer the bytes
// used; the buffer holds at least that many.
inline constexpr int kKdx6AtSnapshotSize = 71;
int Kdx6AtRecord_SaveState(const Kdx6AtRecord* record, uint8_t* buffer);
int Kdx6AtRecord_LoadState(Kdx6AtRecord* record, const uint8_t* buffer);

struct Kdx6EfRecord {
    int32_t type = 0, number = 0;
    std::array<int32_t, 12> parameters{};
    bool operator==(const Kdx6EfRecord&) const = default;
};

struct Kdx6IfRecord {
    int32_t type = 0;
    std::array<int32_t, 10> parameters{};
    bool operator==(const Kdx6IfRecord&) const = default;
};

template <typename Record>
using Kdx6Slots = std::vector<std::unique_ptr<Record>>;  // null = empty slot

struct Kdx6Frame {
    Kdx6FrameDisplay display;
    std::unique_ptr<Kdx6AsRecord> as;
    std::unique_ptr<Kdx6AtRecord> at;
    Kdx6Slots<Kdx6Box> hurtBoxes;
    Kdx6Slots<Kdx6Box> attackBoxes;
    Kdx6Slots<Kdx6EfRecord> efs;
    Kdx6Slots<Kdx6IfRecord> ifs;
};

enum Kdx6LoadMode : int32_t {
    Kdx6Load_Separate = 0,
    Kdx6Load_Pooled = 1,
    Kdx6Load_Skip = 250,
};

// Pattern flag bit 0: a pattern that a file read later may merge into.
inline constexpr uint32_t kKdx6PatternMerge = 1;

struct Kdx6Pattern {
    std::string title;
    std::string name;
    int32_t loadMode = Kdx6Load_Separate;
    uint32_t flags = 0;
    uint8_t defaultPalette = 0;
    std::vector<std::unique_ptr<Kdx6Frame>> frames;
};

struct Kdx6PatternList {
    Kdx6PatternList();
    ~Kdx6PatternList();
    Kdx6PatternList(const Kdx6PatternList&) = delete;
    Kdx6PatternList& operator=(const Kdx6PatternList&) = delete;

    uint32_t id;
    int32_t loadMode = Kdx6Load_Separate;
    std::array<std::unique_ptr<Kdx6Pattern>, kKdx6MaxPatterns> patterns;
};

Kdx6Frame* Kdx6PatternList_GetFrame(const Kdx6PatternList* list, int pattern, int frame);
bool Kdx6Box_IsValid(const Kdx6Box* box);

// The live list with that id, or null once it is gone (or for id 0).
Kdx6PatternList* Kdx6PatternList_FromId(uint32_t id);
