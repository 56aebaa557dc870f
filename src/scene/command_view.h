// The command list: each fighter's moves with their inputs, in the current
// language, and the sub-screen that shows them (pause menu, training,
// tutorial).
//
// "./grpdat/command/cmddef.ini" names each character's list file: section
// "%02d" (the character number) with "file", a file beside it. The words
// of the screen and the lists' group headings come from
// "./grpdat/command/cmddef_name.ini" (section "Word": Title, Guide and one
// key per group), and the list files hold rows "%02d" (from "00", in
// order, up to the first missing one) with either "group" (a heading: the
// key of its word) or "name" and "input" (a move). Both of those files are
// looked up in the language's folder first, so a language change reads
// them again (CommandView_ReloadWords). A missing definition file leaves
// every list empty; a missing list file leaves its character's list empty.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kCommandDefinePath = "./grpdat/command/cmddef.ini";
constexpr const char* kCommandWordsPath = "./grpdat/command/cmddef_name.ini";
constexpr const char* kCommandListFolder = "./grpdat/command/";
constexpr int32_t kCommandCharaMax = 64;
constexpr int32_t kCommandRowMax = 100;

struct CommandRow {
    bool heading = false;
    std::string name;   // a heading's word, or the move's name
    std::string input;  // a move's input
};

struct CommandDefine {
    std::string files[kCommandCharaMax];
    std::vector<CommandRow> rows[kCommandCharaMax];
    std::string title, guide;
};
extern CommandDefine g_CommandDefine;

// Reads the definitions, then the words and lists (ReloadWords). The old
// tables are released first.
void CommandView_LoadDefine();
// The words and every list read again in the current language.
void CommandView_ReloadWords();
void CommandView_Release();
// A character's rows (empty for a number out of range).
const std::vector<CommandRow>& CommandView_Rows(int32_t chara);

// What the online screens hand the view about a side: its character and
// colour, eight colour values and the side's player result.
struct CommandViewValues {
    int32_t chara = -1;
    int32_t colour = 0;
    int32_t values[8] = {};
    const void* playerResult = nullptr;
};
extern CommandViewValues g_CommandViewValues;
void CommandView_StoreValues(int32_t chara, int32_t colour, const int32_t values[8], const void* playerResult);

// The sub-screen. Set layer, player (the side whose list shows first), pad
// (the pad whose input it takes), both sides' characters and, for the
// training menu, the switch flag (left and right then change sides); then
// Start. Update takes the pad's input: up and down scroll, cancel sets done.
class CCommandView {
public:
    void Start();
    // Set up over the battle's two fighters and started.
    void StartOverBattle(int32_t showPlayer, int32_t inputPad, int32_t drawLayer, int32_t canSwitch);
    void Update();
    void Draw() const;

    int32_t layer = 900;
    int32_t player = 0;
    int32_t pad = 0;
    int32_t charas[2] = {-1, -1};
    int32_t charaSwitch = 0;
    int32_t done = 0;
    int32_t side = 0;   // the side shown
    int32_t scroll = 0;  // the first row shown
};

// The view the game keeps; the global release closes it with the tables.
CCommandView& CommandListView();
