/*
 * Carries out the GPU layer's drawing, state and copy calls with OpenGL on one context. A texture,
 * surface or buffer gets its GL name on first use, and the name is kept on the object beside the
 * backend that owns it; framebuffers are cached here by their attachments. Prepare sets up the
 * shared GL objects once, on the first call that needs them, so constructing a backend makes no GL
 * call. Draws use whatever program, targets and state were set before them. Deleting a texture or
 * renderbuffer also drops the cached framebuffers built on it.
 */
#include "platform/gpu/gl_backend.h"

#include "platform/gpu/display.h"
#include "platform/gpu/window.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#undef GL_GLEXT_PROTOTYPES

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {
std::atomic<bool> g_threadCheck{false};

std::string GlText(GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}

GLint GlInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// internal is how GL stores the texels, format and type describe the bytes handed to it, and
// swizzle picks what a shader sees in red, green, blue and alpha.
struct GlPixelFormat {
    GLint internal;
    GLenum format;
    GLenum type;
    std::array<GLint, 4> swizzle;
};

// GL promises a fragment shader at least 16 units, numbered 0 to 15, so this one exists on every
// core driver and lies past the eight units that Prepare gives a sampler.
constexpr GLenum kScratchUnit = 15;

// The block-compressed formats of EXT_texture_compression_s3tc, which
// core GL leaves out of its headers.
constexpr GLenum kGlCompressedRgbDxt1 = 0x83F0;
constexpr GLenum kGlCompressedRgbaDxt5 = 0x83F3;

constexpr std::array<GLint, 4> kRgba = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
constexpr std::array<GLint, 4> kRgbOne = {GL_RED, GL_GREEN, GL_BLUE, GL_ONE};

// The 5551 and 4444 formats keep blue in the lowest bits and alpha or spare bits in the highest,
// hence the reversed types with GL_BGRA; 565 has red on top and needs no reversal. Formats without
// alpha read it as one through the swizzle, whatever the spare bits hold.
GlPixelFormat PixelFormatOf(GpuFormat format) {
    switch (format) {
    case GpuFormat::Bgra8:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, kRgba};
    case GpuFormat::Bgrx8:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, kRgbOne};
    case GpuFormat::Bgr8:
        return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, kRgbOne};
    case GpuFormat::Bgra5551:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, kRgba};
    case GpuFormat::Bgrx5551:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, kRgbOne};
    case GpuFormat::Bgra4444:
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, kRgba};
    case GpuFormat::Rgb565:
        return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, kRgbOne};
    case GpuFormat::Alpha8:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
    case GpuFormat::WhiteAlpha8:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ONE, GL_ONE, GL_ONE, GL_RED}};
    default:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, kRgba};
    }
}

GLenum BlendFactorOf(GpuBlendFactor factor) {
    switch (factor) {
    case GpuBlendFactor::Zero: return GL_ZERO;
    case GpuBlendFactor::One: return GL_ONE;
    case GpuBlendFactor::SrcColor: return GL_SRC_COLOR;
    case GpuBlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case GpuBlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case GpuBlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case GpuBlendFactor::DstAlpha: return GL_DST_ALPHA;
    case GpuBlendFactor::InvDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case GpuBlendFactor::DstColor: return GL_DST_COLOR;
    case GpuBlendFactor::InvDstColor: return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLenum BlendOpOf(GpuBlendOp op) {
    switch (op) {
    case GpuBlendOp::Add: return GL_FUNC_ADD;
    case GpuBlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case GpuBlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case GpuBlendOp::Min: return GL_MIN;
    case GpuBlendOp::Max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

// Relies on GpuCompare counting from 1 in GL's own order, from never to always, as GL's eight
// constants are consecutive: a value of 4 gives GL_NEVER + 3, which is GL_LEQUAL.
GLenum CompareOf(GpuCompare func) { return GL_NEVER + (GLenum(func) - 1); }

// Packs filter and addressing into 0 to 7 with the same bits that Prepare decodes, so the two must
// change together: linear with wrapped u and clamped v is 1 + 2 = 3. Any address mode other than
// Wrap counts as clamped.
size_t SamplerIndex(const GpuSamplerState& state) {
    return (state.filter == GpuFilter::Linear ? 1u : 0u) | (state.addressU == GpuAddress::Wrap ? 2u : 0u) |
           (state.addressV == GpuAddress::Wrap ? 4u : 0u);
}

GLenum PrimitiveOf(GpuPrimitive primitive) { return primitive == GpuPrimitive::LineList ? GL_LINES : GL_TRIANGLES; }

// Returns false and leaves type alone for kinds SetUniform has no case for, such as integer
// vectors or cube samplers; ProgramUniforms then leaves them out. Booleans are set as integers.
bool UniformTypeOf(GLenum glType, GpuUniformType* type) {
    switch (glType) {
    case GL_FLOAT: *type = GpuUniformType::Float; return true;
    case GL_FLOAT_VEC2: *type = GpuUniformType::Vec2; return true;
    case GL_FLOAT_VEC3: *type = GpuUniformType::Vec3; return true;
    case GL_FLOAT_VEC4: *type = GpuUniformType::Vec4; return true;
    case GL_FLOAT_MAT4: *type = GpuUniformType::Mat4; return true;
    case GL_INT:
    case GL_BOOL: *type = GpuUniformType::Int; return true;
    case GL_SAMPLER_2D: *type = GpuUniformType::Sampler; return true;
    default: return false;
    }
}

class GlBackend final : public GpuBackend {
public:
    explicit GlBackend(void* context) : context_(context) {}
    ~GlBackend() override;

    // SDL keeps the current context per thread, so this looks at the caller's own. The null test
    // matters because a thread with no context also reports null, which would match a null
    // context_.
    bool OnDrawingThread() const override { return context_ && SDL_GL_GetCurrentContext() == context_; }
    int32_t MaxSamples() const override;
    GpuDriverInfo DriverInfo() const override;

    uint32_t CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                           std::string* log) override;
    void DeleteProgram(uint32_t program) override {
        RequireDrawingThread(__func__);
        glDeleteProgram(program);
    }
    std::vector<GpuUniformInfo> ProgramUniforms(uint32_t program) override;
    void UseProgram(uint32_t program) override {
        RequireDrawingThread(__func__);
        glUseProgram(program);
    }
    void SetUniform(int32_t location, GpuUniformType type, int32_t count, const void* data) override;

    void SetBlend(const GpuBlendState& state) override;
    void SetDepth(const GpuDepthState& state) override;
    void SetSampler(int32_t unit, const GpuSamplerState& state) override;
    void SetCull(GpuCull cull) override;
    void BindTexture(int32_t unit, GpuTexture* texture) override;
    void UploadTexture(GpuTexture* texture) override;
    void SetRenderTargets(GpuSurface* const colors[3], GpuSurface* depth) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override {
        RequireDrawingThread(__func__);
        glViewport(x, y, width, height);
    }
    void SetScissor(const GpuScissor& scissor) override;
    void Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) override;

    void WriteBuffer(GpuBuffer* buffer, uint32_t offset, const void* data, uint32_t bytes, bool discard) override;
    void DrawIndexed(GpuPrimitive primitive, GpuVertexLayout layout, GpuBuffer* vertices, uint32_t vertexOffset,
                     GpuBuffer* indices, uint32_t firstIndex, uint32_t indexCount) override;
    void DrawUser(GpuPrimitive primitive, GpuVertexLayout layout, const void* vertices, uint32_t vertexCount) override;

    void CopySurface(GpuSurface* from, GpuSurface* to) override;
    bool ReadPixels(GpuSurface* surface, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out) override;
    void Present(GpuSurface* backBuffer) override;

protected:
    void DeleteName(GpuObjectKind kind, uint32_t name) override;

private:
    // With the check on, a GL call off the thread that holds the context
    // stops the program at once, naming the call.
    void RequireDrawingThread(const char* call) const {
        if (!g_threadCheck.load(std::memory_order_relaxed) || OnDrawingThread()) return;
        std::fprintf(stderr, "GL call %s off the drawing thread\n", call);
        std::abort();
    }
    void Prepare();
    // Makes and fills the GL texture if needed, and leaves it bound on whichever unit is active,
    // so callers choose the unit first.
    GLuint TextureName(GpuTexture* texture);
    // The internal format a texture is stored in on the device.
    GLint DeviceFormatOf(const GpuTexture& texture, const GlPixelFormat& pf) const;
    GLuint RenderbufferName(GpuSurface* surface);
    GLuint BufferName(GpuBuffer* buffer);
    // A null entry means no attachment. Making a new framebuffer leaves it bound for both reading
    // and drawing, so callers bind what they want afterwards.
    GLuint FramebufferFor(GpuSurface* const colors[3], GpuSurface* depth);
    void AttachVertexLayout(GpuVertexLayout layout, uint32_t offset);
    // GL's clears and blits obey the scissor test; ours cover the whole
    // target, so the test is off around them.
    class ScissorLifted {
    public:
        // Copies the switch as SetScissor last recorded it, so the destructor can restore the test
        // without asking GL. The object must outlive the clear or blit, hence a named local in
        // each caller: an unnamed temporary would end at once.
        explicit ScissorLifted(const GlBackend& gl) : on_(gl.scissor_.on) {
            if (on_) glDisable(GL_SCISSOR_TEST);
        }
        ~ScissorLifted() {
            if (on_) glEnable(GL_SCISSOR_TEST);
        }
        ScissorLifted(const ScissorLifted&) = delete;
        ScissorLifted& operator=(const ScissorLifted&) = delete;

    private:
        bool on_;
    };
    // Framebuffers that used a texture or renderbuffer go with it.
    void DropFramebuffersUsing(GpuObjectKind kind, uint32_t name);

    void* context_;
    bool prepared_ = false;
    // The driver offers S3TC block compression (DXT1 and DXT5).
    bool s3tc_ = false;
    GLuint vertexArray_ = 0;
    // One sampler object per filter and addressing pair (SamplerIndex).
    GLuint samplers_[8] = {};
    GLuint userBuffer_ = 0;
    GpuScissor scissor_;
    // Framebuffers by their attachments (colour 0-2 and depth, tagged by kind).
    std::map<std::array<uint64_t, 4>, GLuint> framebuffers_;
};

// Texture and renderbuffer names overlap: bit 32 tells them apart.
uint64_t AttachmentKey(GpuSurface* surface, GLuint name) {
    // Texture 7 becomes 0x100000007 and renderbuffer 7 stays 7. GL never hands out name 0, so a
    // key of 0 can stand for an empty attachment.
    const uint64_t textureBit = surface->Kind() == GpuSurfaceKind::TextureLevel ? 1ull << 32 : 0;
    return textureBit | name;
}

GlBackend::~GlBackend() {
    // Without this context current, the deletes would reach another context or none. A backend
    // that never prepared has no shared objects to delete.
    if (!prepared_ || !OnDrawingThread()) return;
    // Any DeleteName this brings about searches framebuffers_, so it has to run before the loop
    // below deletes those framebuffers and leaves stale names in the map.
    CollectGarbage();
    for (auto& [key, fbo] : framebuffers_) glDeleteFramebuffers(1, &fbo);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteSamplers(8, samplers_);
    glDeleteBuffers(1, &userBuffer_);
}

// Returns at once after the first time, so methods call it freely. The vertex array is bound here
// because a core profile accepts no vertex attribute setup without one.
void GlBackend::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &userBuffer_);
    glGenSamplers(8, samplers_);
    // Decodes the bits of SamplerIndex: i = 5 gives linear filtering, clamped s and repeated t.
    for (int i = 0; i < 8; ++i) {
        const GLint filter = (i & 1) ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, (i & 2) ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, (i & 4) ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
    // A bound sampler overrides the filter and wrap settings stored in the texture. Units 0 to 7
    // start with nearest and clamp until SetSampler changes them.
    for (GLuint unit = 0; unit < 8; ++unit) glBindSampler(unit, samplers_[0]);
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !s3tc_; ++i) {
        const GLubyte* name = glGetStringi(GL_EXTENSIONS, GLuint(i));
        s3tc_ = name && std::strcmp(reinterpret_cast<const char*>(name), "GL_EXT_texture_compression_s3tc") == 0;
    }
    // Texture rows are read as packed without padding: a Bgr8 image 3 pixels wide has 9-byte rows,
    // which GL's default alignment of 4 would take as 12. Rows read back hold 4-byte pixels, so an
    // alignment of 4 adds no padding to them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    // What a program reads from a disabled attribute (the Mesh layout's specular).
    glVertexAttrib4f(2, 0.0f, 0.0f, 0.0f, 1.0f);
}

int32_t GlBackend::MaxSamples() const {
    if (!OnDrawingThread()) return 0;
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return samples;
}

GpuDriverInfo GlBackend::DriverInfo() const { return OnDrawingThread() ? GpuGl_QueryDriverInfo() : GpuDriverInfo{}; }

// Returns 0 when a stage or the link fails, with GL's messages appended to log if one was given.
// Both stages are compiled even if the first fails, so one attempt reports the errors of both.
uint32_t GlBackend::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                  std::string* log) {
    RequireDrawingThread(__func__);
    Prepare();
    auto compile = [log](GLenum stage, const std::string& source) -> GLuint {
        const GLuint shader = glCreateShader(stage);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char buffer[2048] = {};
            glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
            if (log) *log += buffer;
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buffer[2048] = {};
            glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
            if (log) *log += buffer;
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

std::vector<GpuUniformInfo> GlBackend::ProgramUniforms(uint32_t program) {
    RequireDrawingThread(__func__);
    std::vector<GpuUniformInfo> uniforms;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum glType = 0;
        glGetActiveUniform(program, GLuint(i), sizeof name, nullptr, &size, &glType, name);
        GpuUniformInfo info;
        if (!UniformTypeOf(glType, &info.type)) continue;
        info.name = name;
        // GL reports an array by its first element, so "weights[0]" becomes "weights", which finds
        // the same location. The length test keeps the start position passed to compare from
        // wrapping below zero.
        if (info.name.size() > 3 && info.name.compare(info.name.size() - 3, 3, "[0]") == 0)
            info.name.resize(info.name.size() - 3);
        info.location = glGetUniformLocation(program, info.name.c_str());
        info.count = size;
        uniforms.push_back(info);
    }
    return uniforms;
}

void GlBackend::SetUniform(int32_t location, GpuUniformType type, int32_t count, const void* data) {
    RequireDrawingThread(__func__);
    if (location < 0) return;
    const float* f = static_cast<const float*>(data);
    switch (type) {
    case GpuUniformType::Float: glUniform1fv(location, count, f); break;
    case GpuUniformType::Vec2: glUniform2fv(location, count, f); break;
    case GpuUniformType::Vec3: glUniform3fv(location, count, f); break;
    case GpuUniformType::Vec4: glUniform4fv(location, count, f); break;
    // GL_TRUE makes GL transpose on upload: the caller's matrices are stored row by row, GL's
    // column by column.
    case GpuUniformType::Mat4: glUniformMatrix4fv(location, count, GL_TRUE, f); break;
    case GpuUniformType::Int:
    // A sampler is set to the number of its texture unit, so data holds ints here and not floats.
    case GpuUniformType::Sampler: glUniform1iv(location, count, static_cast<const GLint*>(data)); break;
    }
}

void GlBackend::SetBlend(const GpuBlendState& state) {
    RequireDrawingThread(__func__);
    if (!state.enable) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendEquationSeparate(BlendOpOf(state.colorOp), BlendOpOf(state.alphaOp));
    glBlendFuncSeparate(BlendFactorOf(state.srcColor), BlendFactorOf(state.dstColor), BlendFactorOf(state.srcAlpha),
                        BlendFactorOf(state.dstAlpha));
}

void GlBackend::SetDepth(const GpuDepthState& state) {
    RequireDrawingThread(__func__);
    // Direct3D writes depth only with the test enabled too; GL needs the test
    // on (passing always) for writes to happen.
    if (state.test || state.write) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(state.test ? CompareOf(state.func) : GL_ALWAYS);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(state.write ? GL_TRUE : GL_FALSE);
}

void GlBackend::SetSampler(int32_t unit, const GpuSamplerState& state) {
    RequireDrawingThread(__func__);
    Prepare();
    glBindSampler(GLuint(unit), samplers_[SamplerIndex(state)]);
}

// Our targets keep their top row first, so window y runs down the screen as
// Direct3D's does and a winding keeps the sense it has on the screen; GL
// counts a positive area in those coordinates as counter-clockwise, which is
// Direct3D's clockwise.
void GlBackend::SetCull(GpuCull cull) {
    RequireDrawingThread(__func__);
    if (cull == GpuCull::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(cull == GpuCull::Clockwise ? GL_FRONT : GL_BACK);
}

GLint GlBackend::DeviceFormatOf(const GpuTexture& texture, const GlPixelFormat& pf) const {
    // Only managed Bgra8 textures can be stored compressed, and only where the driver has S3TC;
    // the rest keep the exact format. The pixels still go up as plain BGRA and the driver does the
    // compressing.
    if (!s3tc_ || texture.Use() != GpuTextureUse::Managed || texture.Format() != GpuFormat::Bgra8) return pf.internal;
    switch (texture.Storage()) {
    case GpuTexture::DeviceStorage::CompressedOpaque: return GLint(kGlCompressedRgbDxt1);
    case GpuTexture::DeviceStorage::CompressedAlpha: return GLint(kGlCompressedRgbaDxt5);
    case GpuTexture::DeviceStorage::Exact: break;
    }
    return pf.internal;
}

GLuint GlBackend::TextureName(GpuTexture* texture) {
    // A name belongs to the backend that made it. After a change of backend the old number would
    // mean nothing here, or some other texture, so it is forgotten and the pixels are marked to go
    // up again.
    if (texture->owner != this) {
        texture->owner = this;
        texture->name = 0;
        texture->MarkDirty();
    }
    const GlPixelFormat pf = PixelFormatOf(texture->Format());
    if (texture->name == 0) {
        glGenTextures(1, &texture->name);
        glBindTexture(GL_TEXTURE_2D, texture->name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, pf.swizzle.data());
        // The first image goes up with the storage: a compressed texture
        // takes its blocks from whole-image uploads only.
        const bool withPixels = texture->TakeDirty() && texture->Pixels();
        // Without pixels this still reserves the storage, which a render target needs before it
        // can be attached.
        glTexImage2D(GL_TEXTURE_2D, 0, DeviceFormatOf(*texture, pf), texture->Width(), texture->Height(), 0,
                     pf.format, pf.type, withPixels ? texture->Pixels() : nullptr);
        if (withPixels) texture->Uploaded();
    } else {
        glBindTexture(GL_TEXTURE_2D, texture->name);
    }
    // TakeDirty stands first in the test, so it runs even for a texture with no pixels in memory.
    // The whole image is sent again, however little of it changed.
    if (texture->TakeDirty() && texture->Pixels()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), pf.format, pf.type,
                        texture->Pixels());
        texture->Uploaded();
    }
    return texture->name;
}

void GlBackend::UploadTexture(GpuTexture* texture) {
    RequireDrawingThread(__func__);
    if (!texture || texture->Use() == GpuTextureUse::System) return;
    Prepare();
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    TextureName(texture);
}

void GlBackend::BindTexture(int32_t unit, GpuTexture* texture) {
    RequireDrawingThread(__func__);
    Prepare();
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    if (!texture || texture->Use() == GpuTextureUse::System) {
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    TextureName(texture);
}

GLuint GlBackend::RenderbufferName(GpuSurface* surface) {
    if (surface->owner != this) {
        surface->owner = this;
        // Unlike a texture, a renderbuffer has no pixels in memory to send again, so its new
        // storage starts with undefined contents.
        surface->name = 0;
    }
    if (surface->name == 0) {
        GLenum internal = GL_RGBA8;
        if (surface->Format() == GpuFormat::Depth16) internal = GL_DEPTH_COMPONENT16;
        else if (GpuFormat_IsDepth(surface->Format())) internal = GL_DEPTH24_STENCIL8;
        glGenRenderbuffers(1, &surface->name);
        glBindRenderbuffer(GL_RENDERBUFFER, surface->name);
        // The back buffer gets single-sample storage whatever sample count it reports. Present
        // depends on that, as GL cannot scale a multisampled source in a blit. A count of 1 also
        // takes the plain path.
        const int32_t samples = surface->Kind() == GpuSurfaceKind::BackBuffer ? 0 : surface->Samples();
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, surface->Width(), surface->Height());
        else
            glRenderbufferStorage(GL_RENDERBUFFER, internal, surface->Width(), surface->Height());
    }
    return surface->name;
}

GLuint GlBackend::BufferName(GpuBuffer* buffer) {
    if (buffer->owner != this) {
        buffer->owner = this;
        buffer->name = 0;
    }
    if (buffer->name == 0) {
        glGenBuffers(1, &buffer->name);
        const GLenum target = GpuBufferKind_IsIndex(buffer->Kind()) ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
        glBindBuffer(target, buffer->name);
        glBufferData(target, buffer->Bytes(), nullptr, GL_STREAM_DRAW);
    }
    return buffer->name;
}

GLuint GlBackend::FramebufferFor(GpuSurface* const colors[3], GpuSurface* depth) {
    // Making a target texture binds it: on a unit no draw uses, so the
    // units the layer above keeps track of stay as they are.
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    GLuint names[4] = {};
    std::array<uint64_t, 4> key{};
    for (int i = 0; i < 4; ++i) {
        GpuSurface* surface = i < 3 ? colors[i] : depth;
        if (!surface) continue;
        // Names are resolved even when the framebuffer turns out to be cached: they form the key,
        // and TextureName uploads pending pixels on the way.
        names[i] = surface->Kind() == GpuSurfaceKind::TextureLevel ? TextureName(surface->Texture())
                                                                    : RenderbufferName(surface);
        key[size_t(i)] = AttachmentKey(surface, names[i]);
    }
    auto found = framebuffers_.find(key);
    if (found != framebuffers_.end()) return found->second;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    for (int i = 0; i < 4; ++i) {
        GpuSurface* surface = i < 3 ? colors[i] : depth;
        if (!surface) continue;
        GLenum attachment = GL_COLOR_ATTACHMENT0 + GLenum(i);
        if (i == 3)
            attachment = surface->Format() == GpuFormat::Depth16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
        if (surface->Kind() == GpuSurfaceKind::TextureLevel)
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, names[i], 0);
        else
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, names[i]);
    }
    framebuffers_[key] = fbo;
    return fbo;
}

void GlBackend::SetRenderTargets(GpuSurface* const colors[3], GpuSurface* depth) {
    RequireDrawingThread(__func__);
    Prepare();
    // Runs before the lookup, because a deletion after it could remove the framebuffer just
    // chosen.
    CollectGarbage();
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferFor(colors, depth));
    GLenum buffers[3] = {GL_NONE, GL_NONE, GL_NONE};
    GLsizei count = 0;
    for (int i = 0; i < 3; ++i)
        if (colors[i]) {
            buffers[i] = GL_COLOR_ATTACHMENT0 + GLenum(i);
            // count reaches past gaps: with targets 0 and 2 the list is attachment 0, GL_NONE,
            // attachment 2, and count is 3. With depth alone it is 0 and colour outputs go
            // nowhere.
            count = i + 1;
        }
    glDrawBuffers(count, buffers);
}

void GlBackend::SetScissor(const GpuScissor& scissor) {
    RequireDrawingThread(__func__);
    // Both count rows from the target's first, as the viewport does.
    if (scissor.on) {
        // glScissor rejects negative sizes with an error and would keep the old rectangle, so they
        // become 0, which lets no pixel through.
        glScissor(scissor.x, scissor.y, std::max(scissor.width, 0), std::max(scissor.height, 0));
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    scissor_ = scissor;
}

void GlBackend::Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) {
    RequireDrawingThread(__func__);
    const ScissorLifted whole(*this);
    GLbitfield mask = 0;
    if (flags & kGpuClearColor) {
        // argb holds alpha in the top byte: 0xFF336699 clears to red 0.2, green 0.4, blue 0.6 and
        // alpha 1.
        glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                     float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGpuClearDepth) {
        glClearDepth(depth);
        // glClear obeys the depth write mask, so after a SetDepth with write off the depth would
        // stay uncleared without this.
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGpuClearStencil) {
        glClearStencil(GLint(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // Clears act on the whole target whatever the blend and mask state.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(mask);
}

void GlBackend::WriteBuffer(GpuBuffer* buffer, uint32_t offset, const void* data, uint32_t bytes, bool discard) {
    RequireDrawingThread(__func__);
    Prepare();
    const GLenum target = GpuBufferKind_IsIndex(buffer->Kind()) ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    glBindVertexArray(vertexArray_);
    glBindBuffer(target, BufferName(buffer));
    // New storage of the same size lets the driver keep the old one for draws still using it
    // instead of waiting for them. The old contents are lost, so discard suits only a caller that
    // rewrites everything it will draw.
    if (discard) glBufferData(target, buffer->Bytes(), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, offset, bytes, data);
}

// GL records the buffer bound to GL_ARRAY_BUFFER with each attribute pointer, so the vertex buffer
// must be bound before this. The enable switches live in the one shared vertex array, so both
// paths set all five attributes on or off.
void GlBackend::AttachVertexLayout(GpuVertexLayout layout, uint32_t offset) {
    const GLsizei stride = GpuVertexLayout_Stride(layout);
    const uintptr_t base = offset;
    auto at = [base](uintptr_t field) { return reinterpret_cast<const void*>(base + field); };
    if (layout == GpuVertexLayout::Mesh) {
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
        glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, at(12));
        // GL_BGRA as the size reads the four bytes as blue, green, red, alpha, and GL_TRUE scales
        // 0..255 to 0..1, so a 0xAARRGGBB colour in little-endian memory reaches the shader as
        // red, green, blue, alpha.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(24));
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(28));
        // No specular colour in this layout: the shader reads (0, 0, 0, 1).
        glDisableVertexAttribArray(2);
        for (GLuint i : {0u, 1u, 3u, 4u}) glEnableVertexAttribArray(i);
        return;
    }
    const bool screen = layout == GpuVertexLayout::Screen;
    // Screen vertices lead with four floats and the others with three, so the rest begins at 16 or
    // 12: for Screen the two colours lie at 16 and 20 and attribute 3 at 24.
    const uintptr_t colour = screen ? 16 : 12;
    glVertexAttribPointer(0, screen ? 4 : 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(colour));
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(colour + 4));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(colour + 8));
    for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
    glDisableVertexAttribArray(4);
}

void GlBackend::DrawIndexed(GpuPrimitive primitive, GpuVertexLayout layout, GpuBuffer* vertices,
                            uint32_t vertexOffset, GpuBuffer* indices, uint32_t firstIndex, uint32_t indexCount) {
    RequireDrawingThread(__func__);
    Prepare();
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, BufferName(vertices));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, BufferName(indices));
    AttachVertexLayout(layout, vertexOffset);
    const bool wide = indices->Kind() == GpuBufferKind::Index32;
    // firstIndex counts indices while GL wants bytes: index 6 is byte 12 with 16-bit indices and
    // byte 24 with 32-bit ones. vertexOffset is already in bytes.
    glDrawElements(PrimitiveOf(primitive), GLsizei(indexCount), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(uintptr_t(firstIndex) * (wide ? 4 : 2)));
}

void GlBackend::DrawUser(GpuPrimitive primitive, GpuVertexLayout layout, const void* vertices,
                         uint32_t vertexCount) {
    RequireDrawingThread(__func__);
    Prepare();
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, userBuffer_);
    // Each call replaces the whole storage with a copy, so the caller's vertices need to stay
    // valid only until this method returns.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount) * GpuVertexLayout_Stride(layout), vertices, GL_STREAM_DRAW);
    AttachVertexLayout(layout, 0);
    glDrawArrays(PrimitiveOf(primitive), 0, GLsizei(vertexCount));
}

bool GlBackend::ReadPixels(GpuSurface* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                           uint32_t* out) {
    RequireDrawingThread(__func__);
    // glReadPixels cannot read a multisampled framebuffer, and a depth surface has no colour to
    // read, so both are refused and out is left alone.
    if (!surface || GpuFormat_IsDepth(surface->Format()) || surface->Samples() > 1) return false;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > surface->Width() ||
        y + height > surface->Height())
        return false;
    Prepare();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GpuSurface* colors[3] = {surface, nullptr, nullptr};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferFor(colors, nullptr));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // out must have room for width x height pixels. They arrive as 0xAARRGGBB on a little-endian
    // machine, starting with row y, the highest on the screen.
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return true;
}

void GlBackend::CopySurface(GpuSurface* from, GpuSurface* to) {
    RequireDrawingThread(__func__);
    // GL resolves a multisampled source only onto a rectangle of the same size. A null surface or
    // a mismatch copies nothing.
    if (!from || !to || from->Width() != to->Width() || from->Height() != to->Height()) return;
    Prepare();
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    GpuSurface* source[3] = {from, nullptr, nullptr};
    GpuSurface* target[3] = {to, nullptr, nullptr};
    // Both framebuffers are found before either is bound, as making the second would replace the
    // binding of the first.
    const GLuint read = FramebufferFor(source, nullptr);
    const GLuint draw = FramebufferFor(target, nullptr);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    const ScissorLifted whole(*this);
    // Both keep their top row first, so rows copy straight across.
    glBlitFramebuffer(0, 0, from->Width(), from->Height(), 0, 0, to->Width(), to->Height(), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

void GlBackend::Present(GpuSurface* backBuffer) {
    RequireDrawingThread(__func__);
    if (!backBuffer) return;
    Prepare();
    // A headless run's window is never seen: the frame stays in the back
    // buffer, where screenshots read it, and the window's own buffers are
    // never drawn, so they take no memory and the copy no time.
    if (GpuVideo_IsHeadless()) return;
    int32_t width = 0, height = 0;
    // The window is measured at each present, so the frame is stretched to fill it even after its
    // size has changed.
    GpuWindow_DrawableSize(&width, &height);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    GpuSurface* colors[3] = {backBuffer, nullptr, nullptr};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferFor(colors, nullptr));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    const ScissorLifted whole(*this);
    // Our targets keep their top row first; the window's first row is its bottom.
    glBlitFramebuffer(0, 0, backBuffer->Width(), backBuffer->Height(), 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    GpuWindow_Swap();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// GL reuses deleted names. If a framebuffer for texture 7 stayed in the map, a new texture given
// the name 7 would match its key and be drawn through a framebuffer that does not hold it.
void GlBackend::DropFramebuffersUsing(GpuObjectKind kind, uint32_t name) {
    const bool texture = kind == GpuObjectKind::Texture;
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        bool uses = false;
        // The low 32 bits hold the name and the bit above marks a texture, so deleting
        // renderbuffer 7 spares a framebuffer that uses texture 7. Zero entries are empty
        // attachments.
        for (uint64_t attached : it->first)
            uses = uses || (attached && uint32_t(attached) == name && ((attached >> 32) != 0) == texture);
        if (uses) {
            glDeleteFramebuffers(1, &it->second);
            it = framebuffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlBackend::DeleteName(GpuObjectKind kind, uint32_t name) {
    RequireDrawingThread(__func__);
    switch (kind) {
    case GpuObjectKind::Texture:
        DropFramebuffersUsing(kind, name);
        glDeleteTextures(1, &name);
        break;
    case GpuObjectKind::Renderbuffer:
        DropFramebuffersUsing(kind, name);
        glDeleteRenderbuffers(1, &name);
        break;
    case GpuObjectKind::Buffer: glDeleteBuffers(1, &name); break;
    case GpuObjectKind::Program: glDeleteProgram(name); break;
    }
}
}  // namespace

void GpuGl_SetThreadCheck(bool on) { g_threadCheck = on; }

// Returns null when there is no context to draw with. The context need not be current yet, since
// construction only stores the pointer.
std::unique_ptr<GpuBackend> GpuGl_CreateBackend() {
    void* context = GpuWindow_Context();
    if (!context) return nullptr;
    return std::make_unique<GlBackend>(context);
}

// Needs a context current on the calling thread, which DriverInfo and the probe see to before they
// call it.
GpuDriverInfo GpuGl_QueryDriverInfo() {
    GpuDriverInfo info;
    info.vendor = GlText(GL_VENDOR);
    info.renderer = GlText(GL_RENDERER);
    info.version = GlText(GL_VERSION);
    // "4.60 NVIDIA" or "3.30": the version leads, whatever the vendor adds.
    int major = 0, minor = 0;
    if (std::sscanf(GlText(GL_SHADING_LANGUAGE_VERSION).c_str(), "%d.%d", &major, &minor) == 2) {
        info.shaderMajor = major;
        info.shaderMinor = minor;
    }
    info.maxTextureSize = GlInteger(GL_MAX_TEXTURE_SIZE);
    info.maxTextureUnits = GlInteger(GL_MAX_TEXTURE_IMAGE_UNITS);
    GLfloat pointSizes[2] = {0.0f, 0.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, pointSizes);
    info.maxPointSize = pointSizes[1];
    info.maxDrawVertices = GlInteger(GL_MAX_ELEMENTS_VERTICES);
    return info;
}

// Opens a small window only long enough to ask the driver, then shuts video down again. If a
// window already exists or video cannot start, it returns an empty record and leaves desktop
// unwritten; past that point desktop is filled in even when the window fails, so it must not be
// null.
GpuDriverInfo GpuGl_ProbeDriverInfo(GpuDisplayMode* desktop) {
    GpuDriverInfo info;
    if (GpuWindow_Exists() || !GpuVideo_Init(!GpuVideo_HasDisplay())) return info;
    if (GpuWindow_Create("probe", 64, 64)) {
        if (GpuWindow_MakeCurrent()) {
            info = GpuGl_QueryDriverInfo();
            GpuWindow_ReleaseCurrent();
        }
        GpuWindow_Destroy();
    }
    *desktop = Gpu_DesktopMode();
    // Comes after Gpu_DesktopMode, which without video up could only answer 1280 x 720.
    GpuVideo_Shutdown();
    return info;
}
