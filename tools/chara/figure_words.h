// The description words that paint a character from figure files (see
// tools/figure/figure_file.h):
//
//   figure <file.fig>              the figure the next picture words use; a
//                                  description may use several (a fighter
//                                  and its projectile). Each takes its own
//                                  run of palette indices after the highest
//                                  index a colour word used before it.
//   tint <set> <group> <r> <g> <b> the group's base colour in a colour set
//   picture <n> pose <pose>        a picture painted from a pose, its size and
//                                  foot point from the painted bounds
//   picture <n> tween <a> <b> <k>/<m>
//                                  the in-between k/m of the way from a to b
//   portrait <pose>                the pose the select face and the cockpit
//                                  portrait are painted from
//   number <n>                     the character's number (its cockpit
//                                  portrait sheet)
//   talkface <face> <pose>         the talk scenes' standing picture of that
//                                  face number, painted from the pose
//   colourpart <group>...          the next colour-edit entry of the
//                                  character: every palette index of these
//                                  groups of the figure in use
// and in a frame whose picture was painted from a pose (defined before it):
//   body limbs                     the push box from the hips, torso and legs
//   hurt limbs                     hurt boxes from the head, body, arms, legs
//   attack limb <bone> [strike]    an attack box around the bone and the
//                                  bones hanging from it
#pragma once
#include <array>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "figure_boxes.h"
#include "figure_paint.h"
#include "figure_portrait.h"

class FigureWords {
public:
    // Each answers false with the reason in `error` (without a line).
    bool UseFigure(std::istringstream& in, const std::string& folder, std::string* error);
    bool Tint(std::istringstream& in, std::vector<std::array<BmpCutPalette, 2>>* colours, std::string* error);
    // "pose ..." or "tween ..." after "picture <n>": paints the picture.
    bool Picture(int number, const std::string& kind, std::istringstream& in, IndexPicture* picture, std::string* error);
    bool Portrait(std::istringstream& in, std::string* error);
    bool TalkFace(std::istringstream& in, std::string* error);
    // "limbs" / "limb <bone>" after body, hurt or attack, in a frame showing
    // `picture`: the boxes in the picture's pose.
    bool LimbBoxes(const std::string& word, std::istringstream& in, int picture, std::vector<FigureBox>* boxes,
                   std::string* error) const;

    // "colourpart": the indices of the groups, appended to `indices`.
    bool ColourPart(std::istringstream& in, std::vector<int>* indices, std::string* error) const;
    // The pose picture `picture` painted again at `scale`; false for a
    // picture that was not painted from a pose.
    bool Repaint(int picture, double scale, IndexPicture* out, std::string* error) const;

    // A picture of this number was drawn again by other words.
    void Forget(int picture) { posed_.erase(picture); }
    // A colour word set this index: figures laid out later start above it.
    // False when the index belongs to a figure already.
    bool NoteColourIndex(int index);
    // Fills the shared edge entries of every colour set, once any figure was
    // used.
    void Finish(std::vector<std::array<BmpCutPalette, 2>>* colours) const;

    bool HasPortrait() const { return portrait_.loaded != nullptr; }
    // The select face and the cockpit sheet (lettered with `name`) painted
    // from the portrait pose in colour set `palette`.
    ImagePixels PaintFace(const BmpCutPalette& palette) const;
    ImagePixels PaintCockpit(const BmpCutPalette& palette, const std::string& name) const;
    // The talk faces by face number.
    std::map<int, ImagePixels> PaintTalkFaces(const BmpCutPalette& palette) const;
    // The online lists' dot face, size x size indices, from the portrait pose.
    IndexPicture PaintDotFace(int size) const;

private:
    struct Loaded {
        Figure figure;
        FigurePalette layout;
    };
    struct Posed {
        const Loaded* loaded = nullptr;
        FigurePose pose;
    };

    bool FindPose(std::istringstream& in, FigurePose* pose, std::string* error) const;

    std::vector<std::unique_ptr<Loaded>> figures_;
    std::map<int, Posed> posed_;
    Posed portrait_;
    std::map<int, Posed> talkFaces_;
    int nextIndex_ = 1;
    int edgeFirst_ = 0;  // 0 until a figure is used
};
