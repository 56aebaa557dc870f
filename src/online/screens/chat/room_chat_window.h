// The room screen's chat window: the room's chat log (online/rooms/
// chat_log.h) drawn one line a row, "[hh:mm]", the sender and ":" before
// the message, the newest line flashing cyan and fading to white over 34
// frames, with a pulsing scroll bar beside the rows; and the members' chat
// sounds, which it requests when a member's line carries one and steps
// every frame.
//
// The window shows 8 rows; its extra height (the height mover, which
// nothing moves yet) shows one more row every 20 pixels and grows upwards.
// Up and down on the menu pad scroll it. A sender's name is drawn
// literally, never read for tags; the messages' own texts may carry button
// tags.
//
// The room screen owns it: Open when the room screen shows (the window
// then takes the members' lines), Update and Draw every frame, Reset when
// it leaves (the shared chat-sound loader is joined then).
#pragma once
#include <cstdint>

#include "online/rooms/chat_log.h"
#include "online/rooms/chat_sound_slots.h"
#include "online/ui/pos_movers.h"
#include "sprite/pani_anime.h"

constexpr int32_t kNetChatWindowLayer = 201;
constexpr int32_t kNetChatHighlightFrames = 34;

class NetRoomChatWindow : public NetChatLogWindow {
public:
    explicit NetRoomChatWindow(CNetworkSeLoadThread* loader = &NetChatSe_Loader());
    ~NetRoomChatWindow() override;
    NetRoomChatWindow(const NetRoomChatWindow&) = delete;
    NetRoomChatWindow& operator=(const NetRoomChatWindow&) = delete;

    // The sound table enabled, the movers at rest, the frame built from the
    // online pattern; the window takes the members' lines from now on.
    void Open();
    // The frame let go, the sound table disabled and the loader joined; the
    // members' lines go straight to the log again.
    void Reset();

    // A line under a name text, without a sender.
    void AppendText(const NetChatStamp& stamp, const char* name, int32_t category, int32_t message);
    // A member's line; a message with a sound plays it for member row `row`
    // from the member's chat-sound set.
    void AppendMessage(const NetChatStamp& stamp, const NetChatSender& sender, int32_t row, int32_t soundSet,
                       int32_t category, int32_t message) override;
    // A system line: its own text under a name text.
    void AppendLine(const NetChatStamp& stamp, const char* name, const char* text) override;
    void RequestMemberSound(int32_t row, int32_t soundSet, int32_t category, int32_t message);
    void StartHighlight();
    // Up and down on the menu pad, with the cursor sound when the view moved.
    void ReadScrollInput();
    void Update();
    void Draw();

    // The extra height in pixels and in rows; the rows shown.
    int32_t ExtraHeight() const { return int32_t(heightMover.pos); }
    int32_t ExtraRows() const { return ExtraHeight() / kNetChatRowPixels; }
    int32_t VisibleRows() const { return ExtraRows() + kNetChatLogRows; }
    // The tint of the newest line: it flashes cyan and fades to white.
    uint32_t NewestColour() const;

    int32_t state = 0;
    CPosMover highlightMover;
    CPosMover heightMover;
    NetRoomMemberTable memberSounds;
    CPaniData_AnimeManager frameAnimation;
    bool frameLoaded = false;

private:
    void ReleaseFrame();
    void DrawRow(int32_t index, int32_t y);
};
