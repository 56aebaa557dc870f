// The rule pages shown before versus play (kind 10), versus-CPU play (kind
// 11) and watching two CPU fighters (kind 12): the rounds, time limit, CPU
// level, pause-menu hold and match count of that kind of play, stored in the
// settings record every frame so the battle rules read them at once. The
// first item leaves the options with the player's go-ahead (exitRequested),
// which the main menu takes as the start of the match; back and cancel leave
// without it.
#pragma once
#include <cstdint>
#include <memory>

#include "menu/option_row_page.h"
#include "menu/system_setting_record.h"

// One item bound to a byte of the settings record: its choice is the byte
// minus `offset` (1 for the CPU level and the rounds, 0 otherwise). A hub's
// link item opens the page of kind `opens` over the hub instead.
constexpr int32_t kRuleNoLink = -1;
struct RuleItemSpec {
    OptionRowSpec row;
    SettingField field;
    int32_t offset;
    int32_t defaultChoice;
    int32_t opens = kRuleNoLink;
};

struct RulePageSpec {
    const RuleItemSpec* items;
    int32_t itemCount;
    int32_t titleRow;
    int32_t windowHeight;
};

class OptionRulePage : public OptionRowPage {
public:
    explicit OptionRulePage(const RulePageSpec& spec) : spec(spec) { inputMode = kOptionInputAny; }
    void WriteSettings() override;
    void ReadSettings() override;
    void BuildItems() override;
    void Draw() override;

protected:
    int32_t DefaultChoice(int32_t item) const override;
    const RuleItemSpec& ItemSpec(int32_t item) const { return spec.items[item]; }

private:
    const RuleItemSpec* Bound(int32_t item) const;

    RulePageSpec spec;
};

// The arcade hub's episode item: decide hands the request to `request` (the
// single-player menu opens its episode list over the hub), and the hub's
// caption bar hides while `requested` answers true. Empty entries do nothing.
struct OptionEpisodeServices {
    void (*request)() = nullptr;
    bool (*requested)() = nullptr;
};
void OptionHub_SetEpisodeServices(const OptionEpisodeServices& services);

// The hubs the single-player menu opens before its modes: the arcade page
// (kind 13) with the arcade rules, and the single page (kind 14); both link
// to the button, keyboard and sound pages (the arcade page also to the
// message page). Decide on a link opens that page over the hub, which runs
// and draws it until it closes; a go-ahead given on the linked page counts
// as the hub's.
class OptionHubPage : public OptionRulePage {
public:
    using OptionRulePage::OptionRulePage;
    int32_t Update() override;
    void Draw() override;
    // The open linked page (null while the hub's own list runs).
    COptionCSComponent* SubPage() { return subPage.get(); }

private:
    void OpenLink(int32_t kind);

    std::unique_ptr<COptionCSComponent> subPage;
};

class COptionArcade : public OptionHubPage {
public:
    COptionArcade();
};

class COptionSingle : public OptionHubPage {
public:
    COptionSingle();
};

class COptionVersusPlayer : public OptionRulePage {
public:
    COptionVersusPlayer();
};

class COptionVersusCpu : public OptionRulePage {
public:
    COptionVersusCpu();
};

class COptionWatch : public OptionRulePage {
public:
    COptionWatch();
};
