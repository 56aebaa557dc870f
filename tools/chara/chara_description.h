// Readable character descriptions for talvorin-chara: pictures drawn from
// filled rectangles and thick lines of palette indices, colours, patterns
// with frames, boxes and attack data. Building one gives the character's
// kdx6 data, cut-bitmap set, palette file and project, written through the
// game's own writers.
//
// A description is a list of lines, one word and its values each; "#" starts
// a comment. Positions of boxes are pixels from the foot point (x to the
// front of a fighter facing right, y up is negative).
//
//   name <word>                      the character's short name
//   unit <n>                         the cut grid (a divisor of 256)
//   colours <n>                      colour sets; colour <set> <index> <r> <g> <b>
//   include <file>                   reads another description file (pictures
//                                    are kept in "<name>.art" files so that the
//                                    art can change apart from boxes and timing)
//   picture <n> <w> <h>              a picture, foot point at the bottom middle
//                                    (or painted from a figure's pose: the
//                                    figure words are in figure_words.h)
//   origin <x> <y>                   the picture's foot point
//   rect <x> <y> <w> <h> <index>     fills a rectangle
//   line <x0> <y0> <x1> <y1> <width> <index>
//                                    a line with round ends (limbs)
//   strike <name> <key> <value>...   a named attack record, keys:
//                                      damage <n>, minimum <percent>,
//                                      stop light|middle|heavy (hit stop),
//                                      hits <n> (hits of one attack),
//                                      mark <n> (the spark of a hit: its
//                                      place in the vector table's hit
//                                      mark list, 0 the first),
//                                      vectors <stand> <air> <crouch> (the
//                                      reaction vector sets of a hit),
//                                      guardvectors <stand> <air> <crouch>,
//                                      guard mid|high|low|none (which
//                                      postures guard it: all, standing and
//                                      airborne, crouching, none)
//   pattern <n> [name]               a pattern (motion) and its name; frames follow
//   frame <picture> <time> next | stop | loop <frame> | goto <pattern>
//   body <l> <t> <r> <b>             hurt box 0: the body that pushes
//   hurt <l> <t> <r> <b>             hurt boxes 1 to 8: where attacks land
//   attack <l> <t> <r> <b> [strike]  an attack box; with a strike, the frame
//                                    takes that attack record
//   length <frames>                  a new attack starts on this frame: its
//                                    hits are counted afresh
//   free                             the fighter may act (the neutral flag);
//                                    on the ground it may also guard
//                                    by holding back
//   guard stand | crouch | air       the frame guards attacks in that posture
//   stance stand | air | crouch      posture of the frame
//   state <n>                        body state: 1, 2, or 3 strike, 4 throw,
//                                    5 full invulnerability
//   move <kind> <x> <x add> <y> <y add>, limit <x>, land <frame> | land goto <pattern>
//                                    movement of the frame (speeds 1/128 pixel)
//   throwdamage <damage> [stop <frames>] [sound <n>]
//                                    entering the frame takes the damage from
//                                    the opponent the fighter holds, stops
//                                    both for the hit stop and plays sound n
//                                    of the common sound list (0: none)
//   throwbound <status>              entering the frame starts bound-effect
//                                    status <status> on the opponent held
//   command <type> <argument>...     a frame command (at most six a frame,
//                                    ten arguments each)
//   avatar <k>/<m>                   the words after it build the online
//                                    rooms' avatar: its patterns and frames,
//                                    each frame showing the fighter's pose
//                                    picture of that number painted at k/m
//                                    of its size
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "picture_cuts.h"
#include "sprite/bmp_cut_file.h"
#include "sprite/kdx6_pattern.h"
#include "sprite/palette_file.h"

struct CharaBuild {
    std::string name;
    std::unique_ptr<Kdx6PatternList> patterns;
    BmpCutImageSet cuts;
    PaletteFile palettes;
    // The select screen's portrait in colour 0: the portrait pose as large
    // as it fits, or else the first picture three times its size, over a
    // dark plate.
    ImagePixels portrait;
    // The character's number, -1 when unset; with one, the cockpit's
    // portrait sheet painted from the portrait pose.
    int number = -1;
    ImagePixels cockpit;
    // The talk scenes' standing pictures in colour 0 by face number.
    std::map<int, ImagePixels> talkFaces;
    // The online rooms' avatar: its patterns (null without an "avatar"
    // word) and the cut set of the pictures they show, in the fighter's
    // palette indices.
    std::unique_ptr<Kdx6PatternList> avatarPatterns;
    BmpCutImageSet avatarCuts;
    // With a portrait, the online lists' dot face: kCharaDotFaceSize square
    // palette indices facing right.
    IndexPicture dotFace;
    // The colour-edit entries, "colourpart" by "colourpart": each one's
    // palette indices.
    std::vector<std::vector<int>> colourParts;
};

constexpr int kCharaDotFaceSize = 32;

// Parses the description; on failure answers false with "line N: reason"
// ("<file> line N: reason" inside an included file). Included files are
// looked up in `folder`.
bool CharaDescription_Build(const std::string& text, CharaBuild* out, std::string* error,
                            const std::string& folder = ".");
// The same for the description in the file at `path` ("cannot read <path>"
// when it cannot be read), including from the file's own folder.
bool CharaDescription_BuildFile(const std::string& path, CharaBuild* out, std::string* error);
// Writes the project <folder>/<name>.kdx6 and its .dat, .bmc and .pal.
bool CharaDescription_Write(const CharaBuild& build, const std::string& folder, std::string* error);
