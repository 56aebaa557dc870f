#include "announce_calls.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "announce_pictures.h"
#include "announce_sheet.h"

namespace {

// The calls stand above the fighters' heads: the call's position is the
// screen's middle.
constexpr int32_t kCallY = -80;
constexpr int32_t kRailY = 75;  // the rails above and below a band's middle
constexpr float kWide = 2.0f;   // the bands and rails are painted half as wide as the screen

constexpr uint32_t kFightOrange = 0xFFF06A2Au;
constexpr uint32_t kKoRed = 0xFFE03A3Au;
constexpr uint32_t kMatchCrimson = 0xFFFF3A78u;
constexpr uint32_t kTimeBlue = 0xFF5A8AF0u;
constexpr uint32_t kSideColours[2] = {0xFFE04848u, 0xFF4888F0u};
constexpr uint32_t kSilver = 0xFFC8CCD8u;
constexpr uint32_t kWarmWhite = 0xFFF6EEDCu;
constexpr uint32_t kLessonGreen = 0xFF40C080u;
constexpr uint32_t kLessonRed = 0xFFC05050u;

AnnouncePose At(int32_t x, int32_t y, float zoomX, float zoomY, int32_t alpha, bool additive = false) {
    return {x, y, zoomX, zoomY, uint8_t(alpha), additive};
}

std::string FrameName(const char* format, const std::string& prefix, int32_t number) {
    char name[64];
    std::snprintf(name, sizeof name, format, prefix.c_str(), number);
    return name;
}

// One keyframe: the frame's number and its layers from the top.
struct Key {
    int32_t number;
    std::vector<AnnounceLayer> layers;
};

void AddKeys(AnnounceSheet& sheet, const char* format, const std::string& prefix, const std::vector<Key>& keys) {
    for (const Key& key : keys) sheet.AddPattern(FrameName(format, prefix, key.number), key.layers);
}

// A word with a flash of light over it: the same picture added on top at
// the flash's alpha.
std::vector<AnnounceLayer> Flashed(int32_t word, const AnnouncePose& pose, int32_t flash) {
    AnnouncePose light = pose;
    light.alpha = uint8_t(flash);
    light.additive = true;
    return {{word, light}, {word, pose}};
}

// A word that slams in from large, bounces and settles, with a flash of
// light over it; frames 000-009, then 100-103 squash it away.
std::vector<Key> SlamIn(int32_t word, int32_t y) {
    const float zooms[] = {3.0f, 2.2f, 1.6f, 1.2f, 0.92f, 1.06f, 0.98f, 1.02f, 1.0f, 1.0f};
    const int32_t alphas[] = {0, 120, 255, 255, 255, 255, 255, 255, 255, 255};
    const int32_t flashes[] = {0, 0, 200, 140, 80, 30, 0, 0, 0, 0};
    std::vector<Key> keys;
    for (int32_t n = 0; n < 10; ++n)
        keys.push_back({n, Flashed(word, At(0, y, zooms[n], zooms[n], alphas[n]), flashes[n])});
    const float wide[] = {1.0f, 1.15f, 1.5f, 1.9f}, flat[] = {1.0f, 0.8f, 0.4f, 0.1f};
    const int32_t fade[] = {255, 220, 120, 0};
    for (int32_t n = 0; n < 4; ++n) keys.push_back({100 + n, Flashed(word, At(0, y, wide[n], flat[n], fade[n]), 0)});
    return keys;
}

// The band behind "Fight" and the KO calls: opens over frames 000-003,
// closes over 100-103.
std::vector<Key> BaseBand(int32_t band) {
    const float open[] = {0.1f, 0.6f, 1.0f, 1.0f}, close[] = {1.0f, 0.7f, 0.3f, 0.05f};
    const int32_t in[] = {0, 220, 255, 255}, out[] = {255, 200, 120, 0};
    std::vector<Key> keys;
    for (int32_t n = 0; n < 4; ++n) keys.push_back({n, {{band, At(0, kCallY, kWide, open[n], in[n])}}});
    for (int32_t n = 0; n < 4; ++n) keys.push_back({100 + n, {{band, At(0, kCallY, kWide, close[n], out[n])}}});
    return keys;
}

// The rails above and below a band's middle: their zoom, their sideways
// offset (the top rail to the left, the bottom one to the right) and alpha.
Key Rails(int32_t number, int32_t rail, float zoom, int32_t shift, int32_t alpha) {
    return {number,
            {{rail, At(-shift, kCallY - kRailY, zoom, 1.0f, alpha)},
             {rail, At(shift, kCallY + kRailY, zoom, 1.0f, alpha)}}};
}

// A band framed by rails: the rails as above, the band's height and alpha.
Key Framed(int32_t number, int32_t rail, int32_t band, float railZoom, int32_t railShift, float bandZoom,
           int32_t bandAlpha, int32_t railAlpha = 255) {
    Key key = Rails(number, rail, railZoom, railShift, railAlpha);
    key.layers.push_back({band, At(0, kCallY, kWide, bandZoom, bandAlpha)});
    return key;
}

// The round call: the band with its rails sliding in (clause_base), a streak
// of light (clause_redef) and the words zooming in (clause_rNN_...).
void AddRoundCall(AnnounceSheet& sheet, int32_t band, int32_t rail, int32_t flash) {
    const int32_t shifts[] = {1300, 700, 250, 40, 0};
    const float heights[] = {0.05f, 0.3f, 0.75f, 1.0f, 1.0f};
    const int32_t alphas[] = {0, 200, 255, 255, 255};
    for (int32_t n = 0; n < 12; ++n) {
        const int32_t k = std::min(n, 4);
        AddKeys(sheet, "%s%03d", "clause_base", {Framed(n, rail, band, kWide, shifts[k], heights[k], alphas[k])});
    }
    AddKeys(sheet, "%s%03d", "clause_redef",
            {{0, {{flash, At(0, kCallY, 0.4f, 1.0f, 0, true)}}},
             {1, {{flash, At(0, kCallY, 1.8f, 1.4f, 255, true)}}},
             {2, {{flash, At(0, kCallY, 3.0f, 0.6f, 0, true)}}},
             {100, {{flash, At(0, kCallY, 3.0f, 0.6f, 0, true)}}}});
    const struct {
        const char* prefix;
        const char* words;
    } clauses[] = {{"clause_r00", "ROUND 1"}, {"clause_r01", "ROUND 2"},     {"clause_r02", "ROUND 3"},
                   {"clause_r03", "ROUND 4"}, {"clause_r04", "ROUND 5"},     {"clause_r10", "FINAL ROUND"},
                   {"clause_r20", "EXTRA ROUND"}};
    const float zooms[] = {2.4f, 1.6f, 1.15f, 0.94f, 1.04f, 0.99f, 1.0f};
    const int32_t fades[] = {0, 140, 255, 255, 255, 255, 255}, flashes[] = {0, 0, 180, 90, 30, 0, 0};
    for (const auto& clause : clauses) {
        const int32_t words = sheet.AddPicture(Announce_PaintTitle(clause.words, kAnnounceGold, 84.0));
        std::vector<Key> keys;
        for (int32_t n = 0; n < 7; ++n)
            keys.push_back({n, Flashed(words, At(0, kCallY, zooms[n], zooms[n], fades[n]), flashes[n])});
        AddKeys(sheet, "%s_%03d", clause.prefix, keys);
    }
}

// The first round's opening: the rails slide in and wait (recurring_l), the
// game's name shows on its band (recurring_t) until the round text takes
// over; then both go.
void AddOpening(AnnounceSheet& sheet, int32_t band, int32_t rail) {
    const int32_t shifts[] = {1300, 700, 250, 40, 0};
    std::vector<Key> rails;
    for (int32_t n = 0; n < 12; ++n) rails.push_back(Rails(n, rail, kWide, shifts[std::min(n, 4)], 255));
    const float close[] = {2.0f, 1.5f, 0.9f, 0.3f, 0.0f};
    const int32_t fade[] = {255, 255, 200, 80, 0};
    for (int32_t n = 0; n < 5; ++n) rails.push_back(Rails(100 + n, rail, close[n], 0, fade[n]));
    AddKeys(sheet, "%s_l_%03d", "recurring", rails);

    const int32_t name = sheet.AddPicture(Announce_PaintTitle("TALVORIN", kAnnounceGold, 60.0));
    const float bandHeights[] = {0.05f, 0.4f, 0.75f, 0.85f};
    const int32_t bandAlphas[] = {0, 200, 255, 255};
    const float nameZooms[] = {1.25f, 1.25f, 1.25f, 1.25f, 1.25f, 1.08f, 1.0f};
    const int32_t nameAlphas[] = {0, 0, 0, 0, 100, 200, 255};
    std::vector<Key> text;
    for (int32_t n = 0; n < 12; ++n)
        text.push_back({n,
                        {{name, At(0, kCallY, nameZooms[std::min(n, 6)], 1.0f, nameAlphas[std::min(n, 6)])},
                         {band, At(0, kCallY, kWide, bandHeights[std::min(n, 3)], bandAlphas[std::min(n, 3)])}}});
    text.push_back({100, {{name, At(0, kCallY, 1.0f, 1.0f, 0)}, {band, At(0, kCallY, kWide, 0.05f, 0)}}});
    AddKeys(sheet, "%s_t_%03d", "recurring", text);
}

// The version number the opening reveals: "VER", the digits and the point,
// each at the left edge the round call's offsets count from, two frames of
// the same picture.
void AddVersion(AnnounceSheet& sheet) {
    constexpr int32_t kVerX = 250, kVerY = kCallY + 60;
    const auto add = [&](const char* stem, const std::string& text, bool rightOfAnchor) {
        const ImagePixels picture = Announce_PaintSmallText(text, kWarmWhite, 9.0);
        const int32_t part = sheet.AddPicture(picture);
        // Digits start at the anchor; "VER" ends a little before it.
        const int32_t x = rightOfAnchor ? kVerX + picture.width / 2 : kVerX - 3 - picture.width / 2;
        for (int32_t n = 0; n < 2; ++n) AddKeys(sheet, "%s_%03d", stem, {{n, {{part, At(x, kVerY, 1.0f, 1.0f, 255)}}}});
    };
    add("clause_v_ver", "VER", false);
    add("clause_v_dot", ".", true);
    for (int32_t d = 0; d < 10; ++d) add(("clause_v_" + std::to_string(d)).c_str(), std::to_string(d), true);
}

// "Fight" and the KO calls, each over the base band.
void AddFightAndKo(AnnounceSheet& sheet, int32_t base) {
    AddKeys(sheet, "%s%03d", "dv_blackbase", BaseBand(base));
    const struct {
        const char* prefix;
        const char* words;
        uint32_t colour;
        double capHeight;
    } calls[] = {
        {"dv_divide", "FIGHT", kFightOrange, 120.0}, {"dv_down", "K.O.", kKoRed, 140.0},
        {"dv_break", "K.O.", kMatchCrimson, 140.0},  {"dv_dko", "DOUBLE K.O.", kKoRed, 96.0},
        {"dv_timeup", "TIME UP", kTimeBlue, 110.0},
    };
    for (const auto& call : calls)
        AddKeys(sheet, "%s%03d", call.prefix,
                SlamIn(sheet.AddPicture(Announce_PaintTitle(call.words, call.colour, call.capHeight)), kCallY));
}

// The winner calls slide in from the left and out to the right
// (winner_Np_, perfect_Np_, draw_), over a framed band (B_line) that opens
// from the middle.
void AddWinner(AnnounceSheet& sheet, int32_t band, int32_t rail) {
    const int32_t perfect = sheet.AddPicture(Announce_PaintTitle("PERFECT", kAnnounceGold, 44.0));
    const int32_t xs[] = {-320, -60, 8, 0, 0, 0}, alphas[] = {0, 200, 255, 255, 255, 255};
    const float zooms[] = {1.3f, 1.05f, 1.0f, 1.0f, 1.0f, 1.0f};
    const int32_t outXs[] = {0, 60, 300}, outAlphas[] = {255, 140, 0};
    // The words at y, and "PERFECT" above them moving the other way when asked.
    const auto keys = [&](int32_t words, int32_t y, bool withPerfect) {
        std::vector<Key> out;
        const auto frame = [&](int32_t number, int32_t x, float zoom, int32_t alpha) {
            Key key{number, {{words, At(x, y, zoom, zoom, alpha)}}};
            if (withPerfect) key.layers.insert(key.layers.begin(), {perfect, At(-x, kCallY - 62, 1.0f, 1.0f, alpha)});
            out.push_back(key);
        };
        for (int32_t n = 0; n < 6; ++n) frame(n, xs[n], zooms[n], alphas[n]);
        for (int32_t n = 0; n < 3; ++n) frame(100 + n, outXs[n], 1.0f, outAlphas[n]);
        return out;
    };
    for (int32_t side = 0; side < 2; ++side) {
        const std::string sideText = std::to_string(side + 1) + "P";
        const int32_t words = sheet.AddPicture(Announce_PaintTitle(sideText + " WINS", kSideColours[side], 84.0));
        AddKeys(sheet, "%s%03d", "winner_" + std::to_string(side + 1) + "p_", keys(words, kCallY, false));
        AddKeys(sheet, "%s%03d", "perfect_" + std::to_string(side + 1) + "p_", keys(words, kCallY + 14, true));
    }
    const int32_t draw = sheet.AddPicture(Announce_PaintTitle("DRAW", kSilver, 100.0));
    AddKeys(sheet, "%s%03d", "draw_", keys(draw, kCallY, false));

    const float open[] = {0.0f, 1.2f, kWide}, close[] = {kWide, 1.4f, 0.7f, 0.0f};
    const float bandOpen[] = {0.05f, 0.6f, 1.0f}, bandClose[] = {1.0f, 0.6f, 0.25f, 0.05f};
    const int32_t in[] = {0, 200, 255}, out[] = {255, 200, 100, 0};
    std::vector<Key> line;
    for (int32_t n = 0; n < 3; ++n) line.push_back(Framed(n, rail, band, open[n], 0, bandOpen[n], in[n]));
    line.push_back(Framed(100, rail, band, kWide, 0, 1.0f, 255));
    for (int32_t n = 0; n < 4; ++n)
        line.push_back(Framed(200 + n, rail, band, close[n], 0, bandClose[n], out[n], out[n]));
    AddKeys(sheet, "%s%03d", "B_line", line);
}

}  // namespace

PatFileDesc Announce_RoundPatterns() {
    AnnounceSheet sheet("round_d00");
    const int32_t band = sheet.AddPicture(Announce_PaintBand(150, 0.72));
    const int32_t base = sheet.AddPicture(Announce_PaintBand(210, 0.85));
    const int32_t rail = sheet.AddPicture(Announce_PaintRail());
    const int32_t flash = sheet.AddPicture(Announce_PaintFlash());
    AddOpening(sheet, band, rail);
    AddRoundCall(sheet, band, rail, flash);
    AddVersion(sheet);
    AddFightAndKo(sheet, base);
    AddWinner(sheet, band, rail);
    return sheet.Describe();
}

PatFileDesc Announce_TutorialPatterns() {
    AnnounceSheet sheet("round_tutorial00");
    const int32_t band = sheet.AddPicture(Announce_PaintBand(150, 0.72));
    const struct {
        const char* prefix;
        const char* words;
        uint32_t colour;
    } calls[] = {{"SUCCESS", "SUCCESS", kLessonGreen}, {"FAILED", "FAILED", kLessonRed}};
    for (const auto& call : calls) {
        const int32_t words = sheet.AddPicture(Announce_PaintTitle(call.words, call.colour, 96.0));
        // In over 000-002, a pulse at 101, resting on 100, 200 and 201.
        const auto key = [&](int32_t number, float zoom, int32_t alpha, int32_t flash, float bandZoom) {
            Key frame{number, Flashed(words, At(0, kCallY, zoom, zoom, alpha), flash)};
            frame.layers.push_back({band, At(0, kCallY, kWide, bandZoom, alpha)});
            return frame;
        };
        AddKeys(sheet, "%s_%03d", call.prefix,
                {key(0, 2.2f, 0, 0, 0.1f), key(1, 1.4f, 180, 0, 0.6f), key(2, 1.0f, 255, 160, 1.0f),
                 key(100, 1.0f, 255, 0, 1.0f), key(101, 1.08f, 255, 120, 1.0f), key(200, 1.0f, 255, 0, 1.0f),
                 key(201, 1.0f, 255, 0, 1.0f)});
    }
    return sheet.Describe();
}
