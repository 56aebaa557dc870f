// The movie screen: one numbered movie ("grpdat/Movie/movie%03d.mkv"; 0 is
// the opening movie) shown over the whole screen. Open makes the movie and
// its texture, Play runs it, Update copies the current picture into the
// texture once a frame and sets the finished flag where the movie ends
// (a movie cut short ends where its data ends), Draw queues the picture at
// 1280 x 720 and Close releases both. A movie that does not open leaves the
// screen closed and finished.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

constexpr const char* kMovieScreenPath = "grpdat/Movie/movie%03d.mkv";
constexpr int32_t kMovieScreenLayer = 1000;

struct MovieScreenState {
    DxTexHandle texture = nullptr;
    int32_t opened = 0;
    int32_t finished = 0;
    int32_t layer = kMovieScreenLayer;
};
extern MovieScreenState g_MovieScreen;

// 1 when movie n opened, else 0 (finished, nothing open).
int32_t MovieScreen_Open(int32_t n);
void MovieScreen_Play();
void MovieScreen_Update();
void MovieScreen_Draw();
void MovieScreen_Close();
