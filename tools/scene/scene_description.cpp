/*
 * Turns a line-based text into an FbxExp scene of textures, materials, nodes, meshes and animation
 * keys. SceneDescription_Parse strips comments and hands the lines one by one to a Builder, which
 * splits them with Words and appends to the caller's scene. Names resolve only to things defined
 * on earlier lines, and shapes and keys attach to the latest node, so statement order matters.
 * Mesh data and animation tracks are completed after the last line. A mistake is thrown as a
 * ParseError, which becomes a message with its line number and leaves the scene empty.
 */
#include "scene_description.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

// Kept as a type of its own so that the parse loop turns only mistakes in the text into messages;
// other exceptions pass through to the caller.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Vec {
    float x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// Reads one statement word by word. Next is for optional words and reports the end of the line,
// while Word and Real treat a missing word as an error and name what was expected.
class Words {
public:
    explicit Words(const std::string& line) : m_in(line) {}
    bool Next(std::string* word) { return bool(m_in >> *word); }
    std::string Word(const char* what) {
        std::string word;
        if (!Next(&word)) throw ParseError(std::string("missing ") + what);
        return word;
    }
    // The whole word has to be a number. std::stof stops quietly at the first character it cannot
    // use, so for "1.5x" it uses 3 of 4 characters and the size comparison refuses it.
    float Real(const char* what) {
        const std::string word = Word(what);
        size_t used = 0;
        float value = 0.0f;
        try {
            value = std::stof(word, &used);
        } catch (const std::exception&) {
            // A word is at least one character long, so zero used characters makes the test below
            // fail for unreadable or out-of-range numbers as well.
            used = 0;
        }
        if (used != word.size()) throw ParseError(std::string("bad ") + what + " \"" + word + "\"");
        return value;
    }
    // Four numbers are required, alpha included. They are read in separate statements because the
    // order of the reads is the order in the text.
    FbxExpColour Colour() {
        FbxExpColour c;
        c.r = Real("red");
        c.g = Real("green");
        c.b = Real("blue");
        c.a = Real("alpha");
        return c;
    }

private:
    std::istringstream m_in;
};

struct ShapeStyle {
    // -1 stands for no material given, which Style refuses.
    int32_t material = -1;
    Vec at{0, 0, 0};
    FbxExpColour colour{1, 1, 1, 1};
    float repeatU = 1.0f;
    float repeatV = 1.0f;
};

// Holds the state needed while the text is read: name tables, the last child of each node and the
// keys. m_lastChild and m_keys run parallel to the scene's node list, so adding a node has to
// extend both.
class Builder {
public:
    // Node 0 is a root that the text does not declare; nodes without a parent option hang from it.
    // Its name is taken, so a node called "root" is refused as a duplicate, though "parent root"
    // works.
    explicit Builder(CFbxExp_Scene& scene) : m_scene(scene) {
        FbxExpScene_Clear(scene);
        AddNode("root", nullptr, std::make_unique<CFbxExp_Node>());
        m_keys.emplace_back();
    }

    // Runs one line whose comment is already cut off; a blank line does nothing. A throw can leave
    // the scene partly built, and the caller clears it.
    void Statement(const std::string& line) {
        Words words(line);
        std::string verb;
        if (!words.Next(&verb)) return;
        if (verb == "texture") Texture(words);
        else if (verb == "material") Material(words);
        else if (verb == "node") Node(words, std::make_unique<CFbxExp_Node>());
        else if (verb == "mesh") Node(words, std::make_unique<CFbxExp_Mesh>());
        else if (verb == "plane" || verb == "box" || verb == "quad") Shape(verb, words);
        else if (verb == "key") Key(words);
        else throw ParseError("unknown statement \"" + verb + "\"");
    }

    // Call once, after the last statement: meshes are derived from their complete vertex lists,
    // and a second call would append the tracks again.
    void Finish() {
        for (auto& node : m_scene.nodes)
            if (auto* mesh = dynamic_cast<CFbxExp_Mesh*>(node.get())) FbxExpMesh_Derive(*mesh);
        // Tracks up to the last node that has keys; nodes past them keep identity.
        size_t tracks = 0;
        // Tracks are matched to nodes by index, so gaps are filled with empty tracks. If only node
        // 2 of five has keys, tracks becomes 3 and tracks 0 and 1 have no keys.
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (!m_keys[i].empty()) tracks = i + 1;
        for (size_t i = 0; i < tracks; ++i) {
            auto track = std::make_unique<CFbxExp_AnimeNode>();
            track->index = int32_t(i);
            track->keys = m_keys[i];
            m_scene.anime.tracks.push_back(std::move(track));
        }
    }

private:
    static int32_t Find(const std::map<std::string, int32_t>& names, const std::string& name, const char* what) {
        const auto found = names.find(name);
        if (found == names.end()) throw ParseError(std::string("no ") + what + " \"" + name + "\"");
        return found->second;
    }
    // emplace leaves an existing entry alone and reports it, so a repeated name is an error and
    // not a redefinition. Textures, materials and nodes have separate tables and may share a name.
    static void Define(std::map<std::string, int32_t>& names, const std::string& name, int32_t index) {
        if (!names.emplace(name, index).second) throw ParseError("\"" + name + "\" given twice");
    }

    // The first word is the name materials refer to; the second is what the scene stores as the
    // texture's name.
    void Texture(Words& words) {
        const std::string name = words.Word("texture name");
        auto texture = std::make_unique<CFbxExp_Texture>();
        texture->index = int32_t(m_scene.textures.size());
        texture->name = words.Word("texture file");
        // The index is the position the texture gets from the push below, so nothing may be added
        // to the list in between.
        Define(m_textures, name, texture->index);
        m_scene.textures.push_back(std::move(texture));
    }

    // Options may follow in any order, and a later one replaces an earlier one of the same kind.
    // Diffuse starts as opaque white.
    void Material(Words& words) {
        auto material = std::make_unique<CFbxExp_Material>();
        material->name = words.Word("material name");
        material->material.diffuse = {1, 1, 1, 1};
        std::string option;
        while (words.Next(&option)) {
            FbxExpMaterialRecord& r = material->material;
            if (option == "texture") material->textureIndex = Find(m_textures, words.Word("texture"), "texture");
            else if (option == "diffuse") r.diffuse = words.Colour();
            else if (option == "ambient") r.ambient = words.Colour();
            else if (option == "specular") r.specular = words.Colour();
            else if (option == "emissive") r.emissive = words.Colour();
            else if (option == "power") r.power = words.Real("power");
            else throw ParseError("unknown material option \"" + option + "\"");
        }
        // Registered after its options are read, under the index that push_back is about to give
        // it.
        Define(m_materials, material->name, int32_t(m_scene.materials.size()));
        m_scene.materials.push_back(std::move(material));
    }

    // Appends the node and links it into its parent's child list, which runs from firstChild
    // through nextSibling in order of declaration. The caller adds the matching m_keys entry.
    void AddNode(const std::string& name, const CFbxExp_Node* parent, std::unique_ptr<CFbxExp_Node> node) {
        const int32_t index = int32_t(m_scene.nodes.size());
        Define(m_nodes, name, index);
        node->index = index;
        node->scene = &m_scene;
        if (parent) {
            const int32_t parentIndex = parent->index;
            // Zero can mean no child yet because node 0 is the root and is nobody's child. With a
            // as node 1 and b as node 2 under the root, a becomes firstChild, and b becomes the
            // nextSibling of a.
            if (m_lastChild[parentIndex] > 0) m_scene.nodes[size_t(m_lastChild[parentIndex])]->nextSibling = index;
            else m_scene.nodes[size_t(parentIndex)]->firstChild = index;
            m_lastChild[parentIndex] = index;
        }
        m_lastChild.push_back(0);
        m_scene.nodes.push_back(std::move(node));
    }

    // A parent must be declared earlier, and the node's own name is registered only after its
    // options, so links cannot form a cycle and a parent's index is lower than its child's.
    void Node(Words& words, std::unique_ptr<CFbxExp_Node> node) {
        const std::string name = words.Word("node name");
        int32_t parent = 0;
        std::string option;
        while (words.Next(&option)) {
            if (option == "parent") {
                parent = Find(m_nodes, words.Word("parent"), "node");
            } else if (option == "blend") {
                // The cast gives null for a plain node, which makes blend an error outside meshes.
                auto* mesh = dynamic_cast<CFbxExp_Mesh*>(node.get());
                const std::string mode = words.Word("blend mode");
                if (!mesh || (mode != "alpha" && mode != "add")) throw ParseError("bad blend \"" + mode + "\"");
                mesh->blendMode = mode == "add" ? 1 : 0;
            } else {
                throw ParseError("unknown node option \"" + option + "\"");
            }
        }
        AddNode(name, m_scene.nodes[size_t(parent)].get(), std::move(node));
        m_keys.emplace_back();
    }

    // Reads the options up to the end of the line, so a shape's sizes have to come before them.
    ShapeStyle Style(Words& words) {
        ShapeStyle style;
        std::string option;
        while (words.Next(&option)) {
            if (option == "material") {
                style.material = Find(m_materials, words.Word("material"), "material");
            } else if (option == "at") {
                style.at.x = words.Real("x");
                style.at.y = words.Real("y");
                style.at.z = words.Real("z");
            } else if (option == "colour") {
                style.colour = words.Colour();
            } else if (option == "uv") {
                style.repeatU = words.Real("u repeat");
                style.repeatV = words.Real("v repeat");
            } else {
                throw ParseError("unknown shape option \"" + option + "\"");
            }
        }
        if (style.material < 0) throw ParseError("a shape needs a material");
        return style;
    }

    // One rectangle from its corner at origin along the two edges, as seen
    // from the side the normal points to: two triangles.
    static void Face(CFbxExp_Mesh& mesh, CFbxExp_MaterialIndex& group, const ShapeStyle& style, Vec origin, Vec u,
                     Vec v, Vec normal) {
        // Indices count through the whole mesh, so a face starts at the vertices already there.
        // For the second face of a box in an empty mesh first is 4, and the triangles are 4, 5, 6
        // and 4, 6, 7.
        const int32_t first = int32_t(mesh.sourceVertices.size());
        const Vec corners[4] = {origin, origin + u, origin + u + v, origin + v};
        const float us[4] = {0, style.repeatU, style.repeatU, 0};
        // Texture coordinates run from 0 at origin to the repeat counts at the opposite corner, so
        // "uv 2 3" tiles the face twice along u and three times along v.
        const float vs[4] = {0, 0, style.repeatV, style.repeatV};
        for (int i = 0; i < 4; ++i) {
            // Faces do not share corners, because vertices at the same place need different
            // normals and texture coordinates.
            FbxExpSourceVertex vertex;
            const Vec p = corners[i] + style.at;
            vertex.x = p.x;
            vertex.y = p.y;
            vertex.z = p.z;
            vertex.nx = normal.x;
            vertex.ny = normal.y;
            vertex.nz = normal.z;
            vertex.r = style.colour.r;
            vertex.g = style.colour.g;
            vertex.b = style.colour.b;
            vertex.a = style.colour.a;
            vertex.u = us[i];
            vertex.v = vs[i];
            mesh.sourceVertices.push_back(vertex);
        }
        for (int corner : {0, 1, 2, 0, 2, 3}) group.indices.push_back(first + corner);
    }

    // Adds to the most recently declared node, which must be a mesh. Each shape gets a material
    // group of its own, even when the material repeats.
    void Shape(const std::string& kind, Words& words) {
        auto* mesh = dynamic_cast<CFbxExp_Mesh*>(m_scene.nodes.back().get());
        if (!mesh) throw ParseError(kind + " outside a mesh");
        // The sizes expected depend on the kind: a plane takes width and depth, a quad width and
        // height, a box width, height and depth.
        const float w = words.Real("width");
        const float h = kind == "plane" ? 0.0f : words.Real("height");
        const float d = kind == "quad" ? 0.0f : words.Real("depth");
        const ShapeStyle style = Style(words);
        auto group = std::make_unique<CFbxExp_MaterialIndex>();
        group->materialIndex = style.material;
        // Shapes are centred on x and z but stand on y = 0. A box 2 wide, 3 high and 4 deep spans
        // x -1 to 1, y 0 to 3 and z -2 to 2 before "at" moves it.
        const float x = w / 2, z = d / 2;
        if (kind == "plane") {
            Face(*mesh, *group, style, {-x, 0, -z}, {w, 0, 0}, {0, 0, d}, {0, 1, 0});
        } else if (kind == "quad") {
            Face(*mesh, *group, style, {-x, 0, 0}, {w, 0, 0}, {0, h, 0}, {0, 0, -1});
        } else {
            // Four sides and a top, with no face underneath. For positive sizes the normals point
            // along v cross u, as they do for the plane and the quad, so an added face needs its
            // edges in that order to keep the same winding.
            Face(*mesh, *group, style, {-x, 0, -z}, {w, 0, 0}, {0, h, 0}, {0, 0, -1});
            Face(*mesh, *group, style, {x, 0, z}, {-w, 0, 0}, {0, h, 0}, {0, 0, 1});
            Face(*mesh, *group, style, {-x, 0, z}, {0, 0, -d}, {0, h, 0}, {-1, 0, 0});
            Face(*mesh, *group, style, {x, 0, -z}, {0, 0, d}, {0, h, 0}, {1, 0, 0});
            Face(*mesh, *group, style, {-x, h, -z}, {w, 0, 0}, {0, 0, d}, {0, 1, 0});
        }
        mesh->groups.push_back(std::move(group));
    }

    // Appends one key to the latest node, or to the root if none is declared yet. Keys have no
    // time in the text; their order is the order of the lines.
    void Key(Words& words) {
        const float x = words.Real("x"), y = words.Real("y"), z = words.Real("z");
        float turn = 0.0f, scale = 1.0f;
        std::string option;
        while (words.Next(&option)) {
            if (option == "turn") turn = words.Real("turn");
            else if (option == "scale") scale = words.Real("scale");
            else throw ParseError("unknown key option \"" + option + "\"");
        }
        // Scale comes first, then the turn about the y axis in degrees, then the move, so the
        // position is neither scaled nor turned.
        const DxMatrix key = DxMatrix_Multiply(
            DxMatrix_Multiply(DxMatrix_Scaling(scale, scale, scale), DxMatrix_RotationAxis({0, 1, 0}, turn * kDegrees)),
            DxMatrix_Translation(x, y, z));
        m_keys.back().push_back(key);
    }

    // The nodes keep a pointer to this scene, so it must stay at the same address for as long as
    // they are used.
    CFbxExp_Scene& m_scene;
    std::map<std::string, int32_t> m_textures;
    std::map<std::string, int32_t> m_materials;
    std::map<std::string, int32_t> m_nodes;
    // Per node: its last child so far (0: none yet), and its keys.
    std::vector<int32_t> m_lastChild;
    std::vector<std::vector<DxMatrix>> m_keys;
};

}  // namespace

// Whatever out held before is discarded, even when parsing fails. out must not be null, while
// error may be.
bool SceneDescription_Parse(const std::string& text, CFbxExp_Scene* out, std::string* error) {
    Builder builder(*out);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            const size_t comment = line.find('#');
            // The cut is made before the words are split, so a name or file cannot contain '#'.
            if (comment != std::string::npos) line.resize(comment);
            builder.Statement(line);
        }
        builder.Finish();
    } catch (const ParseError& e) {
        if (error) *error = "line " + std::to_string(number) + ": " + e.what();
        FbxExpScene_Clear(*out);
        return false;
    }
    return true;
}
