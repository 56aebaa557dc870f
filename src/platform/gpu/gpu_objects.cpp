/*
 * Creates and destroys the reference-counted textures, surfaces and buffers without calling the
 * graphics API. Creation checks the arguments and fills in fields; destruction puts the object's
 * API name, if it has one, in a locked queue tagged with the owning backend, which later takes its
 * own entries out. Textures also get an id from a second locked table, through which they can be
 * found again. The two locks are never held together.
 */
#include "platform/gpu/gpu_objects.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace {
struct QueuedDelete {
    GpuBackend* owner;
    GpuPendingDelete item;
};

// The tables below are never destroyed: a texture held by any static object
// (a menu's cursor sheet, a stage's patterns) may be released while the
// program exits, after function-local statics made later are gone.
std::mutex& QueueLock() {
    static std::mutex& lock = *new std::mutex;
    return lock;
}
std::vector<QueuedDelete>& Queue() {
    static std::vector<QueuedDelete>& queue = *new std::vector<QueuedDelete>;
    return queue;
}

// Texture ids index this table; a freed slot is reused. Index 0 is never used
// so that id 0 means "no texture".
std::mutex& IdLock() {
    static std::mutex& lock = *new std::mutex;
    return lock;
}
std::vector<GpuTexture*>& IdTable() {
    static std::vector<GpuTexture*>& table = *new std::vector<GpuTexture*>(1, nullptr);
    return table;
}
std::vector<uint32_t>& FreeIds() {
    static std::vector<uint32_t>& ids = *new std::vector<uint32_t>;
    return ids;
}
// Guarded by IdLock, like the two tables above.
int32_t g_liveTextures = 0;

uint32_t TakeId(GpuTexture* texture) {
    std::lock_guard<std::mutex> lock(IdLock());
    ++g_liveTextures;
    // The slot freed last is reused first: with ids 1, 2 and 3 taken and 2 given back, the next
    // texture gets 2 and the one after it 4. An old id can therefore come to mean another texture.
    if (!FreeIds().empty()) {
        const uint32_t id = FreeIds().back();
        FreeIds().pop_back();
        IdTable()[id] = texture;
        return id;
    }
    IdTable().push_back(texture);
    return uint32_t(IdTable().size() - 1);
}

void GiveBackId(uint32_t id) {
    std::lock_guard<std::mutex> lock(IdLock());
    --g_liveTextures;
    IdTable()[id] = nullptr;
    FreeIds().push_back(id);
}

void QueueName(GpuBackend* owner, GpuObjectKind kind, uint32_t name) {
    // An object no backend has given a name leaves nothing to delete.
    if (owner && name) GpuObjects_QueueDelete(owner, kind, name);
}

}  // namespace

int32_t GpuFormat_BytesPerPixel(GpuFormat format) {
    switch (format) {
    case GpuFormat::Bgra8:
    case GpuFormat::Bgrx8:
    case GpuFormat::Depth24S8:
    case GpuFormat::Depth24X8:
        return 4;
    case GpuFormat::Bgr8:
        return 3;
    case GpuFormat::Bgra5551:
    case GpuFormat::Bgrx5551:
    case GpuFormat::Bgra4444:
    case GpuFormat::Rgb565:
    case GpuFormat::Depth16:
        return 2;
    case GpuFormat::Alpha8:
    case GpuFormat::WhiteAlpha8:
        return 1;
    case GpuFormat::None:
        break;
    }
    return 0;
}

bool GpuFormat_IsDepth(GpuFormat format) {
    return format == GpuFormat::Depth24S8 || format == GpuFormat::Depth24X8 || format == GpuFormat::Depth16;
}

GpuTexture* GpuTexture::Create(int32_t width, int32_t height, GpuFormat format, GpuTextureUse use) {
    if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) return nullptr;
    if (GpuFormat_BytesPerPixel(format) == 0 || GpuFormat_IsDepth(format)) return nullptr;
    GpuTexture* texture = new (std::nothrow) GpuTexture;
    if (!texture) return nullptr;
    texture->width_ = width;
    texture->height_ = height;
    texture->format_ = format;
    texture->use_ = use;
    if (use != GpuTextureUse::RenderTarget) {
        // Rows are packed without padding: a 100 x 50 Bgr8 texture has a pitch of 300 and takes
        // 15000 bytes.
        texture->pixels_.assign(size_t(texture->Pitch()) * size_t(height), 0);
        texture->dirty_ = true;
    }
    // Comes after the last failure return and once the fields are set, because from here FromId
    // can hand the texture to other threads.
    texture->id_ = TakeId(texture);
    return texture;
}

void GpuTexture::FillOnFirstUse(std::function<void(uint8_t* pixels)> fill) {
    if (use_ == GpuTextureUse::RenderTarget || !fill) return;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    fill_ = std::move(fill);
    dirty_ = true;
}

void GpuTexture::MakePixels() {
    pixels_.assign(size_t(Pitch()) * size_t(height_), 0);
    // The callback is moved out and fill_ set to null before the call, so a Pixels() call from
    // inside it returns the buffer instead of starting the fill again. What the callback captured
    // is freed on return.
    const auto fill = std::move(fill_);
    fill_ = nullptr;
    fill(pixels_.data());
}

GpuTexture* GpuTexture::FromId(uint32_t id) {
    std::lock_guard<std::mutex> lock(IdLock());
    // Id 0 and freed slots hold null, so they give the same answer as an id past the end. No
    // reference is added for the caller.
    return id < IdTable().size() ? IdTable()[id] : nullptr;
}

GpuTexture::~GpuTexture() {
    QueueName(owner, GpuObjectKind::Texture, name);
    GiveBackId(id_);
}


int32_t GpuTexture_LiveCount() {
    std::lock_guard<std::mutex> lock(IdLock());
    return g_liveTextures;
}

GpuSurface* GpuSurface::Create(GpuSurfaceKind kind, int32_t width, int32_t height, GpuFormat format,
                               int32_t samples) {
    if (kind == GpuSurfaceKind::TextureLevel || width <= 0 || height <= 0) return nullptr;
    if (width > GpuTexture::kMaxSize || height > GpuTexture::kMaxSize) return nullptr;
    // Both sides are booleans: a Depth surface needs a depth format, and the other kinds refuse
    // one.
    if ((kind == GpuSurfaceKind::Depth) != GpuFormat_IsDepth(format)) return nullptr;
    GpuSurface* surface = new (std::nothrow) GpuSurface;
    if (!surface) return nullptr;
    surface->kind_ = kind;
    surface->width_ = width;
    surface->height_ = height;
    surface->format_ = format;
    surface->samples_ = samples;
    return surface;
}

GpuSurface* GpuSurface::OfTexture(GpuTexture* texture) {
    if (!texture) return nullptr;
    GpuSurface* surface = new (std::nothrow) GpuSurface;
    if (!surface) return nullptr;
    // Keeps the texture alive as long as the surface. Taken only after the allocation succeeded,
    // so a failure leaves the count unchanged.
    texture->AddRef();
    surface->kind_ = GpuSurfaceKind::TextureLevel;
    surface->width_ = texture->Width();
    surface->height_ = texture->Height();
    surface->format_ = texture->Format();
    surface->texture_ = texture;
    return surface;
}

GpuSurface::~GpuSurface() {
    // May be the last reference, in which case the texture queues its own name.
    if (texture_) texture_->Release();
    QueueName(owner, GpuObjectKind::Renderbuffer, name);
}


GpuBuffer* GpuBuffer::Create(GpuBufferKind kind, uint32_t bytes) {
    if (bytes == 0 || bytes > kMaxBytes) return nullptr;
    GpuBuffer* buffer = new (std::nothrow) GpuBuffer;
    if (!buffer) return nullptr;
    buffer->kind_ = kind;
    buffer->bytes_ = bytes;
    return buffer;
}

GpuBuffer::~GpuBuffer() { QueueName(owner, GpuObjectKind::Buffer, name); }


void GpuObjects_QueueDelete(GpuBackend* owner, GpuObjectKind kind, uint32_t name) {
    std::lock_guard<std::mutex> lock(QueueLock());
    Queue().push_back({owner, {kind, name}});
}

void GpuObjects_TakeDeletes(GpuBackend* owner, std::vector<GpuPendingDelete>& out) {
    std::lock_guard<std::mutex> lock(QueueLock());
    auto& queue = Queue();
    // Copying and erasing happen under one lock, so a name queued meanwhile by another thread
    // cannot be erased without being handed out. Entries of other owners stay queued in their
    // order.
    for (const QueuedDelete& entry : queue)
        if (entry.owner == owner) out.push_back(entry.item);
    queue.erase(std::remove_if(queue.begin(), queue.end(), [owner](const QueuedDelete& e) { return e.owner == owner; }),
                queue.end());
}

void GpuObjects_ForgetOwner(GpuBackend* owner) {
    std::vector<GpuPendingDelete> dropped;
    // The taken names are discarded without any API call.
    GpuObjects_TakeDeletes(owner, dropped);
}
