/*
 * Carries out the figure words of a description, reading their arguments from the caller's stream
 * and keeping what later words need. Reading a figure gives it a run of palette indices and makes
 * it the current one, which tints, poses and colour parts then refer to. A painted picture is
 * remembered by number with its figure and pose, so boxes and repaints can be worked out from the
 * pose instead of the pixels. Portrait and talk face poses are stored the same way and painted at
 * the end, when the caller has a palette to give.
 */
#include "figure_words.h"

#include <filesystem>
#include <fstream>

namespace {

// Both halves must be used up to their last character: "3/4" gives 3 and 4, while "3/4x" fails as
// the second stream is not at its end. "5/4" fails the range check, and a zero m is refused
// because the caller divides by it.
bool ReadFraction(const std::string& text, int* k, int* m) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    std::istringstream top(text.substr(0, slash)), bottom(text.substr(slash + 1));
    return top >> *k && bottom >> *m && top.eof() && bottom.eof() && *m > 0 && *k >= 0 && *k <= *m;
}

}  // namespace

// The figure is added to the list last, so one that cannot be read or laid out does not become the
// current figure.
bool FigureWords::UseFigure(std::istringstream& in, const std::string& folder, std::string* error) {
    std::string file;
    if (!(in >> file)) return (*error = "figure needs a file name"), false;
    std::ifstream stream(std::filesystem::path(folder) / file);
    if (!stream) return (*error = "cannot read " + file), false;
    std::stringstream text;
    text << stream.rdbuf();
    // Held by pointer because Posed entries keep the address of their figure, which must not move
    // when figures_ grows.
    auto loaded = std::make_unique<Loaded>();
    if (!Figure_Read(text.str(), &loaded->figure, error)) {
        *error = file + " " + *error;
        return false;
    }
    // The edge entries are shared by the figures, so they are set aside once, ahead of the first
    // figure's run. If the highest colour index noted was 20, they start at 21 and the run at 21 +
    // kFigureEdgeCount. Zero can mean "not set aside yet" because nextIndex_ starts at 1 and does
    // not fall below it.
    if (edgeFirst_ == 0) {
        edgeFirst_ = nextIndex_;
        nextIndex_ += kFigureEdgeCount;
    }
    if (!FigurePalette_Lay(loaded->figure, nextIndex_, edgeFirst_, &loaded->layout))
        return (*error = file + " has more colour groups than the palette holds"), false;
    // The next figure's run starts where this one ends.
    nextIndex_ = loaded->layout.end;
    figures_.push_back(std::move(loaded));
    return true;
}

// Looks for the group in the current figure alone, so an earlier figure has to be tinted before
// the next one is read.
bool FigureWords::Tint(std::istringstream& in, std::vector<std::array<BmpCutPalette, 2>>* colours, std::string* error) {
    int set, r, g, b;
    std::string group;
    // The colours are read as int so that 300 is refused here instead of wrapping when narrowed to
    // a byte below.
    if (!(in >> set >> group >> r >> g >> b) || set < 0 || size_t(set) >= colours->size() || r < 0 || g < 0 || b < 0 ||
        r > 255 || g > 255 || b > 255)
        return (*error = "tint needs a colour set, a group and red, green, blue 0-255"), false;
    if (figures_.empty()) return (*error = "tint needs a figure"), false;
    const Loaded& current = *figures_.back();
    const int index = current.figure.FindGroup(group);
    if (index < 0) return (*error = "group '" + group + "' is not in the figure"), false;
    // Both palettes of the set take the same base colour.
    for (BmpCutPalette& palette : (*colours)[size_t(set)])
        FigurePalette_Tint(current.layout, index, uint8_t(r), uint8_t(g), uint8_t(b), &palette);
    return true;
}

// Reads from figures_.back(), so callers check first that a figure is loaded.
bool FigureWords::FindPose(std::istringstream& in, FigurePose* pose, std::string* error) const {
    std::string name;
    if (!(in >> name)) return (*error = "a pose name is missing"), false;
    const auto& poses = figures_.back()->figure.poses;
    if (!poses.count(name)) return (*error = "pose '" + name + "' is not in the figure"), false;
    *pose = poses.at(name);
    return true;
}

// A tween reads its second pose and fraction after the first pose: "tween a b 1/4" paints the pose
// a quarter of the way from a to b.
bool FigureWords::Picture(int number, const std::string& kind, std::istringstream& in, IndexPicture* picture,
                          std::string* error) {
    if (figures_.empty()) return (*error = "picture " + kind + " needs a figure"), false;
    Posed posed{figures_.back().get(), {}};
    if (!FindPose(in, &posed.pose, error)) return false;
    if (kind == "tween") {
        FigurePose to;
        std::string fraction;
        int k = 0, m = 1;
        if (!FindPose(in, &to, error)) return false;
        if (!(in >> fraction) || !ReadFraction(fraction, &k, &m)) return (*error = "tween needs k/m with 0 <= k <= m"), false;
        posed.pose = FigurePose_Tween(posed.pose, to, double(k) / double(m));
    }
    *picture = FigurePaint_Indices(posed.loaded->figure, posed.pose, posed.loaded->layout);
    if (picture->width == 0) return (*error = "the figure is too large to paint"), false;
    // Noted only after the painting worked; a number used again takes the new pose. The blended
    // pose of a tween is stored, so its boxes match what was painted.
    posed_[number] = posed;
    return true;
}

// Ties the pose to the figure current now; figures read later do not change it, and a second
// portrait word replaces it.
bool FigureWords::Portrait(std::istringstream& in, std::string* error) {
    if (figures_.empty()) return (*error = "portrait needs a figure"), false;
    portrait_.loaded = figures_.back().get();
    return FindPose(in, &portrait_.pose, error);
}

bool FigureWords::TalkFace(std::istringstream& in, std::string* error) {
    if (figures_.empty()) return (*error = "talkface needs a figure"), false;
    int face = -1;
    // The upper limit keeps the number within the three digits of the talk face file names.
    if (!(in >> face) || face < 0 || face > 999) return (*error = "talkface needs a face number 0-999"), false;
    Posed posed{figures_.back().get(), {}};
    if (!FindPose(in, &posed.pose, error)) return false;
    talkFaces_[face] = posed;
    return true;
}

// Works on the figure the picture was painted from, which need not be the current one. Any word
// other than body or hurt is handled as an attack, and text after the bone name stays in the
// stream for the caller.
bool FigureWords::LimbBoxes(const std::string& word, std::istringstream& in, int picture, std::vector<FigureBox>* boxes,
                            std::string* error) const {
    const auto posed = posed_.find(picture);
    if (posed == posed_.end())
        return (*error = word + " limbs needs a frame whose picture is painted from a pose"), false;
    const Figure& figure = posed->second.loaded->figure;
    const std::vector<FigureBoneFrame> frames = FigurePose_Place(figure, posed->second.pose);
    if (word == "body") {
        boxes->resize(1);
        if (!FigureBoxes_Body(figure, frames, &boxes->front()))
            return (*error = "body limbs needs bones named hips, torso or thigh"), false;
        return true;
    }
    if (word == "hurt") {
        *boxes = FigureBoxes_Hurt(figure, frames);
        return true;
    }
    std::string bone;
    if (!(in >> bone)) return (*error = "attack limb needs a bone"), false;
    const int index = figure.FindBone(bone);
    if (index < 0) return (*error = "bone '" + bone + "' is not in the figure"), false;
    *boxes = {FigureBoxes_Attack(figure, frames, index)};
    return true;
}

// Indices are appended in the order the groups are named, so the first group's first shade leads
// the list. The loop over a group relies on its outline index lying after its shades.
bool FigureWords::ColourPart(std::istringstream& in, std::vector<int>* indices, std::string* error) const {
    if (figures_.empty()) return (*error = "colourpart needs a figure"), false;
    const Loaded& current = *figures_.back();
    std::string group;
    while (in >> group) {
        const int g = current.figure.FindGroup(group);
        if (g < 0) return (*error = "group '" + group + "' is not in the figure"), false;
        // Its shades, its far-side shades, then its outline.
        for (int index = current.layout.Shade(g, 0, false); index <= current.layout.Outline(g); ++index)
            indices->push_back(index);
    }
    if (indices->empty()) return (*error = "colourpart needs a group"), false;
    return true;
}

// Leaves the stored pose and the picture's first painting alone; a number dropped by Forget fails
// here.
bool FigureWords::Repaint(int picture, double scale, IndexPicture* out, std::string* error) const {
    const auto posed = posed_.find(picture);
    if (posed == posed_.end())
        return (*error = "picture " + std::to_string(picture) + " is not painted from a pose"), false;
    *out = FigurePaint_Indices(posed->second.loaded->figure, posed->second.pose, posed->second.loaded->layout, scale);
    if (out->width == 0) return (*error = "the figure is too large to paint"), false;
    return true;
}

// Needs a portrait: like PaintFace and PaintCockpit it follows portrait_.loaded unchecked, so ask
// HasPortrait first.
IndexPicture FigureWords::PaintDotFace(int size) const {
    return FigurePortrait_DotFace(portrait_.loaded->figure, portrait_.pose, portrait_.loaded->layout, size);
}

// Before any figure, noting 5 moves the next free index to 6, and noting 3 afterwards leaves it
// there. Once the edge entries are set aside, indices from edgeFirst_ up to but not including
// nextIndex_ are refused.
bool FigureWords::NoteColourIndex(int index) {
    if (edgeFirst_ != 0 && index >= edgeFirst_ && index < nextIndex_) return false;
    nextIndex_ = std::max(nextIndex_, index + 1);
    return true;
}

// Without a figure no edge entries were set aside, and edgeFirst_ is then no real position to fill
// from.
void FigureWords::Finish(std::vector<std::array<BmpCutPalette, 2>>* colours) const {
    if (edgeFirst_ == 0) return;
    for (auto& pair : *colours)
        for (BmpCutPalette& palette : pair) FigurePalette_Edges(edgeFirst_, &palette);
}

ImagePixels FigureWords::PaintFace(const BmpCutPalette& palette) const {
    return FigurePortrait_Face(portrait_.loaded->figure, portrait_.pose, portrait_.loaded->layout, palette);
}

std::map<int, ImagePixels> FigureWords::PaintTalkFaces(const BmpCutPalette& palette) const {
    std::map<int, ImagePixels> faces;
    // Each face is painted with the figure and layout it was defined with, so faces may come from
    // different figures.
    for (const auto& [face, posed] : talkFaces_)
        faces[face] = FigurePortrait_Talk(posed.loaded->figure, posed.pose, posed.loaded->layout, palette);
    return faces;
}

ImagePixels FigureWords::PaintCockpit(const BmpCutPalette& palette, const std::string& name) const {
    return FigurePortrait_Cockpit(portrait_.loaded->figure, portrait_.pose, portrait_.loaded->layout, palette, name);
}
