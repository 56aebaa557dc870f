// The rule pages shown before versus play (kind 10), versus-CPU play (kind
// 11) and watching two CPU fighters (kind 12): the rounds, time limit, CPU
// level, pause-menu hold and match count of that kind of play, stored in the
// settings record every frame so the battle rules read them at once. The
// first item leaves the options with the player's go-ahead (exitRequested),
// which the main menu takes as the start of the match; back and cancel leave
// without it.
#pragma once
#include <cstdint>

#include "menu/option_row_page.h"
#include "menu/system_setting_record.h"

// One item bound to a byte of the settings record: its choice is the byte
// minus `offset` (1 for the CPU level and the rounds, 0 otherwise).
struct RuleItemSpec {
    OptionRowSpec row;
    SettingField field;
    int32_t offset;
    int32_t defaultChoice;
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
    void ResetToDefaults() override;
    void WriteSettings() override;
    void ReadSettings() override;
    void BuildItems() override;
    int32_t Update() override;
    void Draw() override;

protected:
    int32_t DefaultChoice(int32_t item) const override;

private:
    const RuleItemSpec* Bound(int32_t item) const;

    RulePageSpec spec;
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
