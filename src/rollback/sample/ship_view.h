// The two-ship sample's screen, queued into the default draw list on the
// 1280 x 720 field: each ship's outline in its colour with its bullets, its
// hit count and its player's connection line (with a bar while the line
// counts a share), the session's status under the field, the frame and
// checksum lines at the top and the key to end the game.
#pragma once
#include <cstdint>

class CBMFont;
class ShipSession;

constexpr int32_t kShipViewWidth = 1280;
constexpr int32_t kShipViewHeight = 720;

// The colour of ship n (0-based): red, green, blue, grey, orange, red.
uint32_t ShipView_Colour(int32_t ship);
// The five corners of ship n's outline, turned to its heading, into xs, ys.
void ShipView_Outline(const ShipSession& game, int32_t ship, int32_t xs[5], int32_t ys[5]);
// Queues the whole screen. The texts need a loaded font; without one only
// the shapes are queued.
void ShipView_Draw(const ShipSession& game, CBMFont* font, uint32_t now_ms);
