/*
 * Turns the text description of a pattern file into a PatFileDesc, one statement per line.
 * PatDescription_Parse cuts off comments and hands the line's words, held by a LineReader, to
 * ParseLine, which picks the statement's parser by the first word. These parsers append to the
 * PatFileDesc, and order matters: a fill paints the last page and a ref joins the last pattern. On
 * an error the message stays in the LineReader while false travels up, and the line number is
 * added at the top.
 */
#include "pat_description.h"

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "gfx/image_pixels.h"

namespace {

// Hands out the words of one line from left to right. Words are split at white space with no
// quoting, so a name or file name cannot hold a space; a carriage return at the line's end drops
// out the same way.
class LineReader {
public:
    explicit LineReader(const std::string& line) {
        std::istringstream in(line);
        std::string word;
        while (in >> word) words_.push_back(word);
    }
    bool Done() const { return next_ >= words_.size(); }
    bool Word(std::string* out) {
        if (Done()) return Fail("a value is missing");
        *out = words_[next_++];
        return true;
    }
    template <typename T>
    bool Number(T* out) {
        std::string word;
        if (!Word(&word)) return false;
        char* end = nullptr;
        // Base 0 takes decimal, 0x hex and, after a leading 0, octal: "010" is 8. Reading into a
        // long long lets a colour such as 0xFFFFE070 through, which a 32-bit signed type could not
        // hold.
        long long value = std::strtoll(word.c_str(), &end, 0);
        // Anything left after the digits refuses the word, so "12px" is an error and not 12.
        if (!end || *end) return Fail("\"" + word + "\" is not a number");
        *out = T(value);
        return true;
    }
    bool Float(float* out) {
        std::string word;
        if (!Word(&word)) return false;
        char* end = nullptr;
        *out = std::strtof(word.c_str(), &end);
        if (!end || *end) return Fail("\"" + word + "\" is not a number");
        return true;
    }
    // Returns false so that a parser can fail and return in one expression. The first message is
    // kept because it is the most exact: for "word" without its number, ParsePage's "expected word
    // <n>" does not replace "a value is missing".
    bool Fail(const std::string& message) {
        if (error.empty()) error = message;
        return false;
    }
    std::string error;

private:
    std::vector<std::string> words_;
    size_t next_ = 0;
};

// An empty file counts as read and gives an empty vector; ParseImage tests for that itself.
bool ReadFile(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// "ref <slot> <part>", then keys with their values in any order. Keys left out keep what
// PAniPartRef starts with, and a key given twice takes the later value. The part number is not
// looked up, so the part may be described further down.
bool ParseRef(LineReader& in, PatFileDesc* out) {
    if (out->patterns.empty()) return in.Fail("ref before any pattern");
    int32_t slot;
    PAniPartRef ref;
    if (!in.Number(&slot) || !in.Number(&ref.partNumber)) return false;
    if (slot < 0 || slot >= kPAniSlots) return in.Fail("slot outside 0..79");
    while (!in.Done()) {
        std::string key;
        in.Word(&key);
        bool ok;
        if (key == "at")
            ok = in.Number(&ref.x) && in.Number(&ref.y);
        else if (key == "priority")
            ok = in.Number(&ref.priority);
        else if (key == "zoom")
            ok = in.Float(&ref.zoomX) && in.Float(&ref.zoomY);
        else if (key == "turn")
            ok = in.Float(&ref.rotation);
        else if (key == "tilt")
            ok = in.Float(&ref.rot3[1]) && in.Float(&ref.rot3[2]);
        else if (key == "colour")
            ok = in.Number(&ref.colour);
        else if (key == "specular")
            ok = in.Number(&ref.specular);
        else if (key == "blend")
            ok = in.Number(&ref.blendMode);
        else if (key == "filter")
            ok = in.Number(&ref.flag);
        else if (key == "reverse")
            ok = in.Number(&ref.reverse);
        else if (key == "offset3d")
            ok = in.Number(&ref.pras[0]) && in.Number(&ref.pras[1]);
        else
            ok = in.Fail("unknown ref key \"" + key + "\"");
        if (!ok) return false;
    }
    out->patterns.back().refs.push_back({slot, ref});
    return true;
}

bool ParsePart(LineReader& in, PatFileDesc* out) {
    PatPartDesc desc;
    PAniPart& part = desc.part;
    if (!in.Number(&desc.number) || !in.Number(&part.page) || !in.Number(&part.u) || !in.Number(&part.v) ||
        !in.Number(&part.width) || !in.Number(&part.height))
        return false;
    if (desc.number < 0 || desc.number >= kPAniPartNumbers) return in.Fail("part number outside 0..1999");
    // The size starts as the width and height of the cut, so "part 1 0 128 0 128 128" gets 128 x
    // 128. This must stand between reading the numbers and the keys, or a "size" key would be
    // overwritten.
    part.size[0] = part.width;
    part.size[1] = part.height;
    while (!in.Done()) {
        std::string key;
        in.Word(&key);
        bool ok;
        if (key == "centre")
            ok = in.Number(&part.centreX) && in.Number(&part.centreY);
        else if (key == "size")
            ok = in.Number(&part.size[0]) && in.Number(&part.size[1]);
        else if (key == "shape")
            ok = in.Number(&desc.value);
        else if (key == "palette")
            ok = in.Number(&part.ppa);
        else
            ok = in.Fail("unknown part key \"" + key + "\"");
        if (!ok) return false;
    }
    out->parts.push_back(desc);
    return true;
}

bool ParsePage(LineReader& in, PatFileDesc* out) {
    PatPageDesc page;
    if (!in.Number(&page.number) || !in.Word(&page.name) || !in.Number(&page.width) || !in.Number(&page.height))
        return false;
    // Checked before the pixels are allocated, which bounds a page at 4096 x 4096 x 4 bytes, or 64
    // MiB.
    if (page.width <= 0 || page.height <= 0 || page.width > 4096 || page.height > 4096)
        return in.Fail("page size outside 1..4096");
    if (!in.Done()) {
        std::string key;
        in.Word(&key);
        if (key != "word" || !in.Number(&page.pageWord)) return in.Fail("expected word <n>");
    }
    // All zero bytes make the page fully transparent until fills paint it.
    page.bgra.assign(size_t(page.width) * size_t(page.height) * 4, 0);
    out->pages.push_back(page);
    return true;
}

bool ParseFill(LineReader& in, PatFileDesc* out) {
    // A page from an image statement has no raw pixels in bgra, so a fill straight after one is
    // refused too.
    if (out->pages.empty() || out->pages.back().bgra.empty()) return in.Fail("fill needs a raw page before it");
    PatPageDesc& page = out->pages.back();
    int32_t x, y, w, h;
    uint32_t colour;
    if (!in.Number(&x) || !in.Number(&y) || !in.Number(&w) || !in.Number(&h) || !in.Number(&colour)) return false;
    // The rectangle is clipped to the page: x = -4 with w = 10 paints columns 0 to 5. A negative
    // width or height paints nothing.
    for (int32_t py = std::max(y, 0); py < std::min(y + h, page.height); ++py)
        for (int32_t px = std::max(x, 0); px < std::min(x + w, page.width); ++px) {
            uint8_t* p = &page.bgra[(size_t(py) * size_t(page.width) + size_t(px)) * 4];
            // Lowest byte first, so 0xAARRGGBB lands as blue, green, red, alpha. The fill replaces
            // what was there, alpha included, and does not blend.
            for (int i = 0; i < 4; ++i) p[i] = uint8_t(colour >> (8 * i));
        }
    return true;
}

// Keeps the picture's encoded bytes in page.image and leaves bgra empty, which is how ParseFill
// tells such a page from a raw one. The decoded pixels serve to prove the picture readable and to
// give the page its size, then are dropped.
bool ParseImage(LineReader& in, const std::string& folder, const std::vector<std::string>& paintedFolders,
                PatFileDesc* out) {
    PatPageDesc page;
    std::string file;
    if (!in.Number(&page.number) || !in.Word(&page.name) || !in.Word(&file)) return false;
    if (!in.Done()) {
        std::string key;
        in.Word(&key);
        if (key != "rle") return in.Fail("expected rle");
        page.runLength = true;
    }
    // A picture beside the description wins over one an art tool painted;
    // the painted folders are tried in their order.
    bool read = ReadFile(folder + "/" + file, &page.image);
    for (const std::string& painted : paintedFolders)
        if (!read) read = ReadFile(painted + "/" + file, &page.image);
    if (!read || page.image.empty()) return in.Fail("cannot read " + file);
    // The page is the image's own size, which the game reads back from the file.
    ImagePixels pixels;
    if (!Image_Decode(page.image.data(), uint32_t(page.image.size()), &pixels))
        return in.Fail(file + " is no picture the game reads");
    page.width = pixels.width;
    page.height = pixels.height;
    out->pages.push_back(page);
    return true;
}

bool ParseShape(LineReader& in, PatFileDesc* out) {
    std::string name;
    PAniRect rect{};
    if (!in.Word(&name) || !in.Number(&rect[0])) return false;
    // The first word was read above, so one word is the least a shape can have; words not given
    // stay 0. The bound is tested before the read, so a seventeenth word is refused before it
    // could be stored past the end.
    for (size_t i = 1; !in.Done(); ++i) {
        if (i >= rect.size()) return in.Fail("a shape has at most 16 words");
        if (!in.Number(&rect[i])) return false;
    }
    // Rectangle and name are added together, so the same index finds both.
    out->rects.push_back(rect);
    out->rectNames.push_back(name);
    return true;
}

// The caller skips lines without words, so reading the keyword cannot fail here.
bool ParseLine(LineReader& in, const std::string& folder, const std::vector<std::string>& paintedFolders,
               PatFileDesc* out) {
    std::string keyword;
    in.Word(&keyword);
    if (keyword == "page") return ParsePage(in, out);
    if (keyword == "fill") return ParseFill(in, out);
    if (keyword == "image") return ParseImage(in, folder, paintedFolders, out);
    if (keyword == "shape") return ParseShape(in, out);
    if (keyword == "part") return ParsePart(in, out);
    if (keyword == "ref") return ParseRef(in, out);
    if (keyword == "pattern") {
        PatPatternDesc pattern;
        if (!in.Number(&pattern.number) || !in.Word(&pattern.name)) return false;
        if (pattern.number < 0 || pattern.number >= kPAniMaxNumber) return in.Fail("pattern number outside 0..65535");
        if (pattern.name.size() > 31) return in.Fail("pattern names have at most 31 bytes");
        out->patterns.push_back(pattern);
        // A name with a space in it leaves a second word over and ends here as an error.
        return in.Done() || in.Fail("too many values");
    }
    return in.Fail("unknown statement \"" + keyword + "\"");
}

}  // namespace

// Clears the result first, so nothing from an earlier parse remains. Parsing stops at the first
// bad line: the statements before it are then still in the result, so the return value must be
// checked before using it. On success the error text is left untouched.
bool PatDescription_Parse(const std::string& text, const std::string& folder, PatFileDesc* out, std::string* error,
                          const std::vector<std::string>& paintedFolders) {
    *out = PatFileDesc{};
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The cut is made at the first '#' wherever it stands, so no name or file name can contain
        // one. Without a '#', find gives npos and the whole line stays.
        line = line.substr(0, line.find('#'));
        LineReader in(line);
        // Blank and comment lines are passed over but still counted, so the number in an error
        // matches the text.
        if (in.Done()) continue;
        if (!ParseLine(in, folder, paintedFolders, out)) {
            *error = "line " + std::to_string(number) + ": " + in.error;
            return false;
        }
    }
    return true;
}
