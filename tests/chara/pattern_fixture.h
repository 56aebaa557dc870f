// Motion lists built in memory for the frame and motion tests: patterns of
// frames with a duration, an end action and, where a test asks, a motion
// state, hurt boxes and attack boxes.
#pragma once
#include <memory>
#include <string>

#include "chara/objects/battle_object.h"
#include "sprite/kdx6_pattern.h"

class TestPatterns {
public:
    TestPatterns() : list_(std::make_unique<Kdx6PatternList>()) {}

    // Appends a frame to pattern `pattern` (created on first use, named
    // `name` when one is given) and returns it for the test to fill.
    Kdx6Frame& AddFrame(int32_t pattern, uint16_t duration, uint8_t endAction = Kdx6End_NextFrame,
                        int16_t jumpTarget = 0, const char* name = nullptr) {
        auto& slot = list_->patterns[size_t(pattern)];
        if (!slot) slot = std::make_unique<Kdx6Pattern>();
        if (name) slot->name = name;
        auto frame = std::make_unique<Kdx6Frame>();
        frame->display.duration = duration;
        frame->display.endAction = endAction;
        frame->display.jumpTarget = jumpTarget;
        frame->as = std::make_unique<Kdx6AsRecord>();
        frame->hurtBoxes.resize(30);
        frame->attackBoxes.resize(8);
        slot->frames.push_back(std::move(frame));
        return *slot->frames.back();
    }

    static void AddBox(Kdx6Slots<Kdx6Box>& boxes, size_t index, Kdx6Box box) {
        boxes[index] = std::make_unique<Kdx6Box>(box);
    }

    const Kdx6PatternList* List() const { return list_.get(); }

private:
    std::unique_ptr<Kdx6PatternList> list_;
};
