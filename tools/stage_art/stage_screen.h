// A stage's painted layers laid over one screen picture as the battle shows
// them with the camera at rest: the talk scenes' backgrounds and the stage
// select's thumbnails are made from it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "gfx/image_pixels.h"
#include "stage_canvas.h"

using LayerPainter = void (*)(StageCanvas&);
// A change made to every painted pixel (the stage's time of day); null
// keeps the painted colours.
using PixelGrade = uint32_t (*)(uint32_t argb, const void* context);

constexpr int32_t kStageScreenW = 1280, kStageScreenH = 720;

ImagePixels StageScreen_Filled(int32_t width, int32_t height, uint32_t argb);
// The layers (index into kStageLayers, painter) over the sky's top colour,
// lowered by `drop` rows, each pixel graded first.
ImagePixels StageScreen_Paint(const std::vector<std::pair<int32_t, LayerPainter>>& layers, int32_t drop,
                              PixelGrade grade = nullptr, const void* context = nullptr);
// Writes the picture as a PNG, making its folder.
void StageScreen_Write(const ImagePixels& image, const std::filesystem::path& path);
// The picture shrunk by a whole factor, each pixel the mean of its block.
ImagePixels StageScreen_Shrink(const ImagePixels& image, int32_t factor);
