/*
 * Turns one character's play record into the five text lines of the records panel. The builder
 * looks the character up, falls back to an all-zero record when there is none, and writes each
 * value as a figure or as a dash placeholder. Labels and words are fetched by number from the mode
 * texts and the system strings. Nothing is kept between calls.
 */
#include "menu/single/single_records_panel.h"

#include <cinttypes>
#include <cstdio>

#include "battle/hud/rank_text.h"
#include "menu/single/single_menu_text.h"
#include "scene/sys_string.h"

namespace {
constexpr int32_t kRecordsFirstLabel = 39;
constexpr int32_t kRecordsNotCleared = 35;
constexpr int32_t kRecordsCleared = 36;
constexpr int32_t kRecordsBest = 37;
constexpr int32_t kWordWinOne = 137;
constexpr int32_t kWordWinMany = 138;
// Lesson records are kept for character numbers 0-31.
constexpr int32_t kRecordsLessonCharas = 32;

// A missing text becomes an empty string, because a std::string must not be built from a null
// pointer.
std::string RecordText(int32_t n) {
    const char* text = SingleModeText_Get(n);
    return text ? text : "";
}

// "<best> <value>".
std::string Best(const std::string& value) { return RecordText(kRecordsBest) + " " + value; }
}  // namespace

std::string SingleRecords_FormatScore(uint64_t score) {
    // Groups of three digits from the lowest; the first printed as it is,
    // the others with their leading zeros.
    uint64_t groups[8];
    // 1000000 is stored as 0, 0, 1 and read back from the end. The largest 64-bit value has 20
    // digits, so at most seven of the eight slots fill.
    int32_t count = 0;
    // The body runs before the test so that a score of 0 still gives one group.
    do {
        groups[count++] = score % 1000;
        score /= 1000;
    } while (score != 0);
    char part[8];
    std::snprintf(part, sizeof part, "%" PRIu64, groups[count - 1]);
    std::string text = part;
    for (int32_t i = count - 2; i >= 0; --i) {
        std::snprintf(part, sizeof part, ",%03" PRIu64, groups[i]);
        text += part;
    }
    return text;
}

SingleRecordsPanel SingleRecords_Build(const SingleResultRecord& record, int32_t chara) {
    SingleRecordsPanel panel;
    for (int32_t line = 0; line < kSingleRecordLines; ++line)
        panel.labels[line] = SingleModeText_Get(kRecordsFirstLabel + line);
    const SingleCharaRecord none;
    const SingleCharaRecord* found = SingleResult_CharaRecord(record, chara);
    const SingleCharaRecord& r = found ? *found : none;

    panel.values[0] = RecordText(r.cleared ? kRecordsCleared : kRecordsNotCleared);
    // A score of 0 is shown as a figure once the character has been played.
    panel.values[1] = r.bestScore != 0 || r.played ? Best(SingleRecords_FormatScore(r.bestScore)) : "----";
    if (found && r.bestTime != 0) {
        const BtlTimeParts time = BtlTime_SplitFrames(r.bestTime);
        char text[32];
        std::snprintf(text, sizeof text, "%02d'%02d\"%02d", time.minutes, time.seconds, time.hundredths);
        panel.values[2] = Best(text);
    } else {
        panel.values[2] = "--'--\"--";
    }
    char count[64];
    // Zero wins read as "0" with the word for one win if survival was played, and as dashes if
    // not.
    if (r.bestCount != 0) {
        std::snprintf(count, sizeof count, "%u %s", unsigned(r.bestCount),
                      SysString_Get(r.bestCount < 2 ? kWordWinOne : kWordWinMany));
        panel.values[3] = Best(count);
    } else if (r.survival) {
        std::snprintf(count, sizeof count, "0 %s", SysString_Get(kWordWinOne));
        panel.values[3] = Best(count);
    } else {
        panel.values[3] = "-----";
    }
    const bool lessons = chara >= 0 && chara < kRecordsLessonCharas;
    const int32_t cleared = lessons ? r.lessonsCleared : 0;
    const int32_t total = lessons ? r.lessonCount : 0;
    char line[64];
    // The divisor becomes 1 when there are no lessons, giving 0/0(0%). The division drops the
    // fraction: 2 of 3 shows 66%.
    std::snprintf(line, sizeof line, "%d/%d(%d%%)", cleared, total, cleared * 100 / (total != 0 ? total : 1));
    panel.values[4] = line;
    return panel;
}
