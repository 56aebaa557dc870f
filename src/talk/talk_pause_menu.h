// The talk's pause menu: a short list of items over a dimmed scene, a help
// line for the item under the cursor, and a yes/no confirmation for the
// items that ask for one. The talk engine builds the items, feeds the
// player's input through the input operations, and calls Update and Draw
// once a frame; it reads `result` once the menu has finished.
//
// States: 0 closed, 1 opening (4 frames), 2 active, 3 closing (4 frames),
// 4 finished. Result: 0 none, 1 an item was decided (or its confirmation
// answered yes), 2 cancelled.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_text.h"
#include "scene/scene_menu_cursor.h"
#include "scene/scene_message_dlg.h"

constexpr const char* kTalkPauseHelpPath = "System/str_jp/TalkModePauseMenuHelpText.csv";
constexpr int32_t kTalkPauseHelpRows = 32;
constexpr int32_t kTalkPauseDialogLayer = 795;

struct TalkPauseItem {
    int32_t id = 0;
    std::string label;
    int32_t confirm = 0;
    std::string dialogMessage;
    std::string caption;
    bool disabled = false;
    bool closeOnDecide = true;
    std::vector<std::string> options;
    int32_t selected = 0;
    // The help row that describes the item; -1: the row of its place in the
    // list.
    int32_t helpRow = -1;
};

// The option pages the pause menu opens over the talk: the options scene
// owns them and hands its entry points over in one call. Open shows page
// `kind` on `layer`; Step runs a frame of it and answers true once it has
// closed; Draw draws it; Close releases it. Without them the menu offers
// no option items.
struct TalkOptionPages {
    void (*open)(int32_t kind, int32_t layer) = nullptr;
    bool (*step)() = nullptr;
    void (*draw)() = nullptr;
    void (*close)() = nullptr;
};
void TalkPause_SetOptionPages(const TalkOptionPages& pages);
const TalkOptionPages& TalkPause_OptionPages();

class CTalkModePauseMenu {
public:
    enum State : int32_t { kClosed = 0, kOpening = 1, kActive = 2, kClosing = 3, kFinished = 4 };
    enum Result : int32_t { kNone = 0, kDecided = 1, kCancelled = 2 };

    CTalkModePauseMenu();
    virtual ~CTalkModePauseMenu() = default;

    int32_t AddItem(int32_t id, const char* label, int32_t confirm, const char* dialogMessage, const char* caption,
                    bool closeOnDecide);
    void ClearItems() { items.clear(); }
    // The help rows 0-31 up to the first row without a first cell.
    void LoadHelpText();
    void Open();
    void Reactivate();
    void Reset();
    bool IsOpen() const { return state != kClosed && !finished; }

    void CursorDown();
    void CursorUp();
    void OptionRight(bool clamp);
    void OptionLeft(bool clamp);
    // pad: the pad the confirmation listens to (-1: none).
    void Decide(int32_t pad);
    void Cancel();
    void Update();
    void Draw();

    const TalkPauseItem* Current() const {
        return cursor >= 0 && size_t(cursor) < items.size() ? &items[size_t(cursor)] : nullptr;
    }
    const char* HelpLine(int32_t row) const {
        return row >= 0 && size_t(row) < helpLines.size() ? helpLines[size_t(row)] : "";
    }
    // The help of the item under the cursor.
    const char* CurrentHelp() const {
        const TalkPauseItem* item = Current();
        return HelpLine(item && item->helpRow >= 0 ? item->helpRow : cursor);
    }

    int32_t result = kNone;
    int32_t state = kClosed;
    bool visible = false;
    bool dialogOpen = false;
    bool finished = false;
    float ratio = 0.0f;
    int32_t cursor = 0;
    std::vector<TalkPauseItem> items;
    // The heading on the window's title strip.
    std::string title;
    CSceneMessageDlg dialog;
    SceneMenuCursor cursorMark;

private:
    FileText helpFile_;
    std::vector<const char*> helpLines;
};
