/*
 * Reads a character's text description, one command to a line, and builds its patterns, cut
 * pictures, palettes and portraits from it. A single parser runs through the lines in order and
 * remembers the current picture, pattern and frame, so a drawing or frame word works on what was
 * opened last and fails when nothing is open. Included files run in the same parser and share that
 * state. After the last line the pictures are packed, the avatar's are repainted, and the figures
 * finish the colours before palettes and portraits are taken from them. Writing is a separate step
 * that needs a finished build.
 */
#include "chara_description.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "chara_files.h"
#include "figure_words.h"
#include "picture_cuts.h"

namespace {

// Guard conditions of a strike: which postures may guard it.
constexpr uint32_t kGuardHigh = 0x1 | 0x2;  // standing and airborne
constexpr uint32_t kGuardLow = 0x4;         // crouching
constexpr uint32_t kGuardMid = 0x1 | 0x2 | 0x4;
constexpr size_t kHurtBoxes = 8;
// Frame flags of a guarding frame, by posture.
constexpr uint32_t kFrameGuardStand = 0x100;
constexpr uint32_t kFrameGuardCrouch = 0x200;
constexpr uint32_t kFrameGuardAir = 0x400;
// A ground frame with this flag lets the fighter guard by holding back (in
// the air the same flag would forbid the guard).
constexpr uint32_t kFrameGroundGuard = 0x80000000u;
// The value the stance word stores for air; the guard rule applied after parsing compares with it.
constexpr uint8_t kStanceAir = 1;
// The frame event of a throw's damage: the grab event (kind 5), subkind 1;
// its words are the damage, (unused), the hit stop of both and a sound.
constexpr int32_t kEventGrabWord = 5;
constexpr int32_t kGrabBoundWord = 0;
constexpr int32_t kGrabDamageWord = 1;

// Each word's method reads its arguments from the rest of the line. A false answer ends the run at
// once, with the reason in error; what was already stored in out stays there.
struct Parser {
    CharaBuild* out = nullptr;
    std::string error;
    int line = 0;
    int unit = 16;
    int colourCount = 0;
    // Being a map, it keeps the current picture's pointer valid while more pictures are added, and
    // its first entry is the one with the lowest number.
    std::map<int, IndexPicture> pictures;
    IndexPicture* picture = nullptr;
    // This and the frame below point into the pattern list, which owns them; opening another
    // pattern clears the frame.
    Kdx6Pattern* pattern = nullptr;
    Kdx6Frame* frame = nullptr;
    // For each colour its palette and the partner's; the colour word writes the same entries to
    // both.
    std::vector<std::array<BmpCutPalette, 2>> colours;
    // Strikes by name. A frame takes a copy, so defining a name again changes only the attacks
    // that follow.
    std::map<std::string, Kdx6AtRecord> strikes;
    // Includes are looked up from here, also those inside an included file, and figures get the
    // same folder.
    std::string folder = ".";
    int includeDepth = 0;
    FigureWords figures;
    // After "avatar": the avatar's scale (k/m) and the pictures its frames
    // show.
    int avatarK = 0, avatarM = 0;
    // Filled by the frames that come after the avatar word. A picture shown by several frames is
    // repainted once.
    std::set<int> avatarPictures;

    bool Fail(const std::string& why) {
        // The reason passed in may be error itself; the new text is complete before it is
        // assigned.
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    }

    bool Command(const std::string& word, std::istringstream& in) {
        if (word == "name") return bool(in >> out->name) || Fail("name needs a word");
        if (word == "unit") {
            if (!(in >> unit) || unit <= 0 || 256 % unit || unit > 128) return Fail("unit must divide 256");
            return true;
        }
        if (word == "colours") {
            if (!(in >> colourCount) || colourCount < 1 || colourCount > 64) return Fail("colours must be 1 to 64");
            // Every colour starts as a grey ramp. Saying colours again throws away the entries set
            // so far, and before it the colour word fails, since the count is still 0.
            colours.assign(size_t(colourCount), {BmpCut_GreyRamp(), BmpCut_GreyRamp()});
            return true;
        }
        if (word == "colour") {
            int c, index, r, g, b;
            // Index 0 can't be set: it is what a new picture is filled with and what the painted
            // portrait leaves clear.
            if (!(in >> c >> index >> r >> g >> b) || c < 0 || c >= colourCount || index < 1 || index > 255)
                return Fail("colour needs a colour number, an index 1-255 and red, green, blue");
            if (!figures.NoteColourIndex(index)) return Fail("index " + std::to_string(index) + " belongs to a figure");
            for (BmpCutPalette& p : colours[size_t(c)]) {
                // Four bytes to an entry, in the order red, green, blue, alpha: index 5 fills
                // bytes 20 to 23.
                p[size_t(index * 4)] = uint8_t(r);
                p[size_t(index * 4 + 1)] = uint8_t(g);
                p[size_t(index * 4 + 2)] = uint8_t(b);
                p[size_t(index * 4 + 3)] = 255;
            }
            return true;
        }
        if (word == "picture") return Picture(in);
        if (word == "origin") {
            if (!picture || !(in >> picture->originX >> picture->originY)) return Fail("origin needs a picture and x y");
            return true;
        }
        if (word == "rect") {
            int x, y, w, h, index;
            // Index 0 is allowed here and clears an area again.
            if (!picture || !(in >> x >> y >> w >> h >> index) || index < 0 || index > 255)
                return Fail("rect needs a picture and x y w h index");
            Fill(x, y, x + w, y + h, [](int, int) { return true; }, uint8_t(index));
            return true;
        }
        if (word == "line") return Line(in);
        if (word == "include") return Include(in);
        if (word == "figure") return FigureWord(figures.UseFigure(in, folder, &error));
        if (word == "tint") return FigureWord(figures.Tint(in, &colours, &error));
        if (word == "portrait") return FigureWord(figures.Portrait(in, &error));
        if (word == "talkface") return FigureWord(figures.TalkFace(in, &error));
        if (word == "number") {
            if (!(in >> out->number) || out->number < 0 || out->number > 999) return Fail("number must be 0 to 999");
            return true;
        }
        if (word == "strike") return Strike(in);
        if (word == "colourpart") {
            out->colourParts.emplace_back();
            return FigureWord(figures.ColourPart(in, &out->colourParts.back(), &error));
        }
        if (word == "avatar") return Avatar(in);
        if (word == "pattern") {
            int n;
            if (!(in >> n) || n < 0 || n >= kKdx6MaxPatterns) return Fail("pattern needs a number below 1000");
            // Once the avatar word has been read, pattern numbers count in its own list, so both
            // lists can use the same number.
            Kdx6PatternList& list = out->avatarPatterns ? *out->avatarPatterns : *out->patterns;
            auto& slot = list.patterns[size_t(n)];
            // A number used again replaces the earlier pattern with all its frames.
            slot = std::make_unique<Kdx6Pattern>();
            pattern = slot.get();
            // The title also names the motion, so reactions may name it.
            in >> pattern->title;
            pattern->name = pattern->title;
            frame = nullptr;
            return true;
        }
        if (word == "frame") return Frame(in);
        if (word == "body" || word == "hurt" || word == "attack") return Box(word, in);
        if (word == "length" || word == "free" || word == "state" || word == "guard") return FrameFlag(word, in);
        if (word == "move" || word == "limit" || word == "stance") return Motion(word, in);
        if (word == "land") return Land(in);
        if (word == "throwdamage") return ThrowDamage(in);
        if (word == "throwbound") return ThrowBound(in);
        if (word == "command") return Command(in);
        return Fail("unknown word '" + word + "'");
    }

    // A figure word's answer, its reason given the line.
    bool FigureWord(bool ok) { return ok || Fail(error); }

    // avatar <k>/<m>: the patterns from here on are the avatar's.
    bool Avatar(std::istringstream& in) {
        std::string fraction;
        char slash = 0;
        // The second stream splits the word: 3/4 gives 3, the slash and 4. A missing word becomes
        // an empty text, which fails the same check.
        std::istringstream parts(in >> fraction ? fraction : "");
        if (!(parts >> avatarK >> slash >> avatarM) || slash != '/' || avatarK <= 0 || avatarM <= 0 || avatarK > avatarM)
            return Fail("avatar needs a scale k/m with 0 < k <= m");
        if (out->avatarPatterns) return Fail("a character has one avatar");
        out->avatarPatterns = std::make_unique<Kdx6PatternList>();
        // Closing both makes the avatar start with a pattern of its own; otherwise a frame here
        // would join the fighter's last pattern, with its picture counted as the avatar's.
        pattern = nullptr;
        frame = nullptr;
        return true;
    }

    // The avatar's pictures: the fighter's pose pictures its frames show,
    // painted again at its scale, packed into a cut set of their own. This
    // runs after the last line, so its faults name the avatar, not a line.
    bool PackAvatar() {
        if (!out->avatarPatterns) return true;
        // Painted apart from the fighter's pictures, under the same numbers, so the full-size ones
        // stay as they are.
        std::map<int, IndexPicture> painted;
        for (const int number : avatarPictures)
            if (!figures.Repaint(number, double(avatarK) / double(avatarM), &painted[number], &error)) {
                error = "avatar: " + error;
                return false;
            }
        if (PictureCuts_Pack(painted, unit, "ava_" + out->name, &out->avatarCuts, &error)) return true;
        error = "avatar: " + error;
        return false;
    }

    // picture <n> <w> <h>, or picture <n> pose|tween ... painted from a
    // figure.
    bool Picture(std::istringstream& in) {
        int n, w, h;
        std::string kind;
        if (!(in >> n >> kind) || n < 0 || n >= kBmpCutMaxImages) return Fail("picture needs a number below 3000");
        // The entry becomes the current picture before its kind is known, so the origin, rect and
        // line words that follow work on it.
        picture = &pictures[n];
        if (kind == "pose" || kind == "tween") return FigureWord(figures.Picture(n, kind, in, picture, &error));
        figures.Forget(n);
        // In this form the kind holds the width. The new picture is filled with index 0 and its
        // origin is the middle of its bottom edge: 64 x 96 gives (32, 96).
        std::istringstream width(kind);
        if (!(width >> w) || !(in >> h) || w <= 0 || h <= 0 || w > 256 || h > 256)
            return Fail("picture needs a number below 3000 and a size up to 256 x 256, or pose or tween");
        *picture = IndexPicture{w, h, w / 2, h, std::vector<uint8_t>(size_t(w * h), 0)};
        return true;
    }

    // Sets every pixel of the picture inside [x0, x1) x [y0, y1) for which
    // `inside` holds.
    template <typename Inside>
    void Fill(int x0, int y0, int x1, int y1, Inside inside, uint8_t index) {
        // Clipping to the picture lets shapes reach over its edges.
        for (int py = std::max(0, y0); py < std::min(picture->height, y1); ++py)
            for (int px = std::max(0, x0); px < std::min(picture->width, x1); ++px)
                if (inside(px, py)) picture->indices[size_t(py * picture->width + px)] = index;
    }

    // line x0 y0 x1 y1 width index: every pixel whose centre lies within
    // half the width of the segment (integer arithmetic, round ends).
    bool Line(std::istringstream& in) {
        int x0, y0, x1, y1, width, index;
        if (!picture || !(in >> x0 >> y0 >> x1 >> y1 >> width >> index) || width < 1 || index < 0 || index > 255)
            return Fail("line needs a picture and x0 y0 x1 y1 width index");
        const int64_t dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
        // Distances in half pixels, so that pixel centres are whole numbers.
        const int64_t reach2 = int64_t(width) * width;
        // The nearest point on the segment is t, scaled by the squared length and held between the
        // ends. For 0 0 10 0 with width 2, pixel (3, 1) has cx 7 and cy 3, so t is 70, ex 0 and ey
        // 3, and 9 is over 4: outside. Pixel (3, 0) has ey 1 and is inside. A segment of no length
        // leaves a round dot.
        auto inside = [&](int px, int py) {
            const int64_t cx = 2 * px + 1 - 2 * x0, cy = 2 * py + 1 - 2 * y0;
            int64_t ex = cx, ey = cy;
            if (length2 > 0) {
                const int64_t t = std::clamp<int64_t>(cx * dx + cy * dy, 0, 2 * length2);
                ex = cx - t * dx / length2;
                ey = cy - t * dy / length2;
            }
            return ex * ex + ey * ey <= reach2;
        };
        // The box only has to hold everything the test can accept. The extra pixel makes up for
        // halving odd widths, and the + 1 below for Fill's open end.
        const int half = width / 2 + 1;
        Fill(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half + 1, std::max(y0, y1) + half + 1,
             inside, uint8_t(index));
        return true;
    }

    bool Include(std::istringstream& in) {
        std::string file;
        if (!(in >> file)) return Fail("include needs a file name");
        // This also ends a file that includes itself.
        if (includeDepth >= 4) return Fail("includes nest too deep");
        const std::filesystem::path path = std::filesystem::path(folder) / file;
        std::ifstream stream(path);
        if (!stream) return Fail("cannot read " + file);
        std::stringstream text;
        text << stream.rdbuf();
        const int outerLine = line;
        ++includeDepth;
        // The same parser goes on: a picture or frame opened in the file stays open after it.
        const bool ok = Run(text.str());
        --includeDepth;
        line = outerLine;
        if (!ok) error = file + " " + error;
        return ok;
    }

    // strike <name> followed by key value pairs (see the header).
    bool Strike(std::istringstream& in) {
        std::string name, key;
        if (!(in >> name)) return Fail("strike needs a name");
        // Without further keys a strike hits once and can be guarded standing, crouching and
        // airborne.
        Kdx6AtRecord record;
        record.ht = 1;
        record.guard = kGuardMid;
        // Keys come in any order, and one given twice keeps the last value.
        while (in >> key) {
            bool ok = true;
            if (key == "damage") ok = ReadInto(in, record.at);
            else if (key == "minimum") ok = ReadInto(in, record.am);
            else if (key == "hits") ok = ReadInto(in, record.ht) && record.ht > 0;
            else if (key == "mark") ok = ReadInto(in, record.hitEffect[0]) && record.hitEffect[0] >= 0;
            else if (key == "stop") ok = Choose(in, {{"light", 0}, {"middle", 1}, {"heavy", 2}}, record.hs);
            else if (key == "guard")
                ok = Choose(in, {{"mid", kGuardMid}, {"high", kGuardHigh}, {"low", kGuardLow}, {"none", 0}}, record.guard);
            else if (key == "vectors" || key == "guardvectors") {
                // Each row of the record takes one number, in row order; vectors go to column 0
                // and guardvectors to column 2.
                const size_t column = key == "vectors" ? 0 : 2;
                for (auto& row : record.vectors) ok = ok && ReadInto(in, row[column]);
            } else {
                return Fail("strike key '" + key + "' is unknown");
            }
            if (!ok) return Fail("strike " + key + " has a bad value");
        }
        strikes[name] = record;
        return true;
    }

    template <typename Field>
    static bool ReadInto(std::istringstream& in, Field& field) {
        // Read through an int, because a stream would take a one-byte field as a character, not a
        // number.
        int value;
        if (!(in >> value)) return false;
        field = Field(value);
        return true;
    }

    template <typename Field>
    static bool Choose(std::istringstream& in, const std::map<std::string, uint32_t>& choices, Field& field) {
        // An unknown word leaves the field as it was.
        std::string word;
        if (!(in >> word) || !choices.count(word)) return false;
        field = Field(choices.at(word));
        return true;
    }

    // With "limbs" (body, hurt) or "limb <bone>" (attack) the boxes come
    // from the pose of the frame's picture.
    bool Box(const std::string& word, std::istringstream& in) {
        if (!frame) return Fail(word + " needs a frame and four edges");
        std::string first;
        in >> first;
        std::vector<Kdx6Box> boxes;
        // The first word decides the form: anything else is taken as the left edge, so it has to
        // be a number.
        if (first == (word == "attack" ? "limb" : "limbs")) {
            std::vector<FigureBox> limbs;
            if (!figures.LimbBoxes(word, in, frame->display.layers[0].sprite, &limbs, &error)) return Fail(error);
            for (const FigureBox& b : limbs) boxes.push_back(Kdx6Box{int16_t(b.left), int16_t(b.top), int16_t(b.right), int16_t(b.bottom)});
        } else {
            Kdx6Box box;
            std::istringstream edges(first);
            if (!(edges >> box.left) || !(in >> box.top >> box.right >> box.bottom)) return Fail(word + " needs a frame and four edges");
            boxes.push_back(box);
        }
        // The strike's name may be left out. It belongs to the whole frame: all its attack boxes
        // share one record, and a later name replaces it.
        if (word == "attack") {
            std::string strike;
            if (in >> strike) {
                if (!strikes.count(strike)) return Fail("strike '" + strike + "' is not defined");
                frame->at = std::make_unique<Kdx6AtRecord>(strikes.at(strike));
            }
        }
        for (const Kdx6Box& box : boxes)
            if (!PlaceBox(word, box)) return false;
        return true;
    }

    // body: hurt box 0; hurt: the next free of hurt boxes 1-8; attack: the
    // next free attack box.
    bool PlaceBox(const std::string& word, const Kdx6Box& box) {
        if (!Kdx6Box_IsValid(&box)) return Fail(word + " box is empty");
        // Body has only slot 0, hurt has slots 1 to 8, and attack has all of its slots, so a
        // second body box in a frame fails as one too many.
        auto& slots = word == "attack" ? frame->attackBoxes : frame->hurtBoxes;
        const size_t first = word == "hurt" ? 1 : 0;
        const size_t last = word == "body" ? 1 : word == "hurt" ? 1 + kHurtBoxes : slots.size();
        for (size_t i = first; i < last; ++i)
            if (!slots[i]) {
                slots[i] = std::make_unique<Kdx6Box>(box);
                return true;
            }
        return Fail("too many " + word + " boxes in the frame");
    }

    bool FrameFlag(const std::string& word, std::istringstream& in) {
        if (!frame) return Fail(word + " needs a frame");
        Kdx6AsRecord& as = MotionState();
        if (word == "free") {
            // The step after parsing turns this into the right to guard, on the ground only.
            as.cs = 1;
            return true;
        }
        if (word == "guard") {
            uint32_t bits = 0;
            if (!Choose(in, {{"stand", kFrameGuardStand}, {"crouch", kFrameGuardCrouch}, {"air", kFrameGuardAir}}, bits))
                return Fail("guard must be stand, crouch or air");
            // Bits add up, so a frame can carry several guard postures.
            as.flags0 |= bits;
            return true;
        }
        int value;
        if (!(in >> value) || value < 0 || value > 255) return Fail(word + " needs a number 0-255");
        (word == "length" ? as.aa : as.mv) = uint8_t(value);
        return true;
    }

    bool Run(const std::string& text) {
        std::istringstream lines(text);
        std::string content;
        line = 0;
        while (std::getline(lines, content)) {
            ++line;
            // Without a # find answers npos and the whole line is kept. Lines left empty are
            // skipped but still counted.
            content = content.substr(0, content.find('#'));
            std::istringstream in(content);
            std::string word;
            if (in >> word && !Command(word, in)) return false;
        }
        return true;
    }

    Kdx6AsRecord& MotionState() {
        // Made on first use, so a frame without such words gets no record here. The callers check
        // the frame first.
        if (!frame->as) frame->as = std::make_unique<Kdx6AsRecord>();
        return *frame->as;
    }

    // move <kind> <x speed> <x addition> <y speed> <y addition>: the kind's
    // high hex digit rules x and its low one y (1 stops the axis before the
    // values are added, 2 adds to its motion). limit <x speed>.
    // stance stand | air | crouch.
    bool Motion(const std::string& word, std::istringstream& in) {
        if (!frame) return Fail(word + " needs a frame");
        Kdx6AsRecord& as = MotionState();
        if (word == "limit") {
            int limit;
            if (!(in >> limit)) return Fail("limit needs an x speed");
            // A negative speed keeps its bit pattern: -1 is stored as 0xFFFF.
            as.mx = uint16_t(int16_t(limit));
            return true;
        }
        if (word == "stance") {
            static const std::map<std::string, uint8_t> stances = {{"stand", 0}, {"air", 1}, {"crouch", 2}};
            std::string stance;
            if (!(in >> stance) || !stances.count(stance)) return Fail("stance must be stand, air or crouch");
            as.ss = stances.at(stance);
            return true;
        }
        std::string kind;
        int xSpeed, xAdd, ySpeed, yAdd;
        if (!(in >> kind >> xSpeed >> xAdd >> ySpeed >> yAdd)) return Fail("move needs a kind and four speeds");
        char* end = nullptr;
        // The parse must reach the end of the word, which turns away 2g. The kind 21 becomes 0x21:
        // x adds to the motion, y stops first.
        const long kindValue = std::strtol(kind.c_str(), &end, 16);
        if (*end || kindValue < 0 || kindValue > 0xFF) return Fail("move kind must be two hex digits");
        Kdx6AsVector vector;
        vector.kind = uint8_t(kindValue);
        vector.values = {int16_t(xSpeed), int16_t(xAdd), int16_t(ySpeed), int16_t(yAdd)};
        as.vector = vector;
        return true;
    }

    // land <frame> | land goto <pattern>: where a landing takes the frame.
    bool Land(std::istringstream& in) {
        if (!frame) return Fail("land needs a frame");
        std::string first;
        int target;
        if (!(in >> first)) return Fail("land needs a frame or goto <pattern>");
        if (first == "goto") {
            if (!(in >> target)) return Fail("land goto needs a pattern");
            // The flag is what tells a pattern number from a frame number; both go to the same
            // field.
            frame->display.endFlags |= Kdx6EndFlag_CommandToPattern;
        } else if (!(std::istringstream(first) >> target)) {
            return Fail("land needs a frame or goto <pattern>");
        }
        frame->display.commandJumpTarget = int16_t(target);
        return true;
    }

    // throwdamage <damage> [stop <frames>] [sound <n>]: the grab event that
    // takes life from the held opponent when the frame is entered.
    bool ThrowDamage(std::istringstream& in) {
        if (!frame) return Fail("throwdamage needs a frame");
        auto event = std::make_unique<Kdx6EfRecord>();
        event->type = kEventGrabWord;
        event->number = kGrabDamageWord;
        int damage;
        if (!(in >> damage) || damage < 0) return Fail("throwdamage needs a damage of 0 or more");
        event->parameters[0] = damage;
        std::string key;
        while (in >> key) {
            int value;
            const bool known = key == "stop" || key == "sound";
            if (!known) return Fail("throwdamage key '" + key + "' is unknown");
            if (!(in >> value) || value < 0) return Fail("throwdamage " + key + " has a bad value");
            // Word 1 is left alone: throwdamage 80 stop 6 puts 80 in word 0 and 6 in word 2.
            event->parameters[key == "stop" ? 2 : 3] = value;
        }
        return AddEvent(std::move(event));
    }

    // command <type> <argument>...: a frame command of the current frame
    // (up to ten arguments), run by the battle's hit-interrupt pass.
    bool Command(std::istringstream& in) {
        if (!frame) return Fail("command needs a frame");
        auto command = std::make_unique<Kdx6IfRecord>();
        if (!(in >> command->type) || command->type < 0) return Fail("command needs a type of 0 or more");
        size_t n = 0;
        int value;
        while (in >> value) {
            if (n == command->parameters.size()) return Fail("a command takes at most ten arguments");
            command->parameters[n++] = value;
        }
        // Reading stops at the end of the line or at a word that isn't a number; only the first is
        // a success.
        if (!in.eof()) return Fail("command arguments must be numbers");
        // Takes the first free of the frame's six slots, so commands keep the order of their
        // lines.
        for (auto& slot : frame->ifs)
            if (!slot) {
                slot = std::move(command);
                return true;
            }
        return Fail("too many commands in the frame");
    }

    // throwbound <status>: the grab event that starts a bound-effect status
    // on the held opponent when the frame is entered.
    bool ThrowBound(std::istringstream& in) {
        if (!frame) return Fail("throwbound needs a frame");
        auto event = std::make_unique<Kdx6EfRecord>();
        // The same event kind as the throw's damage; the subkind tells them apart.
        event->type = kEventGrabWord;
        event->number = kGrabBoundWord;
        int status;
        if (!(in >> status) || status < 1) return Fail("throwbound needs a status of 1 or more");
        event->parameters[0] = status;
        return AddEvent(std::move(event));
    }

    bool AddEvent(std::unique_ptr<Kdx6EfRecord> event) {
        // Damage and bound events share these slots, eight to a frame, filled in the order of the
        // lines.
        for (auto& slot : frame->efs)
            if (!slot) {
                slot = std::move(event);
                return true;
            }
        return Fail("too many events in the frame");
    }

    // frame <picture> <duration> next | stop | loop <frame> | goto <pattern>
    bool Frame(std::istringstream& in) {
        if (!pattern) return Fail("frame needs a pattern");
        int sprite, duration;
        std::string end;
        if (!(in >> sprite >> duration >> end) || duration < 0 || duration > 65535) return Fail("frame needs a picture, a duration and an end");
        // Built apart and added to the pattern only when the end has been read.
        auto f = std::make_unique<Kdx6Frame>();
        // All slots start as empty pointers. The sizes limit attack boxes to 8, events to 8 and
        // commands to 6; body and hurt stop earlier, at slot 8.
        f->hurtBoxes.resize(30);
        f->attackBoxes.resize(8);
        f->efs.resize(8);
        f->ifs.resize(6);
        f->display.layers[0].sprite = int16_t(sprite);
        f->display.duration = uint16_t(duration);
        if (out->avatarPatterns) avatarPictures.insert(sprite);
        int target = 0;
        if (end == "next") {
            f->display.endAction = Kdx6End_NextFrame;
        } else if (end == "stop") {
            f->display.endAction = Kdx6End_Stop;
        } else if (end == "loop" && in >> target) {
            f->display.endAction = Kdx6End_JumpInPattern;
            f->display.jumpTarget = int16_t(target);
        } else if (end == "goto" && in >> target) {
            f->display.endAction = Kdx6End_GoToPattern;
            f->display.jumpTarget = int16_t(target);
        } else {
            return Fail("frame end must be next, stop, loop <frame> or goto <pattern>");
        }
        pattern->frames.push_back(std::move(f));
        // The vector holds pointers, so the frame stays where it is when more are added.
        frame = pattern->frames.back().get();
        return true;
    }
};

bool WriteBytes(const std::filesystem::path& path, const void* data, size_t size) {
    // Binary, since text mode would change newline bytes on Windows.
    std::ofstream file(path, std::ios::binary);
    file.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(file);
}

constexpr int kPortraitScale = 3;
constexpr int kPortraitWidth = 256;
constexpr int kPortraitHeight = 384;
constexpr uint32_t kPortraitPlate = 0xFF1C2236u;

// The name the cockpit's plates show: the short name in capitals.
std::string DisplayName(std::string name) {
    // The cast matters because toupper is undefined for most negative values, which a plain char
    // can have.
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

ImagePixels PaintPortrait(const IndexPicture& picture, const BmpCutPalette& palette) {
    ImagePixels image;
    image.width = kPortraitWidth;
    image.height = kPortraitHeight;
    image.argb.assign(size_t(kPortraitWidth * kPortraitHeight), kPortraitPlate);
    // Centred and standing on the bottom edge: a picture of 64 x 100 becomes 192 x 300 and starts
    // at (32, 84). Larger ones get negative starts and lose what sticks out at the sides and the
    // top.
    const int left = (kPortraitWidth - picture.width * kPortraitScale) / 2;
    const int top = kPortraitHeight - picture.height * kPortraitScale;
    for (int y = 0; y < picture.height * kPortraitScale; ++y)
        for (int x = 0; x < picture.width * kPortraitScale; ++x) {
            const uint8_t index = picture.indices[size_t((y / kPortraitScale) * picture.width + x / kPortraitScale)];
            const int px = left + x, py = top + y;
            // Index 0 lets the plate show. The lower edge needs no test, since the picture's last
            // row lands exactly on the image's last row.
            if (index == 0 || px < 0 || py < 0 || px >= kPortraitWidth) continue;
            const uint8_t* rgba = &palette[size_t(index) * 4];
            image.argb[size_t(py * kPortraitWidth + px)] =
                0xFF000000u | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]);
        }
    return image;
}

}  // namespace

bool CharaDescription_BuildFile(const std::string& path, CharaBuild* out, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        *error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // A bare file name has no parent folder, and includes then start from the current one.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return CharaDescription_Build(text.str(), out, error, folder.empty() ? "." : folder);
}

bool CharaDescription_Build(const std::string& text, CharaBuild* out, std::string* error, const std::string& folder) {
    // The build passed in should be new: an avatar list left in it would take the fighter's
    // patterns. On failure it holds whatever was built so far.
    out->patterns = std::make_unique<Kdx6PatternList>();
    Parser parser;
    parser.out = out;
    parser.folder = folder;
    if (!parser.Run(text)) {
        *error = parser.error;
        return false;
    }
    if (out->name.empty() || parser.colours.empty() || parser.pictures.empty()) {
        *error = "a character needs a name, colours and at least one picture";
        return false;
    }
    // A fighter free to act on the ground may also guard.
    for (const auto& pattern : out->patterns->patterns) {
        if (!pattern) continue;
        // Crouching frames count as ground too. The avatar's patterns are left out.
        for (const auto& frame : pattern->frames)
            if (frame->as && frame->as->cs == 1 && frame->as->ss != kStanceAir) frame->as->flags0 |= kFrameGroundGuard;
    }
    if (!PictureCuts_Pack(parser.pictures, parser.unit, out->name, &out->cuts, error)) return false;
    if (!parser.PackAvatar()) {
        *error = parser.error;
        return false;
    }
    // Has to run before the palettes are copied below, as it is handed the colours to work on.
    parser.figures.Finish(&parser.colours);
    // The colours, then their partners (the same colours). The file is
    // written in the extended form, since only that form keeps each entry's
    // alpha: the figures' smooth edges are partly see-through entries.
    out->palettes.extended = true;
    // With three colours, palettes 0 to 2 are the colours and 3 to 5 their partners.
    for (int half = 0; half < 2; ++half)
        for (const auto& colour : parser.colours) out->palettes.palettes.push_back(colour[size_t(half)]);
    out->cuts.firstPalette = out->cuts.secondPalette = parser.colours[0][0];
    out->avatarCuts.firstPalette = out->avatarCuts.secondPalette = parser.colours[0][0];
    const BmpCutPalette& first = parser.colours[0][0];
    // Without a portrait from a figure, the picture with the lowest number is used.
    out->portrait = parser.figures.HasPortrait() ? parser.figures.PaintFace(first)
                                                 : PaintPortrait(parser.pictures.begin()->second, first);
    // The number word refuses negative values, so a negative one here means that the description
    // gave none.
    if (out->number >= 0) {
        if (!parser.figures.HasPortrait()) {
            *error = "a character with a number needs a portrait";
            return false;
        }
        out->cockpit = parser.figures.PaintCockpit(first, DisplayName(out->name));
    }
    out->talkFaces = parser.figures.PaintTalkFaces(first);
    if (parser.figures.HasPortrait()) out->dotFace = parser.figures.PaintDotFace(kCharaDotFaceSize);
    return true;
}

bool CharaDescription_Write(const CharaBuild& build, const std::string& folder, std::string* error) {
    // Only the patterns, the fighter's cuts and the palettes are written; portraits, faces and the
    // avatar stay in the build for the caller.
    const std::filesystem::path dir(folder);
    std::error_code ec;
    // The error code isn't looked at: if the folder can't be made, opening the first file fails
    // and that is reported.
    std::filesystem::create_directories(dir, ec);
    // After the first failure no more files are written, and those already written stay.
    bool ok = true;
    for (const CharaFile& file :
         CharaFiles_Encode(build.name, build.name + ".kdx6", *build.patterns, build.cuts, build.palettes))
        ok = ok && WriteBytes(dir / file.name, file.bytes.data(), file.bytes.size());
    if (!ok) *error = "cannot write the character into " + folder;
    return ok;
}
