/*
 * Looks up numbers in the current ini of the talk cache and derives screen positions and heights
 * from them. A key index alone is enough: a table of range starts gives its section, and both
 * names then go to the reader. No value is stored here, so a change of the current ini shows in
 * the next call.
 */
#include "talk/talk_message_config.h"

#include "talk/talk_ini_cache.h"

namespace {
constexpr int32_t kScreenW = 1280;
constexpr int32_t kScreenH = 720;
constexpr int32_t kCentreX = kScreenW / 2;

constexpr const char* kSectionNames[kTalkConfigSectionCount] = {"CHARACTER", "NAME", "MESSAGE", "WINDEMO",
                                                                "BACKLOG"};
// The first key of each section, and one past the last key of the last.
constexpr int32_t kSectionStarts[kTalkConfigSectionCount + 1] = {0, 5, 10, 18, 24, kTalkConfigKeyCount};

// The order must match TalkConfigKey, since the index is the only link. Names repeat between
// sections: NORMAL_FONT_H stands at 5, 10 and 25, so a name is unique only within its section.
constexpr const char* kKeyNames[kTalkConfigKeyCount] = {
    "TALK_CHARA_IN_DEF_OFFSET_POS_X", "TALK_CHARA_OUT_DEF_OFFSET_POS_X", "TALK_CHARA_BACK_OFFSET_POS_X",
    "TALK_CHARA_FRONT_OFFSET_POS_X", "DEF_YURE_SIZE_H", "NORMAL_FONT_H", "SUB_FONT_H", "EMPHASIS_FONT_H",
    "TALK_CHARA_NAME_LR_SPACE_W", "TALK_CHARA_NAME_DEF_POS_Y_BASE", "NORMAL_FONT_H", "RUBY_FONT_H",
    "EMPHASIS_FONT_H", "EMPHASIS_DEF_ADD_Y", "CORRECT_ADD_LINE_H", "FONT_DRAW_OFFSET_X", "TALK_MESSAGE_DEF_POS_X",
    "TALK_MESSAGE_DEF_POS_Y", "DEF_WINDEMO_NORMAL_FONT_H", "DEF_WINDEMO_RUBY_FONT_H", "DEF_WINDEMO_DRAW_FONT_X",
    "DEF_WINDEMO_DRAW_FONT_Y", "DEF_WINDEMO_CG_FONT_H", "DEF_WINDEMO_DRAW_FONT_Y_ALIGN_TYPE",
    "BACK_LOG_DRAW_OFFSET_Y", "NORMAL_FONT_H", "RUBY_FONT_H", "EMPHASIS_FONT_H", "EMPHASIS_DEF_ADD_Y",
    "CORRECT_ADD_LINE_H", "FONT_DRAW_OFFSET_X", "TALK_MESSAGE_DEF_POS_X", "TALK_MESSAGE_DEF_POS_Y",
};
}  // namespace

const char* TalkConfig_SectionName(int32_t section) {
    return section >= 0 && section < kTalkConfigSectionCount ? kSectionNames[section] : "";
}

const char* TalkConfig_KeyName(int32_t key) { return key >= 0 && key < kTalkConfigKeyCount ? kKeyNames[key] : ""; }

int32_t TalkConfig_SectionOf(int32_t key) {
    // A section owns the keys from its start up to, but not including, the next start: key 17
    // gives section 2, key 18 gives section 3.
    for (int32_t section = 0; section < kTalkConfigSectionCount; ++section)
        if (key >= kSectionStarts[section] && key < kSectionStarts[section + 1]) return section;
    return -1;
}

int32_t TalkConfig_Value(int32_t section, int32_t key) {
    if (section < 0 || section >= kTalkConfigSectionCount || key < 0 || key >= kTalkConfigKeyCount) return 0;
    CIniFile* ini = g_TalkIniCache.CurrentIni();
    if (!ini || ini->IsWriteMode()) return 0;
    return ini->GetInt(kSectionNames[section], kKeyNames[key], 0);
}

// A key outside the list gets section -1, which the two-argument form answers with 0.
int32_t TalkConfig_Value(int32_t key) { return TalkConfig_Value(TalkConfig_SectionOf(key), key); }

int32_t TalkConfig_CharaX(TalkCharaPos pos) {
    const int32_t in = TalkConfig_Value(kTalkCharaInOffsetX);
    const int32_t out = TalkConfig_Value(kTalkCharaOutOffsetX);
    const int32_t back = TalkConfig_Value(kTalkCharaBackOffsetX);
    const int32_t front = TalkConfig_Value(kTalkCharaFrontOffsetX);
    // Larger in and front values move a character towards the middle, a larger back value moves an
    // inner one towards its edge. With in 200, front 100 and back 50, the right side stands at
    // 1080, 980 for front and 1130 for back; the left side at 200, 300 and 150.
    switch (pos) {
    case kTalkPosCentre: return kCentreX;
    case kTalkPosRightIn: return kScreenW - in;
    case kTalkPosLeftIn: return in;
    case kTalkPosRightOut: return kScreenW + out;
    case kTalkPosLeftOut: return -out;
    case kTalkPosRightFront: return kScreenW - in - front;
    case kTalkPosLeftFront: return in + front;
    case kTalkPosRightBack: return kScreenW - in + back;
    case kTalkPosLeftBack: return in - back;
    case kTalkPosRightOutBack: return kScreenW + out - back;
    case kTalkPosLeftOutBack: return -back - out;
    case kTalkPosCentreRight: return kCentreX + back;
    case kTalkPosCentreLeft: return kCentreX - back;
    }
    return kCentreX;
}

int32_t TalkConfig_CharaY() { return kScreenH + TalkConfig_Value(kTalkCharaShakeRoomH); }

int32_t TalkConfig_NamePlateBaseY(int32_t fontBaseY) { return TalkConfig_Value(kTalkNamePosYBase) + fontBaseY; }

int32_t TalkConfig_NamePlateRightLimit() { return kScreenW - TalkConfig_Value(kTalkNameSideSpaceW); }

int32_t TalkConfig_NamePlateLeftLimit() { return TalkConfig_Value(kTalkNameSideSpaceW); }

// With a font of 24, ruby of 10 and a correction of 2, a line takes 36.
int32_t TalkConfig_MessageLineHeight() {
    return TalkConfig_Value(kTalkMessageNormalFontH) + TalkConfig_Value(kTalkMessageRubyFontH) +
           TalkConfig_Value(kTalkMessageCorrectLineH);
}
