// The converted 3D scene file, "<model path>.bin" (a stage's bg.fbx becomes
// bg.fbx.bin): its reader and its writer. All integers are 32-bit signed and
// reals 32-bit floats, little-endian, with no padding:
//
//   header       16  magic "fbxex" and a NUL (bytes after the NUL not compared)
//                 4  not read (0)
//                 4  texture count T
//   textures    128 x T  names (text ended by a NUL inside the field)
//   materials     8  section head: 4 bytes not read, count M
//               204 x M  name 128, first value, texture index (negative:
//                        none), diffuse, ambient, specular and emissive
//                        colours (4 reals each), specular power
//   nodes         8  section head, count N; then per node a 16-byte head:
//                        4 not read, kind (1 mesh, anything else a plain
//                        node), first child, next sibling (0 or less: none)
//                    and after a mesh's head its block:
//                        blend mode (1 additive), second value, matrix (16
//                        reals), vertex count V, V x 48-byte vertices
//                        (position, normal, colour RGBA, u, v), group count
//                        G, G x (material index, index count K, K indices)
//   animation     8  section head, count A; per track a key count K and
//                        K x 64-byte matrices; track k belongs to node k
//
// Bytes after the animation section are ignored.
//
// The reader trusts nothing the file says: every count is checked against the
// bytes left before anything is made for it, and a file that runs short
// leaves the scene empty. A group whose material index or any vertex index
// lies outside its table is dropped, a child or sibling link outside the node
// list or back to a node already in the tree counts as none (so the tree
// always ends), and every name is bounded by its field.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stage/fbx_scene.h"

constexpr char kFbxExpMagic[] = "fbxex";
constexpr size_t kFbxExpHeaderBytes = 24;
constexpr size_t kFbxExpNameBytes = 128;
constexpr size_t kFbxExpSectionHeadBytes = 8;
constexpr size_t kFbxExpMaterialBytes = 204;
constexpr size_t kFbxExpNodeHeadBytes = 16;
constexpr size_t kFbxExpVertexBytes = 48;
constexpr size_t kFbxExpKeyBytes = 64;
// What the reader appends to a model's path.
constexpr char kFbxExpFileSuffix[] = ".bin";

enum class FbxExpReadResult { Read, WrongMagic, Broken };

// Fills the scene from a block in memory, after what it holds (the caller
// empties it first when it should start empty). A block whose magic differs
// is not read; a block that breaks the format leaves the scene empty.
FbxExpReadResult FbxExpScene_ReadBlock(CFbxExp_Scene& scene, const uint8_t* data, size_t size);
// The same with the game's answer: 1 when read, 0 otherwise.
int FbxExpScene_LoadFromMemory(CFbxExp_Scene& scene, const void* block, size_t size);
// Empties the scene and fills it from the file at path (already ending in
// ".bin") read through the file layer. Always 1: a file that cannot be
// opened, is empty, has the wrong magic or is broken leaves the scene empty,
// and says so in the log.
int FbxExpScene_LoadFile(CFbxExp_Scene& scene, const char* path);

// The scene as a file, from its source vertices and groups; what the reader
// does not read is written as zeros.
std::vector<uint8_t> FbxExpScene_Write(const CFbxExp_Scene& scene);
