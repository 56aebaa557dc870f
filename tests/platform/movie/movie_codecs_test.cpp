// The codec libraries are loaded while a movie is open and unloaded when the
// last one closes, and a movie opened after that plays as the first did.
// This binary does not link the movie writer (which links the libraries), so
// whether they are loaded shows in the process's own mappings; it plays the
// sample movie from the built game data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/movie/memory_movie_source.h"
#include "platform/movie/movie_stream.h"

namespace {

bool CodecsMapped() {
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find("/libavformat.so") != std::string::npos;
}

std::unique_ptr<MovieStream> OpenSample() {
    const std::filesystem::path path = std::filesystem::path(TALVORIN_MOVIE_TEST_DATA) / "grpdat/Movie/sample.mkv";
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << path;
    std::string error;
    auto stream = MovieStream::Open(std::make_unique<MemoryMovieSource>(std::move(bytes)), {}, &error);
    EXPECT_NE(stream, nullptr) << error;
    return stream;
}

// Decodes the picture a second in; true when one came.
bool DecodesAPicture(MovieStream& stream) {
    stream.Seek(kMovieUnitsPerSecond);
    if (!stream.WaitForPosition(10000)) return false;
    std::vector<uint8_t> pixels(size_t(stream.RowBytes()) * size_t(stream.Height()));
    return stream.CopyFrame(pixels.data()) >= 0;
}

TEST(MovieCodecs, LoadedWhileAMovieIsOpenAndLoadedAnewForTheNext) {
    ASSERT_FALSE(CodecsMapped());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto first = OpenSample();
        auto second = OpenSample();
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(CodecsMapped());
        first.reset();
        // The other movie still holds them.
        EXPECT_TRUE(CodecsMapped());
        EXPECT_TRUE(DecodesAPicture(*second));
        second.reset();
        EXPECT_FALSE(CodecsMapped());
    }
}

}  // namespace
