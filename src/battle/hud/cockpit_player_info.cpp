/*
 * Composes and draws one side's two lines of mode information. The fields act as a priority list
 * for the second line: a score wins over a time, a time over a second count, and that over a
 * number, with -1 marking a value as absent. Draw decides which lines appear, and the text helpers
 * build strings from numbered system words.
 */
#include "battle/hud/cockpit_player_info.h"

#include <cstdio>
#include <cstring>

#include "battle/hud/cockpit_services.h"
#include "files/snapshot_archive.h"
#include "gfx/debug_text.h"
#include "shell/hook_call.h"
#include "shell/play_modes.h"

namespace {

// The debug font advances 6 pixels a character.
constexpr int32_t kDebugGlyphAdvance = 6;
constexpr int32_t kRightEdge = 580;

std::string Word(int32_t n) {
    // Null is the answer when no word is supplied; it becomes an empty string, as std::string
    // cannot be built from null.
    const char* word = Hook_Ask(BtlCockpit_Services().systemWord, static_cast<const char*>(nullptr), n);
    return word ? word : "";
}

std::string Format(const char* format, auto... values) {
    char text[128];
    // Text beyond 127 characters is cut off.
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

int32_t LabelWord(int32_t playKind, int32_t labelKind) {
    // Training overrides the label kind. A result of -1 means no label.
    if (playKind == kPlayKindTraining) return 141;
    switch (labelKind) {
    case 0: return 143;
    case 1: return 141;
    case 2: return 144;
    case 3: return 145;
    case 4: return 146;
    default: return -1;
    }
}

}  // namespace

void CBCockpit_PlayerInfo::SetNone() {
    score = -1;
    time = -1;
    // Zero is the "none" of count and progress; CountText tests count <= 0. The hidden and label
    // fields are left alone.
    count = 0;
    progress = 0;
    progressTotal = -1;
    secondCount = -1;
    number = -1;
}

void CBCockpit_PlayerInfo::DrawText(int32_t x, int32_t y, const std::string& text, bool rightAligned) const {
    if (text.empty()) return;
    if (rightAligned) x -= kDebugGlyphAdvance * int32_t(text.size());
    // On the cockpit's own layer: below it the stage, drawn at 250 on the
    // same list, would cover the lines.
    DebugText_Draw(cockpit_.drawList, x, y, text.c_str(), 1.0f, 1.0f, 0xFFFFFFFFu, cockpit_.baseLayer);
}

std::string CBCockpit_PlayerInfo::CountText() const {
    // A total of 0 or more shows the line even at count 0. Count 3, progress 4 and total 10 give
    // "3", word 138 and "(4/10)".
    if (count <= 0 && progressTotal < 0) return "";
    std::string text = Format("%d %s", count, Word(count > 1 ? 138 : 137).c_str());
    if (progressTotal >= 0) text += " " + Format("(%d/%d)", progress, progressTotal);
    return text;
}

std::string CBCockpit_PlayerInfo::SecondLineText(bool* alignRight) const {
    *alignRight = side_ == 1;
    if (uint32_t(time) != 0xFFFFFFFFu) {
        // The time is in frames, 60 a second: 5025 gives 1 minute, 23 seconds and 45 frames, shown
        // as 1'23"75. From 100 minutes on it stays at 99'59"99.
        uint32_t m = uint32_t(time) / 3600, s = uint32_t(time) % 3600 / 60, h = uint32_t(time) % 60 * 100 / 60;
        if (m >= 100) m = 99, s = 59, h = 99;
        return Format("%s  %02u'%02u\"%02u", Word(136).c_str(), m, s, h);
    }
    if (secondCount != -1) return Format(" %d %s", secondCount, Word(secondCount > 1 ? 138 : 137).c_str());
    *alignRight = false;
    if (number == -1) return "";
    if (number == kNumberLast) return Word(167);
    return Format("%s %d", Word(166).c_str(), number);
}

void CBCockpit_PlayerInfo::DrawScore(int32_t x, int32_t y) const {
    DrawText(x, y, Word(134), false);
    int64_t rest = score;
    int32_t digitX = x + 172;
    // Nine digits from right to left, zeros included: 1234567 shows as 001,234,567. Higher digits
    // are dropped.
    for (int32_t i = 0; i < 9; ++i) {
        if (i == 3 || i == 6) {
            DrawText(digitX + 6, y, ",", false);
            digitX -= 6;
        }
        DrawText(digitX, y, Format("%0d", int32_t(rest % 10)), false);
        rest /= 10;
        digitX -= 11;
    }
}

void CBCockpit_PlayerInfo::Draw() {
    if (hidden) return;
    const int32_t y = 38 - cockpit_.SlideOffset();
    const bool left = side_ == 0;
    if (labelOff == 0) {
        const int32_t word = LabelWord(playKind, labelKind);
        DrawText(left ? kRightEdge : 700, y, word < 0 ? "" : Word(word), left);
    }
    DrawText(left ? kRightEdge : 710, y, CountText(), left);
    // In this mode the count stands alone.
    if (labelOff == 1) return;
    // The second line stands on the other half of the screen.
    const int32_t x = left ? 700 : kRightEdge;
    if (score != -1) {
        DrawScore(x, y);
        return;
    }
    bool alignRight = false;
    const std::string text = SecondLineText(&alignRight);
    DrawText(alignRight ? kRightEdge : x, y, text, alignRight);
}

// The 8-byte score and ten 4-byte fields fill the 48 bytes of kRecordBytes, so their order and
// number are fixed.
template <class Ar, class Self>
void CBCockpit_PlayerInfo::VisitFields(Ar& ar, Self& self) {
    ar.Wide(self.score);
    ar.Fields(self.time, self.count, self.progress, self.progressTotal, self.secondCount, self.hidden, self.labelOff,
              self.labelKind, self.playKind, self.side_);
}

void CBCockpit_PlayerInfo::VisitState(SnapWriter& ar) const { VisitFields(ar, *this); }
void CBCockpit_PlayerInfo::VisitState(SnapReader& ar) { VisitFields(ar, *this); }
