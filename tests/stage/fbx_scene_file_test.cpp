// The converted scene file: what the writer writes reads back as the same
// scene, the format's corners read as the game reads them, and broken files
// give an empty scene without reading outside the block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "files/byte_order.h"
#include "scene_fixtures.h"

namespace {

// Offsets inside a file written from kTwoMeshTree's first parts.
constexpr size_t kTextureCount = 20;

CFbxExp_Scene Read(const std::vector<uint8_t>& bytes, FbxExpReadResult expected = FbxExpReadResult::Read) {
    CFbxExp_Scene scene;
    EXPECT_EQ(FbxExpScene_ReadBlock(scene, bytes.data(), bytes.size()), expected);
    return scene;
}

// Both at() and the cast to a reference throw for a node that is absent or no mesh, which fails
// the test instead of reading a wrong object.
const CFbxExp_Mesh& MeshAt(const CFbxExp_Scene& scene, size_t node) {
    return dynamic_cast<const CFbxExp_Mesh&>(*scene.nodes.at(node));
}

TEST(FbxSceneFileTest, EachFixtureReadsBackAsTheSceneThatWasWritten) {
    for (const char* description : {kTwoMeshTree, kEmptyMesh}) {
        const CFbxExp_Scene written = SceneFrom(description);
        const std::vector<uint8_t> bytes = FbxExpScene_Write(written);
        const CFbxExp_Scene read = Read(bytes);
        // Equal bytes alone would miss a field that writer and reader both lose, so the fields
        // below are also compared with the scene built in memory.
        EXPECT_EQ(FbxExpScene_Write(read), bytes) << "write, read, write gives the same bytes";
        ASSERT_EQ(read.nodes.size(), written.nodes.size());
        for (size_t i = 0; i < read.nodes.size(); ++i) {
            EXPECT_EQ(read.nodes[i]->kind, written.nodes[i]->kind) << i;
            EXPECT_EQ(read.nodes[i]->index, int32_t(i));
            EXPECT_EQ(read.nodes[i]->firstChild, written.nodes[i]->firstChild) << i;
            EXPECT_EQ(read.nodes[i]->nextSibling, written.nodes[i]->nextSibling) << i;
            if (read.nodes[i]->kind != 1) continue;
            EXPECT_EQ(MeshAt(read, i).sourceVertices, MeshAt(written, i).sourceVertices) << i;
            EXPECT_EQ(MeshAt(read, i).blendMode, MeshAt(written, i).blendMode) << i;
        }
        ASSERT_EQ(read.materials.size(), written.materials.size());
        for (size_t i = 0; i < read.materials.size(); ++i) {
            EXPECT_EQ(read.materials[i]->name, written.materials[i]->name);
            EXPECT_EQ(read.materials[i]->textureIndex, written.materials[i]->textureIndex);
            EXPECT_EQ(read.materials[i]->material, written.materials[i]->material);
        }
        ASSERT_EQ(read.anime.tracks.size(), written.anime.tracks.size());
        for (size_t i = 0; i < read.anime.tracks.size(); ++i) {
            const std::vector<DxMatrix>& keys = read.anime.tracks[i]->keys;
            ASSERT_EQ(keys.size(), written.anime.tracks[i]->keys.size()) << "track " << i;
            for (size_t k = 0; k < keys.size(); ++k)
                EXPECT_EQ(0, std::memcmp(keys[k].m, written.anime.tracks[i]->keys[k].m, sizeof keys[k].m));
        }
    }
}

TEST(FbxSceneFileTest, TheFormatsCornersReadAsTheGameReadsThem) {
    const CFbxExp_Scene tree = Read(FileFrom(kTwoMeshTree));
    EXPECT_EQ(tree.textures.at(0)->name, "sky.png");
    EXPECT_EQ(tree.textures.at(0)->index, 0);
    EXPECT_EQ(MeshAt(tree, 2).blendMode, 1);
    EXPECT_EQ(MeshAt(tree, 3).blendMode, 0);
    EXPECT_EQ(tree.anime.tracks.at(4)->keys.size(), 3u) << "a 3-key track";

    std::vector<uint8_t> junk = FileFrom(kTwoMeshTree);
    // The magic and its NUL take the first 6 of the field's 16 bytes; the junk fills the other 10.
    std::memcpy(junk.data() + 6, "junk-here!", 10);
    EXPECT_EQ(Read(junk).nodes.size(), tree.nodes.size()) << "bytes after the magic's NUL are not compared";

    std::vector<uint8_t> noTextures = FileFrom("material m\nmesh card\nquad 1 1 material m\n");
    // The texture count sits at offset 20 and takes 4 bytes, so with no names after it the
    // materials begin at 24.
    EXPECT_EQ(Le_ReadU32(noTextures.data() + kTextureCount), 0u);
    const CFbxExp_Scene untextured = Read(noTextures);
    ASSERT_EQ(untextured.materials.size(), 1u) << "with T = 0 the materials start at offset 24";
    EXPECT_EQ(untextured.materials[0]->name, "m");

    const CFbxExp_Scene empty = Read(FileFrom(kEmptyMesh));
    EXPECT_TRUE(MeshAt(empty, 1).groups.empty()) << "a mesh with G = 0 reads";

    const CFbxExp_Scene seven = Read(SevenIndexFile());
    EXPECT_EQ(MeshAt(seven, 1).indexLists.at(0).indices.size(), 7u);

    std::vector<uint8_t> trailing = FileFrom(kTwoMeshTree);
    trailing.insert(trailing.end(), 100, 0xEE);
    EXPECT_EQ(FbxExpScene_Write(Read(trailing)), FileFrom(kTwoMeshTree)) << "trailing bytes are ignored";
}

TEST(FbxSceneFileTest, KindsOtherThanOneArePlainNodesWithNothingAfterTheirHead) {
    // Node 1 of a two-plain-node scene; its kind word sits 4 bytes into its head.
    const std::vector<uint8_t> base = FileFrom("node a\nnode b\n");
    // With no textures and no materials, the file is a header, an empty material section and the
    // node section. Past the node section's head and the root's head comes node 1, whose kind is 4
    // bytes in.
    const size_t nodes = kFbxExpHeaderBytes + kFbxExpSectionHeadBytes;
    const size_t kindOfNode1 = nodes + kFbxExpSectionHeadBytes + kFbxExpNodeHeadBytes + 4;
    for (int32_t kind : {0, 2, -1}) {
        std::vector<uint8_t> bytes = base;
        Le_WriteU32(bytes.data() + kindOfNode1, uint32_t(kind));
        const CFbxExp_Scene scene = Read(bytes);
        // Node 2 is still found right after node 1's head, so another kind takes no mesh data from
        // the block. It is stored as 0 whatever the file said.
        ASSERT_EQ(scene.nodes.size(), 3u) << kind;
        EXPECT_EQ(scene.nodes[1]->kind, 0) << kind;
        EXPECT_EQ(dynamic_cast<const CFbxExp_Mesh*>(scene.nodes[1].get()), nullptr) << kind;
    }
}

TEST(FbxSceneFileTest, AWrongMagicGivesAnEmptySceneThatStillCountsAsLoaded) {
    std::vector<uint8_t> bytes = FileFrom(kTwoMeshTree);
    bytes[0] = 'F';
    CFbxExp_Scene scene = SceneFrom(kTwoMeshTree);
    EXPECT_EQ(FbxExpScene_LoadFromMemory(scene, bytes.data(), bytes.size()), 0);
    const std::vector<uint8_t> unterminated(16, 'x');
    CFbxExp_Scene other;
    EXPECT_EQ(FbxExpScene_ReadBlock(other, unterminated.data(), unterminated.size()), FbxExpReadResult::WrongMagic);
    EXPECT_TRUE(FbxExpScene_IsEmpty(other));
}

TEST(FbxSceneFileTest, EveryShortenedFileGivesAnEmptyScene) {
    const std::vector<uint8_t> whole = FileFrom(kTwoMeshTree);
    for (size_t size = 0; size < whole.size(); ++size) {
        // A copy of exactly that size, so a read past it is a read out of bounds.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
        // The scene starts with nodes in it, so an empty one afterwards shows that the failed read
        // cleared it. That is checked for the Broken result.
        CFbxExp_Scene scene = SceneFrom(kEmptyMesh);
        const FbxExpReadResult result = FbxExpScene_ReadBlock(scene, cut.data(), cut.size());
        EXPECT_NE(result, FbxExpReadResult::Read) << size;
        if (result == FbxExpReadResult::Broken) {
            EXPECT_TRUE(FbxExpScene_IsEmpty(scene)) << size;
        }
    }
}

TEST(FbxSceneFileTest, CountsBeyondTheBytesLeftBreakTheFileBeforeAnythingIsMade) {
    const std::vector<uint8_t> base = FileFrom(kTwoMeshTree);
    // The fixture has one texture, so one name lies between the header and the material section. A
    // section's count is 4 bytes into its head, and the node section follows the three material
    // records.
    const size_t materials = kFbxExpHeaderBytes + kFbxExpNameBytes;
    // A count has to be held against the bytes left before it sizes anything: -1 turns into
    // 4294967295 if taken as unsigned, and a large count times the record size could wrap to a
    // small number in 32 bits.
    const struct {
        const char* what;
        size_t offset;
        int32_t value;
    } cases[] = {
        {"texture count", kTextureCount, std::numeric_limits<int32_t>::max()},
        {"negative texture count", kTextureCount, -1},
        {"material count", materials + 4, 1 << 24},
        {"node count", materials + kFbxExpSectionHeadBytes + 3 * kFbxExpMaterialBytes + 4, 0x10000000},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = base;
        Le_WriteU32(bytes.data() + c.offset, uint32_t(c.value));
        EXPECT_TRUE(FbxExpScene_IsEmpty(Read(bytes, FbxExpReadResult::Broken))) << c.what;
    }
}

TEST(FbxSceneFileTest, IndicesOutsideTheirTablesCountAsAbsent) {
    CFbxExp_Scene scene = SceneFrom(kTwoMeshTree);
    auto& glow = static_cast<CFbxExp_Mesh&>(*scene.nodes[2]);
    auto& pane = static_cast<CFbxExp_Mesh&>(*scene.nodes[3]);
    glow.groups[0]->materialIndex = 9;
    // The size itself is the first index out of range: with n vertices the last good one is n - 1,
    // so a bound written with > in place of >= would be caught here.
    pane.groups[0]->indices[4] = int32_t(pane.sourceVertices.size());
    scene.nodes[4]->nextSibling = 77;
    // Node 5 lies below node 1, so this link would close a loop and a walk over the children would
    // not end.
    scene.nodes[5]->firstChild = 1;
    const CFbxExp_Scene read = Read(FbxExpScene_Write(scene));
    EXPECT_TRUE(MeshAt(read, 2).groups.empty()) << "a material index past the materials drops the group";
    EXPECT_TRUE(MeshAt(read, 3).groups.empty()) << "a vertex index past the vertices drops the group";
    // Zero and below both mean no link, since node 0 is the root and cannot be a child or a
    // sibling.
    EXPECT_LE(read.nodes[4]->nextSibling, 0) << "a sibling past the nodes is none";
    EXPECT_LE(read.nodes[5]->firstChild, 0) << "a link back up the tree is cut, so the walk ends";
    EXPECT_EQ(read.nodes[1]->firstChild, 2) << "good links stay";
}

TEST(FbxSceneFileTest, NamesAreBoundedByTheirFieldAndLoseTheirLeadingSlashes) {
    CFbxExp_Scene scene = SceneFrom(kTwoMeshTree);
    scene.textures[0]->name = "//bg/sky.png";
    // The 200 characters come back cut to the field's size less one, as the last byte is kept for
    // a NUL. The reader does not rely on that NUL: further down, a field full of z comes back at
    // its whole width.
    scene.materials[0]->name = std::string(200, 'n');
    const CFbxExp_Scene read = Read(FbxExpScene_Write(scene));
    EXPECT_EQ(read.textures[0]->name, "bg/sky.png");
    EXPECT_EQ(read.materials[0]->name, std::string(kFbxExpNameBytes - 1, 'n'));

    std::vector<uint8_t> bytes = FileFrom(kTwoMeshTree);
    std::memset(bytes.data() + kFbxExpHeaderBytes, 'z', kFbxExpNameBytes);
    EXPECT_EQ(Read(bytes).textures[0]->name, std::string(kFbxExpNameBytes, 'z')) << "a field without a NUL";
}

TEST(FbxSceneFileTest, DeviceVerticesPackColoursAndTurnV) {
    // The component times 255 is cut to a whole number and its low 8 bits are kept, with no
    // clamping: 0.5 gives 127.5, so 127; 1.5 gives 382, and 382 - 256 is 126; -1 gives -255, whose
    // low byte is 1. NaN and 1e30 have no int32 value, and converting them directly would be
    // undefined in C++, so they are expected to give 0.
    const struct {
        float component;
        uint32_t packed;
    } cases[] = {{1.0f, 255}, {0.5f, 127}, {1.5f, 126}, {0.0f, 0}, {-1.0f, 1}, {NAN, 0}, {1e30f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FbxExp_PackColour(c.component, 0, 0, 0), c.packed << 16) << c.component;
    EXPECT_EQ(FbxExp_PackColour(0.0f, 1.0f, 0.5f, 1.5f), 126u << 24 | 255u << 8 | 127u);

    CFbxExp_Mesh mesh;
    FbxExpSourceVertex vertex;
    vertex.v = 0.25f;
    vertex.u = 0.5f;
    mesh.sourceVertices.push_back(vertex);
    // The derive fills vertices from sourceVertices. It turns v into 1 - v, so 0.25 becomes 0.75,
    // and keeps u.
    FbxExpMesh_Derive(mesh);
    EXPECT_EQ(mesh.vertices.at(0).v, 0.75f);
    EXPECT_EQ(mesh.vertices.at(0).u, 0.5f);
}

}  // namespace
