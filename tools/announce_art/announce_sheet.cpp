/*
 * Packs pictures into pages of a fixed width and turns them, with the patterns that place them,
 * into the description of a pattern file. Pictures and patterns are only collected at first;
 * Describe then packs, paints the pages, cuts a part for each picture and encodes the pages as
 * PNG. A picture's place in the list ties this together: its index plus one is its part number,
 * and its placement has the same index. A picture has to be added before a layer can name it, as
 * layers carry the numbers AddPicture returned.
 */
#include "announce_sheet.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace {

int32_t RoundUpToStep(int32_t pixels) {
    // Rounds up to a multiple of 4: 129 becomes 132, and 128 stays.
    return (pixels + kAnnouncePixelsPerStep - 1) / kAnnouncePixelsPerStep * kAnnouncePixelsPerStep;
}

// Copies the picture into the page's pixels at (x, y).
void Blit(const ImagePixels& picture, int32_t x, int32_t y, ImagePixels* page) {
    // Nothing is clipped here; Pack's placements keep each picture inside its page.
    for (int32_t row = 0; row < picture.height; ++row)
        std::copy_n(picture.argb.begin() + ptrdiff_t(row) * picture.width, picture.width,
                    page->argb.begin() + ptrdiff_t(y + row) * page->width + x);
}

}  // namespace

int32_t AnnounceSheet_PageHeight(int32_t usedRows) {
    int32_t height = 256;
    while (height < usedRows && height < kAnnouncePageSize) height *= 2;
    return height;
}

AnnounceSheet::AnnounceSheet(std::string pageName) : pageName_(std::move(pageName)) {}

int32_t AnnounceSheet::AddPicture(const ImagePixels& picture) {
    pictures_.push_back(picture);
    return int32_t(pictures_.size());
}

void AnnounceSheet::AddPattern(const std::string& name, const std::vector<AnnounceLayer>& layers) {
    patterns_.push_back({name, layers});
}

std::vector<AnnouncePlacement> AnnounceSheet::Pack() const {
    // Indices are sorted, not the pictures, so part numbers keep their meaning. The stable sort
    // keeps pictures of equal height in the order they were added.
    std::vector<size_t> order(pictures_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pictures_[a].height > pictures_[b].height; });
    std::vector<AnnouncePlacement> placements(pictures_.size());
    AnnouncePlacement pen;  // the next free spot; height: the current row's
    for (const size_t i : order) {
        const int32_t width = RoundUpToStep(pictures_[i].width), height = RoundUpToStep(pictures_[i].height);
        if (width > kAnnouncePageSize || height > kAnnouncePageSize)
            throw std::invalid_argument("a picture is larger than a page");
        // No gap is needed at the right edge: a picture 500 wide leaves the pen at 504, where one
        // of 520 still fits exactly and one of 524 starts a new row.
        if (pen.x + width > kAnnouncePageSize) {
            pen.x = 0;
            pen.y += pen.height + kAnnouncePixelsPerStep;
            pen.height = 0;
        }
        // Heights fall along the order, so this can only happen at the start of a row, and a row
        // is never split between pages.
        if (pen.y + height > kAnnouncePageSize) pen = AnnouncePlacement{pen.page + 1, 0, 0, 0, 0};
        placements[i] = {pen.page, pen.x, pen.y, width, height};
        pen.x += width + kAnnouncePixelsPerStep;
        pen.height = std::max(pen.height, height);
    }
    return placements;
}

PatFileDesc AnnounceSheet::Describe() const {
    const std::vector<AnnouncePlacement> placements = Pack();
    int32_t pageCount = 0;
    for (const AnnouncePlacement& at : placements) pageCount = std::max(pageCount, at.page + 1);
    std::vector<int32_t> used(size_t(pageCount), 0);
    for (const AnnouncePlacement& at : placements) used[size_t(at.page)] = std::max(used[size_t(at.page)], at.y + at.height);
    std::vector<ImagePixels> pages;
    for (const int32_t rows : used) {
        const int32_t height = AnnounceSheet_PageHeight(rows);
        pages.push_back({kAnnouncePageSize, height, std::vector<uint32_t>(size_t(kAnnouncePageSize) * size_t(height), 0)});
    }
    PatFileDesc desc;
    for (size_t i = 0; i < pictures_.size(); ++i) {
        const AnnouncePlacement& at = placements[i];
        ImagePixels& page = pages[size_t(at.page)];
        Blit(pictures_[i], at.x, at.y, &page);
        // A step is 1, 2 or 4 rows. Each y and height is a multiple of 4, so the divisions leave
        // nothing over: on a 512-row page y = 100 becomes v = 50.
        const int32_t rowsPerStep = page.height / 256;
        PatPartDesc part;
        part.number = int32_t(i) + 1;
        part.part.page = at.page;
        part.part.u = at.x / kAnnouncePixelsPerStep;
        part.part.v = at.y / rowsPerStep;
        part.part.width = at.width / kAnnouncePixelsPerStep;
        part.part.height = at.height / rowsPerStep;
        part.part.size[0] = at.width;
        part.part.size[1] = at.height;
        // Half the unrounded size, so the clear pixels added at the right and below don't shift
        // the anchor: 130 wide is cut as 132 but centred on 65.
        part.part.centreX = pictures_[i].width / 2;
        part.part.centreY = pictures_[i].height / 2;
        desc.parts.push_back(part);
    }
    for (int32_t n = 0; n < pageCount; ++n) {
        PatPageDesc page;
        page.number = n;
        page.name = pageName_ + "_" + std::to_string(n);
        page.width = kAnnouncePageSize;
        page.height = pages[size_t(n)].height;
        if (!Png_Encode(pages[size_t(n)], &page.image, true)) throw std::runtime_error("cannot encode a page");
        desc.pages.push_back(std::move(page));
    }
    for (size_t n = 0; n < patterns_.size(); ++n) {
        PatPatternDesc pattern;
        pattern.number = int32_t(n);
        pattern.name = patterns_[n].name;
        // Within a draw layer the part queued first ends up on top, and
        // parts queue in slot order.
        for (size_t slot = 0; slot < patterns_[n].layers.size(); ++slot) {
            const AnnounceLayer& layer = patterns_[n].layers[slot];
            PAniPartRef ref;
            ref.partNumber = layer.part;
            ref.x = layer.pose.x;
            ref.y = layer.pose.y;
            ref.zoomX = layer.pose.zoomX;
            ref.zoomY = layer.pose.zoomY;
            // Alpha goes in the top byte over white: 128 gives 0x80FFFFFF.
            ref.colour = uint32_t(layer.pose.alpha) << 24 | 0xFFFFFFu;
            ref.blendMode = layer.pose.additive ? 1 : 0;
            ref.flag = 1;  // filtered: the calls zoom their pictures
            pattern.refs.emplace_back(int32_t(slot), ref);
        }
        desc.patterns.push_back(std::move(pattern));
    }
    return desc;
}
