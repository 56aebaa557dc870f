// Shader effects and effect tags.
//
// An effect is loaded from a file of our effect format (effect_file.h) into
// the effect table with one technique chosen by name. A draw that needs a
// shader creates a tag for the technique, attaches parameters to it, and the
// tag's index becomes the current effect-tag index that every 2D command
// queued afterwards carries. The batcher uploads the tag's parameters and
// draws the batch once per pass. Tags and their values live for one frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/dx_math.h"
#include "gfx/effect_file.h"

class CDxTex;
class GpuTexture;
struct DxProgramSlot;

// The compiled form of one effect file, shared by reference between table
// entries that load techniques of the same file.
class DxShaderEffect {
public:
    // Parses the file text (null when it does not parse). A technique's
    // programs are built when it is first begun on the drawing thread; one
    // that does not build draws nothing and says so in the log.
    static DxShaderEffect* Create(const char* text, uint32_t size);

    uint32_t AddRef() { return ++refs_; }
    uint32_t Release();

    // 0 for an unknown name; handles start at 1.
    int32_t GetTechniqueByName(const char* name) const;
    int32_t GetParameterByName(const char* name);
    // 0 for a name no parameter has yet (nothing is added).
    int32_t FindParameterByName(const char* name) const;
    int SetTechnique(int32_t technique);
    // Pass count of the technique; 0 when its programs cannot be built or
    // the effect is lost.
    int32_t Begin();
    int BeginPass(int32_t pass);
    // Whether the technique's passes can draw placed quads (see
    // kDxPlacedQuadMax below); builds the programs that do on first ask.
    bool CanPlace(int32_t technique);
    // A pass of the current technique drawing `count` quads, quad i (the
    // vertices 4i..4i+3 of the draw) placed by worlds[i] in place of
    // g_mWorld, its band texture's rows from bandRows[i] (may be null).
    int BeginPlacedPass(int32_t pass, const DxMatrix* worlds, const int32_t* bandRows, const int32_t* firstQuads,
                        int32_t count);
    int CommitChanges();
    int EndPass();
    int End();
    int SetValue(int32_t parameter, const void* data, uint32_t bytes);
    int SetMatrix(int32_t parameter, const DxMatrix& matrix);
    // A texture, and the first row of its palette atlas band (0 for a whole
    // texture), which passes read as "<name>BandRow".
    int SetTexture(int32_t parameter, GpuTexture* texture, int32_t bandRow = 0);
    // Whether placed passes take the parameter's band row per quad.
    bool PlacesBandOf(int32_t parameter) const;
    void OnLostDevice() { lost_ = true; }
    void OnResetDevice() { lost_ = false; }
    const EffectFileSource& Source() const { return source_; }

private:
    struct Parameter {
        std::string name;
        std::vector<uint8_t> value;
        GpuTexture* texture = nullptr;
        int32_t bandRow = 0;
    };
    // One linked program of a pass and where its parameters are.
    struct Program {
        DxProgramSlot* slot = nullptr;
        // Location and type of each parameter in this program (-1 when unused).
        std::vector<int32_t> locations;
        std::vector<uint8_t> types;
        std::vector<int32_t> counts;
        // Where each sampler parameter's band row is (-1 unused).
        std::vector<int32_t> bandLocations;
        // A placed pass: where its arrays of world matrices, band rows and
        // the places' first quads are (-1 unknown).
        int32_t worldsLocation = -1;
        int32_t bandRowsLocation = -1;
        int32_t firstQuadsLocation = -1;
        bool tried = false;
    };
    // A pass's program with the alpha test (variant 0) and without it (1),
    // each made when a pass begins under that test for the first time.
    struct Pass {
        Program variants[2];
        std::string key;
        std::string vertexText;
        std::string fragmentText;
    };
    struct Technique {
        std::vector<Pass> passes;
        // The same passes with g_mWorld taken per place from an array.
        std::vector<Pass> placed;
        int32_t built = 0;        // 0 not yet, 1 built, -1 failed
        int32_t placedBuilt = 0;  // 0 not yet, 1 built, -1 cannot
    };

    DxShaderEffect() = default;
    ~DxShaderEffect();
    bool BuildTechnique(size_t technique);
    uint32_t FindOrCreateProgram(const std::string& key, const std::string& vertex, const std::string& fragment,
                                 bool untested);
    // The pass's program for the current alpha test, made on first use
    // (null when neither builds).
    Program* ProgramFor(Pass& pass);
    bool BuildPasses(std::vector<Pass>* passes, const EffectTechniqueSource& source, bool placed);
    void UploadParameters(Program& program);

    uint32_t refs_ = 1;
    bool lost_ = false;
    EffectFileSource source_;
    std::vector<Technique> techniques_;
    // One program per distinct stage pair, shared by the passes that use it.
    std::vector<DxProgramSlot*> programs_;
    std::vector<std::string> programKeys_;
    std::vector<Parameter> parameters_;
    int32_t technique_ = 0;
    int32_t pass_ = -1;
    // The texture parameter whose band rows placed passes take per quad.
    std::string placedBandTexture_;
};

struct DxEffectHolder {
    DxShaderEffect* effect = nullptr;
    int32_t passCount = 0;
};

struct DxEffectEntry {
    int32_t id = 0;
    DxEffectHolder* holder = nullptr;
    int32_t technique = 0;
    std::string techniqueName;
    std::string fileName;
};

class CDxEffTag {
public:
    virtual ~CDxEffTag();
    // Each adds one parameter (refused, 0, when the frame's descriptor area or
    // value buffer has no room left).
    int SetTexture(const char* name, CDxTex* texture);
    int SetMatrix(const char* name, const DxMatrix& matrix);
    int SetFloatArray(const char* name, const float* values, int32_t count);

    DxEffectHolder* holder = nullptr;
    int32_t technique = 0;
    // Descriptor offsets, in the order the parameters were added.
    std::vector<uint32_t> params;
};

// Effects.
void DxEffect_InitTables();
int32_t DxEffect_Load(const char* fileName, int32_t id, const char* techniqueName);
void DxEffect_ReleaseAll();
void DxEffect_LostAll();
void DxEffect_ResetAll();
int32_t DxEffect_Count();
DxEffectEntry* DxEffect_GetEntry(int32_t id);

int32_t DxEffect_Begin(DxEffectHolder* holder);
int DxEffect_BeginPass(DxEffectHolder* holder, int32_t pass);
int DxEffect_EndPass(DxEffectHolder* holder);
int DxEffect_End(DxEffectHolder* holder);
int DxEffect_CommitChanges(DxEffectHolder* holder);
int DxEffect_SetTechnique(DxEffectHolder* holder, int32_t technique);
int DxEffect_SetValue(DxEffectHolder* holder, int32_t parameter, const void* data, uint32_t bytes);
int DxEffect_SetMatrix(DxEffectHolder* holder, int32_t parameter, const DxMatrix& matrix);
int DxEffect_SetTexture(DxEffectHolder* holder, int32_t parameter, GpuTexture* texture);
int32_t DxEffect_GetParameter(DxEffectHolder* holder, const char* name);
int32_t DxEffect_GetTechnique(DxEffectHolder* holder, const char* name);
int DxEffect_Create(DxEffectHolder* holder, const void* data, uint32_t bytes);

// Placed quads: consecutive world quads whose tags differ only in their
// "g_mWorld" can be drawn at once, each quad's matrix taken from a uniform
// array by its place: the consecutive quads of one tag (a picture drawn as
// several rectangles) form one place, found by the quad's number (its vertex
// number over 4) among the places' first quads. Effects whose shared text declares
// "uniform mat4 g_mWorld;" (and use it in their vertex stages only) can.
// When the shared text also declares "uniform int <texture>BandRow;", quads
// whose <texture> are different bands of the palette atlas join too, each
// place's band row taken from a second array. 64 places hold a busy screen's
// effects in one draw; their matrices take 1024 of the vertex stage's uniform
// components, where Mesa's drivers (the software renderer among them) and the
// vendors' own offer 4096 or more. A driver that offers fewer does not link
// the placed programs, and each quad is then drawn on its own, as without
// placing.
constexpr int32_t kDxPlacedQuadMax = 64;
// count places: their world matrices, band rows (may be null) and first
// quads, rising from 0.
int DxEffect_BeginPlacedPass(DxEffectHolder* holder, int32_t pass, const DxMatrix* worlds, const int32_t* bandRows,
                             const int32_t* firstQuads, int32_t count);

// Tags.
CDxEffTag* DxEffTag_New(int32_t id);
CDxEffTag* DxEffTag_NewByName(const char* techniqueName);
void DxEffTag_Push(CDxEffTag* tag);
void DxEffTag_Clear();
CDxEffTag* DxEffTag_Apply(int32_t index);
// Whether quads of pushed tag `next` may join a placed batch of tag `first`:
// both name one effect and technique, whose passes can draw placed, and hold
// the same parameters with the same values but for a "g_mWorld" each sets
// once, and the rows of the band a placed band texture shows.
bool DxEffTag_JoinsPlaced(int32_t first, int32_t next);
// The "g_mWorld" a pushed tag sets; false when it sets none.
bool DxEffTag_GetWorld(int32_t index, DxMatrix* world);
// The first row of the band a pushed tag's placed band texture shows (0 when
// it has none).
int32_t DxEffTag_GetBandRow(int32_t index);
void DxEffTag_ResetAll();
int32_t DxEffTag_Count();
int32_t DxEffTag_CurrentIndex();
// Device reset: the effects of pushed tags from index 1 on.
void DxEffTag_ResetDeviceAll();

// The per-frame budgets.
constexpr uint32_t kDxEffTagDescriptorBytes = 131072;
constexpr uint32_t kDxEffTagDescriptorSize = 24;
constexpr uint32_t kDxEffTagValueBytes = 200000;
constexpr uint32_t kDxEffTagRefuseAbove = 180000;
uint32_t DxEffTag_ValueBytesUsed();
// Tests: pretend this many value bytes are in use.
void DxEffTag_SetValueBytesUsed(uint32_t bytes);
