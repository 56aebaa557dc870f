// The member list of a player-match room: nine rows, one per member slot,
// in a frame that slides in from the left. When the room asks for it a
// highlight cursor comes up and the player moves it over the rows that hold
// a member, opens the chosen member's player card, or, where the list was
// opened with removal allowed (the owner's view), asks to remove the
// member. Cancel hands control back to the room: the panel slides out and in
// again and waits for the next request.
//
// States: 0 idle, 1 frame shown, 2 sliding in for browsing, 3 browsing, 4 a
// player card open, 5 the removal question open, 6 closing.
//
// The member window that shows the cards and the removal question are the
// room's; the list reaches them through its services and the removal
// object it is handed. Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "net/net_profile.h"
#include "online/rows/chara_image.h"
#include "online/ui/net_float_cursors.h"
#include "online/ui/net_list_cursor.h"
#include "online/ui/net_player_text.h"
#include "online/ui/pos_movers.h"
#include "sprite/pani_anime.h"

constexpr int32_t kNetRoomMemberRows = 9;
constexpr uint16_t kNetRoomNoMember = 0xFFFF;

enum NetRoomMemberListState : int32_t {
    kMemberListIdle = 0,
    kMemberListFrame = 1,
    kMemberListSlidingIn = 2,
    kMemberListBrowsing = 3,
    kMemberListCard = 4,
    kMemberListRemoval = 5,
    kMemberListClosing = 6,
};

// A character id that shows the fixed mark over the picture frame instead
// of a character.
constexpr int32_t kNetRoomMemberMarkChara = 0x7FFFFFFF;

// One member row as the room hands it to the list's row drawers.
struct NetRoomMemberRow {
    int32_t row = 0;  // 0-8
    int32_t status = 0;
    int32_t statusStyle = 0;
    int32_t statusLevel = 0;
    int32_t chara = -1;  // -1 none
    NetMemberSlotParam colour;
    NetPlayerRef player;
    bool hasTimeStamp = false;
    // Year, month, day, hour, minute, second.
    std::array<uint16_t, 6> timeStamp{};
};

// The room's member order: member ids (slots) by list position, 0xFFFF
// where a position is empty, and the local player's member id.
struct NetRoomMemberOrder {
    int32_t count = 0;  // a count of 1 is read as 2
    std::array<uint16_t, kNetRoomMemberRows> ids{};
    uint16_t localId = kNetRoomNoMember;
};

// The list position of the member in the row (the order's count read as the
// session reads it); -1 when the order does not hold it.
int32_t NetRoomMemberOrder_Find(const NetRoomMemberOrder& order, int32_t row);

// The removal question for a member, owned by the room.
class NetRoomMemberRemoval {
public:
    virtual ~NetRoomMemberRemoval() = default;
    virtual void Reset() = 0;
    // Layer of its dialogs, and armed.
    virtual void Activate(int32_t layer) = 0;
    // The list opened the common dialog that says one cannot remove oneself;
    // the removal waits for it to be answered.
    virtual void ShowSelfChoice() = 0;
    // Asks whether the member at the order position is to be removed.
    virtual void Ask(int32_t position) = 0;
    // One frame; true once it has finished.
    virtual bool Step() = 0;
    virtual void Draw() = 0;
};

// What the list asks of the room; empty entries answer 0, false or nothing.
struct NetRoomMemberListServices {
    std::function<NetRoomMemberOrder()> order;
    // The online mode kind and the local member's role: some of them keep
    // the player's hands off the list.
    std::function<int32_t()> modeKind;
    std::function<int32_t()> localRole;
    // The room's member window: whether it is closed, whether it shows a
    // player card, and opening it on the card of an order position.
    std::function<bool()> memberWindowClosed;
    std::function<bool()> memberCardShown;
    std::function<void(int32_t position)> openMemberCard;
    // The flags the room's overlay windows read while the removal question
    // is up.
    std::function<void()> panelOpened;
    std::function<void()> panelClosed;
};

class NetRoomMemberList {
public:
    static constexpr int32_t kFrameLayer = 550;
    static constexpr int32_t kRemovalLayer = 1126;
    static constexpr int32_t kSelfRemovalRow = 76;
    static constexpr int32_t kCursorX = 400;
    static constexpr int32_t kSlideFrom = -2000;
    static constexpr int32_t kSlideSteps = 10;

    // The cursor's y on a row.
    static constexpr int32_t CursorY(int32_t row) { return 60 * row + 144; }

    // The removal object is the room's and may be gone by the time the list
    // is: the list lets go of its own parts only.
    NetRoomMemberList() = default;
    ~NetRoomMemberList() = default;
    NetRoomMemberList(const NetRoomMemberList&) = delete;
    NetRoomMemberList& operator=(const NetRoomMemberList&) = delete;

    void SetServices(NetRoomMemberListServices value) { services_ = std::move(value); }
    void SetRemoval(NetRoomMemberRemoval* value) { removal_ = value; }

    // Builds the frame over the menu pattern (null: no frame drawn), stores
    // whether removal is allowed and slides the frame in.
    void Open(CPaniData* pattern, bool allowRemoval);
    void RequestShow() { showRequest = true; }
    void RequestClose() { closeRequest = true; }
    // One frame; occupied[r] says whether row r holds a member.
    void Update(const std::array<bool, kNetRoomMemberRows>& occupied);
    // While shown, a shade over the room under the layer, then the frame
    // and the cursor (and the removal question) by the state.
    void Draw(int32_t layer);
    void DrawShade(int32_t layer) const;
    void DrawFrame(int32_t layer);
    void DrawCursor(int32_t layer);
    // The slide stopped, the frame let go, the removal reset.
    void Reset();
    // State and flags back to 0.
    void Clear();

    // The member row drawers, placed by the panel's offset, on layers 560
    // and 561: the status icon, the picture in its frame, the platform mark
    // and player id, and the row's time stamp.
    void DrawRowStatus(const NetRoomMemberRow& row) const;
    void DrawRowPicture(const NetRoomMemberRow& row);
    void DrawRowPlayer(const NetRoomMemberRow& row) const;
    void DrawRowTimeStamp(const NetRoomMemberRow& row) const;
    void DrawRow(const NetRoomMemberRow& row);

    // The panel's x offset.
    int32_t OffsetX() const { return int32_t(slide.pos); }

    int32_t state = kMemberListIdle;
    bool showRequest = false;
    bool closeRequest = false;
    bool shown = false;
    bool removalAllowed = false;
    int32_t frameLayer = kFrameLayer;
    NetListCursor list;
    NetMemberCursor cursor;
    CNetworkMenuCommonMover slide;

private:
    void Browse(const std::array<bool, kNetRoomMemberRows>& occupied);
    void SkipEmptyRows(const std::array<bool, kNetRoomMemberRows>& occupied);
    void FollowRow();
    void StartClosing();
    void Decide();
    void AskRemoval();
    bool InputBlocked() const;

    NetRoomMemberListServices services_;
    NetRoomMemberRemoval* removal_ = nullptr;
    std::array<NetCharaImage, kNetRoomMemberRows> pictures_;
    CPaniData_AnimeManager frame_;
    bool frameLoaded_ = false;
};
