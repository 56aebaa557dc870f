// The room tasks' ports over the game's own parts: the player-match create
// and search menus (online/screens/player_match) and the online text entry.
// A menu is started once its opening has ended (its state 2), as the menus
// expect.
#pragma once
#include "online/res/player_match_tasks/room_tasks.h"

// Forward declarations are enough for the reference members; the source file includes the full
// types.
class CNetworkMenuImeDialog;
class CPlayerMatchRootCreateMenuProcess;
class CPlayerMatchRootSearchMenuProcess;

// The link owns nothing. The entry's destructor calls Reset through this port, so the link and its
// menu must both outlive the entry.
class NetRoomCreateMenuLink final : public NetRoomCreateMenuPort {
public:
    explicit NetRoomCreateMenuLink(CPlayerMatchRootCreateMenuProcess& menu) : menu_(menu) {}
    void Begin(int32_t argument, int32_t settingValue) override;
    bool Update() override;
    int32_t Result() const override;
    void Finish() override;
    void Reset() override;
    void Draw() override;
    void TakeText(bool comment, const std::string& text) override;
    bool HeldText(bool comment, std::string* text) const override;

private:
    CPlayerMatchRootCreateMenuProcess& menu_;
    // True from a Begin that found the menu opening until Update starts the menu or Reset drops
    // the request; this keeps Start to one call per Begin.
    bool startPending_ = false;
};

// Keeps the same lifetime rule as the create link: the search entry also resets the menu from its
// destructor.
class NetRoomSearchMenuLink final : public NetRoomSearchMenuPort {
public:
    explicit NetRoomSearchMenuLink(CPlayerMatchRootSearchMenuProcess& menu) : menu_(menu) {}
    void Begin(int32_t argument, int32_t settingValue) override;
    void Update() override;
    int32_t Outcome() const override;
    NetSearchCondition Condition() const override;
    std::string ChosenName() const override;
    bool IsFinished() const override;
    void RequestClose() override;
    void Reset() override;
    void Draw() override;

private:
    CPlayerMatchRootSearchMenuProcess& menu_;
    bool startPending_ = false;
};

// Holds no state of its own: result, typed text and caret are read from the dialog at each call,
// so they are as fresh as the last Step.
class NetRoomTextEntryLink final : public NetRoomTextEntryPort {
public:
    explicit NetRoomTextEntryLink(CNetworkMenuImeDialog& dialog) : dialog_(dialog) {}
    void Open(const std::string& text, bool check) override;
    void Step() override;
    int32_t Result() const override;
    std::string Typed() override;
    int32_t Caret() const override;
    std::string Accepted() const override;
    void Reset() override;

private:
    CNetworkMenuImeDialog& dialog_;
};
