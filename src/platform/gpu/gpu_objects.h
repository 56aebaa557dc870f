// Reference-counted drawing objects: textures, surfaces and stream buffers.
//
// They can be made and released on any thread (loader threads build textures,
// the main thread rebuilds them after a device reset), so none of them calls
// the graphics API when it is created: the backend gives each object its API
// name the first time the drawing thread uses it, and a released name waits
// in a queue until the drawing thread collects it (GpuBackend::CollectGarbage).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class GpuBackend;

// Pixel formats, stored as Direct3D 9 stores them in memory (little-endian
// words with blue in the low bits).
enum class GpuFormat : uint8_t {
    None,
    Bgra8,     // A8R8G8B8
    Bgrx8,     // X8R8G8B8: alpha reads as 1
    Bgr8,      // R8G8B8: three bytes B, G, R
    Bgra5551,  // A1R5G5B5
    Bgrx5551,  // X1R5G5B5
    Bgra4444,  // A4R4G4B4
    Rgb565,    // R5G6B5
    Alpha8,    // A8: reads as (0, 0, 0, a)
    WhiteAlpha8,  // A8 stored alone: reads as (1, 1, 1, a) (font pages)
    Depth24S8,
    Depth24X8,
    Depth16,
};
int32_t GpuFormat_BytesPerPixel(GpuFormat format);
bool GpuFormat_IsDepth(GpuFormat format);

enum class GpuObjectKind : uint8_t { Texture, Renderbuffer, Buffer, Program };

// Shared by every object: one reference at creation, deleted with the last.
class GpuRefCounted {
public:
    uint32_t AddRef() { return refs_.fetch_add(1) + 1; }
    uint32_t Release() {
        const uint32_t left = refs_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }
    uint32_t RefCount() const { return refs_.load(); }

protected:
    GpuRefCounted() = default;
    virtual ~GpuRefCounted() = default;

private:
    std::atomic<uint32_t> refs_{1};
};

// Where a texture's pixels live: RenderTarget only on the device (drawn into,
// not lockable); Managed in memory with a device copy refreshed after each
// change; System in memory only (never drawn with).
enum class GpuTextureUse : uint8_t { RenderTarget, Managed, System };

class GpuTexture final : public GpuRefCounted {
public:
    // A new texture with one reference; null for a size of 0 or below, a size
    // above kMaxSize, or no format.
    static GpuTexture* Create(int32_t width, int32_t height, GpuFormat format, GpuTextureUse use);
    // The live texture with this id, or null.
    static GpuTexture* FromId(uint32_t id);
    static constexpr int32_t kMaxSize = 8192;

    // Process-unique id (never 0) while the texture lives.
    uint32_t Id() const { return id_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    GpuFormat Format() const { return format_; }
    GpuTextureUse Use() const { return use_; }

    // Memory copy of Managed and System textures, top row first; null for
    // render targets. A texture filled on first use makes it now.
    uint8_t* Pixels() {
        if (fill_) MakePixels();
        return pixels_.empty() ? nullptr : pixels_.data();
    }
    // The memory copy is dropped and made again by `fill` (which writes
    // Pitch() x Height() bytes) when something first needs it: the upload
    // of the texture's first draw, or a lock. A picture kept as its file's
    // compressed bytes until then costs nothing while no screen draws it.
    void FillOnFirstUse(std::function<void(uint8_t* pixels)> fill);
    // Whether the memory copy exists now (Pixels() would make a pending one).
    bool HasMemoryCopy() const { return !pixels_.empty(); }
    int32_t Pitch() const { return width_ * GpuFormat_BytesPerPixel(format_); }
    // The memory copy changed: the device copy is refreshed at its next use.
    void MarkDirty() { dirty_ = true; }
    bool IsDirty() const { return dirty_; }
    // A Managed texture whose pixels nobody reads or changes once they are
    // made (a picture from a file): the memory copy is freed as soon as the
    // device copy holds it, and the texture cannot be locked from then on.
    // The device copy outlives a device reset, which rebuilds only render
    // targets.
    void KeepNoCopyAfterUpload() { keepCopy_ = false; }
    // A large backdrop picture whose device copy may be stored
    // block-compressed where the driver offers it (a quarter of the memory
    // with alpha, an eighth without): lossy, so never for sprites, palettes,
    // fonts or interface art. Set before the first upload.
    enum class DeviceStorage : uint8_t { Exact, CompressedOpaque, CompressedAlpha };
    void SetDeviceStorage(DeviceStorage storage) { storage_ = storage; }
    DeviceStorage Storage() const { return storage_; }
    // Called by the backend once the memory copy is on the device.
    void Uploaded() {
        if (!keepCopy_) std::vector<uint8_t>().swap(pixels_);
    }

    // Backend bookkeeping.
    uint32_t name = 0;
    GpuBackend* owner = nullptr;
    bool TakeDirty() {
        const bool was = dirty_;
        dirty_ = false;
        return was;
    }

private:
    GpuTexture() = default;
    ~GpuTexture() override;
    void MakePixels();

    uint32_t id_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    GpuFormat format_ = GpuFormat::None;
    GpuTextureUse use_ = GpuTextureUse::Managed;
    bool dirty_ = false;
    bool keepCopy_ = true;
    DeviceStorage storage_ = DeviceStorage::Exact;
    std::vector<uint8_t> pixels_;
    std::function<void(uint8_t* pixels)> fill_;
};

// A drawable surface: the back buffer, the top level of a texture, a plain
// (possibly multisampled) colour surface, or a depth-stencil surface.
enum class GpuSurfaceKind : uint8_t { BackBuffer, TextureLevel, Color, Depth };

class GpuSurface final : public GpuRefCounted {
public:
    static GpuSurface* Create(GpuSurfaceKind kind, int32_t width, int32_t height, GpuFormat format, int32_t samples);
    // The top level of a texture; holds a reference on it.
    static GpuSurface* OfTexture(GpuTexture* texture);


    GpuSurfaceKind Kind() const { return kind_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    GpuFormat Format() const { return format_; }
    int32_t Samples() const { return samples_; }
    GpuTexture* Texture() const { return texture_; }

    uint32_t name = 0;
    GpuBackend* owner = nullptr;

private:
    GpuSurface() = default;
    ~GpuSurface() override;

    GpuSurfaceKind kind_ = GpuSurfaceKind::Color;
    int32_t width_ = 0;
    int32_t height_ = 0;
    GpuFormat format_ = GpuFormat::None;
    int32_t samples_ = 0;
    GpuTexture* texture_ = nullptr;
};

// Index buffers hold 16-bit (Index) or 32-bit (Index32) vertex numbers.
enum class GpuBufferKind : uint8_t { Vertex, Index, Index32 };
inline bool GpuBufferKind_IsIndex(GpuBufferKind kind) { return kind != GpuBufferKind::Vertex; }

class GpuBuffer final : public GpuRefCounted {
public:
    // A new buffer with one reference; null for a size of 0 or above kMaxBytes.
    static GpuBuffer* Create(GpuBufferKind kind, uint32_t bytes);
    static constexpr uint32_t kMaxBytes = 1u << 30;
    GpuBufferKind Kind() const { return kind_; }
    uint32_t Bytes() const { return bytes_; }

    uint32_t name = 0;
    GpuBackend* owner = nullptr;

private:
    GpuBuffer() = default;
    ~GpuBuffer() override;

    GpuBufferKind kind_ = GpuBufferKind::Vertex;
    uint32_t bytes_ = 0;
};

// The deferred deletions: any thread queues, the owner's drawing thread takes.
void GpuObjects_QueueDelete(GpuBackend* owner, GpuObjectKind kind, uint32_t name);
struct GpuPendingDelete {
    GpuObjectKind kind;
    uint32_t name;
};
void GpuObjects_TakeDeletes(GpuBackend* owner, std::vector<GpuPendingDelete>& out);
// Forgets a backend's queued names (the backend is going away with its context).
void GpuObjects_ForgetOwner(GpuBackend* owner);
// Number of live textures (tests watch for leaks).
int32_t GpuTexture_LiveCount();
