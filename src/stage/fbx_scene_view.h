// The one 3D scene the game shows and the view that says how it is drawn:
// the folder its textures come from and the textures themselves, the
// matrices, the animation clock and the device targets.
//
// Loading may run on a loader thread (the VS screen's and the talk engine's
// loaders load a stage there); the scene that started the loader joins it
// before the first draw. A loader thread only reads the file and decodes the
// pictures: the textures are made from them, and each mesh's buffers, on the
// game thread at the first draw. Drawing and releasing run on the game
// thread. Nothing here takes a lock: one thread at a time touches the scene.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/dx_math.h"
#include "gfx/dx_texture.h"
#include "gfx/image_pixels.h"
#include "stage/fbx_scene.h"

class GpuSurface;

struct FbxExpView {
    CFbxExp_Scene* scene = nullptr;
    // The scene file's folder, where its textures are looked up.
    std::string folder;
    // One entry per scene texture (null where the picture did not load), made
    // from `pictures` at the first draw.
    std::vector<DxTexHandle> diffuse;
    // 1 where that texture's every texel has alpha 255 (set as it is made).
    std::vector<uint8_t> opaque;
    // The lit materials' normal maps: nothing fills them, every entry stays null.
    std::vector<DxTexHandle> extra;
    // The picture files read by the load and not yet made into textures (an
    // empty entry where the file failed): each is decoded at the first draw
    // just before its texture is made, so no two decoded pictures coexist.
    std::vector<std::vector<uint8_t>> pictures;
    // Textures of an earlier scene dropped off the game thread, released by
    // the game thread at its next draw or release.
    std::vector<DxTexHandle> retired;
    float width = 1024.0f;
    float height = 512.0f;
    // Radians.
    float fieldOfView = 1.3962634f;
    // World: the matrix of the mesh drawn last. Root: applied after every
    // mesh's node matrix (the stage sets it from its scale, place and turn).
    DxMatrix world = DxMatrix_Identity();
    DxMatrix view = DxMatrix_Identity();
    DxMatrix projection = DxMatrix_Identity();
    DxMatrix root = DxMatrix_Identity();
    // The animation clock, advanced only when the stage draw is asked to.
    int32_t frame = 0;
    // 0 one frame per key, 1 two frames per key (odd frames blend), 2
    // framesPerKey frames per key (blended); other modes leave every node
    // at identity.
    int32_t animMode = 0;
    int32_t framesPerKey = 0;
    // The graphics device was there at the load: the view draws.
    bool device = false;
    // Cells that hold the surfaces to draw into (null: leave the target as
    // it is; no depth surface).
    GpuSurface* const* targetCell = nullptr;
    GpuSurface* const* depthCell = nullptr;
    // 0 none, 1 clockwise, 2 counter-clockwise.
    int32_t cullMode = 0;
    // -1 draws every mesh, another value only the mesh of that node.
    int32_t nodeFilter = -1;
    // The draw's walk: matrices and nodes, empty between draws.
    std::vector<DxMatrix> matrixStack;
    std::vector<int32_t> nodeStack;
};
extern FbxExpView g_FbxExpView;

// The matrices by number: 0 world, 1 view, 2 projection, 3 root.
enum FbxExpViewMatrix : int32_t { kFbxMatWorld, kFbxMatView, kFbxMatProjection, kFbxMatRoot };

// The longest model path FbxExp_LoadScene takes (the path and ".bin" fit in
// 256 bytes); a longer one loads nothing.
constexpr size_t kFbxExpMaxModelPath = 251;
// A texture name is looked up by at most 63 characters, and folder plus
// name by at most 255.
constexpr size_t kFbxExpMaxTextureName = 63;
constexpr size_t kFbxExpMaxTexturePath = 255;

// Loads the converted scene of the source model at path (the file read is
// path + ".bin") as the new current scene and decodes its textures, after
// freeing everything of the previous one. Always 1.
int FbxExp_LoadScene(const char* path);
// The current scene (null when none).
CFbxExp_Scene* FbxExp_GetScene();
// Deletes the current scene, releases the view's textures and resets the
// view; releasing twice is harmless.
void FbxExp_ReleaseScene();
// Releases the scene once frames more frames have ticked.
void FbxExp_ReleaseSceneAfter(int32_t frames);
// Called once per frame by the frame step.
void FbxExp_TickDeferredRelease();
int32_t FbxExp_DeferredReleaseFrames();

// The reset state: no scene, device or targets, identity matrices, 1024 x
// 512 with an 80-degree field of view, frame 0, mode 0, every mesh, no
// culling. The folder and the textures are left as they are.
void FbxExpView_Reset();
void FbxExpView_ReleaseTextures();
// Reads the scene's picture files (0 when the view has no scene, else 1);
// the texture lists get one null entry per scene texture.
int FbxExpView_LoadTextures();
// Decodes the read pictures one at a time into textures and releases retired
// ones (game thread; the draw calls it).
void FbxExpView_UploadTextures();
// The same for the next read picture alone, so a load can spread the work
// over its frames: false once every picture is a texture (or failed), and
// while there is no device to draw with or off the game thread.
bool FbxExpView_UploadNextTexture();
void FbxExpView_SetSize(float width, float height, float fieldOfView);
// Mode 2 with 0 frames per key stores 1.
void FbxExpView_SetAnimMode(int32_t mode, int32_t framesPerKey);
const DxMatrix& FbxExpView_GetMatrix(FbxExpViewMatrix which);
void FbxExpView_SetMatrix(FbxExpViewMatrix which, const DxMatrix& matrix);

// Where the texture called name (as the scene file holds it) of a scene in
// folder is looked up, without extension: the name cut to 63 characters and
// its extension, "folder/name" with '\' as '/', always relative to the game
// data ("sky.png" in "bg\bg001" is "bg/bg001/sky", in an empty folder "sky").
std::string FbxExpView_TexturePath(const std::string& folder, const std::string& name);
// The folder part of a model path: the last component and the separators
// before it removed ("bg\bg001\bg.fbx" gives "bg\bg001").
std::string FbxExp_FolderOf(const std::string& path);
