/*
 * Reads a figure from text, one command per line, and stops at the first error with its line
 * number. Figure_Read strips comments and passes each line to a Reader, which checks it and
 * appends to the Figure it points to. Names are resolved to indices at once, so a group, bone or
 * pose must be defined before the line that uses it, and bones must precede the first pose. A
 * figure passes only if it ends up with bones, shapes and a pose.
 */
#include "figure_file.h"

#include <cmath>
#include <sstream>

namespace {

// Bones longer or shapes larger than this are surely a typing slip.
constexpr double kLargest = 4096.0;
// Painting tells shapes apart by a 16-bit number.
constexpr size_t kMostShapes = 16000;

// Shared by all decimal numbers in the text, so positions and directions are held within -4096 to
// 4096 as well as sizes.
bool Finite(double value) { return std::isfinite(value) && std::fabs(value) <= kLargest; }

// The state of one reading. Each command returns true, or false through Fail once error is set,
// and it stores its result only after its checks have passed.
struct Reader {
    Figure* out = nullptr;
    std::string error;
    int line = 0;

    // Returns false so that a check can report and leave in one statement.
    bool Fail(const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    }

    bool Number(std::istringstream& in, double* value) { return in >> *value && Finite(*value); }

    bool Group(std::istringstream& in) {
        FigureGroup group;
        if (!(in >> group.name >> group.shades) || (group.shades != 3 && group.shades != 4))
            return Fail("group needs a name and 3 or 4 shades");
        if (out->FindGroup(group.name) >= 0) return Fail("group '" + group.name + "' is defined twice");
        out->groups.push_back(group);
        return true;
    }

    bool Bone(std::istringstream& in) {
        FigureBone bone;
        std::string parent, flag;
        if (!(in >> bone.name >> parent) || !Number(in, &bone.at) || !Number(in, &bone.length))
            return Fail("bone needs a name, a parent or -, where along it and a length");
        if (out->FindBone(bone.name) >= 0) return Fail("bone '" + bone.name + "' is defined twice");
        // The parent is looked up before this bone is added, so its index is always lower and a
        // bone cannot hang from itself. FigureBoxes_Attack relies on that order for its single
        // pass. A "-" skips the lookup and leaves the default parent.
        if (parent != "-" && (bone.parent = out->FindBone(parent)) < 0)
            return Fail("bone '" + parent + "' is not defined before '" + bone.name + "'");
        if (bone.at < 0.0 || bone.at > 1.0 || bone.length < 0.0) return Fail("bone must start 0..1 along its parent and not be negative");
        if (in >> flag) {
            if (flag != "back") return Fail("bone ends with 'back' or nothing, not '" + flag + "'");
            bone.back = true;
        }
        // Each pose holds one direction per bone, sized when the pose is read; a later bone would
        // have no direction in it.
        if (!out->poses.empty()) return Fail("bones come before the poses");
        out->bones.push_back(bone);
        return true;
    }

    // limb, ellipse and poly: a bone, a group and numbers.
    bool Shape(const std::string& word, std::istringstream& in) {
        FigureShape shape;
        std::string bone, group;
        if (out->shapes.size() == kMostShapes) return Fail("a figure holds at most " + std::to_string(kMostShapes) + " shapes");
        if (!(in >> bone >> group)) return Fail(word + " needs a bone and a group");
        if ((shape.bone = out->FindBone(bone)) < 0) return Fail("bone '" + bone + "' is not defined");
        if ((shape.group = out->FindGroup(group)) < 0) return Fail("group '" + group + "' is not defined");
        double value;
        while (Number(in, &value)) shape.values.push_back(value);
        // The loop ends at the end of the line or at a token it cannot take. With text still
        // unread eof is not set, and the line is refused.
        if (!in.eof()) return Fail(word + " has a bad number");
        const size_t count = shape.values.size();
        if (word == "limb") {
            shape.kind = FigureShapeKind::Limb;
            if (count != 2 || shape.values[0] <= 0 || shape.values[1] <= 0) return Fail("limb needs two widths above 0");
        } else if (word == "ellipse") {
            shape.kind = FigureShapeKind::Ellipse;
            if (count != 4 || shape.values[2] <= 0 || shape.values[3] <= 0) return Fail("ellipse needs u v and two radii above 0");
        } else {
            shape.kind = FigureShapeKind::Poly;
            // The numbers are pairs, so 6 make the smallest polygon of three points and 7 are
            // refused.
            if (count < 6 || count % 2) return Fail("poly needs at least three u v points");
        }
        out->shapes.push_back(shape);
        return true;
    }

    // pose <name> [like <pose>] root <x> <y> [<bone> <direction>]...; a
    // pose like another may leave out the root and keep the other's.
    bool Pose(std::istringstream& in) {
        std::string name, word;
        if (!(in >> name)) return Fail("pose needs a name and root x y");
        if (out->poses.count(name)) return Fail("pose '" + name + "' is defined twice");
        FigurePose pose;
        // Bones the line does not name keep direction 0, unless the pose is copied from another
        // below.
        pose.directions.assign(out->bones.size(), 0.0);
        in >> word;
        const bool like = word == "like";
        if (like) {
            std::string other;
            if (!(in >> other)) return Fail("pose like needs a pose");
            if (!out->poses.count(other)) return Fail("pose '" + other + "' is not defined");
            // Copies root and directions together, and the words that follow overwrite single
            // values. "pose b like a fore 30" differs from a only in the direction of fore.
            pose = out->poses.at(other);
            // At the end of the line a read leaves the string as it was, so without clearing it
            // the old word would be taken again.
            word.clear();
            in >> word;
        }
        if (word == "root") {
            if (!Number(in, &pose.rootX) || !Number(in, &pose.rootY)) return Fail("pose needs root x y");
            word.clear();
            in >> word;
        } else if (!like) {
            return Fail("pose needs root x y");
        }
        // An empty word marks the end of the line. A bone named twice takes its last direction.
        for (; !word.empty(); word.clear(), in >> word) {
            const int index = out->FindBone(word);
            if (index < 0) return Fail("bone '" + word + "' is not defined");
            if (!Number(in, &pose.directions[size_t(index)])) return Fail("bone '" + word + "' needs a direction");
        }
        // Tested before the insertion below, while the collection is still empty for the first
        // pose in the text.
        if (out->poses.empty()) out->firstPose = name;
        out->poses[name] = pose;
        return true;
    }

    // Words are matched exactly, including case, and an unknown one is an error rather than being
    // skipped.
    bool Command(const std::string& word, std::istringstream& in) {
        if (word == "group") return Group(in);
        if (word == "bone") return Bone(in);
        if (word == "limb" || word == "ellipse" || word == "poly") return Shape(word, in);
        if (word == "pose") return Pose(in);
        return Fail("unknown word '" + word + "'");
    }
};

}  // namespace

// Gives the index in reading order, or -1 when the name is unknown, which the reader uses both to
// resolve names and to find duplicates.
int Figure::FindBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

int Figure::FindGroup(const std::string& name) const {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == name) return int(i);
    return -1;
}

// The old content of out is dropped first. On failure out keeps whatever was read before the bad
// line, so callers must go by the result.
bool Figure_Read(const std::string& text, Figure* out, std::string* error) {
    *out = Figure{};
    Reader reader;
    reader.out = out;
    std::istringstream lines(text);
    std::string content;
    while (std::getline(lines, content)) {
        // Counted before blank and comment lines are passed over, so the number in an error
        // matches the text.
        ++reader.line;
        // Without a '#' find gives npos, and substr then keeps the whole line.
        std::istringstream in(content.substr(0, content.find('#')));
        std::string word;
        if (in >> word && !reader.Command(word, in)) {
            *error = reader.error;
            return false;
        }
    }
    if (out->bones.empty() || out->shapes.empty() || out->poses.empty()) {
        *error = "a figure needs bones, shapes and at least one pose";
        return false;
    }
    return true;
}
