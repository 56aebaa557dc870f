// What the online guide caption asks of the toolkit: the slide that carries
// its second line up from 200 pixels below its place and back, and the top
// layer the caption leaves for screens that draw above it.
//
// A caption makes its slide when it is made, through the maker the toolkit's
// slide registers; until one is registered a caption has none, and its
// second line then stands in its place at once, opening and closing with the
// caption's fade.
#pragma once
#include <cstdint>
#include <memory>

#include "online/ui/pos_movers.h"

enum NetCaptionSlideState : int32_t {
    kNetSlideIdle = 0,
    kNetSlideOpening = 1,
    kNetSlideOpen = 2,
    kNetSlideClosing = 3,
    kNetSlideClosed = 4,
};

class NetCaptionSlideBase {
public:
    virtual ~NetCaptionSlideBase() = default;
    // From 200 pixels below to the line's place; opening.
    virtual void Open() = 0;
    // Once open, the way back down begins.
    virtual void RequestClose() = 0;
    // One frame.
    virtual void Update() = 0;
    // Idle, at rest.
    virtual void Clear() = 0;
    virtual int32_t State() const = 0;
    // Pixels below the line's place.
    virtual int32_t Offset() const = 0;
};

using NetCaptionSlideMaker = std::unique_ptr<NetCaptionSlideBase> (*)();
// Null forgets the maker.
void NetCaptionSlide_SetMaker(NetCaptionSlideMaker maker);
// A new slide, or null without a maker.
std::unique_ptr<NetCaptionSlideBase> NetCaptionSlide_Make();

// The toolkit's slide: the offset runs from 200 to 0 in 7 steps on the
// eased power curve (0.9) and back, stepped only while the online menus'
// caption slide set is active (the online resources' load activates it,
// their release ends it; until then a slide stands still).
class NetCaptionSlide : public NetCaptionSlideBase {
public:
    void Open() override;
    void RequestClose() override { closeRequest = true; }
    void Update() override;
    void Clear() override;
    int32_t State() const override { return state; }
    int32_t Offset() const override;

    int32_t state = kNetSlideIdle;
    int32_t layer = 0;
    bool closeRequest = false;
    CPowPosMover offset;
};
std::unique_ptr<NetCaptionSlideBase> NetCaptionSlide_New();
void NetCaptionSlide_ActivateSet();
void NetCaptionSlide_ReleaseSet();
bool NetCaptionSlide_SetActive();

// The online menus' top layer: a boxed caption sets it to its layer + 2, at
// least 20, each time it draws; screens read it to draw above the caption.
int32_t& NetCaption_TopLayerRef();
void NetCaption_ResetTopLayer();
