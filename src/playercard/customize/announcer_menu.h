// The customize scene's announcer menu (sub-menu kind 12): every announcer
// of the announcer table (announcer_table.h) as an icon grid, ten to a row,
// with a large picture of the announcer under the cursor. Decide buys an
// announcer that is not available yet for 5000 IP (after a yes/no
// question; a single-button notice when the balance is short), and switches
// an available one on or off for the main menu (the last one on stays on).
// The voice button plays the announcer's two voice samples in turn, the
// turn carrying on from one announcer to the next. Back returns to the top
// menu.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "flow/menu_item_list.h"
#include "gfx/icon_layout.h"
#include "playercard/customize/announcer_table.h"
#include "playercard/customize/customize_menu.h"

class CSoundEffect_Element;

constexpr int32_t kAnnouncerInputFrame = 60;
constexpr const char* kAnnouncerIconLayout = "./grpdat/Customize/CustomizeMainMenuCharaSelAnim.ini";
// The two voice samples: the first press plays 0900, the next 0600.
constexpr int32_t kAnnouncerVoiceSamples = 2;

struct AnnouncerItem {
    int32_t index = 0;
    const AnnouncerRow* row = nullptr;
    int32_t icon = 0;  // the icon layout entry it shows
};

// The icon layout entry of a menu picture number: the entry of that
// section, else entry 0.
int32_t AnnouncerMenu_IconFor(const IconLayoutList& layout, int32_t picture);

class CCustomizeMenuMenuCharacter final : public CCustomizeMenuBase {
public:
    CCustomizeMenuMenuCharacter();
    ~CCustomizeMenuMenuCharacter() override;

    void Load() override;
    void Finish() override;
    int32_t Update() override;
    void Draw(uint32_t colour, int32_t layer) override;
    void Step() override;

    const std::vector<AnnouncerItem>& Items() const { return items_; }
    int32_t Cursor() const { return list_.selected; }
    int32_t InputFrame() const { return inputFrame_; }
    // The sample the voice button played last (900 or 600, 0 before the
    // first press) and the item it was played for.
    int32_t LastSample() const { return lastSample_; }
    int32_t LastVoiceItem() const { return lastVoiceItem_; }
    const AnnouncerItem* PendingPurchase() const { return pending_; }

private:
    void HandleDecide(const AnnouncerItem& item);
    void PlayVoice(int32_t item);
    void ListStep();
    void DrawLines(uint32_t colour);
    void ShowIcons();

    std::vector<AnnouncerItem> items_;
    MenuItemList list_;
    CustomizePatterns screen_;
    CustomizePatterns cursors_;
    CustomizePatterns icons_;
    std::vector<std::unique_ptr<CustomizePatterns>> pictures_;
    IconLayoutList layout_;
    std::vector<std::array<std::unique_ptr<CSoundEffect_Element>, kAnnouncerVoiceSamples>> voices_;
    CustomizeSlide glide_;
    CustomizeSlide scroll_;
    const AnnouncerItem* pending_ = nullptr;
    bool voiceTurn_ = false;
    int32_t lastSample_ = 0;
    int32_t lastVoiceItem_ = -1;
    int32_t lastCursor_ = -1;
    int32_t inputFrame_ = 0;
};
