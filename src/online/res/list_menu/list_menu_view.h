// The rows of the online menus' player list: eight visible rows, 70 pixels
// apart, each one entry of a 32-entry list table with the player's character
// picture, a status icon, the platform mark and player id, and a number.
// The rows slide in from the left while they fade in, and back out; thin
// lines part them and a scroll bar runs beside them. The view keeps a caption
// (its own, or one the owner lends) and can fade the whole screen out. The
// list menu (list_menu.h) sets its requests and reads its state; the view
// never moves the cursor itself.
//
// States: 0 idle, 1 opened, 2 rows hidden, 3 rows sliding in, 4 rows shown,
// 5 rows sliding out, 6 closing, 7 closed, 8 screen fading, 9 faded.
//
// What a row shows of its list entry (NetListEntry of
// online/dialogs/list_tables.h), as the lobby searches and room data fill it:
//   words[0] the entry id, words[1] set when the entry may not be chosen,
//   words[2] the character, words[3] the status icon's style (-1: none),
//   words[4] its status and words[5] its level, words[6] the number;
//   param the character's colour setting;
//   info.bytes[0] set when the row has a player id, info.bytes[1] set to dim
//   the id and number, info.ids[0] and ids[1] the platform mark's kind and
//   type, idsB[0] and idsC[0] the low and high words of the account id.
#pragma once
#include <array>
#include <cstdint>

#include "net/net_profile.h"
#include "online/res/caption.h"
#include "online/rows/chara_image.h"
#include "online/rows/list_geometry.h"
#include "online/ui/net_row_cursors.h"
#include "online/ui/pos_movers.h"

struct NetListEntry;
struct NetListTable;

// The player a row shows.
struct NetListRowPlayer {
    bool present = false;
    bool dim = false;
    int32_t platformKind = -1;
    int32_t platformType = -1;
    uint64_t accountId = 0;
};

enum NetListViewState : int32_t {
    kNetListViewIdle = 0,
    kNetListViewOpened = 1,
    kNetListViewHidden = 2,
    kNetListViewSlidingIn = 3,
    kNetListViewShown = 4,
    kNetListViewSlidingOut = 5,
    kNetListViewClosing = 6,
    kNetListViewClosed = 7,
    kNetListViewFading = 8,
    kNetListViewFaded = 9,
};

enum NetListEntryWord : int32_t {
    kNetListWordId = 0,
    kNetListWordLocked = 1,
    kNetListWordChara = 2,
    kNetListWordStatusStyle = 3,
    kNetListWordStatus = 4,
    kNetListWordLevel = 5,
    kNetListWordNumber = 6,
};
// The number word of a row that shows no number.
constexpr int32_t kNetListNoNumber = -1;

constexpr int32_t kNetListVisibleRows = 8;
constexpr int32_t kNetListRowPitch = 70;
// The caption message that tells the player how to pick from the list.
constexpr int32_t kNetListHelpMessage = 6;
constexpr int32_t kNetListCaptionLayer = 110;

// A table's entry count held to 0-32: the counter is filled from lobby
// searches and room data, and must never index past the table.
int32_t NetListTable_ShownCount(const NetListTable* table);
// The player a row shows, from its entry.
NetListRowPlayer NetListEntry_Player(const NetListEntry& entry);

class NetListMenuView {
public:
    NetListMenuView();
    ~NetListMenuView();
    NetListMenuView(const NetListMenuView&) = delete;
    NetListMenuView& operator=(const NetListMenuView&) = delete;

    // The caption pointers dropped, the rows' cursors and pictures let go,
    // the movers and layout reset, the display fields cleared.
    void ReleaseRows();
    void Clear();
    void Reset() {
        ReleaseRows();
        Clear();
    }
    // Reset; the table's display value and setting; the rows' cursors built
    // over the online cursor pattern; the caption lent (null: its own).
    void Open(int32_t value, const NetMemberSlotParam& setting, NetCaption* external);

    void RequestStartRows() { startRows = true; }
    void RequestCloseRows() { closeRows = true; }
    void RequestFadeOut() { fadeOut = true; }
    void RequestClose(uint8_t value) {
        close = true;
        closeValue = value;
    }
    bool IsRunning() const { return state != kNetListViewClosed && state != kNetListViewFaded; }

    // A lent caption is emptied; the view's own one closes.
    void EndCaption();
    // The pick-from-the-list message (or another) on the caption: switched
    // in place when it is shown, else shown sliding in on layer 110.
    void ShowHelpCaption(int32_t messageId = kNetListHelpMessage);

    void Update();
    void Draw(int32_t cursorEntry, int32_t scrollTop, const NetListTable* table);
    void DrawRows(int32_t cursorEntry, int32_t scrollTop, const NetListTable* table);

    int32_t state = kNetListViewIdle;
    bool ready = false;
    bool startRows = false;
    bool closeRows = false;
    bool close = false;
    uint8_t closeValue = 0;
    bool fadeOut = false;
    bool keepCaption = false;
    int32_t displayValue = 0;
    NetMemberSlotParam displaySetting;
    NetCaption* externalCaption = nullptr;
    NetCaption* currentCaption = nullptr;
    NetCaption ownCaption;
    CNetworkMenuRankingLayout layout;
    CNetworkMenuCommonMover slide;
    CNetworkMenuCommonMover alpha;

private:
    struct RowSlot {
        NetOnOffCursor cursor;
        NetCharaImage picture;
    };
    void StepRows();
    bool StepMovers();
    void StartScreenFade();
    int32_t Alpha() const;
    void DrawSeparator(int32_t row) const;
    void DrawRow(int32_t row, bool selected, const NetListEntry& entry);

    std::array<RowSlot, kNetListVisibleRows> rows_;
};
