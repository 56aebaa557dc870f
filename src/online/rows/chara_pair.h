// A player's character as an animated figure in the player's colours, one
// or two side by side, as the room member list, the replay information and
// the character-pair panels show it. Each slot borrows a loaded avatar of
// the online resources (online/res/avatar_set.h: entries of side 0 and side
// 1 alternate), plays one of the character's menu motions (patterns 0-9
// that exist) and draws through a palette composed for the colour setting
// (chara_image.h). A character whose avatar is not loaded on the side
// leaves its slot empty.
//
// Loading again with the same kind and equal colours keeps the running
// animation. Game thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "net/net_profile.h"
#include "online/rows/chara_image.h"
#include "sprite/kdx6_step.h"

struct CharaDataSetBox;
class DxDrawList;

constexpr int32_t kNetPairMotions = 10;
constexpr int32_t kNetPairOffsetX = 14;
constexpr int32_t kNetPairOffsetY = 4;

class NetCharaPairSlot {
public:
    NetCharaPairSlot() = default;
    NetCharaPairSlot(const NetCharaPairSlot&) = delete;
    NetCharaPairSlot& operator=(const NetCharaPairSlot&) = delete;

    void Load(int32_t chara, const NetMemberSlotParam& setting, int32_t side);
    void Reset();
    // The position in the motion list, when the list has it; with restart
    // the next draw starts the motion over.
    void SelectMotion(int32_t position, bool restart);
    // Back to the motion's start, stepped once.
    void RestartAnimation();
    // Steps the motion and queues its frame at (x, y), mirrored for facing
    // 1, on the layer; nothing without an avatar or a palette.
    void Draw(int32_t x, int32_t y, int32_t facing, int32_t layer, DxDrawList* list = nullptr);
    // The frame Draw showed last, again, without stepping: a second drawing
    // of the same figure (its floor reflection).
    void DrawCurrent(int32_t x, int32_t y, int32_t facing, int32_t layer, DxDrawList* list);

    bool Loaded() const { return loaded_; }
    bool HasAvatar() const { return holder_ != nullptr; }
    int32_t Chara() const { return chara_; }
    const std::vector<int32_t>& Motions() const { return motions_; }
    int32_t CurrentMotion() const { return current_; }
    const Kdx6AnimCursor& Cursor() const { return cursor_; }

private:
    void StartMotion(int32_t pattern);

    bool loaded_ = false;
    int32_t chara_ = -1;
    NetMemberSlotParam setting_;
    CharaDataSetBox* holder_ = nullptr;
    NetPaletteComposer composer_;
    PaletteTexture paletteTexture_;
    bool hasPalette_ = false;
    std::vector<int32_t> motions_;
    int32_t current_ = 0;
    int32_t lastShown_ = -1;
    Kdx6AnimCursor cursor_;
};

class NetCharaPair {
public:
    NetCharaPair() = default;
    NetCharaPair(const NetCharaPair&) = delete;
    NetCharaPair& operator=(const NetCharaPair&) = delete;

    // Slot 0 for the character `kind` on the side; nothing when the kind
    // and the colours are unchanged.
    void Load(int32_t kind, const NetMemberSlotParam& setting, int32_t side);
    // Both slots released, nothing loaded, kind -1.
    void Clear();
    void RestartAnimations();
    void SelectMotion(int32_t position, bool restart);
    // Slot 0 alone at (x, y); with slot 1 loaded both, 14 pixels apart
    // either way and 4 up and down by the facing; each on layer + 1.
    void Draw(int32_t x, int32_t y, int32_t facing, int32_t layer, DxDrawList* list = nullptr);

    NetCharaPairSlot& Slot(int32_t n) { return n == 1 ? second_ : first_; }
    int32_t Kind() const { return kind_; }

private:
    bool loaded_ = false;
    int32_t kind_ = -1;
    NetMemberSlotParam setting_;
    NetCharaPairSlot first_, second_;
};

// Where slot 0 or 1 stands from the pair's point for a facing: facing 0
// slot 0 at (-14, +4) and slot 1 at (+14, -4), facing 1 mirrored, any other
// facing (0, 0).
int32_t NetCharaPair_SlotOffsetX(int32_t slot, int32_t facing);
int32_t NetCharaPair_SlotOffsetY(int32_t slot, int32_t facing);
