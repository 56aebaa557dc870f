/*
 * Checks a time object that keeps a UTC tick and a local tick beside its date fields, and helpers
 * for language names, notice texts and account id records. The setters choose which tick is
 * current, GetTick reads that one, and UpdateFields turns it into fields or leaves them alone when
 * it cannot. TZ and the server clock hook are shared by the whole process, so a test that changes
 * one puts it back at its end.
 */
#include "services/rtc_tick.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "services/service_helpers.h"

namespace {

// Copied into a string because a later setenv may invalidate getenv's pointer. An unset TZ stays
// distinct from an empty one.
std::optional<std::string> Tz() {
    const char* tz = std::getenv("TZ");
    return tz ? std::optional<std::string>(tz) : std::nullopt;
}

void SetTz(const std::optional<std::string>& tz) {
    if (tz)
        setenv("TZ", tz->c_str(), 1);
    else
        unsetenv("TZ");
    // Makes the C library take up the changed TZ.
    tzset();
}

TEST(RtcTick, PacificTimeReadsTheWallClockAsUtcAndLeavesTheZoneAlone) {
    const std::optional<std::string> before = Tz();
    // Tokyo is nine hours ahead of UTC, so a conversion through the local zone would miss the
    // expected tick.
    for (const std::optional<std::string>& tz : {std::optional<std::string>("Asia/Tokyo"), std::optional<std::string>()}) {
        SetTz(tz);
        CRtcTick tick;
        tick.SetPacificTime(2025, 2, 10, 9, 30, 59);
        // This is 09:30:00 UTC; counting the 59 seconds would give 1739179859.
        EXPECT_EQ(tick.utcTick, 1739179800) << "the seconds argument is ignored";
        EXPECT_FALSE(tick.isLocal);
        EXPECT_EQ(tick.hour, 9);
        EXPECT_EQ(tick.second, 0);
        EXPECT_EQ(Tz(), tz) << "TZ as it was, present or absent";
    }
    SetTz(before);
}

TEST(RtcTick, SettersSelectTheTickTheFieldsShow) {
    CRtcTick tick;
    EXPECT_EQ(tick.year, 0);
    EXPECT_EQ(tick.GetTick(), 0);
    tick.SetUtcTick(0);
    EXPECT_EQ(tick.year, 1970);
    EXPECT_EQ(tick.month, 1);
    EXPECT_EQ(tick.day, 1);
    EXPECT_EQ(tick.hour, 0);

    tick.SetUtcTick(1739179800);
    EXPECT_EQ(tick.UpdateFields(), 2025);
    tick.SetUtcTick(-5);
    EXPECT_EQ(tick.UpdateFields(), 0) << "a negative tick cannot be shown";
    EXPECT_EQ(tick.year, 2025) << "and the fields keep the previous date";
    EXPECT_EQ(tick.day, 10);
    EXPECT_EQ(tick.subSecond, 0u);

    // Above the signed 32-bit range: sign extension would turn it into -294967296.
    RtcTick_SetServerClock([] { return uint32_t(4000000000u); });
    CRtcTick local;
    local.SetUtcTick(77);
    local.SetServerTimeLocal();
    EXPECT_EQ(local.utcTick, 77) << "the local server time leaves the UTC tick";
    EXPECT_EQ(local.GetTick(), 4000000000) << "32-bit unsigned seconds widened, not sign-extended";
    // Replaces the local server time with the UTC tick, adding no zone offset.
    local.ToLocal();
    EXPECT_EQ(local.localTick, 77);
    local.SetServerTimeUtc();
    EXPECT_EQ(local.utcTick, 4000000000);
    EXPECT_FALSE(local.isLocal);
    RtcTick_SetServerClock(nullptr);
}

TEST(ServiceHelpers, StoreLanguageNamesAndNotices) {
    const struct {
        const char* name;
        // Unknown names, other letter case and null all fall back to 1.
        int32_t index;
    } kCases[] = {{"japanese", 0}, {"italian", 6}, {"french", 5}, {"spanish", 8}, {"klingon", 1}, {"French", 1}, {nullptr, 1}};
    for (const auto& c : kCases) EXPECT_EQ(StoreLanguage_IndexOf(c.name), c.index) << (c.name ? c.name : "none");

    char text[16];
    // Six characters plus the terminator make 7.
    EXPECT_EQ(NpNotice_Format(42, text, sizeof text), 7u);
    EXPECT_STREQ(text, "000:42");
    EXPECT_EQ(NpNotice_Format(42, text, 4), 0u) << "too small a buffer holds no notice";
    EXPECT_EQ(NpNotice_Value("000:-17"), -17);
    EXPECT_EQ(NpNotice_Value("001:5"), std::nullopt);
    EXPECT_EQ(NpNotice_Value("000:5x"), std::nullopt);
    EXPECT_EQ(NpNotice_Value("000:99999999999"), std::nullopt);
    EXPECT_FALSE(NpNotice_HasPrefix("000"));

    const NpAccountIdRecord record = NpAccountIdRecord_FromId(18446744073709551615ull, 3);
    EXPECT_STREQ(record.text, "18446744073709551615");
    EXPECT_TRUE(record.valid);
}

}  // namespace
