// The fighters' pages of room battles: before a room battle the host sends
// every other member the two fighters' match entries, one message a side,
// tagged with the battle id. A member files them on eight pages, the page
// written last first, and the battle start takes the page of its own battle
// id once both sides have come.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "net/net_profile.h"

constexpr int32_t kNetCharaPages = 8;

struct NetCharaPage {
    uint8_t used = 0;
    uint32_t battleId = 0;
    NetMatchEntry entry[2];  // queue positions 0 and 1

    void Clear() { *this = NetCharaPage(); }
    // Used, for this battle id, and both sides' entries came.
    bool Complete(uint32_t id) const { return used && battleId == id && entry[0].set && entry[1].set; }
};

class NetCharaPages {
public:
    NetCharaPages() { Clear(); }
    void Clear();
    // Files one side's entry for a battle: on that battle's page (which
    // keeps its other side), else on the first free page, else on the page
    // written longest ago, cleared first; the page moves to the front. The
    // answer is the position the page was found at (7 for a recycled one).
    int32_t SetPage(uint32_t battleId, uint16_t side, const NetMatchEntry& entry);
    // The complete page of a battle, most recent first; null without one.
    // `position` gets its position in the order.
    const NetCharaPage* FindPage(uint32_t battleId, int32_t* position = nullptr) const;
    // The page at a position of the order (0: written last).
    const NetCharaPage& At(int32_t position) const { return pages_[order_[size_t(position)]]; }

private:
    std::array<NetCharaPage, kNetCharaPages> pages_;
    std::array<uint8_t, kNetCharaPages> order_{};
};
