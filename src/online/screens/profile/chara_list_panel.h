// A scrollable 740-pixel-wide panel of up to 32 per-character rows of one
// online statistics list, painted once per set-up into a 1024 x 2048
// texture and then copied to the screen one window at a time:
//   kind 0  record rows: picture, a signed value, a count, a rate and a
//           small count (a NetStatListEx: value1, value2, the name's two
//           words, value3);
//   kind 1  count rows (a NetRatioList: battles and wins with their rate);
//   kind 2  name rows centred on the screen (a NetStatList: the count).
// A list counts as ready once it is sorted. Rows stand 53 pixels apart from
// y 5; up and down scroll the panel 8 pixels a frame while the rows do not
// fit. The scroll offset survives a new set-up and is held to the new
// content at the next scroll step.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "online/dialogs/stat_lists.h"
#include "online/screens/profile/chara_list_rows.h"
#include "online/screens/room/render_texture.h"

enum NetCharaListKind : int32_t {
    kNetCharaListRecords = 0,
    kNetCharaListCounts = 1,
    kNetCharaListNames = 2,
};

class NetPlayerList32 {
public:
    static constexpr int32_t kWidth = 740;
    static constexpr int32_t kEntries = 32;
    static constexpr int32_t kRowPitch = 53;
    static constexpr int32_t kRowTop = 5;
    static constexpr int32_t kRecordHeight = 345;
    static constexpr int32_t kCountHeight = 335;
    static constexpr int32_t kNameHeight = 338;
    static constexpr int32_t kScrollStep = 8;
    static constexpr int32_t kTextureWidth = 1024;
    static constexpr int32_t kTextureHeight = 2048;
    // Where record rows put their cells.
    static constexpr int32_t kRecordPictureX = 5;
    static constexpr int32_t kRecordValueX = 105;
    static constexpr int32_t kRecordCountX = 355;
    static constexpr int32_t kRecordRateX = 525;
    static constexpr int32_t kRecordSmallX = 695;
    static constexpr int32_t kRecordTextDrop = 17;
    static constexpr int32_t kNameRowDrop = 26;
    // The empty-list text's place on the screen.
    static constexpr int32_t kEmptyX = 640;
    static constexpr int32_t kEmptyY = 430;

    NetPlayerList32() = default;
    NetPlayerList32(const NetPlayerList32&) = delete;
    NetPlayerList32& operator=(const NetPlayerList32&) = delete;

    void SetUpRecordList(const NetStatListEx* list);
    void SetUpCountList(const NetRatioList* list);
    void SetUpNameList(const NetStatList* list);
    // Paints the rows on the first draw after a set-up, then copies the
    // visible window to (x, y) on the layer.
    void Draw(int32_t x, int32_t y, int32_t layer);
    void DrawCentred(int32_t x, int32_t y, int32_t layer) { Draw(x - kWidth / 2, y, layer); }
    // One frame's scroll with the menu pad and its cue.
    void UpdateScroll();
    // The scroll for a held direction (numpad); true when the cue is due
    // (the offset moved on a frame the direction was pressed).
    bool ScrollStep(int32_t held, int32_t pressed);
    // Every entry, the texture and the sources gone.
    void Clear();

    int32_t Kind() const { return kind; }
    int32_t Count() const { return count; }
    int32_t Scroll() const { return scroll; }
    int32_t VisibleHeight() const { return visibleHeight; }
    bool Painted() const { return painted; }
    int32_t CharaAt(int32_t i) const { return i >= 0 && i < count ? entries[size_t(i)].chara : -1; }
    bool HasSource() const;
    const NetRenderTexture& Sheet() const { return texture; }

    // Queues the rows into the list as painting does, for a panel whose
    // window stands at (x, y).
    void PaintRows(DxDrawList* list, int32_t x, int32_t y);

private:
    struct Entry {
        int32_t chara = -1;
        NetCharaImage picture;
        NetCharaCountRow countRow;
        NetCharaNameRow nameRow;
        void Clear();
    };

    void Reset(int32_t newKind, int32_t height);
    template <class List>
    void Fill(const List& list);
    void PaintRecords(DxDrawList* list);
    void PaintCounts(DxDrawList* list);
    void PaintNames(DxDrawList* list, int32_t x);
    void PaintEmpty(int32_t x, int32_t y);

    int32_t kind = kNetCharaListRecords;
    int32_t scroll = 0;
    int32_t visibleHeight = 0;
    bool painted = false;
    NetRenderTexture texture;
    std::array<Entry, kEntries> entries;
    int32_t count = 0;
    const NetStatListEx* records = nullptr;
    const NetRatioList* counts = nullptr;
    const NetStatList* names = nullptr;
};
