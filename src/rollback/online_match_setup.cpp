/*
 * Moves one battle description between three forms: the key=value text, the OnlineMatchSetup
 * struct, and the words of a match selection exchanged between machines. Parsing and text output
 * are inverses for values in range, and the receiving path relies on this by printing the decoded
 * words and parsing them back, so one set of range limits serves both. A single ordered list of
 * field pointers drives both the packing and the unpacking of the set-up words. No state is kept
 * between calls, and the functions that can fail write their result only on success.
 */
#include "rollback/online_match_setup.h"

#include <array>
#include <charconv>
#include <set>

namespace {

// Takes the whole text or nothing: from_chars fails on empty text, a leading space or plus sign,
// and overflow, while the end check refuses trailing characters such as "3x". On failure out is
// left as it was.
bool ReadNumber(std::string_view text, int32_t low, int32_t high, int32_t* out) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    *out = value;
    return true;
}

bool ReadYesNo(std::string_view text, int32_t* out) {
    if (text == "no") *out = 0;
    else if (text == "yes") *out = 1;
    else return false;
    return true;
}

bool ReadControl(std::string_view text, int32_t* out) {
    if (text == "human") *out = 0;
    else if (text == "cpu") *out = 1;
    else return false;
    return true;
}

// "a/b" into both sides through read.
template <typename Read>
bool ReadPair(std::string_view text, int32_t out[2], Read read) {
    // Splits at the first slash only, so "1/2/3" hands "2/3" to the second read, which refuses it.
    // The first side may already be written by then, which is harmless because the parser fills a
    // local set-up.
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    return read(text.substr(0, slash), &out[0]) && read(text.substr(slash + 1), &out[1]);
}

bool ReadEntry(std::string_view key, std::string_view value, OnlineMatchSetup& setup) {
    auto number = [](int32_t high) {
        return [high](std::string_view text, int32_t* out) { return ReadNumber(text, 0, high, out); };
    };
    if (key == "chara") return ReadPair(value, setup.chara, number(kOnlineSetupMaxChara));
    if (key == "color") return ReadPair(value, setup.color, number(kOnlineSetupMaxColor));
    if (key == "control") return ReadPair(value, setup.control, ReadControl);
    if (key == "stage") return ReadNumber(value, 0, kOnlineSetupMaxStage, &setup.stage);
    if (key == "rounds") return ReadNumber(value, 1, 3, &setup.rounds);
    // The full int32_t range is allowed, so a seed fails only when it is not a number or does not
    // fit 32 bits.
    if (key == "seed") return ReadNumber(value, INT32_MIN, INT32_MAX, &setup.seed);
    if (key == "wins") return ReadPair(value, setup.wins, number(kOnlineSetupMaxWins));
    if (key == "ranked") return ReadYesNo(value, &setup.ranked);
    return false;
}

const char* ControlText(int32_t control) { return control ? "cpu" : "human"; }

}  // namespace

// Starts from the struct's defaults, so empty text succeeds and yields the default battle. On
// failure only error is written.
bool OnlineMatchSetup_Parse(std::string_view text, OnlineMatchSetup* out, std::string* error) {
    OnlineMatchSetup setup;
    // These views point into the caller's characters, which stay valid while text itself is
    // shortened in the loop.
    std::set<std::string_view> seen;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        // A trailing comma leaves nothing to read and is accepted, whereas a leading or doubled
        // comma produces an empty entry, which is refused.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const size_t equals = entry.find('=');
        const std::string_view key = entry.substr(0, equals);
        const bool fresh = seen.insert(key).second;
        // The missing equals sign must be tested first: npos + 1 wraps to 0, and the whole entry
        // would otherwise be read as the value.
        if (equals == std::string_view::npos || !fresh || !ReadEntry(key, entry.substr(equals + 1), setup)) {
            *error = "the match set-up entry \"" + std::string(entry) + "\" is not understood" +
                     (fresh ? "" : " (given twice)") +
                     "; it takes chara=A/B,color=A/B,control=cpu|human/cpu|human,stage=N,rounds=1-3,seed=N,wins=A/B,ranked=yes|no";
            return false;
        }
    }
    *out = setup;
    return true;
}

std::string OnlineMatchSetup_Text(const OnlineMatchSetup& setup) {
    return "chara=" + std::to_string(setup.chara[0]) + "/" + std::to_string(setup.chara[1]) +
           ",color=" + std::to_string(setup.color[0]) + "/" + std::to_string(setup.color[1]) +
           ",control=" + ControlText(setup.control[0]) + "/" + ControlText(setup.control[1]) +
           ",stage=" + std::to_string(setup.stage) + ",rounds=" + std::to_string(setup.rounds) +
           ",seed=" + std::to_string(setup.seed) + ",wins=" + std::to_string(setup.wins[0]) + "/" +
           std::to_string(setup.wins[1]) + ",ranked=" + (setup.ranked ? "yes" : "no");
}

void OnlineMatchSetup_OnlineState(const OnlineMatchSetup& setup, int32_t* state, int32_t* subState) {
    *state = setup.ranked ? kOnlineStateRanked : kOnlineStateOwnRule;
    *subState = setup.ranked ? kOnlineSubStateRanked : 0;
}

namespace {
// The set-up's values in the order of the selection's set-up words.
constexpr int32_t kSetupWords = kNetSelectionSetupLast - kNetSelectionSetupFirst + 1;
// The order here is the word layout both machines must share, so reordering it breaks exchange
// with a machine using the old order. The ranked field is left out because it travels as a flag
// bit. The pointers are valid only while the given set-up lives, and the list must have one entry
// for each set-up word, since a missing one would be a null pointer.
std::array<int32_t*, kSetupWords> SetupFields(OnlineMatchSetup& setup) {
    return {&setup.chara[0], &setup.chara[1], &setup.color[0], &setup.color[1], &setup.control[0],
            &setup.control[1], &setup.stage,    &setup.rounds,   &setup.seed,     &setup.wins[0],
            &setup.wins[1]};
}
}  // namespace

OnlineMatchSetup OnlineMatchSetup_ForMatch(int32_t side, const NetMatchEntry& own, int32_t rounds, int32_t seed,
                                           bool ranked) {
    OnlineMatchSetup setup;
    const size_t at = side == 1 ? 1 : 0;
    const auto within = [](int32_t value, int32_t high) { return value >= 0 && value <= high; };
    // An unset or out-of-range choice keeps the struct default, which is 0 for side 0 and 1 for
    // side 1.
    if (own.set && within(own.character, kOnlineSetupMaxChara)) setup.chara[at] = own.character;
    if (own.set && within(own.colour, kOnlineSetupMaxColor)) setup.color[at] = own.colour;
    setup.stage = own.set && within(own.stage, kOnlineSetupMaxStage) ? own.stage : 0;
    setup.rounds = rounds >= 1 && rounds <= 3 ? rounds : 2;
    setup.seed = seed;
    setup.ranked = ranked ? 1 : 0;
    return setup;
}

NetMatchSelection OnlineMatchSetup_ToSelection(const OnlineMatchSetup& setup, int32_t side) {
    // SetupFields needs a modifiable object, so the pointers are taken from a copy that is only
    // read.
    OnlineMatchSetup copy = setup;
    NetMatchSelection selection;
    const size_t own = side == 1 ? 1 : 0;
    selection.words[kNetSelectionCharacter] = uint32_t(setup.chara[own]);
    // Only the low four bits go into this word, so colour 17 appears here as 1, while the set-up
    // words below still carry 17.
    selection.words[kNetSelectionColour] = uint32_t(setup.color[own]) & 0xf;
    const auto fields = SetupFields(copy);
    // The cast keeps the bit pattern, so a seed of -1 travels as 0xFFFFFFFF and becomes -1 again
    // when cast back on receipt.
    for (int32_t i = 0; i < kSetupWords; ++i) selection.words[size_t(kNetSelectionSetupFirst + i)] = uint32_t(*fields[size_t(i)]);
    selection.words[kNetSelectionFlags] = kNetSelectionCarriesSetup | (setup.ranked ? kNetSelectionRanked : 0);
    return selection;
}

NetMatchSelection OnlineMatchSetup_ToMatchSelection(const OnlineMatchSetup& setup, int32_t side) {
    // Any side other than 1 is treated as the host's.
    if (side != 1) return OnlineMatchSetup_ToSelection(setup, 0);
    const NetMatchSelection whole = OnlineMatchSetup_ToSelection(setup, 1);
    NetMatchSelection selection;
    // Just these two words are copied; the flags and set-up words keep the selection's own initial
    // values.
    selection.words[kNetSelectionCharacter] = whole.words[kNetSelectionCharacter];
    selection.words[kNetSelectionColour] = whole.words[kNetSelectionColour];
    return selection;
}

bool OnlineMatchSetup_FromSelection(const NetMatchSelection& selection, OnlineMatchSetup* out, std::string* error) {
    if (!NetSelection_CarriesSetup(selection)) {
        *error = "the host's match selection carries no battle set-up";
        return false;
    }
    OnlineMatchSetup setup;
    const auto fields = SetupFields(setup);
    for (int32_t i = 0; i < kSetupWords; ++i) *fields[size_t(i)] = int32_t(selection.words[size_t(kNetSelectionSetupFirst + i)]);
    setup.ranked = (selection.words[kNetSelectionFlags] & kNetSelectionRanked) != 0 ? 1 : 0;
    // The text form checks every range; a value it would change is one no
    // set-up holds.
    OnlineMatchSetup check;
    // Parsing alone is not enough, because the text folds every non-zero controller into "cpu": a
    // received 2 would parse back as 1 and pass, and only the comparison catches it. A rounds word
    // of 0 already fails in the parser, whose message is then replaced by the one below.
    if (!OnlineMatchSetup_Parse(OnlineMatchSetup_Text(setup), &check, error) || !(check == setup)) {
        *error = "the host's battle set-up holds a value out of range: " + OnlineMatchSetup_Text(setup);
        return false;
    }
    *out = setup;
    return true;
}
