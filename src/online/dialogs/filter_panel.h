// The four-row filter over a looked-up player's recorded matches: each row
// offers a few choices (row 0 three of its own; rows 1 and 3 "any" and two
// of their own; row 2 "any" and the characters offered), moved by the menu
// pad (up and down choose the row, left and right its choice). Decide or the
// sub button ends it with a decision, cancel without one; its owner applies
// the result only after a decision, so a cancel keeps the filter in force.
//
// The character is kept by its id: a filter whose character is no longer
// offered opens on "any". A choice other than the one in force when the
// panel opened is drawn in another colour.
//
// States: 0 idle, 1 the band opening, 2 input, 3 the band closing, 4 the
// result ready. Game thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "online/ui/net_list_cursor.h"
#include "scene/scene_menu_cursor.h"

struct PadState;

constexpr int32_t kNetFilterRows = 4;
constexpr int32_t kNetFilterCharaRow = 2;
constexpr int32_t kNetFilterCharas = 32;
constexpr uint32_t kNetFilterChangedColour = 0xFF64FFFFu;

// The filter record: row 0's and row 1's choices, whether a character is
// chosen and its id, row 3's choice.
struct NetFilterRecord {
    int32_t row0 = 0;
    int32_t row1 = 0;
    int32_t charaOn = 0;
    int32_t chara = 0;
    int32_t row3 = 0;
    bool operator==(const NetFilterRecord&) const = default;
};

// The owner's texts: the band's title, the panel's title, the rows' labels,
// "any" and each row's own choices.
struct NetFilterTexts {
    std::string frameTitle, title;
    std::string labels[kNetFilterRows];
    std::string any;
    std::string row0[3];
    std::string row1[2];
    std::string row3[2];
};

enum NetFilterState : int32_t {
    kNetFilterIdle = 0,
    kNetFilterOpening = 1,
    kNetFilterInput = 2,
    kNetFilterClosing = 3,
    kNetFilterDone = 4,
};

class NetFilterPanel {
public:
    // Unless it runs already: the first 32 of the offered character ids, the
    // choices and the ones in force from the record, the band opening.
    void Start(const NetFilterRecord& filter, const std::vector<int32_t>& offered);
    // One frame with the owner's pad; false while the panel is not running.
    bool Update(const PadState& pad);
    // The band (on layer) and, once it stands open, the rows (layer + 1).
    void Draw(int32_t layer) const;
    // The next input frame closes the panel without reading the pad.
    void RequestClose() { closeRequest = true; }
    // Everything back to idle.
    void Clear();

    // The choices a row offers: 3, or the characters and "any" on row 2.
    int32_t Choices(int32_t row) const;
    int32_t Choice(int32_t row) const { return rows_[row].row + rows_[row].top; }
    int32_t CurrentRow() const { return rowCursor_.row + rowCursor_.top; }
    // White for the choice in force when the panel opened, else the changed
    // colour.
    uint32_t ChoiceColour(int32_t row) const;
    const std::vector<int32_t>& Characters() const { return characters_; }

    int32_t state = kNetFilterIdle;
    bool decided = false;
    bool closeRequest = false;
    NetFilterRecord result;
    NetFilterTexts texts;
    // A character's name for row 2.
    const char* (*charaName)(int32_t id) = nullptr;

private:
    void Input(const PadState& pad);
    void StartClosing();
    std::string ChoiceText(int32_t row, int32_t choice) const;

    float opacity_ = 0.0f;
    NetListCursor rowCursor_;
    NetListCursor rows_[kNetFilterRows];
    int32_t applied_[kNetFilterRows] = {};
    std::vector<int32_t> characters_;
    mutable SceneMenuCursor highlight_;
};
