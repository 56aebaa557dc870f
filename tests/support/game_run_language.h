// A whole-game run in another language and what it shows: the user folder
// set to a language before the game starts, the run's first screenshot, and
// a rectangle cut from it to hold against a golden.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "support/file_bytes.h"

// The game started in `user` comes up in `language` ("Japanese", "English").
inline void GameRun_SetLanguage(const std::filesystem::path& user, const std::string& language) {
    std::filesystem::create_directories(user / "Save");
    std::ofstream(user / "Save" / "zevor.ini") << "[System]\r\nLanguage=" << language << "\r\n";
}

// The first screenshot the run in `user` took, 1280 x 720; empty when none.
inline ImagePixels GameRun_FirstScreenshot(const std::filesystem::path& user) {
    const auto bytes = ReadFileBytes<std::vector<uint8_t>>(user / "ScreenShot" / "00000000.png");
    ImagePixels screen;
    EXPECT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &screen)) << "no screenshot in " << user;
    EXPECT_EQ(screen.width, 1280);
    EXPECT_EQ(screen.height, 720);
    return screen.width == 1280 && screen.height == 720 ? screen : ImagePixels{};
}

// The rectangle (x, y, width, height) of a picture that holds it.
inline ImagePixels GameRun_Cut(const ImagePixels& picture, int32_t x, int32_t y, int32_t width, int32_t height) {
    ImagePixels cut;
    cut.width = width;
    cut.height = height;
    for (int32_t row = y; row < y + height; ++row) {
        const auto from = picture.argb.begin() + ptrdiff_t(row) * picture.width + x;
        cut.argb.insert(cut.argb.end(), from, from + width);
    }
    return cut;
}
