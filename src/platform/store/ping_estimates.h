// The store's ping estimates: every process has a ping location (a short
// text it publishes so that others can rate the line to it), and the estimate
// between two locations comes from a configured table, so that two processes
// on one machine, whose measured round trip is 0 ms, still see a line of a
// chosen quality.
//
// Text forms, as the environment gives them:
//   TALVORIN_PING_LOCATION   this process's location (default "local")
//   TALVORIN_PING_ESTIMATES  "default=30,tokyo/osaka=12,local/local=5": ms per
//                            pair of locations (either order), and the
//                            estimate of every pair the table does not name
// Estimates are 1..60000 ms, so a known pair is never rated 0. A location is
// at most 64 characters: a longer one (it arrives from other machines'
// lobby data) is no location, and a location the table does not name gets
// the default estimate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kPingLocationMaxChars = 64;

struct PingPair {
    std::string first;
    std::string second;
    int32_t ms = 0;
};

struct PingEstimates {
    std::string local_location = "local";
    int32_t default_ms = 30;
    std::vector<PingPair> pairs;
};

// Reads the table text into out (its location kept); false with the reason
// when an entry is malformed.
bool PingEstimates_Parse(std::string_view text, PingEstimates* out, std::string* error);
// The estimate between two locations in ms.
int32_t PingEstimates_Between(const PingEstimates& table, std::string_view a, std::string_view b);

// The process's table (any thread).
void StorePing_Configure(const PingEstimates& table);
// Reads the two settings from the environment; false with the reason when
// one is malformed (an overlong location among them; the table is left as
// it was then).
bool StorePing_ConfigureFromEnvironment(std::string* error);
std::string StorePing_LocalLocation();
// The estimate from this process's location to location in ms; -1 when the
// location text is empty or longer than kPingLocationMaxChars (it cannot be
// parsed).
int32_t StorePing_EstimateFromLocalHost(std::string_view location);
