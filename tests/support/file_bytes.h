// Whole files read in one call. A byte-by-byte read through stream iterators
// costs a sanitizer check and a call per byte: megabytes of save files read
// that way, again and again, take minutes under the sanitizers.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The file's bytes; empty when it cannot be read.
template <typename Bytes = std::string>
Bytes ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    Bytes bytes(size_t(size), 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}
