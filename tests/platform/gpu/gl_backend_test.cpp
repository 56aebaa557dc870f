// The OpenGL backend on a hidden offscreen window.
#include <gtest/gtest.h>

#include <thread>

#include "platform/gpu/gl_backend.h"
#include "platform/gpu/window.h"

namespace {
// Runs the backend against a real OpenGL context. The suite opens one hidden window and makes its
// context current for all tests, and each test gets a backend of its own, created while that
// context is current. The tests build programs, draw into surfaces and read them back, and switch
// on the thread check.
class GlBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(GpuVideo_Init(true));
        ASSERT_TRUE(GpuWindow_Create("gl backend test", 8, 8));
        ASSERT_TRUE(GpuWindow_MakeCurrent());
    }
    static void TearDownTestSuite() {
        // The reverse of the setup: the context is let go before its window is destroyed, and the
        // video system goes last.
        GpuWindow_ReleaseCurrent();
        GpuWindow_Destroy();
        GpuVideo_Shutdown();
    }
    void SetUp() override { gpu = GpuGl_CreateBackend(); }

    std::unique_ptr<GpuBackend> gpu;
};

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 position;
uniform mat4 transform;
void main() { gl_Position = transform * position; }
)";

TEST_F(GlBackendTest, ProgramsListTheirUniformsByPlainName) {
    ASSERT_TRUE(gpu->OnDrawingThread());
    // Reading colours[2], the highest element, keeps the compiler from trimming the array below 3.
    // GL itself reports an array as "colours[0]", so the plain name is the backend's doing.
    const char* fragment = "#version 330 core\nuniform vec4 colours[3];\nout vec4 c;\nvoid main() { c = colours[2]; }\n";
    const uint32_t program = gpu->CreateProgram(kVertex, fragment, nullptr);
    ASSERT_NE(program, 0u);
    bool sawArray = false, sawMatrix = false;
    for (const GpuUniformInfo& uniform : gpu->ProgramUniforms(program)) {
        if (uniform.name == "colours") {
            sawArray = true;
            EXPECT_EQ(uniform.count, 3);
            EXPECT_EQ(uniform.type, GpuUniformType::Vec4);
        }
        sawMatrix = sawMatrix || (uniform.name == "transform" && uniform.type == GpuUniformType::Mat4);
    }
    EXPECT_TRUE(sawArray);
    EXPECT_TRUE(sawMatrix);
    gpu->DeleteProgram(program);
}

TEST_F(GlBackendTest, BrokenStageGivesNoProgramAndALog) {
    std::string log;
    EXPECT_EQ(gpu->CreateProgram(kVertex, "#version 330 core\nvoid main() { nonsense; }\n", &log), 0u);
    EXPECT_FALSE(log.empty());
}

TEST_F(GlBackendTest, ClearedTargetReadsBackAsArgbWithTheTopRowFirst) {
    GpuTexture* texture = GpuTexture::Create(4, 2, GpuFormat::Bgra8, GpuTextureUse::Managed);
    auto* pixels = reinterpret_cast<uint32_t*>(texture->Pixels());
    // The two rows differ, so a readback with the rows flipped would fail at both read[0] and
    // read[7].
    for (int i = 0; i < 8; ++i) pixels[i] = i < 4 ? 0x80112233u : 0xFF445566u;
    texture->MarkDirty();
    GpuSurface* surface = GpuSurface::OfTexture(texture);
    uint32_t read[8] = {};
    ASSERT_TRUE(gpu->ReadPixels(surface, 0, 0, 4, 2, read));
    EXPECT_EQ(read[0], 0x80112233u);
    EXPECT_EQ(read[7], 0xFF445566u);
    // Columns 2 to 5 are asked of a surface 4 wide.
    EXPECT_FALSE(gpu->ReadPixels(surface, 2, 0, 4, 2, read)) << "outside the surface";

    GpuSurface* colors[3] = {surface, nullptr, nullptr};
    gpu->SetRenderTargets(colors, nullptr);
    gpu->Clear(kGpuClearColor, 0xFF00FF00u, 1.0f, 0);
    // Row 1 held 0xFF445566 before, so green here comes from the clear.
    ASSERT_TRUE(gpu->ReadPixels(surface, 0, 1, 1, 1, read));
    EXPECT_EQ(read[0], 0xFF00FF00u);
    surface->Release();
    texture->Release();
    gpu->CollectGarbage();
}
}  // namespace

// With the thread check on, a GL call from a thread that does not hold the
// context stops the program, naming the call; on the drawing thread it runs.
TEST_F(GlBackendTest, AGlCallOffTheDrawingThreadStopsTheProgramWithTheCheckOn) {
    GpuGl_SetThreadCheck(true);
    // The same call passes on this thread first, so the death below is down to the thread.
    gpu->SetViewport(0, 0, 8, 8);
    // The statement runs in a child process, so this one lives on to switch the check off for
    // later tests.
    EXPECT_DEATH(std::thread([this] { gpu->SetViewport(0, 0, 4, 4); }).join(), "SetViewport off the drawing thread");
    GpuGl_SetThreadCheck(false);
}
