/*
 * Turns the state of a ShipSession into queued lines, rectangles and text without changing the
 * game. ShipView_Draw goes through the ships, each with its outline, bullets, hit count and
 * connection line, then adds the session-wide texts. Positions are rounded to whole pixels only
 * here, so the simulation keeps its own precision. Everything shares one layer, which makes the
 * queueing order decide what covers what.
 */
#include "rollback/sample/ship_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>
#include <string>

#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "rollback/sample/ship_session.h"

namespace {

constexpr int32_t kLayer = 1;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBarColour = 0xFF40C040u;
constexpr uint32_t kBarBackColour = 0xFF404040u;
constexpr int32_t kBulletSize = 8;
constexpr int32_t kBarWidth = 100;
constexpr int32_t kBarHeight = 6;
constexpr int32_t kTextGap = 6;
constexpr int32_t kLineStep = 26;
constexpr int32_t kNowLineY = 40;
constexpr int32_t kPeriodicLineY = 66;
constexpr int32_t kStatusY = 688;
constexpr int32_t kKeyX = 20;
constexpr int32_t kKeyY = 680;

// The outline's corners around the ship's centre, facing +x, in radii: a nose
// and two swept wings cut square at the back.
constexpr double kOutline[5][2] = {{1.0, 0.0}, {-0.7, 1.0}, {-1.0, 0.35}, {-1.0, -0.35}, {-0.7, -1.0}};

void Text(CBMFont* font, int32_t x, int32_t y, const std::string& text, bool centred) {
    // Skipping empty text lets callers pass the session's status line unchecked after it has been
    // cleared.
    if (!font || text.empty()) return;
    if (centred) font->DrawStringCentered(nullptr, x, y, text.c_str(), kWhite, kLayer);
    else font->DrawString(nullptr, x, y, text.c_str(), kWhite, kLayer);
}

std::string ChecksumText(const ShipChecksumLine& line) {
    // Frame 90 with sum 0x1a2b reads "Frame: 0090  Checksum: 00001a2b". Even the longest 32-bit
    // frame number needs 38 characters, well inside the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "Frame: %04d  Checksum: %08x", line.frame, line.checksum);
    return text;
}

// The player's connection line under the ship's hit count, with its bar.
// A peer that plays along needs no line.
void DrawConnection(const ShipPlayerConnection& connection, CBMFont* font, int32_t x, int32_t y, uint32_t now_ms) {
    // A local player passes this test in the Running state too, and so keeps the "Local Player"
    // label.
    if (!connection.local && connection.state == ShipConnectState::Running) return;
    Text(font, x, y, ShipSession_StatusText(connection), true);
    const int32_t bar = ShipSession_StatusBar(connection, now_ms);
    if (bar < 0) return;
    // Centres the bar on x: for x 640 it starts at 590 and ends at 690.
    const int32_t left = x - kBarWidth / 2, top = y + kLineStep;
    // Within a layer what is queued first lies on top.
    DrawList_AddSolidRect(nullptr, left, top, bar * kBarWidth / 100, kBarHeight, kBarColour, kLayer, 0);
    DrawList_AddSolidRect(nullptr, left, top, kBarWidth, kBarHeight, kBarBackColour, kLayer, 0);
}

void DrawShip(const ShipSession& game, int32_t n, CBMFont* font, uint32_t now_ms) {
    const Ship& ship = game.State().ships[n];
    const uint32_t colour = ShipView_Colour(n);
    int32_t xs[5], ys[5];
    ShipView_Outline(game, n, xs, ys);
    // The modulo joins corner 4 back to corner 0 and closes the outline.
    for (int32_t i = 0; i < 5; ++i) DrawList_AddLine(xs[i], ys[i], xs[(i + 1) % 5], ys[(i + 1) % 5], colour, 0, kLayer, 0);
    for (const ShipBullet& bullet : ship.bullets) {
        if (!bullet.active) continue;
        // Half the size is taken off so the square is centred: a bullet at 100.4 covers 96 to 104.
        DrawList_AddSolidRect(nullptr, int32_t(std::lround(bullet.x)) - kBulletSize / 2,
                              int32_t(std::lround(bullet.y)) - kBulletSize / 2, kBulletSize, kBulletSize, colour,
                              kLayer, 0);
    }
    const int32_t x = int32_t(std::lround(ship.x));
    // Text is stacked below the hull. With the centre at 300 and radius 16, the hits go at 322,
    // the connection line at 348 and its bar at 374.
    const int32_t y = int32_t(std::lround(ship.y)) + ship.radius + kTextGap;
    Text(font, x, y, "Hits: " + std::to_string(ship.score), true);
    // Player n + 1's handle is its number in the sample's sessions.
    if (const ShipPlayerConnection* connection = game.Connection(n + 1))
        DrawConnection(*connection, font, x, y + kLineStep, now_ms);
}

}  // namespace

uint32_t ShipView_Colour(int32_t ship) {
    static constexpr uint32_t kColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                            0xFF808080u, 0xFFFF8000u, 0xFFFF0000u};
    constexpr int32_t count = int32_t(std::size(kColours));
    // Adding count makes negative numbers wrap as well: -1 becomes 5, and 7 becomes 1.
    return kColours[((ship % count) + count) % count];
}

// Scales the unit outline by the radius, rotates it by the heading in degrees and moves it to the
// ship. As y grows downwards, heading 90 with radius 20 puts the nose 20 pixels below the centre.
// n must be a valid ship index.
void ShipView_Outline(const ShipSession& game, int32_t n, int32_t xs[5], int32_t ys[5]) {
    const Ship& ship = game.State().ships[n];
    const double angle = ship.heading * std::numbers::pi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    for (int32_t i = 0; i < 5; ++i) {
        const double ax = kOutline[i][0] * ship.radius, ay = kOutline[i][1] * ship.radius;
        xs[i] = int32_t(std::lround(ship.x + ax * c - ay * s));
        ys[i] = int32_t(std::lround(ship.y + ax * s + ay * c));
    }
}

void ShipView_Draw(const ShipSession& game, CBMFont* font, uint32_t now_ms) {
    // The cap keeps n within the ship limit; before a session starts the count is zero and just
    // the texts are queued.
    const int32_t ships = std::min(game.State().num_ships, kShipMaxShips);
    for (int32_t n = 0; n < ships; ++n) DrawShip(game, n, font, now_ms);
    Text(font, kShipViewWidth / 2, kStatusY, game.StatusText(), true);
    Text(font, kShipViewWidth / 2, kNowLineY, ChecksumText(game.NowLine()), true);
    Text(font, kShipViewWidth / 2, kPeriodicLineY, ChecksumText(game.PeriodicLine()), true);
    Text(font, kKeyX, kKeyY, "Start: GameEnd", false);
}
