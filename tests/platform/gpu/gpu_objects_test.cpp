// Drawing objects: references, texture ids and the deferred deletions that
// let any thread drop an object whose API name only the drawing thread may delete.
#include <gtest/gtest.h>

#include "platform/gpu/recording_backend.h"

namespace {
// Checks the lifetime rules of textures, buffers and surfaces with no graphics context. Create
// hands back one reference and a surface adds one to its texture. When an object's last reference
// goes, its API name waits until GpuObjects_TakeDeletes collects it for the backend that owns it.
TEST(GpuObjects, ReleasedNamesWaitForTheirOwnBackend) {
    GpuRecordingBackend first, second;
    GpuTexture* texture = GpuTexture::Create(4, 4, GpuFormat::Bgra8, GpuTextureUse::Managed);
    GpuBuffer* buffer = GpuBuffer::Create(GpuBufferKind::Vertex, 64);
    texture->owner = &first;
    // The names 7 and 9 are made up; no driver has to know them, as they are just carried to the
    // pending list.
    texture->name = 7;
    buffer->owner = &second;
    buffer->name = 9;
    texture->Release();
    buffer->Release();

    std::vector<GpuPendingDelete> taken;
    GpuObjects_TakeDeletes(&first, taken);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].kind, GpuObjectKind::Texture);
    EXPECT_EQ(taken[0].name, 7u);
    taken.clear();
    GpuObjects_TakeDeletes(&first, taken);
    EXPECT_TRUE(taken.empty()) << "taken once";
    GpuObjects_TakeDeletes(&second, taken);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].kind, GpuObjectKind::Buffer);
}

TEST(GpuObjects, TextureIdsFindLiveTexturesOnly) {
    GpuTexture* texture = GpuTexture::Create(4, 4, GpuFormat::Alpha8, GpuTextureUse::Managed);
    ASSERT_NE(texture, nullptr);
    const uint32_t id = texture->Id();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GpuTexture::FromId(id), texture);
    // Alpha8 takes one byte a pixel, so 4 pixels make a row of 4 bytes.
    EXPECT_EQ(texture->Pitch(), 4);
    texture->Release();
    // A stale id answers null, not a pointer to the freed texture, so an id may outlive its
    // texture.
    EXPECT_EQ(GpuTexture::FromId(id), nullptr);
    EXPECT_EQ(GpuTexture::FromId(0), nullptr);
}

TEST(GpuObjects, SurfaceOfATextureHoldsIt) {
    GpuTexture* texture = GpuTexture::Create(8, 2, GpuFormat::Bgra8, GpuTextureUse::RenderTarget);
    EXPECT_EQ(texture->Pixels(), nullptr) << "render targets have no memory copy";
    GpuSurface* surface = GpuSurface::OfTexture(texture);
    EXPECT_EQ(texture->RefCount(), 2u);
    EXPECT_EQ(surface->Width(), 8);
    surface->Release();
    // Releasing the surface gives back its hold alone; the creator's reference still has to be
    // released.
    EXPECT_EQ(texture->RefCount(), 1u);
    texture->Release();
}

TEST(GpuObjects, RefusesImpossibleObjects) {
    EXPECT_EQ(GpuTexture::Create(0, 4, GpuFormat::Bgra8, GpuTextureUse::Managed), nullptr);
    EXPECT_EQ(GpuTexture::Create(4, GpuTexture::kMaxSize + 1, GpuFormat::Bgra8, GpuTextureUse::Managed), nullptr);
    EXPECT_EQ(GpuTexture::Create(4, 4, GpuFormat::Depth24S8, GpuTextureUse::Managed), nullptr);
    // A surface's kind and format must agree: a depth surface refuses a colour format, and a
    // colour surface a depth one.
    EXPECT_EQ(GpuSurface::Create(GpuSurfaceKind::Depth, 4, 4, GpuFormat::Bgra8, 0), nullptr);
    EXPECT_EQ(GpuSurface::Create(GpuSurfaceKind::Color, 4, 4, GpuFormat::Depth16, 0), nullptr);
}
}  // namespace
