// The announcements' pictures in the cockpit's cel-shaded look: the calls'
// words in bold slanted capitals (a warm white rim around the ink outline, a
// soft shadow below), and the bands, rails and light streaks behind them.
// Wide pieces are painted at half the screen's width; the calls draw them
// twice as wide.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/image_pixels.h"

// Words `capHeight` pixels tall in the colour's ramp, with clear space
// around them; the anchor (the middle) is the words' middle.
ImagePixels Announce_PaintTitle(const std::string& text, uint32_t colour, double capHeight);
// Small words for the version number: no rim, no shadow, no slant.
ImagePixels Announce_PaintSmallText(const std::string& text, uint32_t colour, double capHeight);

// The gold of the rails and of the game's own words.
constexpr uint32_t kAnnounceGold = 0xFFF2C14Au;

constexpr int32_t kAnnounceBandWidth = 640;
// A translucent dusk band, `height` tall, its ends fading out.
ImagePixels Announce_PaintBand(int32_t height, double alpha);
// A gold rail 4 pixels thick in a soft glow, 16 tall, its ends fading out.
ImagePixels Announce_PaintRail();
// A horizontal streak of light, brightest in its middle, for additive use.
ImagePixels Announce_PaintFlash();

// The VS screen's badge between the two fighters: a slanted plate split in
// the sides' colours (player 1's red on the left, player 2's blue on the
// right) in a gold rim, with "VS" in the calls' lettering over it.
constexpr int32_t kAnnounceVsBadgeWidth = 256;
constexpr int32_t kAnnounceVsBadgeHeight = 144;
ImagePixels Announce_PaintVsBadge();
