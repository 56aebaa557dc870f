/*
 * Turns effect text into GPU programs and replays recorded parameter sets on them. An effect is
 * loaded into a table slot by id, and its programs are compiled when a technique is first begun.
 * While a frame is recorded, each tag copies its parameter values into a shared frame store;
 * applying the tag later moves them into the effect, and BeginPass uploads them as uniforms. The
 * expected order is load, record and push tags, then for each draw apply, set the technique,
 * begin, begin a pass, end. Placed passes draw several tags that differ in world matrix or palette
 * band row as one batch, through rewritten shader text.
 */
#include "gfx/dx_effect.h"

#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "gfx/dx_device.h"
#include "gfx/dx_texture.h"
#include "gfx/palette_atlas.h"
#include "platform/gpu/gpu_backend.h"
#include "platform/os/log.h"

#include <cctype>
#include <cstring>

namespace {
// Starting capacities, not limits: both vectors grow past them.
constexpr int32_t kEffectRoom = 32;
constexpr int32_t kTagRoom = 1024;
// Parameter textures take units from here upward in parameter order, so two of them land on units
// 2 and 3, and units 0 and 1 are left alone.
constexpr int32_t kFirstParameterUnit = 2;
constexpr int32_t kKindValue = 0;
constexpr int32_t kKindTexture = 1;

// Parameter descriptor in the frame's descriptor area.
struct Descriptor {
    int32_t kind;
    int32_t elementSize;
    int32_t count;
    // Always elementSize * count. For a texture the length also tells the form: 4 is an id alone,
    // 8 is an id followed by the first band row.
    int32_t byteLength;
    // 1-based parameter handle in the tag's effect, as GetParameterByName returns it.
    int32_t handle;
    // Byte offset into FrameStorage::values, not a pointer.
    int32_t valueOffset;
};
// Tags store byte offsets of descriptors and divide them by kDxEffTagDescriptorSize to get the
// array index, so the struct must keep exactly that size.
static_assert(sizeof(Descriptor) == kDxEffTagDescriptorSize);
constexpr uint32_t kDescriptorSlots = kDxEffTagDescriptorBytes / kDxEffTagDescriptorSize;

// Two fixed areas filled from the front and emptied together by DxEffTag_ResetAll. Nothing is
// freed singly; the two used counters mark where the next record goes.
struct FrameStorage {
    Descriptor descriptors[kDescriptorSlots];
    uint32_t descriptorBytesUsed = 0;
    uint8_t values[kDxEffTagValueBytes];
    uint32_t valueBytesUsed = 0;
    // Owns the pushed tags. Slot 0 is a null placeholder, so index 0 can mean "no tag".
    std::vector<CDxEffTag*> tags;
    int32_t currentIndex = 0;
};
FrameStorage g_frame;
// Indexed by effect id. It owns its entries, and ids that were skipped hold null.
std::vector<DxEffectEntry*> g_effects;

// The effect is reference counted because several entries may share it, while the holder belongs
// to this entry alone and is deleted outright.
void FreeEntry(DxEffectEntry* entry) {
    if (!entry) return;
    if (entry->holder) {
        if (entry->holder->effect) entry->holder->effect->Release();
        delete entry->holder;
    }
    delete entry;
}

// Texture ids (4 bytes each) stand in the value buffer for textures, so the
// byte budgets mean the same on 64-bit.
void ForEachTexture(const Descriptor& d, void (*fn)(GpuTexture*)) {
    // The stride is 4 bytes per count. A band descriptor is 8 bytes long but has count 1, so its
    // row at offset 4 is not mistaken for a second id.
    for (int32_t i = 0; i < d.count; ++i) {
        uint32_t id = 0;
        std::memcpy(&id, g_frame.values + d.valueOffset + 4 * i, 4);
        if (GpuTexture* texture = GpuTexture::FromId(id)) fn(texture);
    }
}

bool ReadWholeFile(const char* fileName, std::string* text) {
    CDxFile file;
    if (!file.Open(fileName)) return false;
    if (!file.Read(nullptr, 0, 0)) return false;
    // The size is read before TakeData hands the buffer over; the buffer then belongs to this
    // function and goes back through FileArchiver_FreeData once the text is copied.
    const uint32_t size = file.GetTransferred();
    void* data = file.TakeData();
    if (data) text->assign(static_cast<const char*>(data), size);
    FileArchiver_FreeData(data);
    return data != nullptr;
}

// Program::types keeps the uniform type in one byte; this turns it back.
GpuUniformType UniformTypeOf(uint8_t stored) { return GpuUniformType(stored); }

// The placed form of an effect's texts: the shared declaration of g_mWorld
// becomes an array, and the vertex stages read the element of the place the
// vertex belongs to (each quad is four vertices of the batch, in order; a
// place is a run of quads, the last one whose first quad is not past the
// vertex's). A shared "uniform int <texture>BandRow;" (the first row of a
// palette atlas band, see palette_atlas.h) becomes an array too, read in
// both stages: the vertex stage hands the place's number to the fragment
// stage.
constexpr const char* kWorldDeclaration = "uniform mat4 g_mWorld;";
constexpr const char* kPlacedWorlds = "dxPlacedWorlds";
constexpr const char* kBandRowSuffix = "BandRow";
constexpr const char* kPlacedBandRows = "dxPlacedBandRows";
constexpr const char* kPlacedFirstQuads = "dxPlacedFirstQuads";
// Places past the batch's last start past every quad.
constexpr int32_t kNoPlaceStart = 0x7FFFFFFF;
// The search adds steps of half the size, a quarter and so on down to 1. With a power of two these
// reach every index up to size - 1 and none beyond.
static_assert((kDxPlacedQuadMax & (kDxPlacedQuadMax - 1)) == 0, "the place search halves the array");

std::string PlacedArray(const char* type, const char* name) {
    return "uniform " + std::string(type) + " " + name + "[" + std::to_string(kDxPlacedQuadMax) + "];";
}

// The texture whose band row the shared text declares ("" for none): the
// first "uniform int <name>BandRow;".
std::string BandTextureName(const std::string& shared, size_t* at, size_t* length) {
    // For "uniform int tonesBandRow;" at the start of the text the name begins at 12 and ends at
    // 24, so the declaration is 25 characters long and the result is "tones".
    const std::string head = "uniform int ", tail = std::string(kBandRowSuffix) + ";";
    for (size_t from = shared.find(head); from != std::string::npos; from = shared.find(head, from + 1)) {
        const size_t name = from + head.size();
        size_t end = name;
        while (end < shared.size() && (std::isalnum(uint8_t(shared[end])) || shared[end] == '_')) ++end;
        // The name must be longer than the suffix, so a bare "BandRow" is passed over, and the
        // semicolon must follow at once, which leaves out arrays and initialised declarations.
        if (end - name <= std::strlen(kBandRowSuffix) || shared.compare(end - std::strlen(kBandRowSuffix), tail.size(), tail))
            continue;
        *at = from;
        *length = end + 1 - from;
        return shared.substr(name, end - name - std::strlen(kBandRowSuffix));
    }
    // The two output positions stay unset here; the caller must test the name before it uses them.
    return "";
}

bool PlacedShared(const std::string& shared, std::string* placed, std::string* bandTexture) {
    const size_t at = shared.find(kWorldDeclaration);
    // The declaration is matched letter for letter and must occur exactly once; otherwise the
    // effect has no placed form.
    if (at == std::string::npos || shared.find(kWorldDeclaration, at + 1) != std::string::npos) return false;
    *placed = shared;
    // The world goes first and the band is searched for in the changed text, so the band's
    // position is still right when it is replaced.
    placed->replace(at, std::strlen(kWorldDeclaration), PlacedArray("mat4", kPlacedWorlds));
    size_t bandAt = 0, bandLength = 0;
    *bandTexture = BandTextureName(*placed, &bandAt, &bandLength);
    // The define keeps the shader's own name for the row working: each use becomes an array read
    // at DX_PLACED_PLACE, which each stage defines in its own way.
    if (!bandTexture->empty())
        placed->replace(bandAt, bandLength,
                        PlacedArray("int", kPlacedBandRows) + "\n#define " + *bandTexture + kBandRowSuffix + " " +
                            kPlacedBandRows + "[DX_PLACED_PLACE]");
    return true;
}

// The vertex's place: a binary search of the places' first quads.
std::string PlaceSearchText() {
    // Vertex 17 belongs to quad 4. With first quads 0, 3, 5 the search ends at place 1, since 3 <=
    // 4 but 5 > 4. Place 0 is the fallback and is not tested; the starts must ascend, and unused
    // slots must hold a value larger than every quad.
    return PlacedArray("int", kPlacedFirstQuads) + "\nint dxPlaceOfVertex() {\n    int quad = gl_VertexID / 4, place = 0;\n" +
           "    for (int step = " + std::to_string(kDxPlacedQuadMax / 2) + "; step > 0; step /= 2)\n" +
           "        if (" + kPlacedFirstQuads + "[place + step] <= quad) place += step;\n    return place;\n}\n";
}

std::string PlacedVertexText(const std::string& shared, const std::string& code, bool band) {
    // This define follows the shared text, so g_mWorld is known in the stage's own code but not
    // inside shared functions; one that reads it does not compile in placed form.
    const std::string world = "#define g_mWorld " + std::string(kPlacedWorlds) + "[dxPlaceOfVertex()]\n";
    if (!band) return PlaceSearchText() + shared + world + code;
    // The stage's main is renamed and called from a new main, which then writes the place for the
    // fragment stage. The search comes first because the shared text and the stage may both use
    // it.
    return PlaceSearchText() + "#define DX_PLACED_PLACE dxPlaceOfVertex()\nflat out int dxPlacedPlace;\n" + shared +
           world + "#define main dxPlacedMain\n" + code +
           "\n#undef main\nvoid main() {\n    dxPlacedMain();\n    dxPlacedPlace = dxPlaceOfVertex();\n}\n";
}

// No g_mWorld is defined for this stage, so fragment code that reads it cannot be placed. The
// place arrives as a flat input because GLSL does not interpolate integers.
std::string PlacedFragmentText(const std::string& shared, const std::string& code, bool band) {
    if (!band) return shared + code;
    return "flat in int dxPlacedPlace;\n#define DX_PLACED_PLACE dxPlacedPlace\n" + shared + code;
}
}  // namespace

// Only parses. Shader errors show up when a technique is first begun, so null here means the text
// itself could not be read as an effect.
DxShaderEffect* DxShaderEffect::Create(const char* text, uint32_t size) {
    DxShaderEffect* effect = new DxShaderEffect;
    std::string error;
    if (!EffectFile_Parse(text, size, &effect->source_, &error)) {
        delete effect;
        return nullptr;
    }
    // Runs parallel to source_.techniques; technique handles are the index in either plus 1.
    effect->techniques_.resize(effect->source_.techniques.size());
    return effect;
}

DxShaderEffect::~DxShaderEffect() {
    for (Parameter& parameter : parameters_)
        if (parameter.texture) parameter.texture->Release();
    // The slots that pass variants point to are the ones in programs_, so destroying this list
    // frees each program once, however many passes share it.
    for (DxProgramSlot* program : programs_) DxProgramSlot_Destroy(program);
}

uint32_t DxShaderEffect::Release() {
    // The count is copied out because the member is gone after the delete.
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

// The driver keeps every linked program (the software renderer about a
// megabyte each), and a table entry draws one technique of a file that may
// hold twenty, so a technique's programs are made when it is first begun,
// and of each pass only the variant for the alpha test it draws under.
bool DxShaderEffect::BuildTechnique(size_t t) {
    Technique& technique = techniques_[t];
    if (technique.built != 0) return technique.built > 0;
    // Marked as failed up front (0 is untried, 1 built, -1 failed), so every early return below is
    // remembered and a broken technique is neither compiled nor logged again.
    technique.built = -1;
    if (!Gpu()) return false;
    const EffectTechniqueSource& source = source_.techniques[t];
    if (!BuildPasses(&technique.passes, source, false)) {
        Log_Line("effect technique %s does not build; it draws nothing", source.name.c_str());
        return false;
    }
    technique.built = 1;
    return true;
}

// The passes of a technique, plain or placed, with the program each needs
// now; false (and no passes) when one does not build.
bool DxShaderEffect::BuildPasses(std::vector<Pass>* passes, const EffectTechniqueSource& source, bool placed) {
    passes->clear();
    std::string placedShared;
    // The shared text is one for the whole file, so the band texture name found here is the same
    // for every technique.
    if (placed && !PlacedShared(source_.shared, &placedShared, &placedBandTexture_)) return false;
    const bool band = placed && !placedBandTexture_.empty();
    for (const EffectPassSource& passSource : source.passes) {
        const EffectStageSource* vertex = EffectFile_FindStage(source_.vertexStages, passSource.vertex);
        const EffectStageSource* fragment = EffectFile_FindStage(source_.fragmentStages, passSource.fragment);
        Pass pass;
        // Passes with the same two stages get the same key and share a program, even across
        // techniques. Placed texts differ from plain ones, hence the prefix.
        pass.key = (placed ? "placed\n" : "") + passSource.vertex + "\n" + passSource.fragment;
        pass.vertexText = placed ? PlacedVertexText(placedShared, vertex->code, band) : source_.shared + vertex->code;
        pass.fragmentText =
            placed ? PlacedFragmentText(placedShared, fragment->code, band) : source_.shared + fragment->code;
        // Stored before the program is made, so that ProgramFor records its result in the pass
        // that stays in the vector.
        passes->push_back(std::move(pass));
        if (!ProgramFor(passes->back())) {
            // A technique is all or nothing: one failing pass drops the others. Programs already
            // made stay in programs_ for techniques that share them.
            passes->clear();
            return false;
        }
    }
    return true;
}

// The program of a key and alpha-test variant (1-based in programs_), made
// from the two texts after their preludes when no pass made it yet; 0 when
// it does not build.
uint32_t DxShaderEffect::FindOrCreateProgram(const std::string& key, const std::string& vertex,
                                             const std::string& fragment, bool untested) {
    // The alpha-test variant is part of the key, because the same texts compile under a different
    // fragment prelude.
    const std::string variantKey = untested ? key + "\nuntested" : key;
    for (size_t i = 0; i < programKeys_.size(); ++i)
        if (programKeys_[i] == variantKey) return uint32_t(i + 1);
    const char* prelude = untested ? DxShader_UntestedFragmentPrelude() : DxShader_FragmentPrelude();
    const uint32_t program = Gpu()->CreateProgram(DxShader_VertexPrelude() + vertex, prelude + fragment, nullptr);
    // A failure is not recorded here; the tried flag of the pass variant keeps it from being
    // repeated on every draw.
    if (!program) return 0;
    // programs_ and programKeys_ must grow together, since the index found in one is used in the
    // other.
    programs_.push_back(DxProgramSlot_Create(program));
    programKeys_.push_back(variantKey);
    return uint32_t(programs_.size());
}

// The untested variant serves only while the test passes every pixel; the
// tested one serves always, so it stands in when the other does not build.
DxShaderEffect::Program* DxShaderEffect::ProgramFor(Pass& pass) {
    const bool untested = DxDevice_AlphaTestPassesAll();
    // Tries the wanted variant first, then the tested one. When the tested one was wanted, the
    // second round finds it already tried and falls through to null.
    for (const bool variant : {untested, false}) {
        Program& program = pass.variants[variant ? 1 : 0];
        if (!program.tried) {
            program.tried = true;
            const uint32_t index = FindOrCreateProgram(pass.key, pass.vertexText, pass.fragmentText, variant);
            if (index) program.slot = programs_[index - 1];
        }
        if (program.slot) return &program;
    }
    return nullptr;
}

// Answers whether a technique can be drawn in placed form, and builds that form on the first call.
// The plain form must build first, and the result is kept in placedBuilt as 0, 1 or -1.
bool DxShaderEffect::CanPlace(int32_t technique) {
    if (technique < 1 || technique > int32_t(techniques_.size()) || lost_) return false;
    GpuBackend* gpu = Gpu();
    if (!gpu || !gpu->OnDrawingThread() || !BuildTechnique(size_t(technique - 1))) return false;
    Technique& t = techniques_[size_t(technique - 1)];
    if (t.placedBuilt == 0) t.placedBuilt = BuildPasses(&t.placed, source_.techniques[size_t(technique - 1)], true) ? 1 : -1;
    return t.placedBuilt > 0;
}

int DxShaderEffect::BeginPlacedPass(int32_t pass, const DxMatrix* worlds, const int32_t* bandRows,
                                    const int32_t* firstQuads, int32_t count) {
    // bandRows may be null, but worlds and firstQuads may not. The count is bounded by the length
    // of the shader arrays.
    if (technique_ == 0 || !CanPlace(technique_) || !worlds || !firstQuads || count < 1 || count > kDxPlacedQuadMax)
        return 0;
    Technique& technique = techniques_[size_t(technique_ - 1)];
    if (pass < 0 || pass >= int32_t(technique.placed.size())) return 0;
    Program* current = ProgramFor(technique.placed[size_t(pass)]);
    if (!current) return 0;
    pass_ = pass;
    DxDevice_BindProgramSlot(current->slot);
    // In a placed program g_mWorld and the band row are no longer uniforms of their own, so this
    // upload skips them and the arrays below supply them.
    UploadParameters(*current);
    GpuBackend* gpu = Gpu();
    // The locations are looked up on first use and kept with the program, since they do not change
    // once it is linked.
    if (current->worldsLocation < 0)
        for (const GpuUniformInfo& uniform : gpu->ProgramUniforms(DxProgramSlot_Program(current->slot))) {
            if (uniform.name == kPlacedWorlds) current->worldsLocation = uniform.location;
            if (uniform.name == kPlacedBandRows) current->bandRowsLocation = uniform.location;
            if (uniform.name == kPlacedFirstQuads) current->firstQuadsLocation = uniform.location;
        }
    if (current->worldsLocation >= 0) gpu->SetUniform(current->worldsLocation, GpuUniformType::Mat4, count, worlds);
    if (current->bandRowsLocation >= 0 && bandRows)
        gpu->SetUniform(current->bandRowsLocation, GpuUniformType::Int, count, bandRows);
    if (current->firstQuadsLocation >= 0) {
        // The whole array: the search may look past the last place.
        int32_t starts[kDxPlacedQuadMax];
        // With two places starting at quads 0 and 3 the array is 0, 3, then kNoPlaceStart to the
        // end, so every later step of the search is refused.
        for (int32_t i = 0; i < kDxPlacedQuadMax; ++i) starts[i] = i < count ? firstQuads[i] : kNoPlaceStart;
        gpu->SetUniform(current->firstQuadsLocation, GpuUniformType::Int, kDxPlacedQuadMax, starts);
    }
    return 1;
}

int32_t DxShaderEffect::GetTechniqueByName(const char* name) const {
    if (!name) return 0;
    for (size_t i = 0; i < source_.techniques.size(); ++i)
        if (source_.techniques[i].name == name) return int32_t(i + 1);
    return 0;
}

// Adds the parameter when it is new, without asking whether any shader has it; that is settled at
// upload. Parameters are only appended, so handles stay valid for the life of the effect.
int32_t DxShaderEffect::GetParameterByName(const char* name) {
    if (!name) return 0;
    if (const int32_t found = FindParameterByName(name)) return found;
    parameters_.push_back({name, {}, nullptr});
    return int32_t(parameters_.size());
}

// Unlike GetParameterByName this adds nothing; 0 means the name has not been asked for yet.
int32_t DxShaderEffect::FindParameterByName(const char* name) const {
    for (size_t i = 0; name && i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int32_t(i + 1);
    return 0;
}

// Only selects; the programs are made in Begin. A handle out of range leaves the earlier choice in
// place.
int DxShaderEffect::SetTechnique(int32_t technique) {
    if (technique < 1 || technique > int32_t(techniques_.size())) return 0;
    technique_ = technique;
    return 1;
}

// Returns the number of passes to draw. 0 covers a lost device, no technique chosen, the wrong
// thread and a failed build alike.
int32_t DxShaderEffect::Begin() {
    if (lost_ || technique_ == 0) return 0;
    GpuBackend* gpu = Gpu();
    if (!gpu || !gpu->OnDrawingThread() || !BuildTechnique(size_t(technique_ - 1))) return 0;
    return int32_t(techniques_[size_t(technique_ - 1)].passes.size());
}

void DxShaderEffect::UploadParameters(Program& pass) {
    GpuBackend* gpu = Gpu();
    // The cached lists run parallel to parameters_. Parameters can be added after the program was
    // first used, so only the missing tail is looked up.
    if (pass.locations.size() < parameters_.size()) {
        const std::vector<GpuUniformInfo> uniforms = gpu->ProgramUniforms(DxProgramSlot_Program(pass.slot));
        for (size_t i = pass.locations.size(); i < parameters_.size(); ++i) {
            // A location of -1 is cached too, so a parameter this program lacks costs no second
            // search.
            int32_t location = -1, count = 0;
            GpuUniformType type = GpuUniformType::Float;
            for (const GpuUniformInfo& uniform : uniforms)
                if (uniform.name == parameters_[i].name) {
                    location = uniform.location;
                    type = uniform.type;
                    count = uniform.count;
                }
            pass.locations.push_back(location);
            pass.types.push_back(uint8_t(type));
            pass.counts.push_back(count);
            int32_t bandLocation = -1;
            if (type == GpuUniformType::Sampler)
                for (const GpuUniformInfo& uniform : uniforms)
                    if (uniform.name == parameters_[i].name + kBandRowSuffix) bandLocation = uniform.location;
            pass.bandLocations.push_back(bandLocation);
        }
    }
    int32_t unit = kFirstParameterUnit;
    for (size_t i = 0; i < parameters_.size(); ++i) {
        const int32_t location = pass.locations[i];
        if (location < 0) continue;
        const GpuUniformType type = UniformTypeOf(pass.types[i]);
        const Parameter& parameter = parameters_[i];
        if (type == GpuUniformType::Sampler) {
            // A sampler without a texture takes no unit, so the units stay packed from
            // kFirstParameterUnit.
            if (!parameter.texture) continue;
            gpu->BindTexture(unit, parameter.texture);
            gpu->SetUniform(location, type, 1, &unit);
            if (pass.bandLocations[i] >= 0) gpu->SetUniform(pass.bandLocations[i], GpuUniformType::Int, 1, &parameter.bandRow);
            ++unit;
            continue;
        }
        const int32_t element = GpuUniformType_Bytes(type);
        // Sends whole elements only, and no more than the shader declares. For 16-byte elements,
        // 40 bytes of value make 2 and the last 8 are not sent. A parameter with no value yet
        // gives 0 and is skipped.
        const int32_t count = std::min(pass.counts[i], int32_t(parameter.value.size()) / element);
        if (count > 0) gpu->SetUniform(location, type, count, parameter.value.data());
    }
}

int DxShaderEffect::BeginPass(int32_t pass) {
    // Refuses a technique that has not been built, so Begin has to come first.
    if (technique_ == 0 || techniques_[size_t(technique_ - 1)].built <= 0) return 0;
    Technique& technique = techniques_[size_t(technique_ - 1)];
    if (pass < 0 || pass >= int32_t(technique.passes.size())) return 0;
    // Chosen again for each pass because the alpha test may have changed since Begin; the other
    // variant may be compiled at this point.
    Program* current = ProgramFor(technique.passes[size_t(pass)]);
    if (!current) return 0;
    pass_ = pass;
    // SetUniform names no program, so the slot must be bound before the parameters are uploaded.
    DxDevice_BindProgramSlot(current->slot);
    UploadParameters(*current);
    return 1;
}

// Sends values that were set after BeginPass. The program is chosen anew as well, in case the
// alpha test changed in between. With no pass open there is nothing to send, and that counts as
// success.
int DxShaderEffect::CommitChanges() {
    if (pass_ < 0) return 1;
    Program* current = ProgramFor(techniques_[size_t(technique_ - 1)].passes[size_t(pass_)]);
    if (!current) return 0;
    DxDevice_BindProgramSlot(current->slot);
    UploadParameters(*current);
    return 1;
}

int DxShaderEffect::EndPass() {
    pass_ = -1;
    DxDevice_UseProgramSlot(nullptr);
    return 1;
}

// Only forgets the pass; taking the program off the device is left to EndPass.
int DxShaderEffect::End() {
    pass_ = -1;
    return 1;
}

// Copies the bytes, so the caller's buffer may go at once. The device sees them at the next
// BeginPass or CommitChanges.
int DxShaderEffect::SetValue(int32_t parameter, const void* data, uint32_t bytes) {
    if (parameter < 1 || parameter > int32_t(parameters_.size()) || !data) return 0;
    std::vector<uint8_t>& value = parameters_[size_t(parameter - 1)].value;
    value.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    return 1;
}

int DxShaderEffect::SetMatrix(int32_t parameter, const DxMatrix& matrix) {
    return SetValue(parameter, matrix.m, sizeof matrix.m);
}

int DxShaderEffect::SetTexture(int32_t parameter, GpuTexture* texture, int32_t bandRow) {
    if (parameter < 1 || parameter > int32_t(parameters_.size())) return 0;
    Parameter& slot = parameters_[size_t(parameter - 1)];
    // The new reference is taken before the old one is dropped, so setting the same texture again
    // cannot free it. Null clears the parameter.
    if (texture) texture->AddRef();
    if (slot.texture) slot.texture->Release();
    slot.texture = texture;
    slot.bandRow = bandRow;
    return 1;
}

// False until CanPlace has built a placed form, because the band texture's name is learned there.
bool DxShaderEffect::PlacesBandOf(int32_t parameter) const {
    return parameter >= 1 && parameter <= int32_t(parameters_.size()) && !placedBandTexture_.empty() &&
           parameters_[size_t(parameter - 1)].name == placedBandTexture_;
}

// Holder operations: nothing without an effect.
int32_t DxEffect_Begin(DxEffectHolder* holder) {
    if (!holder || !holder->effect) return 0;
    // The count is kept to bound the pass calls; after a Begin that returned 0, pass 0 and up are
    // refused.
    holder->passCount = holder->effect->Begin();
    return holder->passCount;
}

int DxEffect_BeginPass(DxEffectHolder* holder, int32_t pass) {
    if (!holder || !holder->effect || pass >= holder->passCount) return 0;
    return holder->effect->BeginPass(pass);
}

int DxEffect_BeginPlacedPass(DxEffectHolder* holder, int32_t pass, const DxMatrix* worlds, const int32_t* bandRows,
                             const int32_t* firstQuads, int32_t count) {
    if (!holder || !holder->effect || pass >= holder->passCount) return 0;
    return holder->effect->BeginPlacedPass(pass, worlds, bandRows, firstQuads, count);
}

int DxEffect_EndPass(DxEffectHolder* holder) { return holder && holder->effect ? holder->effect->EndPass() : 0; }
int DxEffect_End(DxEffectHolder* holder) { return holder && holder->effect ? holder->effect->End() : 0; }
int DxEffect_CommitChanges(DxEffectHolder* holder) {
    return holder && holder->effect ? holder->effect->CommitChanges() : 0;
}
int DxEffect_SetTechnique(DxEffectHolder* holder, int32_t technique) {
    return holder && holder->effect ? holder->effect->SetTechnique(technique) : 0;
}
int DxEffect_SetValue(DxEffectHolder* holder, int32_t parameter, const void* data, uint32_t bytes) {
    return holder && holder->effect ? holder->effect->SetValue(parameter, data, bytes) : 0;
}
int DxEffect_SetMatrix(DxEffectHolder* holder, int32_t parameter, const DxMatrix& matrix) {
    return holder && holder->effect ? holder->effect->SetMatrix(parameter, matrix) : 0;
}
// Sets whole textures, hence row 0; band rows come in through DxEffTag_Apply.
int DxEffect_SetTexture(DxEffectHolder* holder, int32_t parameter, GpuTexture* texture) {
    return holder && holder->effect ? holder->effect->SetTexture(parameter, texture, 0) : 0;
}
int32_t DxEffect_GetParameter(DxEffectHolder* holder, const char* name) {
    return holder && holder->effect ? holder->effect->GetParameterByName(name) : 0;
}
int32_t DxEffect_GetTechnique(DxEffectHolder* holder, const char* name) {
    return holder && holder->effect ? holder->effect->GetTechniqueByName(name) : 0;
}

// Overwrites the holder's effect without releasing it, so the holder must come in empty. It is
// left null when the text does not parse.
int DxEffect_Create(DxEffectHolder* holder, const void* data, uint32_t bytes) {
    if (!holder || !DxDevice_Exists()) return 0;
    holder->effect = DxShaderEffect::Create(static_cast<const char*>(data), bytes);
    return holder->effect ? 1 : 0;
}

void DxEffect_InitTables() {
    // Entry 0 is an empty placeholder: id 0 means "no effect", and DxEffTag_New refuses it.
    if (g_effects.empty()) g_effects.push_back(new DxEffectEntry);
    g_effects.reserve(kEffectRoom);
    g_frame.tags.reserve(kTagRoom);
    DxEffTag_ResetAll();
    g_frame.valueBytesUsed = 0;
}

// Returns the id even when the file or technique was not found. The entry then has technique 0,
// and DxEffTag_New gives no tag for it.
int32_t DxEffect_Load(const char* fileName, int32_t id, const char* techniqueName) {
    if (id < 0) return -1;
    DxEffectEntry* entry = new DxEffectEntry;
    entry->holder = new DxEffectHolder;
    entry->id = id;
    if (techniqueName && fileName) {
        DxEffectEntry* same = nullptr;
        // Entries that name the same file share one effect, and with it the programs and the
        // current parameter values.
        for (DxEffectEntry* other : g_effects)
            if (other && other->holder && other->holder->effect && other->fileName == fileName) {
                same = other;
                break;
            }
        if (same) {
            entry->holder->effect = same->holder->effect;
            entry->holder->effect->AddRef();
        } else {
            std::string text;
            if (ReadWholeFile(fileName, &text)) DxEffect_Create(entry->holder, text.data(), uint32_t(text.size()));
        }
        if (entry->holder->effect) {
            entry->technique = entry->holder->effect->GetTechniqueByName(techniqueName);
            entry->techniqueName = techniqueName;
            entry->fileName = fileName;
        }
    }
    // Loading id 5 into a table of one entry makes it six long, with nulls at the ids between.
    if (g_effects.size() < size_t(id) + 1) g_effects.resize(size_t(id) + 1, nullptr);
    // The old entry goes last: if it was the only user of the same file, the new entry's reference
    // keeps the effect alive.
    FreeEntry(g_effects[size_t(id)]);
    g_effects[size_t(id)] = entry;
    return id;
}

void DxEffect_ReleaseAll() {
    // Tags hold plain pointers to the holders that are freed below, so they go first.
    DxEffTag_ResetAll();
    for (DxEffectEntry* entry : g_effects) FreeEntry(entry);
    g_effects.clear();
}

// An effect shared by several entries is told once for each of them, here and in
// DxEffect_ResetAll, so both notices must bear repeating.
void DxEffect_LostAll() {
    for (DxEffectEntry* entry : g_effects)
        if (entry && entry->holder && entry->holder->effect) entry->holder->effect->OnLostDevice();
}

void DxEffect_ResetAll() {
    for (DxEffectEntry* entry : g_effects)
        if (entry && entry->holder && entry->holder->effect) entry->holder->effect->OnResetDevice();
}

// The length of the table, with entry 0 and the empty ids counted.
int32_t DxEffect_Count() { return int32_t(g_effects.size()); }

DxEffectEntry* DxEffect_GetEntry(int32_t id) {
    return id >= 0 && id < int32_t(g_effects.size()) ? g_effects[size_t(id)] : nullptr;
}

// Gives back the texture references taken in AddParameter. It reads the ids from the frame store,
// so the tag must be deleted before its descriptors or values are overwritten.
CDxEffTag::~CDxEffTag() {
    for (uint32_t offset : params) {
        const Descriptor& d = g_frame.descriptors[offset / kDxEffTagDescriptorSize];
        if (d.kind == kKindTexture) ForEachTexture(d, [](GpuTexture* texture) { texture->Release(); });
    }
}

namespace {
// Adds a descriptor and its value bytes; 0 when either store has no room.
int AddParameter(CDxEffTag& tag, const char* name, int32_t kind, int32_t elementSize, int32_t count,
                 const void* value) {
    const int32_t length = elementSize * count;
    if (!tag.holder || !tag.holder->effect || count <= 0) return 0;
    // Both room checks come before any write, so a refused parameter leaves the frame store and
    // the tag as they were.
    if (g_frame.descriptorBytesUsed + kDxEffTagDescriptorSize > kDxEffTagDescriptorBytes) return 0;
    if (g_frame.valueBytesUsed + uint32_t(length) > kDxEffTagValueBytes) return 0;
    const uint32_t offset = g_frame.descriptorBytesUsed;
    Descriptor& d = g_frame.descriptors[offset / kDxEffTagDescriptorSize];
    d = {kind, elementSize, count, length, tag.holder->effect->GetParameterByName(name),
         int32_t(g_frame.valueBytesUsed)};
    std::memcpy(g_frame.values + d.valueOffset, value, size_t(length));
    g_frame.valueBytesUsed += uint32_t(length);
    // The reference keeps the texture alive between recording and drawing, even if its owner lets
    // go in the meantime.
    if (kind == kKindTexture) ForEachTexture(d, [](GpuTexture* texture) { texture->AddRef(); });
    tag.params.push_back(offset);
    g_frame.descriptorBytesUsed += kDxEffTagDescriptorSize;
    return 1;
}
// The first band row a texture descriptor carries (0 for a whole texture).
int32_t BandRowOf(const Descriptor& d) {
    int32_t row = 0;
    if (d.kind == kKindTexture && d.byteLength == 8) std::memcpy(&row, g_frame.values + d.valueOffset + 4, 4);
    return row;
}
}  // namespace

int CDxEffTag::SetTexture(const char* name, CDxTex* tex) {
    if (!tex || !tex->texture) return 0;
    // A band of the palette atlas carries its first row after the id.
    const uint32_t value[2] = {tex->texture->Id(), uint32_t(DxPaletteAtlas_FirstRow(tex))};
    return AddParameter(*this, name, kKindTexture, DxPaletteAtlas_IsBand(tex) ? 8 : 4, 1, value);
}

// One element of 64 bytes, the shape that IsWorld looks for.
int CDxEffTag::SetMatrix(const char* name, const DxMatrix& matrix) {
    return AddParameter(*this, name, kKindValue, 64, 1, matrix.m);
}

int CDxEffTag::SetFloatArray(const char* name, const float* values, int32_t count) {
    return values ? AddParameter(*this, name, kKindValue, 4, count, values) : 0;
}

// The tag belongs to the caller until it is pushed; from then on DxEffTag_ResetAll deletes it.
CDxEffTag* DxEffTag_New(int32_t id) {
    DxEffectEntry* entry = DxEffect_GetEntry(id);
    if (id == 0 || !entry || entry->technique == 0) return nullptr;
    CDxEffTag* tag = new CDxEffTag;
    tag->holder = entry->holder;
    tag->technique = entry->technique;
    tag->params.reserve(4);
    return tag;
}

CDxEffTag* DxEffTag_NewByName(const char* techniqueName) {
    if (g_frame.valueBytesUsed > kDxEffTagRefuseAbove) {
        // Pushing null sets the current index to 0, so later draws do not pick up the previous tag
        // by mistake. The same happens below when the name is not found.
        DxEffTag_Push(nullptr);
        return nullptr;
    }
    int32_t id = 0;
    for (size_t i = 1; i < g_effects.size() && techniqueName; ++i)
        if (g_effects[i] && g_effects[i]->techniqueName == techniqueName) {
            id = int32_t(i);
            break;
        }
    CDxEffTag* tag = DxEffTag_New(id);
    DxEffTag_Push(tag);
    return tag;
}

void DxEffTag_Push(CDxEffTag* tag) {
    if (!tag) {
        g_frame.currentIndex = 0;
        return;
    }
    // Fills slot 0 first, so the first real tag gets index 1.
    if (g_frame.tags.empty()) g_frame.tags.push_back(nullptr);
    g_frame.currentIndex = int32_t(g_frame.tags.size());
    g_frame.tags.push_back(tag);
}

void DxEffTag_Clear() { DxEffTag_Push(nullptr); }

// Copies the tag's values into its effect; choosing the technique and beginning it is left to the
// caller. Parameters the tag does not name keep what an earlier tag set, and a name recorded twice
// ends with the later value.
CDxEffTag* DxEffTag_Apply(int32_t index) {
    if (index <= 0 || index >= int32_t(g_frame.tags.size())) return nullptr;
    CDxEffTag* tag = g_frame.tags[size_t(index)];
    if (!tag) return nullptr;
    DxShaderEffect* effect = tag->holder ? tag->holder->effect : nullptr;
    for (uint32_t offset : tag->params) {
        const Descriptor& d = g_frame.descriptors[offset / kDxEffTagDescriptorSize];
        if (!effect) break;
        if (d.kind == kKindTexture) {
            uint32_t id = 0;
            std::memcpy(&id, g_frame.values + d.valueOffset, 4);
            effect->SetTexture(d.handle, GpuTexture::FromId(id), BandRowOf(d));
        } else {
            effect->SetValue(d.handle, g_frame.values + d.valueOffset, uint32_t(d.byteLength));
        }
    }
    return tag;
}

namespace {
constexpr const char* kWorldParameter = "g_mWorld";

CDxEffTag* PushedTag(int32_t index) {
    return index > 0 && index < int32_t(g_frame.tags.size()) ? g_frame.tags[size_t(index)] : nullptr;
}

// The tag must have an effect; callers check that first. If the effect has no g_mWorld parameter
// the lookup gives 0, which no recorded handle equals.
bool IsWorld(const CDxEffTag& tag, const Descriptor& d) {
    return d.kind == kKindValue && d.byteLength == 64 &&
           d.handle == tag.holder->effect->FindParameterByName(kWorldParameter);
}

int32_t WorldCount(const CDxEffTag& tag) {
    int32_t count = 0;
    for (uint32_t offset : tag.params) count += IsWorld(tag, g_frame.descriptors[offset / kDxEffTagDescriptorSize]);
    return count;
}

// A band texture whose rows a placed batch can take per quad.
bool IsPlacedBand(const CDxEffTag& tag, const Descriptor& d) {
    return d.kind == kKindTexture && d.byteLength == 8 && tag.holder->effect->PlacesBandOf(d.handle);
}
}  // namespace

// Tells whether two tags can share one placed batch: same entry and technique, the same parameters
// in the same order, and equal values except for the world matrix and the placed band's row.
bool DxEffTag_JoinsPlaced(int32_t firstIndex, int32_t nextIndex) {
    const CDxEffTag* first = PushedTag(firstIndex);
    const CDxEffTag* second = PushedTag(nextIndex);
    if (!first || !second || first->holder != second->holder || first->technique != second->technique) return false;
    if (!first->holder || !first->holder->effect || first->params.size() != second->params.size()) return false;
    // Must run before IsPlacedBand is asked below, because it builds the placed form that names
    // the band texture.
    if (!first->holder->effect->CanPlace(first->technique)) return false;
    // Exactly one world each, since a place carries a single matrix.
    if (WorldCount(*first) != 1 || WorldCount(*second) != 1) return false;
    for (size_t i = 0; i < first->params.size(); ++i) {
        const Descriptor& x = g_frame.descriptors[first->params[i] / kDxEffTagDescriptorSize];
        const Descriptor& y = g_frame.descriptors[second->params[i] / kDxEffTagDescriptorSize];
        if (x.kind != y.kind || x.handle != y.handle || x.byteLength != y.byteLength) return false;
        if (IsWorld(*first, x)) continue;
        // A placed band: the same texture, the rows may differ.
        const size_t compared = IsPlacedBand(*first, x) ? 4 : size_t(x.byteLength);
        // Two tags using the same atlas texture with rows 4 and 12 still join, because only the 4
        // id bytes are compared; a different texture id separates them.
        if (std::memcmp(g_frame.values + x.valueOffset, g_frame.values + y.valueOffset, compared) != 0) return false;
    }
    return true;
}

// When it returns false the caller's matrix is untouched.
bool DxEffTag_GetWorld(int32_t index, DxMatrix* world) {
    const CDxEffTag* tag = PushedTag(index);
    if (!tag || !tag->holder || !tag->holder->effect || !world) return false;
    for (uint32_t offset : tag->params) {
        const Descriptor& d = g_frame.descriptors[offset / kDxEffTagDescriptorSize];
        if (!IsWorld(*tag, d)) continue;
        std::memcpy(world->m, g_frame.values + d.valueOffset, sizeof world->m);
        return true;
    }
    return false;
}

// 0 means either no placed band or a band that starts at row 0; the two are not told apart.
int32_t DxEffTag_GetBandRow(int32_t index) {
    const CDxEffTag* tag = PushedTag(index);
    if (!tag || !tag->holder || !tag->holder->effect) return 0;
    for (uint32_t offset : tag->params) {
        const Descriptor& d = g_frame.descriptors[offset / kDxEffTagDescriptorSize];
        if (IsPlacedBand(*tag, d)) return BandRowOf(d);
    }
    return 0;
}

void DxEffTag_ResetAll() {
    // The tags go before the counters are cleared, because their destructors still read the
    // descriptors and ids. Deleting the null in slot 0 does nothing.
    for (CDxEffTag* tag : g_frame.tags) delete tag;
    g_frame.tags.clear();
    g_frame.currentIndex = 0;
    g_frame.descriptorBytesUsed = 0;
    g_frame.valueBytesUsed = 0;
}

// Counts the placeholder too: after one pushed tag this is 2, and the valid indices run below it.
int32_t DxEffTag_Count() { return int32_t(g_frame.tags.size()); }
int32_t DxEffTag_CurrentIndex() { return g_frame.currentIndex; }

void DxEffTag_ResetDeviceAll() {
    // Starts at 1 to pass over the placeholder. An effect used by several tags is reset once for
    // each.
    for (size_t i = 1; i < g_frame.tags.size(); ++i)
        if (g_frame.tags[i] && g_frame.tags[i]->holder && g_frame.tags[i]->holder->effect)
            g_frame.tags[i]->holder->effect->OnResetDevice();
}

uint32_t DxEffTag_ValueBytesUsed() { return g_frame.valueBytesUsed; }
// Lowering the mark lets the next parameters overwrite the bytes above it, so no tag still in use
// may have its values there.
void DxEffTag_SetValueBytesUsed(uint32_t bytes) { g_frame.valueBytesUsed = bytes; }
