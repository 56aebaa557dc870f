/*
 * Maintains the part of a record that other players see: the profile with its display slots, the
 * match selection and the colour choices. Whether a character, stage or colour is valid is asked
 * of the registered services, with a simple fallback for a missing one, so they should be
 * registered before anything is validated. The profile is held twice, in the record and in the
 * header of its statistics, and the setters keep the two alike except for the word. Display values
 * come from the selected character's statistics, so the selection and counters have to be up to
 * date before NetProfile_EvalDisplaySlots runs.
 */
#include "net/net_profile.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "net/net_online_data.h"

namespace {

NetRecordServices g_services;

bool CharacterExists(int32_t character) {
    if (g_services.characterExists) return g_services.characterExists(character);
    // Without the service only 0..26 exist, so slots 27 and 28 fail this test.
    return character >= 0 && character < kNetPlayableSlots;
}

// Without the service only stage 0 exists, the same stage NetMatchEntry_Validate falls back to.
bool StageExists(int32_t stage) { return g_services.stageExists ? g_services.stageExists(stage) : stage == 0; }

bool ColourUnlocked(int32_t character, int32_t colour) {
    if (colour < 0) return false;
    // Without the service every colour from 0 up counts as unlocked.
    return !g_services.colourUnlocked || g_services.colourUnlocked(character, colour);
}

// The custom colour's components, 0 when there is none.
void CustomColour(int32_t character, int32_t colour, int32_t out[kNetCustomColourWords]) {
    std::fill(out, out + kNetCustomColourWords, 0);
    if (colour < kNetFirstCustomColour || !g_services.customColour) return;
    // The service numbers custom colours from 0, hence the subtraction. Clearing again on failure
    // discards whatever it wrote before giving up.
    if (!g_services.customColour(character, colour - kNetFirstCustomColour, out))
        std::fill(out, out + kNetCustomColourWords, 0);
}

// The two-bit code of display kind 6 for a match result: 1 won, 2 lost, 3
// no result.
uint32_t RecentCode(int32_t matchResult) { return matchResult == 0 ? 1u : matchResult == 1 ? 2u : 3u; }

uint32_t RecentFromLog(const NetBattleLog& log) {
    uint32_t word = 0;
    for (int32_t i = 0; i < 10; ++i) {
        // An entry without a date is empty and leaves its two bits 0, which differs from the code
        // for a match without result.
        if (log.rows[kNetLogRowDate].values[i] == 0) continue;
        const uint16_t result = log.rows[kNetLogRowResult].values[i];
        // Entry i takes bits 2i and 2i + 1, so ten entries fill 20 bits. Results 0 and 1 in
        // entries 0 and 1 give 1 + (2 << 2) = 9.
        if (result <= kNetLogNoResult) word |= uint32_t(result + 1) << (2 * i);
    }
    return word;
}

struct SinglePlayTables {
    uint32_t a[kNetSinglePlayEntries] = {}, b[kNetSinglePlayEntries] = {}, c[kNetSinglePlayEntries] = {};
};

uint32_t SmallestNonZero(const uint32_t* values) {
    uint32_t smallest = 0;
    // Zero stands both for an empty entry and for nothing found yet: 0, 500, 300 gives 300, and a
    // table of zeros gives 0.
    for (int32_t i = 0; i < kNetSinglePlayEntries; ++i)
        if (values[i] != 0 && (smallest == 0 || values[i] < smallest)) smallest = values[i];
    return smallest;
}

// The value triple of one slot; false when the slot keeps the triple it has.
bool SlotTriple(const NetOnlineData& record, int32_t slot, bool ownProfile, int32_t recentMode, int32_t matchResult,
                const SinglePlayTables& tables, uint32_t out[3]) {
    const NetMatchEntry& selection = record.selection;
    // With no selection set the character becomes -1 and stats stays null, so the statistics kinds
    // below show zeros instead of reading outside the array.
    const int32_t character = selection.set ? selection.character : -1;
    const bool hasCharacter = character >= 0 && character < kNetSlots;
    const NetCharStats* stats = hasCharacter ? &record.stats.chara[character] : nullptr;
    // Cleared up front, so each case writes just the words its kind shows.
    out[0] = out[1] = out[2] = 0;
    switch (record.profile.slotKinds[slot]) {
    case kNetShowPoints:
        if (stats) out[0] = uint32_t(stats->points);
        return true;
    case kNetShowMatchesWins:
    case kNetShowMatchesWinsB:
        if (stats) {
            out[0] = stats->matches[kNetSlotAll];
            out[1] = stats->wins[kNetSlotAll];
        }
        return true;
    case kNetShowMatches:
        if (stats) out[0] = stats->matches[kNetSlotAll];
        return true;
    case kNetShowWins:
        if (stats) out[0] = stats->wins[kNetSlotAll];
        return true;
    case kNetShowRecent: {
        const uint32_t stored = record.profile.slotValues[slot][0];
        // The mask keeps the nine newest codes (18 bits), and the shift makes room for the new one
        // at the bottom, so the tenth oldest falls out. A stored 9 and a win give 9 * 4 + 1 = 37.
        out[0] = recentMode == kNetRecentFromLog ? RecentFromLog(record.log)
                 : recentMode == kNetRecentPush  ? ((stored & 0x3FFFFu) << 2) | RecentCode(matchResult)
                                                 : stored;
        return true;
    }
    case kNetShowSingleA:
        // The single-play tables are filled for the own profile alone. For another player, false
        // preserves the stored values, which zeros would overwrite.
        if (!ownProfile) return false;
        out[0] = *std::max_element(tables.a, tables.a + kNetSinglePlayEntries);
        return true;
    case kNetShowSingleB:
        if (!ownProfile) return false;
        // This kind reports in the second word, and the first stays 0.
        out[1] = *std::max_element(tables.b, tables.b + kNetSinglePlayEntries);
        return true;
    case kNetShowSingleC:
        if (!ownProfile) return false;
        out[0] = SmallestNonZero(tables.c);
        return true;
    default:  // 0, 10 and kinds this game does not know show nothing
        // Returning true lets the zeros replace whatever the slot held before.
        return true;
    }
}

void CopyName(char out[kNetNameBytes], const char* name) {
    // Clearing all bytes first leaves the last one as the terminator, since at most kNetNameBytes
    // - 1 are copied. A null name becomes an empty one.
    std::memset(out, 0, kNetNameBytes);
    if (name) std::strncpy(out, name, kNetNameBytes - 1);
}

}  // namespace

void NetRecord_SetServices(const NetRecordServices& services) { g_services = services; }
const NetRecordServices& NetRecord_Services() { return g_services; }

void NetMatchEntry::Reset() {
    // Copied field by field so that the extended group (extended, the two ids and wordX to wordZ)
    // survives. A new basic field has to be added here by hand.
    const NetMatchEntry fresh;
    set = fresh.set;
    character = fresh.character;
    colour = fresh.colour;
    std::copy(std::begin(fresh.customWords), std::end(fresh.customWords), customWords);
    stage = fresh.stage;
    flagA = fresh.flagA;
    flagB = fresh.flagB;
    wordB = fresh.wordB;
    flagC = fresh.flagC;
    packedWord = fresh.packedWord;
}

void NetMatchEntry::Set(int32_t chara, int32_t colourNumber, int32_t stageNumber, int32_t word, uint8_t flag,
                        int32_t lowNibble, int32_t highValue) {
    // This also puts the custom colour words back to their defaults, so
    // NetMatchEntry_SetCustomWords has to come after Set.
    Reset();
    character = chara;
    colour = colourNumber;
    stage = stageNumber;
    flagA = stageNumber == 0 ? 1 : 0;
    wordB = word;
    flagC = flag;
    flagB = 0;
    // The low four bits hold lowNibble and the rest highValue: 3 and 5 give 83. Unsigned
    // arithmetic keeps a negative or large highValue from overflowing a signed integer.
    packedWord = int32_t(uint32_t(lowNibble & 15) + uint32_t(highValue) * 16u);
    set = 1;
}

void NetMatchEntry::SetStage(int32_t stageNumber) {
    // wordB and flagC are dropped together with a set flagB. When it was clear, they stay as they
    // are.
    if (flagB) {
        wordB = -1;
        flagC = 0;
    }
    flagB = 0;
    stage = stageNumber;
}

void NetMatchEntry::Assign(const NetMatchEntry& source, bool withExtended) {
    if (withExtended) {
        *this = source;
        return;
    }
    // The whole entry is copied and the extended group put back, so a field added to the type
    // comes from the source unless it is restored here.
    const NetMatchEntry kept = *this;
    *this = source;
    extended = kept.extended;
    firstId = kept.firstId;
    secondId = kept.secondId;
    wordX = kept.wordX;
    wordY = kept.wordY;
    wordZ = kept.wordZ;
}

void NetMemberSlotParam::Set(int32_t colourKind, const int32_t words[kNetCustomColourWords]) {
    kind = colourKind;
    std::copy(words, words + kNetCustomColourWords, values);
    set = 1;
}

bool NetMemberSlotParam::Equals(const NetMemberSlotParam& other) const {
    // The set mark is not compared, so an unset choice equals a set one with the same kind and
    // values.
    return kind == other.kind && std::equal(values, values + kNetCustomColourWords, other.values);
}

void NetProfile_Set(NetOnlineData& record, const char* name, uint64_t accountId, const int32_t cardWords[kNetCardWords],
                    const uint8_t kinds[kNetDisplaySlots], const uint32_t values[kNetDisplaySlots][3], int32_t word) {
    for (NetProfile* profile : {&record.profile, &record.stats.header}) {
        CopyName(profile->name, name);
        profile->accountId = accountId;
        std::copy(cardWords, cardWords + kNetCardWords, profile->cardWords);
        std::copy(kinds, kinds + kNetDisplaySlots, profile->slotKinds);
        std::memcpy(profile->slotValues, values, sizeof profile->slotValues);
    }
    record.profile.word = word;
}

void NetProfile_SetCardWord(NetOnlineData& record, int32_t index, int32_t value) {
    if (index < 0 || index >= kNetCardWords) return;
    record.profile.cardWords[index] = record.stats.header.cardWords[index] = value;
}

void NetProfile_SetName(NetOnlineData& record, const char* name) {
    CopyName(record.profile.name, name);
    CopyName(record.stats.header.name, name);
}

void NetProfile_SetAccountId(NetOnlineData& record, uint64_t accountId) {
    record.profile.accountId = record.stats.header.accountId = accountId;
}

void NetProfile_SetWord(NetOnlineData& record, int32_t word) { record.profile.word = word; }

// With kNetRecentPush each call shifts another result into the recent slots, so call it once per
// match.
void NetProfile_EvalDisplaySlots(NetOnlineData& record, bool ownProfile, int32_t recentMode, int32_t matchResult) {
    SinglePlayTables tables;
    if (ownProfile && g_services.singlePlayTables) g_services.singlePlayTables(tables.a, tables.b, tables.c);
    for (int32_t slot = 0; slot < kNetDisplaySlots; ++slot) {
        // Done before the possible skip, so the kinds agree in both copies even when a slot keeps
        // its values.
        record.stats.header.slotKinds[slot] = record.profile.slotKinds[slot];
        uint32_t triple[3];
        if (!SlotTriple(record, slot, ownProfile, recentMode, matchResult, tables, triple)) continue;
        std::copy(triple, triple + 3, record.profile.slotValues[slot]);
        std::copy(triple, triple + 3, record.stats.header.slotValues[slot]);
    }
}

void NetMatchEntry_SetLocal(NetOnlineData& local, int32_t character, int32_t colour, int32_t stage, int32_t wordB,
                            uint8_t flagC, int32_t lowNibble, int32_t highValue) {
    local.selection.Set(character, colour, stage, wordB, flagC, lowNibble, highValue);
}

void NetMatchEntry_ClearLocal(NetOnlineData& local) {
    NetMatchEntry& entry = local.selection;
    entry.Reset();
    entry.character = entry.colour = entry.stage = entry.wordB = 0;
    entry.flagC = 0;
    entry.packedWord = 0;
    entry.flagA = 1;
    entry.flagB = 0;
    // Marked as set, so the result is a real choice of character 0, colour 0 and stage 0, and the
    // display slots then show character 0's statistics.
    entry.set = 1;
}

void NetMatchEntry_SetCustomWords(NetMatchEntry& entry, int32_t character, int32_t colour) {
    // An ordinary colour leaves the words alone; it does not clear earlier custom ones.
    if (colour < kNetFirstCustomColour) return;
    CustomColour(character, colour, entry.customWords);
}

bool NetMatchEntry_Validate(NetMatchEntry& entry) {
    bool unchanged = true;
    // A character of -1 is accepted as it is. When the character is replaced, its colour goes too,
    // because colours are checked per character.
    if (entry.character != -1 && !CharacterExists(entry.character)) {
        entry.character = 0;
        entry.colour = 0;
        std::fill(std::begin(entry.customWords), std::end(entry.customWords), -1);
        unchanged = false;
    }
    // A set flagB exempts the stage from the check.
    if (!entry.flagB && (entry.stage < 0 || !StageExists(entry.stage))) {
        entry.stage = 0;
        entry.flagA = 1;
        unchanged = false;
    }
    return unchanged;
}

NetMemberSlotParam NetColourChoice_Build(int32_t character, int32_t colour) {
    NetMemberSlotParam choice;
    int32_t words[kNetCustomColourWords];
    CustomColour(character, colour, words);
    // Ordinary colours carry all-zero words, so two choices built for the same one compare equal.
    choice.Set(colour, words);
    return choice;
}

void NetColourChoice_Store(NetOnlineData& record, int32_t character, int32_t colour) {
    if (character < 0 || character >= kNetSlots) return;
    record.colours[character] = NetColourChoice_Build(character, colour);
}

void NetColourChoice_Validate(NetOnlineData& record) {
    for (int32_t character = 0; character < kNetSlots; ++character) {
        const NetMemberSlotParam& choice = record.colours[character];
        // An unset choice stays unset instead of being turned into colour 0.
        if (!choice.set || !CharacterExists(character)) continue;
        const int32_t colour = choice.kind;
        const bool custom = colour >= kNetFirstCustomColour && colour < kNetColourCount;
        // Custom colours within the range pass without an unlock check. Others need to be
        // unlocked, and negative numbers or ones from kNetColourCount up fall back to colour 0.
        if (!custom && (colour >= kNetColourCount || !ColourUnlocked(character, colour)))
            record.colours[character] = NetColourChoice_Build(character, 0);
    }
}
