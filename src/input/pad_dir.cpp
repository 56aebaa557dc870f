#include "input/pad_dir.h"

void PadDir_Merge(PadDirWord& target, const PadDirWord& source) {
    if (!target.Changed()) {
        if (target.dir == 0) target = source;
        return;
    }
    // The target changed this frame (possibly to neutral): a pad that holds a
    // direction overrides it, shown as held rather than changed.
    if (source.dir != 0) target = PadDirWord{source.dir, kPadDirUnchanged, kPadDirUnchanged, 0};
}
