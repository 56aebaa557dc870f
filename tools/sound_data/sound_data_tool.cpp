// talvorin-sound-data: synthesises the sample game's music and sound effects.
//
//   talvorin-sound-data OUT
//
// writes below OUT:
//   Bgm/sys_main.ogg   the title music: 10 s of 44100 Hz stereo, a 2 s intro
//                      and an 8 s body that loops seamlessly back to 2.0 s
//                      (the LoopPos of BGM 0 in Bgm/bgm.txt)
//   se/*.wav           menu and battle sound effects in the sample formats
//                      the game meets (8- and 16-bit, mono and stereo), named
//                      by se/normal_se_list.txt
//   Bgm/btl_stage.ogg  the battle music: 14.4 s, a 1.6 s intro and a body
//                      that loops back to 1.6 s (BGM 1)
//   se/sample/*.wav    the sample fighter's swing, jump and two voices,
//                      named by data/sample/sample_se_list.txt
//   se/kesra/*.wav, se/ombrel/*.wav
//                      the same sounds of the two sample fighters
//   se/normal_se/announce/system/Sys00_1000.wav
//                      the system announcement voice
//   se/mainmenu_se/system/sys_010_s_0600.wav
//                      the system voice's sample on the sound options
//   se/continue_se/sample/sample_00_4100.wav, _4101, _4102
//   se/ending_se/sample/sample_00_4200.wav
//                      the sample fighter's continue count, continue call,
//                      time-over and game-clear voices (tone pairs)
//   se/talk/*          the talk scenes' voice lines of the two sample
//                      fighters and their effects; the chime is written as
//                      both ".wav" and ".ogg" (the talk plays the ".wav")
//   se/charaselect_se/<name>/<name>_00_4000.wav, _4001, _4002
//                      each sample fighter's two single-player grid lines and
//                      its decide line (tone pairs)
//   se/mainmenu_se/<name>/sys_010_s_0600.wav, se/ending_se/<name>/<name>_00_4200.wav
//                      each sample fighter as a system voice (the options'
//                      voice sample and the title's call) and its game-clear
//                      line; the title call of the plain system voice too
//   se/mainmenu_se/<name>/sys_010_s_0700.wav - sys_010_s_0718.wav
//                      the main menu's item voices of each system voice
//                      (the fighters and the plain "system" announcer), one
//                      a voice number of MainMenuCSText.csv
//   se/sys_idle.wav    the main menu's idle cue, two soft notes
//   se/tutorial/tuto_voice00.wav, tuto_voice01.wav
//                      the tutorial guide's two lines (a greeting and a
//                      word of praise), played by the lesson talks
//   se/network/chat_01.wav - chat_04.wav
//                      the player-match rooms' chat sounds (chat-sound set
//                      00), two quick notes each, one pitch pair a sound
// Everything is computed, so the output is the same on every machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/byte_writer.h"
#include "files/ogg_encoder.h"
#include "gfx/wave_writer.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kMusicRate = 44100;

// A mono signal in -1..1 that pieces of sound are added into.
using Signal = std::vector<double>;

double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A plucked note: a short attack, then an exponential decay that has died
// away before the note's time ends, so a loop can cut at a note boundary.
void AddNote(Signal& out, int rate, double start, double seconds, double hz, double level, bool soft) {
    const int first = int(start * rate);
    const int count = int(seconds * rate);
    for (int i = 0; i < count && first + i < int(out.size()); ++i) {
        const double t = double(i) / rate;
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, double(count - i) / (0.01 * rate));
        const double envelope = attack * release * std::exp(-4.0 * t / seconds);
        const double phase = 2.0 * kPi * hz * t;
        const double tone = soft ? std::sin(phase) : (std::sin(phase) + 0.3 * std::sin(3.0 * phase)) / 1.3;
        out[size_t(first + i)] += level * envelope * tone;
    }
}

std::vector<int16_t> ToPcm16(const Signal& left, const Signal& right) {
    std::vector<int16_t> pcm;
    pcm.reserve(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        pcm.push_back(int16_t(std::lround(std::clamp(left[i], -1.0, 1.0) * 32000.0)));
        pcm.push_back(int16_t(std::lround(std::clamp(right[i], -1.0, 1.0) * 32000.0)));
    }
    return pcm;
}

// A looping tune: an intro of bass alone, then a body that adds an
// arpeggio over the bass and loops back to its own start.
struct Tune {
    double beatSeconds;
    int introBeats;
    int bodyBeats;
    int beatsPerChord;
    int stepsPerBeat;      // arpeggio notes a beat
    bool drivingBass;      // the bass plays every half beat
    int roots[4];          // bass notes of the four chords
    int chord[4][3];       // arpeggio notes of the four chords
};

// The title music: 120 beats a minute, A F C G.
constexpr Tune kTitleTune = {0.5, 4, 16, 4, 2, false,
                             {45, 41, 48, 43}, {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}};
// The battle music: 150 beats a minute, a driving A minor bass under fast
// arpeggios, A minor F G E.
constexpr Tune kBattleTune = {0.4, 4, 32, 8, 4, true,
                              {45, 41, 43, 40}, {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}}};

std::vector<uint8_t> Music(const Tune& tune) {
    const int beats = tune.introBeats + tune.bodyBeats;
    const size_t frames = size_t(beats * tune.beatSeconds * kMusicRate);
    Signal lead(frames, 0.0), bass(frames, 0.0);
    const int bassSteps = tune.drivingBass ? 2 : 1;
    for (int beat = 0; beat < beats; ++beat) {
        const int bar = (beat < tune.introBeats ? 0 : (beat - tune.introBeats) / tune.beatsPerChord) % 4;
        for (int step = 0; step < bassSteps; ++step)
            AddNote(bass, kMusicRate, (beat + double(step) / bassSteps) * tune.beatSeconds, tune.beatSeconds / bassSteps,
                    MidiHz(tune.roots[bar]), 0.35, true);
        if (beat < tune.introBeats) continue;
        for (int step = 0; step < tune.stepsPerBeat; ++step) {
            const int note = tune.chord[bar][(beat * tune.stepsPerBeat + step) % 3] + 12;
            const double length = tune.beatSeconds / tune.stepsPerBeat;
            AddNote(lead, kMusicRate, beat * tune.beatSeconds + step * length, length, MidiHz(note), 0.3, false);
        }
    }
    Signal left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = bass[i] + 0.8 * lead[i];
        right[i] = bass[i] + 0.5 * lead[i];
    }
    const std::vector<int16_t> pcm = ToPcm16(left, right);
    return OggEncoder_Encode(pcm.data(), int32_t(frames), 2, kMusicRate);
}

// A sweep from one pitch to another with a falling envelope.
Signal Sweep(int rate, double seconds, double fromHz, double toHz) {
    Signal out(size_t(seconds * rate));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / double(out.size());
        phase += 2.0 * kPi * (fromHz + (toHz - fromHz) * t) / rate;
        out[i] = 0.6 * std::sin(phase) * (1.0 - t);
    }
    return out;
}

// White noise in [-1, 1) from a fixed-seed generator, so every build makes
// the same files.
struct Noise {
    uint32_t seed;
    double Next() {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1 << 24) * 2.0 - 1.0;
    }
};

// Low-passed noise with a fast decay.
Signal Thump(int rate, double seconds) {
    Signal out(size_t(seconds * rate));
    Noise noise{12345};
    double low = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        low += 0.25 * (noise.Next() - low);
        out[i] = 0.9 * low * std::exp(-8.0 * double(i) / double(out.size()));
    }
    return out;
}

// A voice-like cry: a gliding pitch with a few harmonics shaped by two
// vowel-like resonances, rising and falling in loudness.
Signal Cry(int rate, double seconds, double fromHz, double toHz, double formant1, double formant2) {
    Signal out(size_t(seconds * rate));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / double(out.size());
        phase += 2.0 * kPi * (fromHz + (toHz - fromHz) * t) / rate;
        const double pitch = fromHz + (toHz - fromHz) * t;
        double v = 0.0;
        for (int h = 1; h <= 8; ++h) {
            const double hz = pitch * h;
            const double weight = std::exp(-std::pow((hz - formant1) / 300.0, 2)) +
                                  0.6 * std::exp(-std::pow((hz - formant2) / 400.0, 2));
            v += weight * std::sin(phase * h);
        }
        out[i] = 0.35 * v * std::sin(kPi * t);
    }
    return out;
}

// Noise that brightens and fades: the air an attack cuts through.
Signal Swish(int rate, double seconds) {
    Signal out(size_t(seconds * rate));
    Noise noise{777};
    double low = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / double(out.size());
        low += (0.05 + 0.5 * t) * (noise.Next() - low);
        out[i] = 0.8 * low * std::sin(kPi * t);
    }
    return out;
}

std::vector<uint8_t> Wave(const Signal& left, const Signal* right, int rate, int bits) {
    const uint16_t channels = right ? 2 : 1;
    std::vector<uint8_t> pcm;
    ByteWriter out(pcm);
    for (size_t i = 0; i < left.size(); ++i) {
        for (int c = 0; c < channels; ++c) {
            const double v = std::clamp(c == 0 ? left[i] : (*right)[i], -1.0, 1.0);
            if (bits == 8)
                out.U8(uint8_t(std::lround(128.0 + v * 127.0)));
            else
                out.LeU16(uint16_t(int16_t(std::lround(v * 32000.0))));
        }
    }
    return WaveWriter_Encode(AudioWaveFormat_Pcm(channels, uint32_t(rate), uint16_t(bits)), pcm.data(),
                             uint32_t(pcm.size()));
}

// An empty result means the encoder failed.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, bytes);
}

// Mono 16-bit Ogg Vorbis of a signal.
std::vector<uint8_t> Ogg(const Signal& signal, int rate) {
    std::vector<int16_t> pcm;
    pcm.reserve(signal.size());
    for (double v : signal) pcm.push_back(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0)));
    return OggEncoder_Encode(pcm.data(), int32_t(pcm.size()), 1, rate);
}

// The talk scenes' sounds: two spoken lines of each fighter (cries of a few
// syllables in the fighter's voice) and a door knock and a chime.
struct Speaker {
    const char* name;
    double voiceHz;
    double formant;
};
constexpr Speaker kSpeakers[] = {{"kesra", 180.0, 700.0}, {"ombrel", 300.0, 1100.0}};

// A spoken line: `syllables` cries in the speaker's voice, rising and
// falling in turn, lifted by `lift`.
Signal Line(const Speaker& s, int syllables, double lift) {
    Signal voice;
    for (int syllable = 0; syllable < syllables; ++syllable) {
        const double rise = (syllable % 2 == 0 ? 1.15 : 0.9) + lift;
        const Signal part = Cry(22050, 0.18, s.voiceHz * rise, s.voiceHz, s.formant, s.formant * 1.8);
        voice.insert(voice.end(), part.begin(), part.end());
    }
    return voice;
}

// The plain system voice: an announcer that is none of the fighters.
constexpr Speaker kSystemSpeaker = {"system", 230.0, 900.0};
// The main menu's item voices are numbered 0 to kMenuItemVoices - 1.
constexpr int kMenuItemVoices = 19;

// A system voice's lines: the title call and the options' voice sample
// ("se/mainmenu_se/<name>/sys_010_s_0600"), the announcer menu's second
// sample ("sys_010_s_0900", higher and shorter) and one line for each main
// menu item ("sys_010_s_07NN"), two to four syllables lifted by the number,
// so each item is heard as its own word.
void WriteSystemVoice(const fs::path& out, const Speaker& s) {
    const fs::path folder = out / "se" / "mainmenu_se" / s.name;
    WriteFile(folder / "sys_010_s_0600.wav", Wave(Line(s, 4, 0.05), nullptr, 22050, 16));
    WriteFile(folder / "sys_010_s_0900.wav", Wave(Line(s, 3, 0.25), nullptr, 22050, 16));
    for (int voice = 0; voice < kMenuItemVoices; ++voice) {
        char name[32];
        std::snprintf(name, sizeof name, "sys_010_s_07%02d.wav", voice);
        WriteFile(folder / name, Wave(Line(s, 2 + voice % 3, 0.03 * (voice % 5)), nullptr, 22050, 16));
    }
}

// The fighters as announcers and at their game clear: their system voices
// and the line the game clear plays ("se/ending_se/<name>/<name>_00_4200").
void WriteAnnouncerVoices(const fs::path& out) {
    WriteSystemVoice(out, kSystemSpeaker);
    for (const Speaker& s : kSpeakers) {
        WriteSystemVoice(out, s);
        const std::string clear = std::string(s.name) + "_00_4200.wav";
        WriteFile(out / "se" / "ending_se" / s.name / clear, Wave(Line(s, 6, 0.15), nullptr, 22050, 16));
    }
}

// The main menu's idle cue: two soft rising notes, a nudge that the menu
// is still waiting.
Signal IdleCue(int rate) {
    Signal out(size_t(0.5 * rate), 0.0);
    AddNote(out, rate, 0.0, 0.25, MidiHz(76), 0.4, true);
    AddNote(out, rate, 0.2, 0.3, MidiHz(81), 0.4, true);
    return out;
}

void WriteTalkSounds(const fs::path& out) {
    const fs::path talk = out / "se" / "talk";
    for (const Speaker& s : kSpeakers) {
        for (int line = 0; line < 2; ++line) {
            char name[48];
            std::snprintf(name, sizeof name, "%s_v%03d.wav", s.name, line);
            WriteFile(talk / name, Wave(Line(s, 3 + line, 0.1 * line), nullptr, 22050, 16));
        }
    }
    WriteFile(talk / "se_knock.wav", Wave(Thump(22050, 0.2), nullptr, 22050, 16));
    const Signal chime = Sweep(44100, 0.6, 1320.0, 1320.0);
    WriteFile(talk / "se_chime.wav", Wave(chime, nullptr, 44100, 16));
    WriteFile(talk / "se_chime.ogg", Ogg(Sweep(44100, 0.6, 660.0, 660.0), 44100));
    // The scripts' sound-effect tag plays from "talk_se" below the folder.
    WriteFile(talk / "talk_se" / "se_knock.wav", Wave(Thump(22050, 0.2), nullptr, 22050, 16));
    WriteFile(talk / "talk_se" / "se_chime.wav", Wave(chime, nullptr, 44100, 16));
}

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-sound-data OUT\n");
        return 2;
    }
    const fs::path out = argv[1];
    const Signal decideLow = Sweep(44100, 0.15, 660.0, 990.0);
    const Signal decideHigh = Sweep(44100, 0.15, 990.0, 1320.0);
    WriteFile(out / "Bgm/sys_main.ogg", Music(kTitleTune));
    WriteFile(out / "Bgm/btl_stage.ogg", Music(kBattleTune));
    WriteFile(out / "se/sys_cursor.wav", Wave(Sweep(22050, 0.06, 1200.0, 1200.0), nullptr, 22050, 16));
    WriteFile(out / "se/sys_decide.wav", Wave(decideLow, &decideHigh, 44100, 16));
    WriteFile(out / "se/sys_cancel.wav", Wave(Sweep(22050, 0.15, 900.0, 450.0), nullptr, 22050, 8));
    WriteFile(out / "se/sys_idle.wav", Wave(IdleCue(22050), nullptr, 22050, 16));
    WriteFile(out / "se/btl_hit.wav", Wave(Thump(44100, 0.12), nullptr, 44100, 16));
    WriteFile(out / "se/sample/swing.wav", Wave(Swish(22050, 0.18), nullptr, 22050, 16));
    WriteFile(out / "se/sample/jump.wav", Wave(Sweep(22050, 0.12, 300.0, 700.0), nullptr, 22050, 8));
    WriteFile(out / "se/sample/voice_attack.wav", Wave(Cry(22050, 0.3, 260.0, 220.0, 800.0, 1200.0), nullptr, 22050, 16));
    WriteFile(out / "se/sample/voice_hurt.wav", Wave(Cry(22050, 0.4, 330.0, 180.0, 600.0, 2400.0), nullptr, 22050, 16));
    // The fighters' own sounds: Kesra's voice is low and rough, Ombrel's
    // higher and clear.
    const struct {
        const char* name;
        double voiceHz;
        double formant;
    } fighters[] = {{"kesra", 180.0, 700.0}, {"ombrel", 300.0, 1100.0}};
    for (const auto& f : fighters) {
        const fs::path folder = out / "se" / f.name;
        WriteFile(folder / "swing.wav", Wave(Swish(22050, 0.16), nullptr, 22050, 16));
        WriteFile(folder / "jump.wav", Wave(Sweep(22050, 0.12, f.voiceHz, f.voiceHz * 2.5), nullptr, 22050, 16));
        WriteFile(folder / "voice_attack.wav",
                  Wave(Cry(22050, 0.3, f.voiceHz * 1.2, f.voiceHz, f.formant, f.formant * 1.6), nullptr, 22050, 16));
        WriteFile(folder / "voice_hurt.wav",
                  Wave(Cry(22050, 0.4, f.voiceHz * 1.5, f.voiceHz * 0.8, f.formant * 0.8, f.formant * 3), nullptr, 22050, 16));
    }
    WriteFile(out / "se/normal_se/announce/system/Sys00_1000.wav",
              Wave(Sweep(22050, 0.4, 440.0, 880.0), nullptr, 22050, 16));
    // The system voice's sample on the sound options' voice row: the same
    // announcer, falling back from its call.
    WriteFile(out / "se/mainmenu_se/system/sys_010_s_0600.wav",
              Wave(Sweep(22050, 0.4, 880.0, 440.0), nullptr, 22050, 16));
    // The voices are rising or falling sweeps, one pitch each, so a
    // recording tells them apart.
    const struct {
        const char* path;
        double from, to;
    } voices[] = {
        {"se/continue_se/sample/sample_00_4100.wav", 500.0, 700.0},
        {"se/continue_se/sample/sample_00_4101.wav", 700.0, 1000.0},
        {"se/continue_se/sample/sample_00_4102.wav", 600.0, 300.0},
        {"se/ending_se/sample/sample_00_4200.wav", 400.0, 1200.0},
        {"se/tutorial/tuto_voice00.wav", 520.0, 780.0},
        {"se/tutorial/tuto_voice01.wav", 880.0, 660.0},
        {"se/charaselect_se/kesra/kesra_00_4000.wav", 330.0, 495.0},
        {"se/charaselect_se/kesra/kesra_00_4001.wav", 495.0, 330.0},
        {"se/charaselect_se/kesra/kesra_00_4002.wav", 440.0, 880.0},
        {"se/charaselect_se/ombrel/ombrel_00_4000.wav", 262.0, 392.0},
        {"se/charaselect_se/ombrel/ombrel_00_4001.wav", 392.0, 262.0},
        {"se/charaselect_se/ombrel/ombrel_00_4002.wav", 330.0, 660.0},
    };
    for (const auto& voice : voices)
        WriteFile(out / voice.path, Wave(Sweep(22050, 0.5, voice.from, voice.to), nullptr, 22050, 16));
    // The rooms' chat sounds: short enough to play over the room's music.
    const double chatNotes[][2] = {{72, 76}, {76, 72}, {69, 74}, {79, 84}};
    for (int sound = 0; sound < 4; ++sound) {
        Signal chat(size_t(0.3 * 22050), 0.0);
        AddNote(chat, 22050, 0.0, 0.14, MidiHz(int(chatNotes[sound][0])), 0.5, true);
        AddNote(chat, 22050, 0.12, 0.18, MidiHz(int(chatNotes[sound][1])), 0.5, true);
        char name[64];
        std::snprintf(name, sizeof name, "se/network/chat_%02d.wav", sound + 1);
        WriteFile(out / name, Wave(chat, nullptr, 22050, 16));
    }
    WriteTalkSounds(out);
    WriteAnnouncerVoices(out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-sound-data", argc, argv, Run); }
