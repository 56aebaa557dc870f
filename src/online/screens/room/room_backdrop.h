// What stands behind the panels of a player-match room: the tiled floor of
// the room's kind with its middle band and the table picture, the animated
// line, info and floor layers of the online pattern, and the room's title.
//
// Tiles come from "grpdat/Network/room_chip/room00"-"room02" (room kinds 1-3;
// any other kind uses the first) and the table from
// "grpdat/Network/network_table00", both loaded with the online resources; a
// missing texture skips only its own pieces.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "online/ui/net_player_refs.h"
#include "sprite/pani_anime.h"

struct NetRoomTiles {
    static constexpr int32_t kTileLayer = 20;
    static constexpr int32_t kBandLayer = 21;
    static constexpr int32_t kTableLayer = 51;

    int32_t kind = 1;

    // The floor, the band and the table, in that order.
    void Draw() const;
    // The kind's tile texture: room kinds 1-3, others the first.
    static int32_t TextureIndex(int32_t roomKind);
    void DrawTopRows() const;
    void DrawMiddleRow() const;
    void DrawLowerRows() const;
    void DrawBand() const;
    static void DrawTable();
};

// "Line", "Info" and "Floor" over the online pattern, all drawn at the
// screen's centre.
class NetRoomLayers {
public:
    static constexpr int32_t kLayer = 50;
    static constexpr int32_t kFloorLayer = 5;
    static constexpr int32_t kGlyphX = 170;
    static constexpr int32_t kGlyphY = 656;

    ~NetRoomLayers() { Release(); }

    // Built again over the pattern (null: nothing to draw).
    void Load(CPaniData* pattern);
    void Update();
    // "Info" and its button glyph only while the info is shown.
    void Draw(bool infoShown);
    void Release();
    bool Loaded() const { return loaded_; }
    const CPaniData_AnimeManager& Set() const { return set_; }

private:
    CPaniData_AnimeManager set_;
    bool loaded_ = false;
};

// The room's name at the top left, as the owner named it.
struct NetRoomTitle {
    static constexpr int32_t kX = 92;
    static constexpr int32_t kY = 34;
    static constexpr int32_t kLayer = 181;

    int32_t kind = 2;
    NetPlayerNameRef name;

    void Set(int32_t titleKind, const NetPlayerNameRef& reference);
    void Clear();
    // The name drawn literally (a name from another machine carries no
    // tags); nothing for an empty name.
    void Draw() const;
};
