// talvorin-movie: makes the sample game's movie.
//
//   talvorin-movie OUT
//
// writes OUT (a Matroska file, its folders made as needed): 2 s of 320 x 180
// pictures at 30 frames a second, each showing its frame number as the
// colour of its top band, with a 440 Hz stereo tone at 48000 Hz
// (movie_sample.h). Everything is computed, so the output is
// the same on every machine with the same encoder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "movie_sample.h"
#include "movie_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-movie OUT\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ignored;
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ignored);
    const MovieWriteSpec spec;
    std::string error;
    if (!MovieWriter_Write(out.string(), spec, MovieSample_Content(spec), &error)) {
        std::fprintf(stderr, "talvorin-movie: %s: %s\n", out.string().c_str(), error.c_str());
        return 1;
    }
    return 0;
}
