// An announcement pattern file while it is put together: pictures packed
// into pages, one part per picture, and patterns that place pictures.
//
// A pattern's texture coordinates count 256 steps across a page whatever
// the page's size, so on the 1024-pixel-wide pages here one step across is 4
// pixels: every picture is cut on 4-pixel boundaries (its size rounded up,
// clear pixels added right and below) and drawn at its own size in pixels.
// A page is only as tall as its pictures need (256, 512 or 1024 rows, so a
// step down is 1, 2 or 4 rows and the cuts stay whole steps): a last page
// holding one row of pictures takes a quarter of a full page's memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "sprite/pat_writer.h"

constexpr int32_t kAnnouncePageSize = 1024;
constexpr int32_t kAnnouncePixelsPerStep = kAnnouncePageSize / 256;

// Where and how a pattern shows a picture: its anchor at (x, y) from the
// call's position, scaled about the anchor, at an alpha; additive pictures
// brighten what is under them.
struct AnnouncePose {
    int32_t x = 0, y = 0;
    float zoomX = 1.0f, zoomY = 1.0f;
    uint8_t alpha = 255;
    bool additive = false;
};

// A picture in a pattern: the part AddPicture answered, and its pose.
struct AnnounceLayer {
    int32_t part;
    AnnouncePose pose;
};

// The rows a page with usedRows rows of pictures is given.
int32_t AnnounceSheet_PageHeight(int32_t usedRows);

// Where a picture landed: its page and top-left pixel there, and its size
// rounded up to whole steps.
struct AnnouncePlacement {
    int32_t page = 0;
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
};

class AnnounceSheet {
public:
    // The file's page names are pageName_0, pageName_1, ...
    explicit AnnounceSheet(std::string pageName);

    // Adds a picture whose anchor (the point a pose places) is its middle;
    // its part number.
    int32_t AddPicture(const ImagePixels& picture);
    // The layers in draw order from the top: the first lies over the rest.
    void AddPattern(const std::string& name, const std::vector<AnnounceLayer>& layers);

    // Where each picture lands, by part number - 1: rows of pictures, the
    // tallest first, a step apart. A picture larger than a page raises
    // std::invalid_argument.
    std::vector<AnnouncePlacement> Pack() const;
    // The whole file: the packed pages (PNG images), the parts and the
    // patterns.
    PatFileDesc Describe() const;

private:
    struct Pattern {
        std::string name;
        std::vector<AnnounceLayer> layers;
    };
    std::string pageName_;
    std::vector<ImagePixels> pictures_;
    std::vector<Pattern> patterns_;
};
