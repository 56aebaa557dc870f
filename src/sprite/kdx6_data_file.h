// kdx6 character data files ("Kordex6DataFile"): patterns with their frames,
// boxes and attack, effect and extra records, stored as little-endian
// four-character tags. The reader parses a file held in memory and stops with
// a failure at any tag or payload that runs past the end; the writer lays a
// pattern list out in the separate form the reader takes back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sprite/kdx6_pattern.h"

// Reads one data file into the list in the given mode. Answers 1 when the file
// ended with "_END"; patterns read before a failure stay in the list.
int KDX6_ReadDataFile(const uint8_t* data, size_t size, Kdx6PatternList* list, int32_t mode);
int KDX6_LoadDataFile(const char* path, Kdx6PatternList* list, int32_t mode);

std::vector<uint8_t> KDX6_WriteDataFile(const Kdx6PatternList& list);
