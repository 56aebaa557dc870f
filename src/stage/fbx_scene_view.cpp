/*
 * Owns the one current scene and the global view that the drawing reads. Work on a scene comes in
 * two halves: the load frees the old scene, reads the scene file and the bytes of its pictures,
 * and the upload on the drawing thread later turns those bytes into textures, one picture per
 * call. The view's texture lists run in parallel, indexed by the scene's texture number. Release,
 * immediate or counted down in frames, drops the scene and textures and resets the view.
 */
#include "stage/fbx_scene_view.h"

#include "gfx/dx_device.h"
#include "gfx/image_file.h"
#include "platform/gpu/gpu_backend.h"
#include "platform/os/log.h"
#include "stage/fbx_card_cells.h"
#include "stage/fbx_scene_file.h"
#include "stage/fbx_shader_record.h"

FbxExpView g_FbxExpView;

namespace {
// The owner; g_FbxExpView.scene only borrows this pointer, so whoever resets it must also reset
// the view before anything reads the view again.
std::unique_ptr<CFbxExp_Scene> g_scene;
// Ticks left until the release; 0 means none is pending.
int32_t g_releaseCountdown = 0;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Texture handles may only be released where the lost-resource registry
// lives: on the thread that draws (or with no backend at all).
bool OnGameThread() {
    GpuBackend* gpu = Gpu();
    return !gpu || gpu->OnDrawingThread();
}

void ReleaseHandles(std::vector<DxTexHandle>& handles) {
    for (DxTexHandle& handle : handles)
        if (handle) DxTex_Release(handle);
    handles.clear();
}

// The name without its extension: from the last '.' of its last component.
std::string WithoutExtension(std::string name) {
    // "sky.tga.png" loses only ".png"; in "a.b/sky" the last dot (1) lies before the separator
    // (3), so it belongs to a folder and the name stays whole.
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return name;
    const size_t separator = name.find_last_of("/\\");
    if (separator != std::string::npos && separator > dot) return name;
    name.resize(dot);
    return name;
}

// The side in texels of the cells a card is cut into: small enough to leave
// out most of a layer's empty stretches, large enough to keep the triangles
// few (a 2816 x 512 picture has 1408 cells).
constexpr int32_t kCardCell = 32;

// The cards whose one material shows the texture, cut into the cells of
// its picture that show anything.
void CutCardsOf(int32_t texture, const ImageCoverage& coverage) {
    const CFbxExp_Scene* scene = g_FbxExpView.scene;
    if (!scene) return;
    for (const std::unique_ptr<CFbxExp_Node>& node : scene->nodes) {
        auto* mesh = dynamic_cast<CFbxExp_Mesh*>(node.get());
        // The cast gives null for nodes that are not meshes.
        if (!mesh || mesh->groups.size() != 1) continue;
        const int32_t material = mesh->groups[0]->materialIndex;
        if (material < 0 || size_t(material) >= scene->materials.size()) continue;
        if (scene->materials[size_t(material)]->textureIndex == texture) FbxExpCard_KeepShownCells(*mesh, coverage);
    }
}

DxMatrix& MatrixOf(FbxExpViewMatrix which) {
    FbxExpView& v = g_FbxExpView;
    switch (which) {
    case kFbxMatWorld: return v.world;
    case kFbxMatView: return v.view;
    case kFbxMatProjection: return v.projection;
    case kFbxMatRoot: return v.root;
    }
    // A number outside the enum ends up here, so callers get a valid reference, to the world
    // matrix.
    return v.world;
}
}  // namespace

std::string FbxExp_FolderOf(const std::string& path) {
    // For "bg//bg.fbx" the last separator is at 3 and the loop steps back over the one at 2,
    // giving "bg". A path without separators gives an empty folder.
    size_t end = path.find_last_of("/\\");
    if (end == std::string::npos) return {};
    while (end > 0 && IsSeparator(path[end - 1])) --end;
    return path.substr(0, end);
}

std::string FbxExpView_TexturePath(const std::string& folder, const std::string& name) {
    // The name is cut before its extension is removed, so in an overlong name the extension may
    // already be gone.
    std::string path = folder + "/" + WithoutExtension(name.substr(0, kFbxExpMaxTextureName));
    if (path.size() > kFbxExpMaxTexturePath) path.resize(kFbxExpMaxTexturePath);
    for (char& c : path)
        if (c == '\\') c = '/';
    // A folder-less scene would otherwise look its textures up at the root of
    // the disk: every lookup stays inside the game data.
    const size_t first = path.find_first_not_of('/');
    return first == std::string::npos ? std::string() : path.substr(first);
}

int FbxExp_LoadScene(const char* path) {
    // Cancels a release still counting down for the old scene, which would otherwise delete the
    // new one.
    g_releaseCountdown = 0;
    g_scene.reset();
    FbxExpView_ReleaseTextures();
    FbxExpView_Reset();
    const std::string model = path ? path : "";
    // The old scene is already gone here and the result is 1 all the same; FbxExp_GetScene
    // returning null tells the caller.
    if (model.size() > kFbxExpMaxModelPath) {
        Log_Line("3D scene path too long (%zu characters): %.40s...", model.size(), model.c_str());
        return 1;
    }
    g_FbxExpView.folder = FbxExp_FolderOf(model);
    g_scene = std::make_unique<CFbxExp_Scene>();
    FbxExpScene_LoadFile(*g_scene, (model + kFbxExpFileSuffix).c_str());
    // Set after the reset, which clears both device and scene; the texture load below needs the
    // scene and the folder in place.
    g_FbxExpView.device = DxDevice_Exists();
    g_FbxExpView.scene = g_scene.get();
    FbxExpView_LoadTextures();
    return 1;
}

CFbxExp_Scene* FbxExp_GetScene() { return g_scene.get(); }

void FbxExp_ReleaseScene() {
    g_releaseCountdown = 0;
    // Empties the effect's two texture slots before the textures are released.
    FbxShader_SetTexture(kFbxParDiffuseMap, nullptr);
    FbxShader_SetTexture(kFbxParNormalMap, nullptr);
    g_scene.reset();
    FbxExpView_ReleaseTextures();
    FbxExpView_Reset();
}

// Zero or less cancels a pending release instead of releasing at once. With 2, the first tick
// leaves 1 and the second releases.
void FbxExp_ReleaseSceneAfter(int32_t frames) { g_releaseCountdown = frames > 0 ? frames : 0; }

void FbxExp_TickDeferredRelease() {
    if (g_releaseCountdown <= 0) return;
    if (--g_releaseCountdown == 0) FbxExp_ReleaseScene();
}

int32_t FbxExp_DeferredReleaseFrames() { return g_releaseCountdown; }

void FbxExpView_Reset() {
    FbxExpView& v = g_FbxExpView;
    v.nodeFilter = -1;
    v.cullMode = 0;
    v.device = false;
    v.scene = nullptr;
    v.targetCell = nullptr;
    v.depthCell = nullptr;
    v.world = v.view = v.projection = v.root = DxMatrix_Identity();
    FbxExpView_SetSize(1024.0f, 512.0f, 1.3962634f);
    v.frame = 0;
    v.animMode = 0;
    v.framesPerKey = 0;
}

void FbxExpView_ReleaseTextures() {
    FbxExpView& v = g_FbxExpView;
    if (OnGameThread()) {
        ReleaseHandles(v.retired);
        ReleaseHandles(v.diffuse);
        ReleaseHandles(v.extra);
    } else {
        // Off the game thread the handles are only moved to the retired list, to be released
        // later.
        for (std::vector<DxTexHandle>* list : {&v.diffuse, &v.extra}) {
            for (DxTexHandle handle : *list)
                if (handle) v.retired.push_back(handle);
            list->clear();
        }
    }
    v.pictures.clear();
    v.opaque.clear();
}

int FbxExpView_LoadTextures() {
    // Must come first: the assigns below would overwrite live handles and leak them.
    FbxExpView_ReleaseTextures();
    FbxExpView& v = g_FbxExpView;
    if (!v.scene) return 0;
    const size_t count = v.scene->textures.size();
    v.diffuse.assign(count, nullptr);
    v.opaque.assign(count, 0);
    v.extra.assign(count, nullptr);
    v.pictures.assign(count, {});
    for (size_t i = 0; i < count; ++i) {
        const std::string base = FbxExpView_TexturePath(v.folder, v.scene->textures[i]->name);
        if (!DxImage_ReadFile(base.c_str(), &v.pictures[i]))
            Log_Line("3D scene texture %s not found or unreadable; drawn untextured", base.c_str());
    }
    return 1;
}

bool FbxExpView_UploadNextTexture() {
    FbxExpView& v = g_FbxExpView;
    // Without the device the view draws nothing and keeps its pictures.
    if (!v.device || !DxDevice_Exists() || !OnGameThread()) return false;
    // Done before the empty check, so a new scene without pictures still frees the old one's
    // textures.
    ReleaseHandles(v.retired);
    if (v.pictures.empty()) return false;
    v.opaque.resize(v.diffuse.size(), 0);
    for (size_t i = 0; i < v.pictures.size() && i < v.diffuse.size(); ++i) {
        if (v.pictures[i].empty() || v.diffuse[i]) continue;
        ImageCoverage coverage;
        v.diffuse[i] = DxTex_CreateBackdrop(v.pictures[i], kCardCell, &coverage);
        if (!v.diffuse[i]) Log_Line("3D scene texture %zu cannot be decoded; drawn untextured", i);
        // Swapping with a temporary frees the memory, which clear() need not do. The empty entry
        // also marks the picture as done, so a failed decode is not tried again and
        // FbxExpView_UploadTextures ends.
        std::vector<uint8_t>().swap(v.pictures[i]);
        if (v.diffuse[i]) {
            v.opaque[i] = coverage.opaque ? 1 : 0;
            CutCardsOf(int32_t(i), coverage);
        }
        // True means one picture was used up, even if it failed to decode. With three pictures and
        // the second unread, two calls return true and the third false.
        return true;
    }
    v.pictures.clear();
    return false;
}

void FbxExpView_UploadTextures() {
    while (FbxExpView_UploadNextTexture()) {
    }
}

void FbxExpView_SetSize(float width, float height, float fieldOfView) {
    g_FbxExpView.width = width;
    g_FbxExpView.height = height;
    g_FbxExpView.fieldOfView = fieldOfView;
}

void FbxExpView_SetAnimMode(int32_t mode, int32_t framesPerKey) {
    g_FbxExpView.animMode = mode;
    // Mode 2 divides the frame by this value, so 0 must not reach it.
    g_FbxExpView.framesPerKey = mode == 2 && framesPerKey == 0 ? 1 : framesPerKey;
}

// The reference is to the live view, so its contents change with later sets and resets.
const DxMatrix& FbxExpView_GetMatrix(FbxExpViewMatrix which) { return MatrixOf(which); }

void FbxExpView_SetMatrix(FbxExpViewMatrix which, const DxMatrix& matrix) { MatrixOf(which) = matrix; }
