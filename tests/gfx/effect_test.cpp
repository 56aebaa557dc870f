// Effect files, the effect table and per-frame effect tags.
#include "gfx_fixture.h"

#include <cstring>
#include <string>

namespace {
// The tests count on two techniques in this file: Tint, which draws a batch once, and Twice, whose
// two passes draw it twice.
constexpr const char* kEffectFile = "Shader/test_effect.txt";

// Adds the effect table to the recording device. Table and tags are shared by the whole program,
// so each test has to leave them empty for the next.
class EffectTest : public RecordingDeviceTest {
protected:
    void TearDown() override {
        // Effects go before the base class takes down its own part, since they hold programs and
        // textures made on the device.
        DxEffect_ReleaseAll();
        RecordingDeviceTest::TearDown();
    }
    // A quad takes whichever tag is current when it is added, so the tag is made just before and
    // cleared just after. Quads added later are then drawn without an effect.
    void QuadWithTag(const char* technique, int32_t layer) {
        DxEffTag_NewByName(technique);
        DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFF, layer, 0);
        DxEffTag_Clear();
    }
};

TEST(EffectFile, ParsesStagesTechniquesAndPasses) {
    // The text has Windows line ends and comments in two places. Stage code must come out with
    // plain line feeds, and the comment between the two passes must not end technique Two.
    const std::string text =
        "// effect\r\n[shared]\r\nuniform vec4 tint;\r\n[vertex V]\r\nvoid main() {}\r\n[fragment F]\r\n"
        "void main() {}\r\n[technique One]\r\npass V F\r\n[technique Two]\r\npass V F\r\n// second\r\npass V F\r\n";
    EffectFileSource source;
    std::string error;
    ASSERT_TRUE(EffectFile_Parse(text.data(), uint32_t(text.size()), &source, &error)) << error;
    EXPECT_EQ(source.shared, "uniform vec4 tint;\n");
    ASSERT_EQ(source.techniques.size(), 2u);
    EXPECT_EQ(source.techniques[1].passes.size(), 2u);
    EXPECT_EQ(source.vertexStages[0].code, "void main() {}\n");
}

TEST(EffectFile, RefusesBrokenFiles) {
    const char* broken[] = {
        "void main() {}\n[technique T]\npass V F\n",                      // code before a section
        "[vertex V]\n[fragment F]\n[technique T]\npass V G\n",            // missing stage
        "[vertex V]\n[fragment F]\n[technique T]\n",                      // no pass
        "[vertex V]\n[vertex V]\n[fragment F]\n[technique T]\npass V F\n",  // name twice
        "[geometry G]\n",                                                 // unknown section
        "[vertex V]\n[fragment F]\n[technique T]\npass V\n",              // short pass line
        "[vertex V\n",                                                    // unclosed header
        "",                                                               // nothing at all
    };
    for (const char* text : broken) {
        EffectFileSource source;
        std::string error;
        EXPECT_FALSE(EffectFile_Parse(text, uint32_t(std::strlen(text)), &source, &error)) << text;
        // Refusing is not enough: each broken file must also leave a message saying why.
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(EffectTest, LoadSharesTheEffectOfAFileAlreadyLoaded) {
    EXPECT_EQ(DxEffect_Load(kEffectFile, 1, "Tint"), 1);
    EXPECT_EQ(DxEffect_Load(kEffectFile, 2, "Twice"), 2);
    DxEffectEntry* first = DxEffect_GetEntry(1);
    DxEffectEntry* second = DxEffect_GetEntry(2);
    ASSERT_NE(first->holder->effect, nullptr);
    // The table entries differ, but the effect behind them is one object; only the technique
    // chosen belongs to each entry.
    EXPECT_EQ(first->holder->effect, second->holder->effect);
    EXPECT_NE(first->technique, second->technique);
    // Two references: one more than the first release leaves.
    EXPECT_EQ(first->holder->effect->AddRef(), 3u);
    // Gives back the reference taken above just to read the count: two for the entries and one for
    // the test made 3.
    first->holder->effect->Release();
}

TEST_F(EffectTest, LoadGrowsTheTableAndReplacesAnOccupiedSlot) {
    EXPECT_EQ(DxEffect_Load(kEffectFile, 7, "Tint"), 7);
    // Filling slot 7 makes the table 8 long, the highest index plus one; slots passed over stay
    // null.
    EXPECT_EQ(DxEffect_Count(), 8);
    EXPECT_EQ(DxEffect_GetEntry(5), nullptr);
    EXPECT_EQ(DxEffect_Load(kEffectFile, 7, "Twice"), 7);
    EXPECT_EQ(DxEffect_GetEntry(7)->techniqueName, "Twice");
    // A missing file leaves an entry without effect.
    EXPECT_EQ(DxEffect_Load("Shader/missing.txt", 3, "Tint"), 3);
    EXPECT_EQ(DxEffect_GetEntry(3)->holder->effect, nullptr);
    // A tag needs an effect to begin, so an entry whose file could not be loaded yields none.
    EXPECT_EQ(DxEffTag_New(3), nullptr);
}

TEST_F(EffectTest, FirstTagAfterAResetIsIndexOneAndUnknownTechniquesGiveNone) {
    DxEffect_Load(kEffectFile, 1, "Tint");
    EXPECT_EQ(DxEffTag_NewByName("Nowhere"), nullptr);
    // Index 0 means no tag, which is why counting starts at 1; a failed request uses up no index.
    EXPECT_EQ(DxEffTag_CurrentIndex(), 0);
    ASSERT_NE(DxEffTag_NewByName("Tint"), nullptr);
    EXPECT_EQ(DxEffTag_CurrentIndex(), 1);
    DxEffTag_ResetAll();
    EXPECT_EQ(DxEffTag_CurrentIndex(), 0);
    ASSERT_NE(DxEffTag_NewByName("Tint"), nullptr);
    EXPECT_EQ(DxEffTag_CurrentIndex(), 1);
}

TEST_F(EffectTest, ValueBudgetRefusesNewTagsAboveItsThreshold) {
    DxEffect_Load(kEffectFile, 1, "Tint");
    // The limit itself still passes and one byte more is refused.
    DxEffTag_SetValueBytesUsed(kDxEffTagRefuseAbove);
    EXPECT_NE(DxEffTag_NewByName("Tint"), nullptr);
    DxEffTag_SetValueBytesUsed(kDxEffTagRefuseAbove + 1);
    EXPECT_EQ(DxEffTag_NewByName("Tint"), nullptr);
    // The refusal also drops the tag made a moment ago from being current, so quads that follow
    // are drawn plain instead of with the wrong effect.
    EXPECT_EQ(DxEffTag_CurrentIndex(), 0);
}

TEST_F(EffectTest, ParameterThatDoesNotFitTheValueBufferIsRefused) {
    DxEffect_Load(kEffectFile, 1, "Tint");
    CDxEffTag* tag = DxEffTag_NewByName("Tint");
    ASSERT_NE(tag, nullptr);
    // The fill level is raised after the tag exists, so the limit for new tags cannot interfere.
    // Of the 60 bytes left a matrix needs 64 and is refused, while four floats need 16 and fit.
    DxEffTag_SetValueBytesUsed(kDxEffTagValueBytes - 60);
    EXPECT_EQ(tag->SetMatrix("m", DxMatrix_Identity()), 0);
    const float four[4] = {1, 2, 3, 4};
    EXPECT_EQ(tag->SetFloatArray("tint", four, 4), 1);
    // The refused matrix leaves no entry behind, and its failure does not stop the smaller value
    // after it.
    EXPECT_EQ(tag->params.size(), 1u);
}

TEST_F(EffectTest, TwoPassTechniqueDrawsTheBatchTwice) {
    DxEffect_Load(kEffectFile, 1, "Tint");
    DxEffect_Load(kEffectFile, 2, "Twice");
    QuadWithTag("Twice", 1);
    QuadWithTag("Tint", 2);
    DrawList_Flush(&list);
    const auto draws = gpu.Draws();
    // Two draws for Twice on layer 1, then one for Tint on layer 2.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].program, draws[1].program) << "both passes of Twice share a program";
    EXPECT_NE(draws[1].program, draws[2].program);
}

// With the alpha test on, a pass and the built-in program draw through a
// program that can discard; with it off, through a twin that cannot: two
// programs each, each made once and shared by every draw under its test.
TEST_F(EffectTest, DrawsWithTheAlphaTestOnAndOffGoThroughTwoProgramsEachMadeOnce) {
    DxEffect_Load(kEffectFile, 1, "Tint");
    // The first round draws with the effect on layers 0 to 7, the second with the built-in program
    // on layers 8 to 15.
    for (const int32_t base : {0, 8}) {
        // Layers base and base+4 with the test on (the default), base+2 and
        // base+6 with it off.
        for (int32_t step = 0; step < 4; ++step) {
            if (base == 0) QuadWithTag("Tint", base + 2 * step);
            else DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFF, base + 2 * step, 0);
            // Each state change sits on the odd layer after its quad: step 0 turns the test off
            // for quad 1, step 1 turns it on for quad 2, and so on. Step 3 leaves it on, so the
            // second round starts as the first did.
            DrawList_AddAlphaTestState(&list, step % 2 == 0 ? 0 : 1, base + 1 + 2 * step);
        }
    }
    DrawList_Flush(&list);
    const auto draws = gpu.Draws();
    ASSERT_EQ(draws.size(), 8u);
    // Draws 0 to 3 belong to the pass and 4 to 7 to the built-in program. Two places on, the test
    // setting is the same again and so must the program be.
    for (const size_t first : {size_t(0), size_t(4)}) {
        const char* what = first == 0 ? "the pass" : "the built-in program";
        EXPECT_EQ(draws[first].program, draws[first + 2].program) << what << ", tested";
        EXPECT_EQ(draws[first + 1].program, draws[first + 3].program) << what << ", untested";
        EXPECT_NE(draws[first].program, draws[first + 1].program) << what;
    }
    EXPECT_NE(draws[0].program, draws[4].program);
}

TEST_F(EffectTest, BatchWhoseEffectCannotBeginDrawsNothing) {
    DxEffect_Load(kEffectFile, 2, "Twice");
    QuadWithTag("Twice", 1);
    // The effect is lost between queuing and drawing, so the tag was good when the quad took it
    // and only the start of the effect fails. The batch is then skipped, not drawn with the
    // built-in program.
    DxEffect_LostAll();
    DrawList_Flush(&list);
    EXPECT_TRUE(gpu.Draws().empty());
}

// A technique's programs are made when it is first begun: a file's other
// techniques cost nothing, and one that does not compile draws nothing
// without keeping the rest from drawing.
TEST_F(EffectTest, OnlyTechniquesBegunAreBuiltAndOneThatDoesNotCompileDrawsNothing) {
    // The #error line makes stage Bad fail in the shader compiler, while the file itself is well
    // formed and the effect can be created.
    const std::string text =
        "[vertex V]\nvoid main() {}\n[vertex Bad]\n#error no\n[fragment F]\nvoid main() {}\n"
        "[technique Good]\npass V F\n[technique Broken]\npass Bad F\n";
    DxEffectHolder holder;
    ASSERT_EQ(DxEffect_Create(&holder, text.data(), uint32_t(text.size())), 1);
    DxShaderEffect& effect = *holder.effect;
    ASSERT_EQ(effect.SetTechnique(effect.GetTechniqueByName("Good")), 1);
    EXPECT_EQ(effect.Begin(), 1);
    // Choosing the broken technique still works, because nothing is compiled before Begin.
    ASSERT_EQ(effect.SetTechnique(effect.GetTechniqueByName("Broken")), 1);
    EXPECT_EQ(effect.Begin(), 0);
    // A pass begun after a failed Begin fails too, so a caller that misses the first answer still
    // draws nothing.
    EXPECT_EQ(effect.BeginPass(0), 0);
    // This holder is local and not in the effect table, so the teardown does not reach its effect
    // and the test releases it.
    effect.Release();
}

TEST_F(EffectTest, TagKeepsItsTextureUntilTheFrameEnds) {
    DxEffect_Load(kEffectFile, 1, "Tint");
    const int32_t before = GpuTexture_LiveCount();
    DxTexHandle texture = DxTex_CreateManaged(8, 8, kDxFmtA8R8G8B8);
    CDxEffTag* tag = DxEffTag_NewByName("Tint");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->SetTexture("picture", texture->tex), 1);
    // The value buffer stores just the id, which keeps nothing alive; the tag holds a reference
    // beside it, as the live count shows once the caller has released the texture.
    EXPECT_EQ(DxEffTag_ValueBytesUsed(), 4u) << "a texture costs a 32-bit id";
    DxTex_Release(texture);
    EXPECT_EQ(GpuTexture_LiveCount(), before + 1);
    // Resetting the tags ends the frame's hold on the texture, and the count falls back.
    DxEffTag_ResetAll();
    EXPECT_EQ(GpuTexture_LiveCount(), before);
}
}  // namespace
