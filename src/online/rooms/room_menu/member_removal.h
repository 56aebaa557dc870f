// The room owner's removal of a member: a question that names the member,
// watched while it is up so that a member who leaves or is replaced closes
// it with no action, and on the owner's yes the removal notice to that
// member. Choosing oneself shows common dialog row 76 instead and removes
// nobody.
//
// States: 0 idle, 1 the self-choice dialog, 2 asking, 3 finished. The owner
// (the member window) reads removed once the process has finished.
#pragma once
#include <cstdint>
#include <string>

#include "online/rooms/room_menu/room_menu_room.h"
#include "scene/scene_message_dlg.h"

enum NetKickState : int32_t { kKickIdle = 0, kKickSelfChoice = 1, kKickAsking = 2, kKickFinished = 3 };

constexpr int32_t kKickRowSelf = 76;
// The longest display name the question shows.
constexpr size_t kKickNameChars = 20;

class PlayerMatchKickProcess {
public:
    explicit PlayerMatchKickProcess(const NetRoomMenuRoom& room) : room_(room) { Reset(); }

    void Reset();
    // The member at that position of the member order: the question, or the
    // self-choice dialog for the local player.
    void Start(int32_t position, int32_t layer);
    // One frame; true while it shows something.
    bool Update();
    void Close(bool atOnce);
    void Draw();
    // The question's text for a member's name (at most 20 characters).
    static std::string Question(const std::string& name);

    int32_t state = kKickIdle;
    int32_t layer = 0;
    bool active = false;
    bool removed = false;
    CSceneMessageDlg dialog;
    uint16_t memberSerial = 0;
    bool memberSet = false;
    uint64_t memberAccount = 0;
    uint32_t memberValue = 0;
    std::string memberText;
    uint16_t memberIndex = 0;

private:
    void Ask(int32_t position);
    NetRoomMenuMember Current() const;
    bool SameMember(const NetRoomMenuMember& member) const;

    const NetRoomMenuRoom& room_;
};
