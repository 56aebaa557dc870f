// The connection grade: a peer's measured line value (one-way latency in
// microseconds, ConnectSessionMember::line_value) turned into the five-step
// grade the screens draw as bars, into the line distance that decides
// whether a room with a connection limit may play the peer and how large the
// input delay is, and into the line's frame class.
//
// Every function takes b = line value / 20 (integer division); the callers
// divide.
//
// | b           | grade      | distance |
// |-------------|------------|----------|
// | 0 or less   | 0 no line  | largest  |
// | 1 - 1599    | 5 (best)   | 2        |
// | 1600 - 3299 | 4          | 4        |
// | 3300 - 4999 | 3          | 6        |
// | 5000 - 8299 | 2          | 8        |
// | 8300 and up | 1          | largest  |
#pragma once
#include <cstdint>

constexpr int32_t kNetGradeNone = 0;
constexpr int32_t kNetGradeBest = 5;
// The line value's divisor before a grade is looked up.
constexpr uint32_t kNetLineGradeDivisor = 20;
// v = b x 12 / 10 at or past this has no frame class.
constexpr int32_t kNetLineLastFrameThreshold = 15795;

int32_t NetLine_ToGrade(int64_t b);
// 5 gives 2, 4 gives 4, 3 gives 6, 2 gives 8; 1, 0 and anything else the
// largest int.
int32_t NetGrade_ToDistance(int32_t grade);
// A room's connection limit (0-4) allows the distance: 0 any, 1 at most 2,
// 2 at most 4, 3 at most 6, 4 at most 8; another value allows any.
bool NetRoom_DistanceAllowed(int32_t limit, int32_t distance);
// The limit as a distance for the menus: 0 the largest int, 1-4 give 2-8,
// other values 2.
int32_t NetLimit_ToDistance(int32_t limit);
// The index (0-10) of the first threshold of -65535, 801, 2467, ... 15795
// (steps of 1666) that v = b x 12 / 10 is below; -1 from 15795 on.
int32_t NetLine_FrameClass(int64_t b);
// The grade of a member's line value.
int32_t NetLine_GradeOf(uint32_t line_value);
