/*
 * Empties a scene, turns the source data of a mesh into what the device draws, and looks up
 * animation keys. Destroying a mesh releases its device buffers, so clearing the nodes frees them
 * too. A derive can be repeated after the source changes, as it drops the buffers along with the
 * old lists.
 */
#include "stage/fbx_scene.h"

#include <cmath>

#include "platform/gpu/gpu_objects.h"

namespace {
uint32_t PackChannel(float component) {
    // Negative values wrap too: -0.5 truncates to -127, whose low 8 bits are 129.
    const float scaled = std::trunc(component * 255.0f);
    // Only the low 8 bits stay, so any value an int64 holds keeps them exactly.
    if (!(std::fabs(scaled) < 9.0e18f)) return 0;
    return uint32_t(int64_t(scaled)) & 0xFFu;
}
}  // namespace

CFbxExp_Mesh::~CFbxExp_Mesh() { ReleaseBuffers(); }

// Pointers go back to null after release, so a later call, such as the destructor's, does not
// release a buffer twice.
void CFbxExp_Mesh::ReleaseBuffers() {
    if (vertexBuffer) vertexBuffer->Release();
    vertexBuffer = nullptr;
    for (FbxExpIndexList& list : indexLists) {
        if (list.indexBuffer) list.indexBuffer->Release();
        list.indexBuffer = nullptr;
    }
}

void FbxExpScene_ClearNodes(CFbxExp_Scene& scene) {
    scene.nodes.clear();
    scene.anime.tracks.clear();
}

void FbxExpScene_ClearMaterials(CFbxExp_Scene& scene) {
    scene.materials.clear();
    scene.textures.clear();
}

void FbxExpScene_Clear(CFbxExp_Scene& scene) {
    FbxExpScene_ClearNodes(scene);
    FbxExpScene_ClearMaterials(scene);
}

bool FbxExpScene_IsEmpty(const CFbxExp_Scene& scene) {
    return scene.nodes.empty() && scene.materials.empty() && scene.textures.empty() && scene.anime.tracks.empty();
}

uint32_t FbxExp_PackColour(float r, float g, float b, float a) {
    return PackChannel(a) << 24 | PackChannel(r) << 16 | PackChannel(g) << 8 | PackChannel(b);
}

void FbxExpMesh_Derive(CFbxExp_Mesh& mesh) {
    // This has to precede the clearing of the index lists, which hold the raw pointers to their
    // buffers.
    mesh.ReleaseBuffers();
    mesh.vertices.clear();
    mesh.vertices.reserve(mesh.sourceVertices.size());
    mesh.repeatsTexture = false;
    mesh.opaqueColours = true;
    for (const FbxExpSourceVertex& s : mesh.sourceVertices) {
        const uint32_t colour = FbxExp_PackColour(s.r, s.g, s.b, s.a);
        mesh.vertices.push_back({s.x, s.y, s.z, s.nx, s.ny, s.nz, colour, s.u, 1.0f - s.v});
        const bool inside = s.u >= 0.0f && s.u <= 1.0f && s.v >= 0.0f && s.v <= 1.0f;
        mesh.repeatsTexture = mesh.repeatsTexture || !inside;
        mesh.opaqueColours = mesh.opaqueColours && (colour >> 24) == 0xFFu;
    }
    mesh.indexLists.clear();
    // List i belongs to group i; the draw pairs them by position.
    mesh.indexLists.resize(mesh.groups.size());
    for (size_t i = 0; i < mesh.groups.size(); ++i)
        mesh.indexLists[i].indices.assign(mesh.groups[i]->indices.begin(), mesh.groups[i]->indices.end());
    mesh.buffersFailed = false;
}

const DxMatrix* FbxExpAnime_GetKey(const CFbxExp_Anime& anime, int32_t track, uint32_t frame) {
    if (track < 0 || size_t(track) >= anime.tracks.size() || !anime.tracks[size_t(track)]) return nullptr;
    const std::vector<DxMatrix>& keys = anime.tracks[size_t(track)]->keys;
    if (keys.empty()) return nullptr;
    // The animation loops: with 3 keys, frame 7 gives key 1.
    return &keys[frame % keys.size()];
}
