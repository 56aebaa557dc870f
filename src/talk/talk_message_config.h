// The values of the current talk message configuration (talk_ini_cache.h):
// where characters and name plates stand, the font heights of the message,
// the back log and the win-demo texts. Every value is a decimal integer of
// the current ini; no current file, a reader in write mode or a missing key
// reads 0, so each derived value below falls back to its layout without a
// configuration.
#pragma once
#include <cstdint>

enum TalkConfigSection : int32_t {
    kTalkConfigCharacter = 0,
    kTalkConfigName = 1,
    kTalkConfigMessage = 2,
    kTalkConfigWinDemo = 3,
    kTalkConfigBackLog = 4,
    kTalkConfigSectionCount = 5,
};

// The keys in file order; each section holds a run of them (see
// TalkConfig_SectionOf).
enum TalkConfigKey : int32_t {
    kTalkCharaInOffsetX = 0,
    kTalkCharaOutOffsetX,
    kTalkCharaBackOffsetX,
    kTalkCharaFrontOffsetX,
    kTalkCharaShakeRoomH,
    kTalkNameNormalFontH,
    kTalkNameSubFontH,
    kTalkNameEmphasisFontH,
    kTalkNameSideSpaceW,
    kTalkNamePosYBase,
    kTalkMessageNormalFontH,
    kTalkMessageRubyFontH,
    kTalkMessageEmphasisFontH,
    kTalkMessageEmphasisAddY,
    kTalkMessageCorrectLineH,
    kTalkMessageFontOffsetX,
    kTalkMessagePosX,
    kTalkMessagePosY,
    kTalkWinDemoNormalFontH,
    kTalkWinDemoRubyFontH,
    kTalkWinDemoFontX,
    kTalkWinDemoFontY,
    kTalkWinDemoCgFontH,
    kTalkWinDemoFontYAlign,
    kTalkBackLogOffsetY,
    kTalkBackLogNormalFontH,
    kTalkBackLogRubyFontH,
    kTalkBackLogEmphasisFontH,
    kTalkBackLogEmphasisAddY,
    kTalkBackLogCorrectLineH,
    kTalkBackLogFontOffsetX,
    kTalkBackLogPosX,
    kTalkBackLogPosY,
    kTalkConfigKeyCount,
};

// The section and key names ("" outside the lists).
const char* TalkConfig_SectionName(int32_t section);
const char* TalkConfig_KeyName(int32_t key);
int32_t TalkConfig_SectionOf(int32_t key);

// The key's value in the section of the current configuration; 0 for an
// index outside the lists.
int32_t TalkConfig_Value(int32_t section, int32_t key);
// The key in its own section.
int32_t TalkConfig_Value(int32_t key);

// The named character positions: x on the 1280-pixel screen from the four
// character offsets (in, out, back, front).
enum TalkCharaPos : int32_t {
    kTalkPosCentre,
    kTalkPosRightIn,
    kTalkPosLeftIn,
    kTalkPosRightOut,
    kTalkPosLeftOut,
    kTalkPosRightFront,
    kTalkPosLeftFront,
    kTalkPosRightBack,
    kTalkPosLeftBack,
    kTalkPosRightOutBack,
    kTalkPosLeftOutBack,
    kTalkPosCentreRight,
    kTalkPosCentreLeft,
};
int32_t TalkConfig_CharaX(TalkCharaPos pos);
// The bottom of a character picture, with room below the screen for shakes.
int32_t TalkConfig_CharaY();
// fontBaseY: the name base y of the talk font draw information.
int32_t TalkConfig_NamePlateBaseY(int32_t fontBaseY);
int32_t TalkConfig_NamePlateRightLimit();
int32_t TalkConfig_NamePlateLeftLimit();
// Message font height, ruby height and the line correction together.
int32_t TalkConfig_MessageLineHeight();
