/*
 * Parses a comma-separated text of ping estimates into a table and answers lookups from one
 * process-wide copy behind a mutex. Setup fills a local table from the two environment settings
 * and publishes it once both have passed, so a bad setting leaves the shared table untouched.
 * Parsing and pair lookup work on the table they are handed and take no lock themselves.
 */
#include "platform/store/ping_estimates.h"

#include <charconv>
#include <cstdlib>
#include <mutex>

namespace {

constexpr int32_t kMaxEstimateMs = 60000;

std::mutex g_ping_lock;
PingEstimates g_ping_table;

bool ParseEstimate(std::string_view text, int32_t* out) {
    // The end check makes the number fill the whole text: "12ms" stops at "m" and fails. 0 and
    // 60001 parse but fail the range, with *out already overwritten.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return error == std::errc() && end == text.data() + text.size() && *out >= 1 && *out <= kMaxEstimateMs;
}

bool ParseEntry(std::string_view entry, PingEstimates* table, std::string* error) {
    const size_t equals = entry.find('=');
    int32_t ms = 0;
    if (equals == std::string_view::npos || !ParseEstimate(entry.substr(equals + 1), &ms)) {
        *error = "ping estimate \"" + std::string(entry) + "\" is not name=1..60000";
        return false;
    }
    const std::string_view name = entry.substr(0, equals);
    if (name == "default") {
        table->default_ms = ms;
        return true;
    }
    // Splits at the first slash, so "a/b/c=5" pairs "a" with "b/c"; "/b" and "a/" are refused.
    const size_t slash = name.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == name.size()) {
        *error = "ping estimate \"" + std::string(entry) + "\" names no pair a/b";
        return false;
    }
    table->pairs.push_back({std::string(name.substr(0, slash)), std::string(name.substr(slash + 1)), ms});
    return true;
}

}  // namespace

bool PingEstimates_Parse(std::string_view text, PingEstimates* out, std::string* error) {
    PingEstimates table;
    // Entries collect in a local table that replaces *out at the end, so a failure halfway leaves
    // *out unchanged.
    table.local_location = out->local_location;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        // Empty entries are skipped, which lets "a/b=5," or a doubled comma pass.
        if (!entry.empty() && !ParseEntry(entry, &table, error)) return false;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    *out = std::move(table);
    return true;
}

int32_t PingEstimates_Between(const PingEstimates& table, std::string_view a, std::string_view b) {
    // The first match wins, so an earlier entry beats a later duplicate, whereas a repeated
    // "default" takes the last value.
    for (const PingPair& pair : table.pairs)
        if ((pair.first == a && pair.second == b) || (pair.first == b && pair.second == a)) return pair.ms;
    return table.default_ms;
}

void StorePing_Configure(const PingEstimates& table) {
    std::lock_guard lock(g_ping_lock);
    g_ping_table = table;
}

bool StorePing_ConfigureFromEnvironment(std::string* error) {
    PingEstimates table;
    if (const char* location = std::getenv("TALVORIN_PING_LOCATION"); location && *location) {
        table.local_location = location;
        if (table.local_location.size() > kPingLocationMaxChars) {
            *error = "ping location is longer than " + std::to_string(kPingLocationMaxChars) + " characters";
            return false;
        }
    }
    if (const char* text = std::getenv("TALVORIN_PING_ESTIMATES"); text && !PingEstimates_Parse(text, &table, error))
        return false;
    StorePing_Configure(table);
    return true;
}

std::string StorePing_LocalLocation() {
    std::lock_guard lock(g_ping_lock);
    return g_ping_table.local_location;
}

int32_t StorePing_EstimateFromLocalHost(std::string_view location) {
    if (location.empty() || location.size() > kPingLocationMaxChars) return -1;
    std::lock_guard lock(g_ping_lock);
    return PingEstimates_Between(g_ping_table, g_ping_table.local_location, location);
}
