// The memory-episode list of the single-player menu: the story talks of the
// chosen character that can be played again on their own, one row each from
// "System/str_jp/SingleModeMemoryEpisode.csv" (columns: character, talk
// name, title, condition kind, condition value, talk variant; lines 1-255,
// a line whose first cell is missing, blank or -1 skipped), and a closing
// row last. Six rows show at once. A row is available unless its condition
// is unmet: kind 0 needs the character's story progress at least the value,
// kind 1 the character's flag number value; variant 0 also needs the talk's
// variant setting at 2 or more.
//
// Window states: 0 closed, 1 opening (alpha up by 0.1 a frame), 2 open, 3
// closing (down by 0.1), 4 closed after closing (rows freed).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/csv_cell_table.h"

struct MemoryEpisodeRecord {
    int32_t chara = -1;
    std::string talk;
    bool hasTalk = false;
    std::string title;
    int32_t conditionKind = 0;
    int32_t conditionValue = 0;
    int32_t variant = -1;
};

enum EpisodeWindowState : int32_t {
    kEpisodeWindowClosed = 0,
    kEpisodeWindowOpening = 1,
    kEpisodeWindowOpen = 2,
    kEpisodeWindowClosing = 3,
    kEpisodeWindowGone = 4,
};

constexpr int32_t kEpisodeVisibleRows = 6;
constexpr int32_t kEpisodeFirstLine = 1;
constexpr int32_t kEpisodeLastLine = 255;
constexpr int32_t kEpisodeNoRecord = -1;
constexpr const char* kEpisodeTalkPath = "BattleRes/talk/script/chr%03d/talk_chr%03d%s.txt";

struct EpisodeRow {
    std::string title;
    bool available = false;
};

struct EpisodeListWindow {
    int32_t state = kEpisodeWindowClosed;
    float alpha = 0.0f;
    int32_t cursorRow = 0;  // within the six visible rows
    int32_t topRow = 0;
    std::vector<EpisodeRow> rows;
    std::vector<int32_t> recordOfRow;  // kEpisodeNoRecord for the closing row
    int32_t chosen = 0;
    int32_t chara = -1;
    int32_t previousSub = 0;
    int32_t frames = 0;  // for the scroll bar's pulse

    int32_t CursorIndex() const { return topRow + cursorRow; }
};

// The list's input for one frame.
struct EpisodeListInput {
    bool up = false;
    bool down = false;
    bool decide = false;
    bool cancel = false;
};

// What a frame of the open window did.
enum EpisodeListResult : int32_t {
    kEpisodeListStay = 0,
    kEpisodeListChose = 1,   // an available episode: its talk is set
    kEpisodeListClosed = 2,  // closing without a choice
};

std::vector<MemoryEpisodeRecord> MemoryEpisode_ParseRecords(const CsvCellTable& cells);
bool MemoryEpisode_IsAvailable(int32_t chara, int32_t kind, int32_t value, int32_t variant);

// Opens the window for the character's episodes in file order and the
// closing row (its text may be null).
void EpisodeList_Build(EpisodeListWindow& w, const std::vector<MemoryEpisodeRecord>& records, int32_t chara,
                       const char* closingText, int32_t previousSub);
void EpisodeList_MoveUp(EpisodeListWindow& w);
void EpisodeList_MoveDown(EpisodeListWindow& w);
// One frame of input while open; a choice writes the episode's talk path and
// variant for scene 48 and starts closing. Plays the menu cues.
EpisodeListResult EpisodeList_Step(EpisodeListWindow& w, const std::vector<MemoryEpisodeRecord>& records,
                                   const EpisodeListInput& input);
// The fade of states 1 and 3.
void EpisodeList_StepFade(EpisodeListWindow& w);
// The window over the menu (nothing in states 0 and 4); title: the
// character's name, or null.
void EpisodeList_Draw(const EpisodeListWindow& w, const char* title);
