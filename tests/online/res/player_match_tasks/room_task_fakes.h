// Scripted stand-ins for what the room tasks drive: the create and search
// menus and the text entry. Each records what it was asked.
#pragma once
#include <string>
#include <vector>

#include "online/res/player_match_tasks/room_tasks.h"

// A test sets result, finished and the pending flags to script the menu, then reads back what the
// task did to it.
struct FakeCreateMenu final : NetRoomCreateMenuPort {
    void Begin(int32_t argument, int32_t value) override {
        begun = true;
        beginArgument = argument;
        beginValue = value;
    }
    bool Update() override {
        ++updates;
        // True means the menu is still running. Before Finish the frames are not counted. With
        // finishFrames at 2, the first Update after Finish leaves 1 and returns true, the second
        // reaches 0 and returns false. Setting finished ends it at once.
        return finished ? false : !(finishing && --finishFrames <= 0);
    }
    int32_t Result() const override { return result; }
    void Finish() override { finishing = true; }
    // Only counted: the script and the records stay as they were, so a test can still read them
    // afterwards.
    void Reset() override { ++resets; }
    void Draw() override {}
    void TakeText(bool comment, const std::string& text) override {
        if (comment) {
            // The text is stored either way, but it counts as a change only while the test has set
            // the pending flag. Once set, the changed flag stays.
            commentChanged = commentChanged || commentPending;
            commentText = text;
        } else {
            nameChanged = nameChanged || namePending;
            nameText = text;
        }
    }

    bool begun = false;
    int32_t beginArgument = 0, beginValue = 0;
    int32_t updates = 0, resets = 0;
    int32_t result = 0;
    bool finishing = false, finished = false;
    int32_t finishFrames = 2;
    bool namePending = false, nameChanged = false;
    bool commentPending = false, commentChanged = false;
    std::string nameText, commentText;
};

struct FakeSearchMenu final : NetRoomSearchMenuPort {
    void Begin(int32_t argument, int32_t) override {
        begun = true;
        beginArgument = argument;
    }
    void Update() override { ++updates; }
    int32_t Outcome() const override { return outcome; }
    NetSearchCondition Condition() const override { return condition; }
    std::string ChosenName() const override { return chosen; }
    bool IsFinished() const override { return finished; }
    // Only noted. The menu goes on reporting unfinished until the test sets finished itself.
    void RequestClose() override { closeRequested = true; }
    void Reset() override { ++resets; }
    void Draw() override {}

    bool begun = false;
    int32_t beginArgument = 0;
    int32_t updates = 0, resets = 0;
    int32_t outcome = 1;
    NetSearchCondition condition{};
    std::string chosen;
    bool finished = false;
    bool closeRequested = false;
};

struct FakeTextEntry final : NetRoomTextEntryPort {
    // Each opening is added to the list, so a test sees how often the entry was opened, in what
    // order and with which text.
    void Open(const std::string& text, bool check) override { opened.push_back({text, check}); }
    void Step() override { ++steps; }
    int32_t Result() const override { return result; }
    std::string Typed() override { return typed; }
    int32_t Caret() const override { return caret; }
    std::string Accepted() const override { return accepted; }
    // Clears the result alone; typed, accepted, caret and the list of openings are kept.
    void Reset() override { result = 0; }

    struct Opened {
        std::string text;
        bool check;
    };
    std::vector<Opened> opened;
    int32_t steps = 0;
    int32_t result = 0;
    std::string typed, accepted;
    int32_t caret = 0;
};
