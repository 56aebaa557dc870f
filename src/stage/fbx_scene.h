// A converted 3D scene in memory: the texture names, the materials, the tree
// of nodes (some of them triangle meshes) and the sampled animation, one key
// matrix per node and sample. The file that holds one is fbx_scene_file.h;
// the one scene the game shows, its textures and its clock are
// fbx_scene_view.h; drawing is fbx_scene_render.h.
//
// Counts and indices are 32-bit signed, reals 32-bit floats, matrices 16
// reals in Direct3D's row-vector order (translation in the fourth row).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/dx_math.h"

class GpuBuffer;

struct FbxExpColour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool operator==(const FbxExpColour&) const = default;
};

// Direct3D 9's material record, as the file stores it.
struct FbxExpMaterialRecord {
    FbxExpColour diffuse;
    FbxExpColour ambient;
    FbxExpColour specular;
    FbxExpColour emissive;
    float power = 0.0f;
    bool operator==(const FbxExpMaterialRecord&) const = default;
};

struct CFbxExp_Texture {
    int32_t index = -1;
    // The file name as stored (leading '/' removed), at most 128 bytes.
    std::string name;
};

struct CFbxExp_Material {
    // Stored with the material and used by nothing.
    int32_t firstValue = -1;
    // Into the scene's texture table; negative: no texture.
    int32_t textureIndex = -1;
    std::string name;
    FbxExpMaterialRecord material;
};

// One material group of a mesh: a triangle list of vertex numbers.
struct CFbxExp_MaterialIndex {
    int32_t materialIndex = 0;
    std::vector<int32_t> indices;
};

// A vertex as the file holds it; the fourth reals of position and normal are
// not in the file and stay 0.
struct FbxExpSourceVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f, nw = 0.0f;
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    float u = 0.0f, v = 0.0f;
    bool operator==(const FbxExpSourceVertex&) const = default;
};

// The vertex the device draws: position, normal, ARGB colour, one texture
// coordinate (the GPU layer's Mesh layout, Direct3D's format 0x152).
struct FbxExpVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(FbxExpVertex) == 36);

struct FbxExpIndexList {
    std::vector<uint32_t> indices;
    // Made at the mesh's first draw.
    GpuBuffer* indexBuffer = nullptr;
};

class CFbxExp_Scene;

class CFbxExp_Node {
public:
    CFbxExp_Node() = default;
    CFbxExp_Node(const CFbxExp_Node&) = delete;
    CFbxExp_Node& operator=(const CFbxExp_Node&) = delete;
    virtual ~CFbxExp_Node() = default;

    // 1 for a mesh, 0 for a plain node.
    int32_t kind = 0;
    // Its position in the scene's node list.
    int32_t index = -1;
    // Node numbers; 0 or less means none.
    int32_t firstChild = -1;
    int32_t nextSibling = -1;
    CFbxExp_Scene* scene = nullptr;
};

class CFbxExp_Mesh final : public CFbxExp_Node {
public:
    CFbxExp_Mesh() { kind = 1; }
    // Releases the device buffers with the mesh.
    ~CFbxExp_Mesh() override;

    // Stored with the mesh; the mesh is placed by its animation track.
    DxMatrix matrix = DxMatrix_Identity();
    // 1: drawn additively; anything else: ordinary alpha blending.
    int32_t blendMode = 0;
    int32_t secondValue = 0;
    std::vector<std::unique_ptr<CFbxExp_MaterialIndex>> groups;
    std::vector<FbxExpSourceVertex> sourceVertices;

    // What the device draws, derived from the two above (FbxExpMesh_Derive);
    // the buffers are made at the first draw.
    GpuBuffer* vertexBuffer = nullptr;
    std::vector<FbxExpVertex> vertices;
    std::vector<FbxExpIndexList> indexLists;
    // A buffer could not be made: the mesh is skipped from then on.
    bool buffersFailed = false;
    // Some texture coordinate lies outside 0..1: the picture repeats across
    // the mesh. A mesh that shows its picture once is sampled with its edges
    // held, so a sample just outside an edge (multisampling takes them at
    // the pixel's centre) never picks up the opposite edge.
    bool repeatsTexture = false;
    // Every vertex colour has alpha 255: with an opaque material and picture
    // the mesh covers what lies behind it whole.
    bool opaqueColours = false;

    void ReleaseBuffers();
};

// One animation track: the node's transform relative to its parent at each
// sample.
struct CFbxExp_AnimeNode {
    int32_t index = -1;
    std::vector<DxMatrix> keys;
};

// Track k belongs to node k.
struct CFbxExp_Anime {
    std::vector<std::unique_ptr<CFbxExp_AnimeNode>> tracks;
};

class CFbxExp_Scene {
public:
    std::vector<std::unique_ptr<CFbxExp_Node>> nodes;
    std::vector<std::unique_ptr<CFbxExp_Material>> materials;
    std::vector<std::unique_ptr<CFbxExp_Texture>> textures;
    CFbxExp_Anime anime;
};

void FbxExpScene_ClearNodes(CFbxExp_Scene& scene);
void FbxExpScene_ClearMaterials(CFbxExp_Scene& scene);
// Nodes and tracks first, then materials and textures.
void FbxExpScene_Clear(CFbxExp_Scene& scene);
bool FbxExpScene_IsEmpty(const CFbxExp_Scene& scene);

// The device vertices and index lists of a mesh from what was read: position
// and normal copied, u copied, v turned into 1 - v, the colour packed.
void FbxExpMesh_Derive(CFbxExp_Mesh& mesh);
// A colour as A<<24 | R<<16 | G<<8 | B, each component times 255 truncated
// towards zero and kept to its low 8 bits without clamping (1.0 gives 255,
// 1.5 gives 126); a component too large for that, or not a number, gives 0.
uint32_t FbxExp_PackColour(float r, float g, float b, float a);

// Key (frame modulo key count) of a track, or null when the track is outside
// the list or has no keys.
const DxMatrix* FbxExpAnime_GetKey(const CFbxExp_Anime& anime, int32_t track, uint32_t frame);
