/*
 * Owns one pattern data object, fills it from the file directly or from bytes read earlier, and
 * offers helpers over single animations that accept null. ReadPatternFile touches no member, so
 * reading can be split from LoadPatternMemory, which parses the bytes and installs the result.
 */
#include "talk/talk_pattern_data.h"

#include "files/file_text.h"
#include "sprite/pani_anime.h"
#include "sprite/pat_file.h"

namespace {

constexpr int32_t kPatternCentreX = 640;
constexpr int32_t kPatternCentreY = 360;

}  // namespace

TalkPatternData::TalkPatternData() : data_(std::make_unique<CPaniData>()) {}

TalkPatternData::~TalkPatternData() = default;

// The old object is destroyed here, so pointers taken from Data() before this call must not be
// used afterwards.
void TalkPatternData::ResetPatternData() { data_ = std::make_unique<CPaniData>(); }

bool TalkPatternData::LoadPatternData() {
    const bool loaded = data_->Load(kTalkPatternPath) != 0;
    data_->SetPosition(kPatternCentreX, kPatternCentreY);
    return loaded;
}

bool TalkPatternData::ReadPatternFile(std::vector<uint8_t>* bytes) {
    FileText text;
    if (!text.Load(kTalkPatternPath)) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(text.Data());
    bytes->assign(data, data + text.Size());
    return true;
}

bool TalkPatternData::LoadPatternMemory(const uint8_t* bytes, size_t size) {
    // Resetting before the parse means a failure leaves empty data, not the previous pattern.
    ResetPatternData();
    PAniDataRecord* record = PAniData_ParseMemory(bytes, size, true);
    if (!record) return false;
    data_->Adopt(record);
    data_->SetPosition(kPatternCentreX, kPatternCentreY);
    return true;
}

bool TalkAnime_HasFrames(const CPaniData_Anime* anime) { return anime && !anime->tags.empty(); }

bool TalkAnime_Ended(const CPaniData_Anime* anime) { return anime && anime->stopped != 0; }

bool TalkAnime_Playing(const CPaniData_Anime* anime) { return anime && anime->speed != 0.0f; }

void TalkAnime_SetPlaying(CPaniData_Anime* anime, bool playing) {
    if (anime) anime->speed = playing ? 1.0f : 0.0f;
}

void TalkAnime_SetAlpha(CPaniData_Anime* anime, int32_t alpha) {
    // Only the low byte of alpha is kept, so 255 is the highest value and 256 wraps to 0; the
    // lower 24 colour bits stay as they were.
    if (anime) anime->colour = (anime->colour & 0x00FFFFFFu) | (uint32_t(alpha) & 0xFFu) << 24;
}

void TalkAnime_ClearFrames(CPaniData_Anime* anime) {
    if (!anime) return;
    anime->ClearTags();
    anime->visible = 1;
}

void TalkAnime_AddEnd(CPaniData_Anime* anime) {
    if (anime) anime->AddEndTag(1);
}

void TalkAnime_SetLayer(CPaniData_Anime* anime, int32_t layer) {
    if (anime) anime->priority = layer;
}
