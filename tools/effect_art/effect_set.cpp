#include "effect_set.h"

#include <map>

#include "effect_motions.h"
#include "picture_cuts.h"

namespace {

// The cut grid: fine enough that the round bursts leave their empty
// corners out.
constexpr int kCutUnit = 16;

std::unique_ptr<Kdx6Frame> PictureFrame(int picture, int duration, bool last) {
    auto frame = std::make_unique<Kdx6Frame>();
    frame->display.layers[0].sprite = int16_t(picture);
    frame->display.duration = uint16_t(duration);
    // The last picture stops the motion, which ends the effect object.
    frame->display.endAction = last ? Kdx6End_Stop : Kdx6End_NextFrame;
    return frame;
}

}  // namespace

bool EffectSet_Build(EffectSet* out, std::string* error) {
    out->patterns = std::make_unique<Kdx6PatternList>();
    std::map<int, IndexPicture> pictures;
    int number = 0;
    int patternNumber = 0;
    for (const EffectMotion& motion : EffectMotions()) {
        auto pattern = std::make_unique<Kdx6Pattern>();
        pattern->title = pattern->name = motion.name;
        for (int k = 0; k < motion.pictures; ++k) {
            const EffectCanvas canvas(motion.width, motion.height, motion.originX, motion.originY);
            motion.paint(canvas, double(k) / double(motion.pictures));
            pictures[number] = canvas.ToPicture(motion.ramp);
            pattern->frames.push_back(PictureFrame(number, motion.duration, k + 1 == motion.pictures));
            ++number;
        }
        out->patterns->patterns[size_t(patternNumber++)] = std::move(pattern);
    }
    if (!PictureCuts_Pack(pictures, kCutUnit, kEffectSetName, &out->cuts, error)) return false;
    const BmpCutPalette palette = EffectRamp_Palette();
    // One colour and its partner, both the ramps. The extended form keeps
    // each entry's own alpha (a plain file's colours load opaque).
    out->palettes.extended = true;
    out->palettes.split = 1;
    out->palettes.palettes = {palette, palette};
    out->cuts.firstPalette = out->cuts.secondPalette = palette;
    return true;
}

std::vector<CharaFile> EffectSet_Encode(const EffectSet& set) {
    return CharaFiles_Encode(kEffectSetName, kEffectProjectFile, *set.patterns, set.cuts, set.palettes);
}
