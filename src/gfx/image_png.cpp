// PNG through libpng's simplified interface, read and written in memory.
#include "gfx/image_pixels.h"

#include <png.h>

#include <cstring>

// Fills out only after the whole picture has been read, so each failed step leaves it empty, as
// the first statement set it.
bool Png_Decode(const uint8_t* data, uint32_t size, ImagePixels* out) {
    *out = ImagePixels{};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Only the header is read here, which gives the size before any pixel memory is allocated.
    // libpng releases its own state when this call fails; the later returns must free it
    // themselves.
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    if (!Image_SizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // BGRA bytes are the ARGB words of a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    // The stride is positive, so the top row comes first, and it counts components: a picture 100
    // pixels wide has a stride of 400.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), int32_t(image.width * 4), nullptr)) {
        png_image_free(&image);
        return false;
    }
    out->width = int32_t(image.width);
    out->height = int32_t(image.height);
    out->argb = std::move(pixels);
    return true;
}

bool Png_Encode(const ImagePixels& source, std::vector<uint8_t>* out, bool keepAlpha) {
    out->clear();
    // The pixel count must match the sides, because libpng reads the buffer by width and height
    // alone.
    if (!Image_SizeAllowed(source.width, source.height) ||
        source.argb.size() != size_t(source.width) * size_t(source.height))
        return false;
    const size_t channels = keepAlpha ? 4 : 3;
    std::vector<uint8_t> rgb(source.argb.size() * channels);
    // Splits each word into bytes in PNG order: 0x80FF4020 becomes FF 40 20, followed by 80 when
    // alpha is kept.
    for (size_t i = 0; i < source.argb.size(); ++i) {
        const uint32_t c = source.argb[i];
        rgb[i * channels] = uint8_t(c >> 16);
        rgb[i * channels + 1] = uint8_t(c >> 8);
        rgb[i * channels + 2] = uint8_t(c);
        if (keepAlpha) rgb[i * channels + 3] = uint8_t(c >> 24);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(source.width);
    image.height = uint32_t(source.height);
    image.format = keepAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t length = 0;
    // With null memory this call only measures, putting the needed byte count in length. A row
    // stride of 0 means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &length, 0, rgb.data(), 0, nullptr)) return false;
    out->resize(length);
    if (!png_image_write_to_memory(&image, out->data(), &length, 0, rgb.data(), 0, nullptr)) {
        out->clear();
        return false;
    }
    // The second call sets length to the bytes really written, so the buffer is cut to that.
    out->resize(length);
    return true;
}
