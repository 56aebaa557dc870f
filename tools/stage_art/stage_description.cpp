/*
 * Reads a stage description from text, one statement per line. StageArtDescription_Parse strips
 * comments and wraps each line in a LineReader; ParseLine picks the statement by its first word,
 * and the readers take the remaining words in order. The first failure stops the parse, with a
 * message in error and whatever was read so far left in out.
 */
#include "stage_description.h"

#include <cstdlib>
#include <sstream>

#include "stage_layers.h"

namespace {

class LineReader {
public:
    LineReader(const std::string& line, int32_t number, std::string* error)
        : in_(line), number_(number), error_(error) {}
    bool Word(std::string* out) { return bool(in_ >> *out); }
    // Always returns false, so a caller can report and give up in one return statement.
    bool Fail(const std::string& what) {
        *error_ = "line " + std::to_string(number_) + ": " + what;
        return false;
    }
    bool Colour(uint32_t* out) {
        std::string word;
        if (!Word(&word)) return Fail("expected a colour");
        char* end = nullptr;
        // Base 0 accepts 0x for hexadecimal, a leading 0 for octal and plain decimal otherwise, so
        // 255 means pure blue. A colour cannot be written with #, which starts a comment.
        const unsigned long value = std::strtoul(word.c_str(), &end, 0);
        if (!end || *end || value > 0xFFFFFF) return Fail("\"" + word + "\" is no colour 0xRRGGBB");
        *out = uint32_t(value);
        return true;
    }
    bool Number(double* out) {
        std::string word;
        if (!Word(&word)) return Fail("expected a number");
        char* end = nullptr;
        *out = std::strtod(word.c_str(), &end);
        // Rejects trailing characters, as in 1.5x, and also words with no number, where end stays
        // on the first character.
        if (!end || *end) return Fail("\"" + word + "\" is not a number");
        return true;
    }
    bool Int(int32_t* out, int32_t lo, int32_t hi) {
        double value = 0;
        if (!Number(&value)) return false;
        // Both limits are allowed. A fraction is checked before it is cut off, so with limits 1 to
        // 99, 0.5 fails and 12.9 becomes 12.
        if (value < lo || value > hi) return Fail("a value outside " + std::to_string(lo) + "-" + std::to_string(hi));
        *out = int32_t(value);
        return true;
    }

private:
    std::istringstream in_;
    int32_t number_;
    std::string* error_;
};

// A second layers line adds to the first. An unknown name fails here, since the tool only looks
// for known names and would pass over it silently.
bool ParseLayers(LineReader& in, StageArtDescription* out) {
    std::string layer;
    while (in.Word(&layer)) {
        bool known = false;
        for (const char* name : kStageLayerNames) known = known || layer == name;
        if (!known) return in.Fail("unknown layer \"" + layer + "\"");
        out->layers.push_back(layer);
    }
    return true;
}

bool ParseSpecular(LineReader& in, StageArtDescription* out) {
    if (!in.Colour(&out->specularBase) || !in.Colour(&out->specularHighlight)) return false;
    std::string word;
    while (in.Word(&word)) {
        StageLamp lamp;
        char* end = nullptr;
        lamp.x = int32_t(std::strtol(word.c_str(), &end, 10));
        if (!end || *end) return in.Fail("\"" + word + "\" is not a lamp's x");
        // Lamps come in pairs of x and width, so an x without a width fails. The width must be at
        // least 1 because the highlight strip divides by it.
        if (!in.Int(&lamp.width, 1, 2560)) return false;
        out->lamps.push_back(lamp);
    }
    out->hasSpecular = true;
    return true;
}

bool ParseLine(LineReader& in, StageArtDescription* out) {
    std::string keyword;
    // Blank lines and lines holding only a comment are valid and do nothing.
    if (!in.Word(&keyword)) return true;
    if (keyword == "folder") return in.Word(&out->folder) || in.Fail("expected a folder name");
    if (keyword == "layers") return ParseLayers(in, out);
    if (keyword == "grade")
        return in.Colour(&out->multiply) && in.Colour(&out->add) && in.Number(&out->saturation);
    if (keyword == "specular") return ParseSpecular(in, out);
    if (keyword == "blur") {
        out->hasBlur = true;
        return in.Int(&out->blurEdge, 0, 255) && in.Int(&out->blurCentre, 0, 255);
    }
    // 0 is refused because the tool writes the random position's picture under that number.
    if (keyword == "thumbnail") return in.Int(&out->thumbnail, 1, 99);
    return in.Fail("unknown statement \"" + keyword + "\"");
}

}  // namespace

bool StageArtDescription_Parse(const std::string& text, StageArtDescription* out, std::string* error) {
    *out = StageArtDescription{};
    std::istringstream lines(text);
    std::string line;
    int32_t number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Without a # the search gives npos, and substr then keeps the whole line.
        line = line.substr(0, line.find('#'));
        LineReader in(line, number, error);
        if (!ParseLine(in, out)) return false;
    }
    // Checked after the last line because statements may come in any order, so the message has no
    // line number.
    if (out->folder.empty()) {
        *error = "no folder";
        return false;
    }
    return true;
}
