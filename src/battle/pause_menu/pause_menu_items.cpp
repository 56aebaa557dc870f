/*
 * Decides item by item what a pause menu contains, then builds the list from ini text.
 * PauseItems_Build walks a fixed key table, asks PauseItems_Offer about each id, and reads labels
 * only for items that are offered and have a section. PauseItems_Offer first applies the rule for
 * menus that cannot be closed, then passes the id to the helper for the menu's kind. The answer
 * also becomes the item's enabled state, so a refused item is either greyed or absent. Value lists
 * get their entries from numbered sections before the item is pushed.
 */
#include "battle/pause_menu/pause_menu_items.h"

#include <cstdio>
#include <initializer_list>

#include "battle/pause_menu/pause_menu.h"
#include "files/ini_file.h"

namespace {

// Ties an ini section name to the id its item carries. For value lists the key is also the prefix
// of the entry section names.
struct PauseItemKey {
    const char* key;
    int32_t id;
};

// The order the menu shows its items in.
constexpr PauseItemKey kPauseItemKeys[] = {
    {"ID_CONTINUE", kPauseItemContinue},
    {"ID_NEXTCHALLENGE", kPauseItemNextChallenge},
    {"ID_RETRY", kPauseItemRetry},
    {"ID_CHALLENGRESTART", kPauseItemChallengeRestart},
    {"ID_VIEWDEMO", kPauseItemViewDemo},
    {"ID_MISSIONASSIST_ON", kPauseItemAssistOn},
    {"ID_MISSIONASSIST_OFF", kPauseItemAssistOff},
    {"ID_CHALLENGESELECT", kPauseItemChallengeSelect},
    {"ID_BATTLESPEED", kPauseItemBattleSpeed},
    {"ID_INPUTDISP", kPauseItemInputDisplay},
    {"ID_REPLAY_PREVROUND", kPauseItemPrevRound},
    {"ID_REPLAY_NEXTROUND", kPauseItemNextRound},
    {"ID_TOREPLAYASSIST", kPauseItemTakeOver},
    {"ID_REPLAYASSIST_END", kPauseItemTakeOverEnd},
    {"ID_REPLAYASSIST_RETRY", kPauseItemTakeOverRetry},
    {"ID_REPLAYASSISTPLUS_START", kPauseItemBothSidesStart},
    {"ID_REPLAYASSISTPLUS_END", kPauseItemBothSidesEnd},
    {"ID_REPLAYASSISTPLUS_RETRY", kPauseItemBothSidesRetry},
    {"ID_COMMAND_LIST", kPauseItemCommandList},
    {"ID_SOUND_SETTING", kPauseItemSoundSetting},
    {"ID_BUTTON_SETTING", kPauseItemButtonSetting},
    {"ID_TOTRAININGMODE", kPauseItemToTraining},
    {"ID_KEYBOARD_SETTING", kPauseItemKeyboardSetting},
    {"ID_CHARACTERSELECT", kPauseItemCharaSelect},
    {"ID_RESTART", kPauseItemRestart},
    {"ID_SINGLE_PLAY_MENU", kPauseItemSinglePlayMenu},
    {"ID_EXIT", kPauseItemExit},
    {"ID_REPMENU", kPauseItemReplayMenu},
    {"ID_NETEXIT", kPauseItemNetExit},
};

// Offered and disabled are stored directly as an item's enabled value, so they must stay 1 and 0.
// Not offered has to be filtered out before that, as -1 would count as enabled.
constexpr int32_t kOffered = 1;
constexpr int32_t kDisabled = 0;
constexpr int32_t kNotOffered = -1;

bool OneOf(int32_t id, std::initializer_list<int32_t> ids) {
    for (int32_t each : ids)
        if (each == id) return true;
    return false;
}

// Offered, or shown disabled while the flag is set.
int32_t UnlessFlag(const PauseItemRules& rules, uint32_t flag) {
    // A set flag greys the item but keeps it in the list, so the flags alone never change which
    // rows a menu has.
    return rules.flags & flag ? kDisabled : kOffered;
}

// The items the player may leave the pause with and the settings pages:
// only a menu that can be closed offers them.
bool CancellableOnly(int32_t id) {
    return OneOf(id, {kPauseItemContinue, kPauseItemCommandList, kPauseItemSoundSetting, kPauseItemButtonSetting,
                      kPauseItemKeyboardSetting});
}

// Serves the challenge kind and, through the default case, kinds with no rule of their own; the
// two differ only in the challenge selection item.
int32_t OfferVersus(int32_t id, bool challenges) {
    if (challenges && id == kPauseItemChallengeSelect) return kOffered;
    return OneOf(id, {kPauseItemContinue, kPauseItemCommandList, kPauseItemSoundSetting, kPauseItemButtonSetting,
                      kPauseItemKeyboardSetting, kPauseItemCharaSelect, kPauseItemExit})
               ? kOffered
               : kNotOffered;
}

// List and net replays share these rules and differ only in leaveItem, the one exit each of them
// shows.
int32_t OfferReplay(int32_t id, const PauseItemRules& rules, int32_t leaveItem) {
    switch (id) {
    case kPauseItemContinue:
    case kPauseItemPrevRound: return kOffered;
    case kPauseItemNextRound: return UnlessFlag(rules, kPauseFlagNoNextRound);
    case kPauseItemTakeOver:
        // One playable side is enough to offer the take-over; the other side is then greyed among
        // its entries. With neither playable the item is greyed whatever the flag says.
        if (!rules.playable[0] && !rules.playable[1]) return kDisabled;
        return UnlessFlag(rules, kPauseFlagNoTakeOver);
    default: return id == leaveItem ? kOffered : kNotOffered;
    }
}

// Skill training adds four items to the tutorial's set. In a tutorial that cannot be closed, what
// remains is next challenge, retry, challenge select, input display and exit, because the caller
// has already refused continue and the settings pages.
int32_t OfferLesson(int32_t id, const PauseItemRules& rules, bool skillTraining) {
    const bool cancellable = rules.cancellable != 0;
    switch (id) {
    case kPauseItemContinue:
    case kPauseItemChallengeSelect:
    case kPauseItemInputDisplay:
    case kPauseItemCommandList:
    case kPauseItemSoundSetting:
    case kPauseItemButtonSetting:
    case kPauseItemKeyboardSetting:
    case kPauseItemExit: return kOffered;
    case kPauseItemNextChallenge: return UnlessFlag(rules, kPauseFlagNoNextChallenge);
    case kPauseItemRetry: return UnlessFlag(rules, kPauseFlagNoRetry);
    // The demo, both assist items and the battle speed are left out, not greyed, when the menu
    // cannot be closed.
    case kPauseItemViewDemo: return cancellable ? UnlessFlag(rules, kPauseFlagNoViewDemo) : kNotOffered;
    case kPauseItemAssistOn: return cancellable ? UnlessFlag(rules, kPauseFlagNoAssistOn) : kNotOffered;
    case kPauseItemAssistOff: return cancellable ? UnlessFlag(rules, kPauseFlagNoAssistOff) : kNotOffered;
    case kPauseItemBattleSpeed: return cancellable ? kOffered : kNotOffered;
    case kPauseItemChallengeRestart:
    case kPauseItemToTraining:
    case kPauseItemCharaSelect:
    case kPauseItemSinglePlayMenu: return skillTraining ? kOffered : kNotOffered;
    default: return kNotOffered;
    }
}

// bothSidesRunning swaps the item set: while it is set, the both-sides end and retry items replace
// the plain retry and the both-sides start.
int32_t OfferTakeOver(int32_t id, const PauseItemRules& rules, int32_t leaveItem) {
    switch (id) {
    case kPauseItemContinue:
    case kPauseItemTakeOverEnd:
    case kPauseItemButtonSetting: return kOffered;
    case kPauseItemBothSidesEnd:
    case kPauseItemBothSidesRetry: return rules.bothSidesRunning ? kOffered : kNotOffered;
    case kPauseItemTakeOverRetry: return rules.bothSidesRunning ? kNotOffered : kOffered;
    case kPauseItemBothSidesStart:
        if (rules.bothSidesRunning) return kNotOffered;
        // Picks the side opposite the assisted one: side 0 gives index 1 and side 1 gives index 0.
        // The mask keeps the index within the two-element array.
        return rules.playable[(rules.assistedSide & 1) ^ 1] ? kOffered : kDisabled;
    default: return id == leaveItem ? kOffered : kNotOffered;
    }
}

// The entries of a value list; the take-over's side entries are enabled
// only for a side whose character is playable.
void ReadEntries(CIniFile& ini, const char* key, int32_t id, const PauseItemRules& rules, SceneDlgItem& item) {
    for (int32_t n = 0; n < kPauseEntrySections; ++n) {
        char section[48];
        std::snprintf(section, sizeof section, "%s%02d", key, n);
        // A gap is skipped without ending the scan, so 02 is still read when 01 is missing.
        // Entries are packed, so an entry's place in the list can differ from its section number;
        // if 00 is left out, 01 becomes the first entry.
        if (!ini.HasSection(section) || ini.GetInt(section, "without_win", 0) != 0) continue;
        char word[kPauseLabelBytes] = {};
        char info[kPauseInfoBytes] = {};
        ini.GetString(section, "word", word, sizeof word);
        ini.GetString(section, "info", info, sizeof info);
        SceneDlgItem entry;
        entry.SetText(word, info);
        // The entry's id is the value it stands for, or -1 when the section gives none.
        entry.id = ini.GetInt(section, "value", -1);
        // Tests the section number n and not the list position, so section 01 keeps meaning side 1
        // even when 00 was left out.
        if (id == kPauseItemTakeOver && (n == 0 || n == 1)) entry.enabled = rules.playable[n] ? 1 : 0;
        item.entries.push_back(std::make_unique<SceneDlgItem>(entry));
    }
}

}  // namespace

int32_t PauseItems_Offer(int32_t id, const PauseItemRules& rules) {
    // Comes before the kind's own rules, so a menu that cannot be closed loses these items even
    // where a helper below would offer them.
    if (rules.cancellable == 0 && CancellableOnly(id)) return kNotOffered;
    switch (rules.kind) {
    case kPauseKindSingle:
        return OneOf(id, {kPauseItemContinue, kPauseItemCommandList, kPauseItemSoundSetting, kPauseItemButtonSetting,
                          kPauseItemKeyboardSetting, kPauseItemRestart, kPauseItemSinglePlayMenu, kPauseItemExit})
                   ? kOffered
                   : kNotOffered;
    case kPauseKindReplayList: return OfferReplay(id, rules, kPauseItemReplayMenu);
    case kPauseKindReplayNet: return OfferReplay(id, rules, kPauseItemNetExit);
    case kPauseKindChallenge: return OfferVersus(id, true);
    case kPauseKindTutorial: return OfferLesson(id, rules, false);
    case kPauseKindSkillTraining: return OfferLesson(id, rules, true);
    case kPauseKindAssistList: return OfferTakeOver(id, rules, kPauseItemReplayMenu);
    case kPauseKindAssistNet: return OfferTakeOver(id, rules, kPauseItemNetExit);
    default: return OfferVersus(id, false);
    }
}

// Rows appear in key table order, not in the order of the ini file. The result is 0 when no
// offered item has a section.
int32_t PauseItems_Build(CIniFile& ini, const PauseItemRules& rules, SceneDlgItemList& items) {
    items.Clear();
    for (const PauseItemKey& entry : kPauseItemKeys) {
        const int32_t offer = PauseItems_Offer(entry.id, rules);
        if (offer == kNotOffered || !ini.HasSection(entry.key)) continue;
        // The buffers are cleared for each item, so one item's text cannot carry over into the
        // next.
        char word[kPauseLabelBytes] = {};
        char info[kPauseInfoBytes] = {};
        ini.GetString(entry.key, "word", word, sizeof word);
        ini.GetString(entry.key, "info", info, sizeof info);
        SceneDlgItem item;
        item.SetText(word, info);
        item.id = entry.id;
        // Only 0 or 1 gets this far, since -1 was skipped above.
        item.enabled = offer;
        // Without a "type" key the item stays a plain row and no entry sections are looked for.
        if (ini.GetInt(entry.key, "type", 0) == kDlgItemValueList) {
            item.kind = kDlgItemValueList;
            ReadEntries(ini, entry.key, entry.id, rules, item);
        }
        items.Push(item);
    }
    return items.Count();
}
