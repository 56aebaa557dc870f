/*
 * Parses and writes the binary scene in one fixed order of sections: textures, materials, nodes,
 * animation. The reading steps share one ByteReader, whose failed state is checked at the close of
 * each section, so single reads go unchecked. Materials must come before nodes, because mesh
 * groups are checked against the material table. Once the sections are read, the links are tidied
 * over the finished node list; a failure in a section empties the scene instead. The writer works
 * from the source vertices and groups, not from the derived ones.
 */
#include "stage/fbx_scene_file.h"

#include <cstring>
#include <string_view>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "platform/os/log.h"

namespace {
constexpr size_t kGroupHeadBytes = 8;

// Reads a count and checks that count entries of at least minBytes each fit
// in what is left; -1 (the reader failed) when they cannot.
int32_t ReadCount(ByteReader& in, size_t minBytes) {
    const int32_t count = in.LeI32();
    // The product is taken in 64 bits: 100,000,000 vertices of 48 bytes make 4,800,000,000, which
    // would wrap in 32 bits and could pass the test.
    if (in.Failed() || count < 0 || uint64_t(count) * minBytes > in.Remaining()) {
        in.Fail();
        return -1;
    }
    return count;
}

int32_t ReadSectionCount(ByteReader& in, size_t minBytes) {
    in.Skip(4);
    return ReadCount(in, minBytes);
}

// The result owns its text, as the block is freed after loading. A name of nothing but slashes
// becomes empty.
std::string ReadName(ByteReader& in) {
    std::string_view name = in.Text(kFbxExpNameBytes);
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return std::string(name);
}

FbxExpColour ReadColour(ByteReader& in) {
    FbxExpColour c;
    c.r = in.LeF32();
    c.g = in.LeF32();
    c.b = in.LeF32();
    c.a = in.LeF32();
    return c;
}

DxMatrix ReadMatrix(ByteReader& in) {
    DxMatrix m;
    for (float& value : m.m) value = in.LeF32();
    return m;
}

bool ReadTextures(ByteReader& in, CFbxExp_Scene& scene) {
    in.Seek(20);
    const int32_t count = ReadCount(in, kFbxExpNameBytes);
    for (int32_t i = 0; i < count; ++i) {
        auto texture = std::make_unique<CFbxExp_Texture>();
        texture->index = i;
        texture->name = ReadName(in);
        scene.textures.push_back(std::move(texture));
    }
    return !in.Failed();
}

bool ReadMaterials(ByteReader& in, CFbxExp_Scene& scene) {
    // Each record has a fixed size, 128 + 4 + 4 + 64 + 4 = 204 bytes, so this one check covers the
    // whole loop.
    const int32_t count = ReadSectionCount(in, kFbxExpMaterialBytes);
    for (int32_t i = 0; i < count; ++i) {
        auto material = std::make_unique<CFbxExp_Material>();
        material->name = ReadName(in);
        material->firstValue = in.LeI32();
        material->textureIndex = in.LeI32();
        FbxExpMaterialRecord& record = material->material;
        record.diffuse = ReadColour(in);
        record.ambient = ReadColour(in);
        record.specular = ReadColour(in);
        record.emissive = ReadColour(in);
        record.power = in.LeF32();
        scene.materials.push_back(std::move(material));
    }
    return !in.Failed();
}

// One bad index rejects the whole group, since a draw with it would reach outside the vertices; a
// group without indices passes.
bool GroupFits(const CFbxExp_MaterialIndex& group, size_t materialCount, size_t vertexCount) {
    if (group.materialIndex < 0 || size_t(group.materialIndex) >= materialCount) return false;
    for (int32_t index : group.indices)
        if (index < 0 || size_t(index) >= vertexCount) return false;
    return true;
}

bool ReadMesh(ByteReader& in, CFbxExp_Mesh& mesh, size_t materialCount) {
    mesh.blendMode = in.LeI32();
    mesh.secondValue = in.LeI32();
    mesh.matrix = ReadMatrix(in);
    const int32_t vertexCount = ReadCount(in, kFbxExpVertexBytes);
    // A failed count is -1, which as a size_t would be enormous, so it becomes 0 here.
    mesh.sourceVertices.resize(size_t(vertexCount > 0 ? vertexCount : 0));
    for (FbxExpSourceVertex& v : mesh.sourceVertices) {
        for (float* field : {&v.x, &v.y, &v.z, &v.nx, &v.ny, &v.nz, &v.r, &v.g, &v.b, &v.a, &v.u, &v.v})
            *field = in.LeF32();
    }
    const int32_t groupCount = ReadCount(in, kGroupHeadBytes);
    // The group count check covered just the 8-byte heads; the indices can still run short, hence
    // the test of the reader in each round.
    for (int32_t g = 0; g < groupCount && !in.Failed(); ++g) {
        auto group = std::make_unique<CFbxExp_MaterialIndex>();
        group->materialIndex = in.LeI32();
        const int32_t indexCount = ReadCount(in, 4);
        group->indices.resize(size_t(indexCount > 0 ? indexCount : 0));
        for (int32_t& index : group->indices) index = in.LeI32();
        // The indices are consumed before the check, so dropping a group leaves the reader at the
        // next one.
        if (GroupFits(*group, materialCount, mesh.sourceVertices.size())) mesh.groups.push_back(std::move(group));
    }
    if (in.Failed()) return false;
    // Comes after the groups are settled, because it makes one index list per kept group.
    FbxExpMesh_Derive(mesh);
    return true;
}

bool ReadNodes(ByteReader& in, CFbxExp_Scene& scene) {
    const int32_t count = ReadSectionCount(in, kFbxExpNodeHeadBytes);
    for (int32_t i = 0; i < count && !in.Failed(); ++i) {
        in.Skip(4);
        const int32_t kind = in.LeI32();
        std::unique_ptr<CFbxExp_Node> node;
        // The kind decides the class, so it is read before the node is made. A kind such as 7
        // gives a plain node whose own kind stays 0.
        if (kind == 1) node = std::make_unique<CFbxExp_Mesh>();
        else node = std::make_unique<CFbxExp_Node>();
        node->scene = &scene;
        node->index = i;
        node->firstChild = in.LeI32();
        node->nextSibling = in.LeI32();
        if (kind == 1 && !ReadMesh(in, static_cast<CFbxExp_Mesh&>(*node), scene.materials.size())) return false;
        scene.nodes.push_back(std::move(node));
    }
    return !in.Failed();
}

bool ReadAnime(ByteReader& in, CFbxExp_Scene& scene) {
    const int32_t count = ReadSectionCount(in, 4);
    for (int32_t k = 0; k < count && !in.Failed(); ++k) {
        auto track = std::make_unique<CFbxExp_AnimeNode>();
        track->index = k;
        const int32_t keyCount = ReadCount(in, kFbxExpKeyBytes);
        track->keys.resize(size_t(keyCount > 0 ? keyCount : 0));
        for (DxMatrix& key : track->keys) key = ReadMatrix(in);
        // A track without keys is added too, so later tracks keep the numbers of their nodes.
        scene.anime.tracks.push_back(std::move(track));
    }
    return !in.Failed();
}

// Walks the tree from node 0 and cuts every link that leaves the node list or
// reaches a node already in the tree, so that each node has one parent and
// the draw's walk always ends.
void CutBadLinks(CFbxExp_Scene& scene) {
    const size_t count = scene.nodes.size();
    if (count == 0) return;
    std::vector<uint8_t> seen(count, 0);
    // Nodes whose children are still to be walked. Nodes that the walk does not reach keep their
    // links as read.
    std::vector<size_t> open{0};
    seen[0] = 1;
    auto usable = [&](int32_t link) { return link > 0 && size_t(link) < count && !seen[size_t(link)]; };
    while (!open.empty()) {
        CFbxExp_Node& parent = *scene.nodes[open.back()];
        open.pop_back();
        // Points at the link field itself, first the parent's and then each sibling's, so a cut is
        // written in place. If node 1 names sibling 2 and 2 names 1, the link in 2 becomes -1.
        int32_t* link = &parent.firstChild;
        while (*link > 0) {
            if (!usable(*link)) {
                *link = -1;
                break;
            }
            CFbxExp_Node& child = *scene.nodes[size_t(*link)];
            // Marked when linked, not when popped, so a second link to it is refused even while it
            // waits.
            seen[size_t(child.index)] = 1;
            open.push_back(size_t(child.index));
            link = &child.nextSibling;
        }
    }
}

void WriteColour(ByteWriter& out, const FbxExpColour& c) {
    out.LeF32(c.r);
    out.LeF32(c.g);
    out.LeF32(c.b);
    out.LeF32(c.a);
}

void WriteMatrix(ByteWriter& out, const DxMatrix& m) {
    for (float value : m.m) out.LeF32(value);
}

// The order has to match ReadMesh field by field. Groups dropped at reading are gone from here
// too, so a file that had such groups comes out shorter.
void WriteMesh(ByteWriter& out, const CFbxExp_Mesh& mesh) {
    out.LeI32(mesh.blendMode);
    out.LeI32(mesh.secondValue);
    WriteMatrix(out, mesh.matrix);
    out.LeI32(int32_t(mesh.sourceVertices.size()));
    for (const FbxExpSourceVertex& v : mesh.sourceVertices)
        for (float field : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.r, v.g, v.b, v.a, v.u, v.v}) out.LeF32(field);
    out.LeI32(int32_t(mesh.groups.size()));
    for (const auto& group : mesh.groups) {
        out.LeI32(group->materialIndex);
        out.LeI32(int32_t(group->indices.size()));
        for (int32_t index : group->indices) out.LeI32(index);
    }
}
}  // namespace

// The length check comes first because strcmp would run past a block without a NUL.
FbxExpReadResult FbxExpScene_ReadBlock(CFbxExp_Scene& scene, const uint8_t* data, size_t size) {
    // The magic is compared as text: it ends at the block's first NUL.
    if (!data || strnlen(reinterpret_cast<const char*>(data), size) == size ||
        std::strcmp(reinterpret_cast<const char*>(data), kFbxExpMagic) != 0)
        return FbxExpReadResult::WrongMagic;
    // Emptied after the magic check, so a block of another kind leaves the old scene in place.
    FbxExpScene_Clear(scene);
    ByteReader in(data, size);
    const bool read = ReadTextures(in, scene) && ReadMaterials(in, scene) && ReadNodes(in, scene) &&
                      ReadAnime(in, scene);
    if (!read) {
        FbxExpScene_Clear(scene);
        return FbxExpReadResult::Broken;
    }
    // Needs the finished node list, as links may name nodes that come later in the file.
    CutBadLinks(scene);
    return FbxExpReadResult::Read;
}

int FbxExpScene_LoadFromMemory(CFbxExp_Scene& scene, const void* block, size_t size) {
    return FbxExpScene_ReadBlock(scene, static_cast<const uint8_t*>(block), size) == FbxExpReadResult::Read ? 1 : 0;
}

int FbxExpScene_LoadFile(CFbxExp_Scene& scene, const char* path) {
    // Done here as well, since a wrong magic makes ReadBlock return before it clears.
    FbxExpScene_Clear(scene);
    CDxFile file;
    if (!path || !file.Open(path)) {
        Log_Line("3D scene %s cannot be opened; the scene stays empty", path ? path : "(none)");
        return 1;
    }
    if (!file.Read(nullptr, 0, 0)) {
        Log_Line("3D scene %s cannot be read; the scene stays empty", path);
        return 1;
    }
    const uint32_t size = file.GetTransferred();
    void* data = file.TakeData();
    if (!data || size == 0) {
        Log_Line("3D scene %s is empty", path);
    } else {
        switch (FbxExpScene_ReadBlock(scene, static_cast<const uint8_t*>(data), size)) {
        case FbxExpReadResult::Read: break;
        case FbxExpReadResult::WrongMagic: Log_Line("3D scene %s is not a converted scene file", path); break;
        case FbxExpReadResult::Broken: Log_Line("3D scene %s is cut short or broken; the scene stays empty", path); break;
        }
    }
    // The scene holds its own copies by now. This line serves the empty and failed cases as well
    // as success.
    FileArchiver_FreeData(data);
    return 1;
}

std::vector<uint8_t> FbxExpScene_Write(const CFbxExp_Scene& scene) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.Text(kFbxExpMagic, 16);
    out.LeI32(0);
    out.LeI32(int32_t(scene.textures.size()));
    for (const auto& texture : scene.textures) out.Text(texture->name, kFbxExpNameBytes);
    out.LeI32(0);
    out.LeI32(int32_t(scene.materials.size()));
    for (const auto& material : scene.materials) {
        out.Text(material->name, kFbxExpNameBytes);
        out.LeI32(material->firstValue);
        out.LeI32(material->textureIndex);
        const FbxExpMaterialRecord& record = material->material;
        for (const FbxExpColour* colour : {&record.diffuse, &record.ambient, &record.specular, &record.emissive})
            WriteColour(out, *colour);
        out.LeF32(record.power);
    }
    out.LeI32(0);
    out.LeI32(int32_t(scene.nodes.size()));
    for (const auto& node : scene.nodes) {
        // The object's class, not its kind field, decides, so a 1 is written exactly when a mesh
        // block follows.
        const auto* mesh = dynamic_cast<const CFbxExp_Mesh*>(node.get());
        out.LeI32(0);
        out.LeI32(mesh ? 1 : 0);
        out.LeI32(node->firstChild);
        out.LeI32(node->nextSibling);
        if (mesh) WriteMesh(out, *mesh);
    }
    out.LeI32(0);
    out.LeI32(int32_t(scene.anime.tracks.size()));
    for (const auto& track : scene.anime.tracks) {
        out.LeI32(int32_t(track->keys.size()));
        for (const DxMatrix& key : track->keys) WriteMatrix(out, key);
    }
    return bytes;
}
