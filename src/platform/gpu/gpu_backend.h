// The drawing interface under the graphics layer. The game draws through the
// OpenGL 3.3 core backend (gl_backend.h); tests and benchmarks can put the
// recording backend (recording_backend.h) in its place.
//
// Conventions, those of Direct3D 9 so the layer above keeps its pixel rules:
// every render target (the back buffer too) stores its top row first, colours
// are 32-bit ARGB words, and vertex positions are converted to clip space by
// the programs of the layer above (see its shader prelude).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/gpu_objects.h"

enum class GpuBlendFactor : uint8_t {
    Zero,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DstAlpha,
    InvDstAlpha,
    DstColor,
    InvDstColor,
};
enum class GpuBlendOp : uint8_t { Add, Subtract, RevSubtract, Min, Max };

struct GpuBlendState {
    bool enable = true;
    GpuBlendOp colorOp = GpuBlendOp::Add;
    GpuBlendOp alphaOp = GpuBlendOp::Add;
    GpuBlendFactor srcColor = GpuBlendFactor::One;
    GpuBlendFactor dstColor = GpuBlendFactor::Zero;
    GpuBlendFactor srcAlpha = GpuBlendFactor::One;
    GpuBlendFactor dstAlpha = GpuBlendFactor::Zero;
    bool operator==(const GpuBlendState&) const = default;
};

// Comparison functions in Direct3D's order (D3DCMP_NEVER = 1 ... ALWAYS = 8).
enum class GpuCompare : uint8_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

struct GpuDepthState {
    bool test = false;
    bool write = false;
    GpuCompare func = GpuCompare::Always;
    bool operator==(const GpuDepthState&) const = default;
};

enum class GpuFilter : uint8_t { Point, Linear };
// Texture addressing outside 0..1: clamp to the edge texel, or repeat.
enum class GpuAddress : uint8_t { Clamp, Wrap };

struct GpuSamplerState {
    GpuFilter filter = GpuFilter::Point;
    GpuAddress addressU = GpuAddress::Clamp;
    GpuAddress addressV = GpuAddress::Clamp;
    bool operator==(const GpuSamplerState&) const = default;
};

// Which triangles are dropped, by their winding as they appear in the target
// (top row first), as Direct3D names it: Clockwise drops those whose corners
// run clockwise on the screen.
enum class GpuCull : uint8_t { None, Clockwise, CounterClockwise };
enum class GpuPrimitive : uint8_t { TriangleList, LineList };

// Vertex layouts: Screen is {x, y, z, rhw, diffuse, specular, u, v} (32
// bytes), World is {x, y, z, diffuse, specular, u, v} (28 bytes), Mesh is
// {x, y, z, nx, ny, nz, diffuse, u, v} (36 bytes, the 3D scenes' vertex).
// Shader inputs: location 0 position, 1 diffuse, 2 specular (0, 0, 0, 1 for
// Mesh), 3 texture coordinate, 4 normal (Mesh only).
enum class GpuVertexLayout : uint8_t { Screen, World, Mesh };
int32_t GpuVertexLayout_Stride(GpuVertexLayout layout);

enum class GpuUniformType : uint8_t { Float, Vec2, Vec3, Vec4, Mat4, Int, Sampler };
int32_t GpuUniformType_Bytes(GpuUniformType type);

struct GpuUniformInfo {
    std::string name;  // without a trailing "[0]"
    int32_t location = -1;
    GpuUniformType type = GpuUniformType::Float;
    int32_t count = 1;
};

// The rectangle draws are limited to, in target pixels with the top row
// first (as the viewport and ReadPixels count them). Off: the whole target.
// Clears and surface copies always cover the whole target.
struct GpuScissor {
    bool on = false;
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GpuScissor&) const = default;
};

enum GpuClearFlags : uint32_t { kGpuClearColor = 1, kGpuClearDepth = 2, kGpuClearStencil = 4 };

// What the driver says of itself; empty texts and zero limits when it cannot
// be asked.
struct GpuDriverInfo {
    std::string vendor;
    std::string renderer;
    std::string version;
    // The shading language's version: "3.30" gives 3 and 30.
    int32_t shaderMajor = 0;
    int32_t shaderMinor = 0;
    int32_t maxTextureSize = 0;
    // Textures one fragment program may sample at once.
    int32_t maxTextureUnits = 0;
    float maxPointSize = 0.0f;
    // The vertices one indexed draw is meant to take at most.
    int32_t maxDrawVertices = 0;
};

class GpuBackend {
public:
    virtual ~GpuBackend();

    // True when the calling thread may draw now (the backend's context is
    // current on it).
    virtual bool OnDrawingThread() const = 0;
    // The largest sample count a colour surface may have.
    virtual int32_t MaxSamples() const = 0;
    // Asked on the drawing thread; other backends have no driver to name.
    virtual GpuDriverInfo DriverInfo() const { return {}; }

    // Programs: 0 when a stage does not compile or the program does not link
    // (the log says why).
    virtual uint32_t CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                   std::string* log) = 0;
    virtual void DeleteProgram(uint32_t program) = 0;
    virtual std::vector<GpuUniformInfo> ProgramUniforms(uint32_t program) = 0;
    virtual void UseProgram(uint32_t program) = 0;
    // Sets a uniform of the program in use; matrices are row-major (row
    // vectors) and go up transposed.
    virtual void SetUniform(int32_t location, GpuUniformType type, int32_t count, const void* data) = 0;

    virtual void SetBlend(const GpuBlendState& state) = 0;
    virtual void SetDepth(const GpuDepthState& state) = 0;
    virtual void SetSampler(int32_t unit, const GpuSamplerState& state) = 0;
    virtual void SetCull(GpuCull cull) = 0;
    virtual void BindTexture(int32_t unit, GpuTexture* texture) = 0;
    // Puts a texture's pending pixels on the device now, leaving every
    // unit's binding as it was (a loader frees each picture's memory copy
    // before it makes the next).
    virtual void UploadTexture(GpuTexture* texture) = 0;
    // Colour targets 0-2 (null unbinds; target 0 must be given) and depth.
    virtual void SetRenderTargets(GpuSurface* const colors[3], GpuSurface* depth) = 0;
    virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void SetScissor(const GpuScissor& scissor) = 0;
    virtual void Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) = 0;

    // Writes into a stream buffer; discard lets the backend drop what the
    // buffer held (a ring that wrapped to its start).
    virtual void WriteBuffer(GpuBuffer* buffer, uint32_t offset, const void* data, uint32_t bytes, bool discard) = 0;
    // Indices from firstIndex, relative to the vertex at vertexOffset bytes;
    // 16-bit from an Index buffer, 32-bit from an Index32 buffer.
    virtual void DrawIndexed(GpuPrimitive primitive, GpuVertexLayout layout, GpuBuffer* vertices,
                             uint32_t vertexOffset, GpuBuffer* indices, uint32_t firstIndex, uint32_t indexCount) = 0;
    // Draws vertices from the caller's memory.
    virtual void DrawUser(GpuPrimitive primitive, GpuVertexLayout layout, const void* vertices,
                          uint32_t vertexCount) = 0;

    // Copies a whole colour surface into another of the same size: a
    // multisampled one is resolved on the way. The bound targets stay.
    virtual void CopySurface(GpuSurface* from, GpuSurface* to) = 0;

    // ARGB words of a rectangle of a surface, top row first; false when the
    // surface cannot be read.
    virtual bool ReadPixels(GpuSurface* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                            uint32_t* out) = 0;
    // Shows the back buffer in the window, stretched to it.
    virtual void Present(GpuSurface* backBuffer) = 0;

    // Deletes the API objects released since the last call (drawing thread).
    void CollectGarbage();

protected:
    virtual void DeleteName(GpuObjectKind kind, uint32_t name) = 0;
};

// The backend the graphics layer uses (null before the device starts).
GpuBackend* Gpu();
void Gpu_SetBackend(GpuBackend* backend);
