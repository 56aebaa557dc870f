// The talk scene's own sound channels: music, sound effects and voices play
// as streams apart from the game's BGM player and effect lists. A player
// holds one stream at a time (a new sound on a channel cuts the previous
// one), fades its level over frames, and follows the option volume of its
// kind. Volumes are linear 0-10000; the buffer gets hundredths of a decibel.
// A sound name has no extension: ".wav" is tried before ".ogg".
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class CDSoundStreamBuffer;

// Built paths (with the extension and terminator) longer than this are refused.
constexpr size_t kTalkSoundPathCapacity = 260;

class CSoundStreamPlay {
public:
    // Out of line, where the stream buffer is a complete type.
    CSoundStreamPlay();
    virtual ~CSoundStreamPlay();
    CSoundStreamPlay(const CSoundStreamPlay&) = delete;
    CSoundStreamPlay& operator=(const CSoundStreamPlay&) = delete;

    // Category and play volume back to 10000, applied.
    virtual void ResetVolumes();
    // Deletes the buffer; not playing.
    virtual void ReleaseBuffer();

    // play volume x category volume / 10000 x level / 10000.
    int32_t EffectiveVolume() const;
    // Sets the effective volume on the buffer (when there is one).
    void Apply();

    std::unique_ptr<CDSoundStreamBuffer> buffer;
    int32_t fileKind = -1;
    int32_t fadeState = 0;
    int32_t level = 10000;
    int32_t fadeStart = 0, fadeEnd = 0;
    int32_t fadeCounter = 0, fadeDuration = 0;
    int32_t categoryVolume = 10000;
    int32_t playVolume = 10000;
    int32_t stopAfterFade = 0;
    int32_t playing = 0;
};

class CTalkSoundPlayer {
public:
    virtual ~CTalkSoundPlayer();
    CTalkSoundPlayer(const CTalkSoundPlayer&) = delete;
    CTalkSoundPlayer& operator=(const CTalkSoundPlayer&) = delete;

    // Volumes reset, then the category volume of the player's kind.
    virtual void RefreshVolume();
    virtual void ReleaseBuffer() { stream.ReleaseBuffer(); }
    // The option volume the player's kind follows.
    virtual int32_t CategoryVolume() const = 0;
    // OpenFile, then StartAt on success.
    virtual bool PlayFile(const std::string& path, double loopSeconds, int32_t loop, int32_t percent);
    // Stops and drops the current sound, then opens the first of path.wav and
    // path.ogg that exists; false (no buffer) when neither does or the
    // stream cannot be opened.
    virtual bool OpenFile(const std::string& path, double loopSeconds, int32_t loop);
    // Plays from the start at percent of full level. True.
    virtual bool StartAt(int32_t percent);

    // "se/<name>" and "se/talk/<name>".
    bool PlaySE(const char* name, int32_t loop, int32_t percent);
    bool PlayVoice(const char* name, int32_t percent);
    // A number of the BGM table with its loop settings.
    bool PlayBGMNumber(int32_t number, int32_t percent);
    bool OpenBGMNumber(int32_t number);
    void StartFull() { StartAt(100); }
    // Fades from percent (-1: the current level) to percent over frames and
    // stops at the end when asked; 0 frames reach the end at once.
    void FadeTo(int32_t fromPercent, int32_t toPercent, int32_t frames, int32_t stopAfter);
    void SetCategoryVolume(int32_t volume);
    // 0 when it stopped this player's sound or nothing played; 1 when the
    // buffer plays without having been started here (left alone).
    int32_t Stop();
    // One frame of the fade.
    void FadeStep();
    bool IsPlaying() const;
    // Pause holds a sound that plays where it stands; Resume plays it on
    // from there. Only a sound this player paused plays again: one that had
    // ended (or was stopped) meanwhile stays silent.
    void Pause();
    void Resume();

    CSoundStreamPlay stream;
    bool paused = false;

protected:
    explicit CTalkSoundPlayer(float segmentSeconds) : segmentSeconds_(segmentSeconds) { stream.ResetVolumes(); }

private:
    float segmentSeconds_;
};

// Music: the BGM option volume, 0 while music is off.
class CTalkSoundBGM final : public CTalkSoundPlayer {
public:
    CTalkSoundBGM() : CTalkSoundPlayer(2.0f) {}
    int32_t CategoryVolume() const override;
};

// Sound effects: effect category 0, 0 while effects are muted.
class CTalkSoundSE final : public CTalkSoundPlayer {
public:
    CTalkSoundSE() : CTalkSoundPlayer(1.0f) {}
    int32_t CategoryVolume() const override;
};

// Voices: effect category 1, 0 while effects are muted.
class CTalkSoundVoice final : public CTalkSoundPlayer {
public:
    CTalkSoundVoice() : CTalkSoundPlayer(1.0f) {}
    int32_t CategoryVolume() const override;
};
