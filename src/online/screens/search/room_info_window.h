// The room info window: the panel that slides in from the right edge beside
// a list of rooms and describes the highlighted one. It shows the room's
// name, its owner (platform mark and id), when the room was made, the
// owner's character and the room's rules; only rules that differ from their
// default are listed, six lines to a page, and left and right turn the
// pages. A note closes the list while some rule is still at its default.
//
// States: 0 idle, 1 closed and ready, 2 opening, 3 open, 4 closing, 5
// finished. The owner opens it once, then drives it with requests and hands
// it the highlighted room's record every frame.
//
// Everything in the record came from another machine's lobby data: the
// name and owner are drawn literally (no tags, no replaced words), a rule
// value with no text draws an empty text, and an icon rule outside the
// icon sheet's 0-11 draws no icon.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "net/net_profile.h"
#include "online/rows/chara_image.h"
#include "online/ui/net_list_cursor.h"
#include "online/ui/net_player_text.h"
#include "online/ui/pos_movers.h"
#include "sprite/pani_anime.h"

enum NetRoomInfoState : int32_t {
    kNetRoomInfoIdle = 0,
    kNetRoomInfoClosed = 1,
    kNetRoomInfoOpening = 2,
    kNetRoomInfoOpen = 3,
    kNetRoomInfoClosing = 4,
    kNetRoomInfoFinished = 5,
};

// The parts of a room record that are filled in.
enum NetRoomInfoPart : uint32_t {
    kNetRoomInfoName = 1,
    kNetRoomInfoOwner = 2,
    kNetRoomInfoTime = 4,
    kNetRoomInfoStatus = 8,
    kNetRoomInfoConditions = 16,
    kNetRoomInfoAllParts = 31,
};

// The room's rule values the window reads; line 11 shows value 13 and value
// 11 is never shown.
constexpr int32_t kNetRoomConditionValues = 14;
constexpr int32_t kNetRoomInfoLines = 14;
constexpr int32_t kNetRoomInfoNoteLine = 13;
constexpr int32_t kNetRoomInfoLinesPerPage = 6;
constexpr std::array<int32_t, kNetRoomConditionValues> kNetRoomConditionDefaults = {0, 0, 0, 9, 0, 0, 0,
                                                                                    4, 0, 2, 2, 2, 1, 2};
constexpr size_t kNetRoomTextBytes = 256;

// Where the window stands and where its slide starts.
constexpr int32_t kNetRoomInfoLayoutX = 900;
constexpr int32_t kNetRoomInfoLayoutY = 70;
constexpr int32_t kNetRoomInfoSlideFrom = 1280;
constexpr int32_t kNetRoomInfoSlideSteps = 7;
constexpr float kNetRoomInfoSlideCurve = 0.9f;
constexpr int32_t kNetRoomInfoTextLayer = 110;
constexpr int32_t kNetRoomInfoFrameLayer = 109;
constexpr uint32_t kNetRoomInfoTimeColour = 0xFF64FFFFu;

// The player-match texts the window reads: the note under the rules, the
// time of a room whose stamp is not known, and the page counter's pieces.
constexpr int32_t kNetRoomInfoNoteText = 65;
constexpr int32_t kNetRoomInfoNoTimeText = 66;
constexpr int32_t kNetRoomInfoPagePrefixText = 67;
constexpr int32_t kNetRoomInfoPageSeparatorText = 26;
constexpr int32_t kNetRoomInfoPageSuffixText = 68;

// A room's creation time in local time.
struct NetRoomStamp {
    bool valid = false;
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// The local time of a moment in seconds since 1970 (UTC); not valid for 0 or
// a moment the clock library cannot show.
NetRoomStamp NetRoomStamp_FromSeconds(uint64_t seconds);

// What the window shows of a room.
struct NetRoomInfoRecord {
    uint32_t parts = 0;
    char name[kNetRoomTextBytes] = {};
    NetPlayerRef owner;
    NetRoomStamp created;
    int32_t ownerChara = -1;
    NetMemberSlotParam ownerColours;
    std::array<int32_t, kNetRoomConditionValues> conditions = kNetRoomConditionDefaults;

    void Clear() { *this = NetRoomInfoRecord(); }
    bool Complete() const { return (parts & kNetRoomInfoAllParts) == kNetRoomInfoAllParts; }
};

// Whether line 0-13 is listed for the room: lines 0-12 when their value
// differs from its default, line 13 always.
bool NetRoomInfo_LineListed(const NetRoomInfoRecord& room, int32_t line);
// The number of listed lines (line 13 included).
int32_t NetRoomInfo_ListedLines(const NetRoomInfoRecord& room);
// The value line 0-12 shows; 0 outside them.
int32_t NetRoomInfo_LineValue(const NetRoomInfoRecord& room, int32_t line);
// The line's label and the text it shows for a value ("" when there is
// none; an icon line has no value text).
const char* NetRoomInfo_LineLabel(int32_t line);
const char* NetRoomInfo_LineValueText(int32_t line, int32_t value);

class NetRoomInfoWindow {
public:
    NetRoomInfoWindow() = default;
    ~NetRoomInfoWindow() { Clear(); }
    NetRoomInfoWindow(const NetRoomInfoWindow&) = delete;
    NetRoomInfoWindow& operator=(const NetRoomInfoWindow&) = delete;

    // Resets, then places the window, starts its slide in from the right
    // edge, shows its contents on page 0 and builds its frame; state 1.
    void Open();
    void RequestOpen();
    void RequestClose() { closeRequest = true; }
    void RequestFinalClose() { finalCloseRequest = true; }
    // One frame with the highlighted room.
    void Update(const NetRoomInfoRecord& room);
    // In states 1-4: the contents (while visible), the owner's picture, the
    // frame.
    void Draw(const NetRoomInfoRecord& room);
    // Listed lines divided by six, rounded up.
    static int32_t PageCount(const NetRoomInfoRecord& room);
    // "<prefix><page + 1><separator><pages><suffix>".
    void PageText(const NetRoomInfoRecord& room, char* out, size_t size) const;
    int32_t Page() const { return pageCursor.row; }
    // X of the whole window.
    int32_t SlideX() const { return int32_t(slide.pos); }
    // The frame let go of, every field back to its start, the picture
    // released.
    void Reset();
    void Clear();

    int32_t state = kNetRoomInfoIdle;
    int32_t layoutX = 0;
    int32_t layoutY = 0;
    bool finished = false;
    bool openRequest = false;
    bool closeRequest = false;
    bool finalCloseRequest = false;
    bool visible = false;
    CPaniData_AnimeManager frame;
    bool frameBuilt = false;
    NetCharaImage picture;
    CNetworkMenuCommonMover slide;
    NetListCursor pageCursor;

private:
    void BuildFrame();
    void StartClosing();
    void StepClosedOrOpen(bool mayOpen);
    void DrawContents(const NetRoomInfoRecord& room);
    void DrawLines(const NetRoomInfoRecord& room, int32_t x0);
};
