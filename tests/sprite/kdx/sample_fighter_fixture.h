// The sample fighter of data/chara, built by talvorin-chara's description
// reader and written out as the game's files in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "chara_description.h"
#include "support/temp_folder.h"

inline std::string KdxTest_SampleText() {
    std::ifstream file(TALVORIN_CHARA_SOURCES "/sample.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes the sample into a folder of its own, removed again with the object.
struct KdxSampleOnDisk {
    TempFolder dir;

    explicit KdxSampleOnDisk(const char* name) : dir(name) {}
    ::testing::AssertionResult Write() {
        CharaBuild build;
        std::string error;
        if (!CharaDescription_Build(KdxTest_SampleText(), &build, &error) ||
            !CharaDescription_Write(build, dir.Path().string(), &error))
            return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
};
