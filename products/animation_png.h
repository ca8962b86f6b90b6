// The frames of a sweep as an animated PNG: the encoder of quorvex-render --animation and
// of the window's Save animation…, drawing each frame as --output draws it and handing it
// to the file before the next is drawn.
#pragma once

#include <string>

#include "io/write_file.h"
#include "products/sweep.h"
#include "render/sliders.h"

namespace quorvex {

// Frames per second: from kMinFps to kMaxFps, kDefaultFps when not chosen.
inline constexpr int kMinFps = 1;
inline constexpr int kMaxFps = 100;
inline constexpr int kDefaultFps = 25;

struct AnimationTiming {
  int fps = kDefaultFps;  // each frame shows for 1 / fps seconds
  bool loop = false;      // plays forever; otherwise once
};

// Draws frame after frame of the sweep in the settings' look and encodes each at once
// (ApngEncoder), so that memory holds one frame however many there are: frame k is the
// picture of SweepFrame(settings, sweep, k), pixel for pixel the PNG --output writes of
// those settings, labels, theme and pin included and K W x K H at the look's scale K.
// Refuses, before any byte, a sweep CheckSweep refuses, a frame rate out of range, an
// empty picture, a bitmap beyond the memory and labels without their font.
WriteResult EncodeAnimation(const FrameSettings& settings, const Sweep& sweep, AnimationTiming timing,
                            const ByteSink& sink);

// Writes the animation to path through WriteFileSafely: whole or not at all.
WriteResult WriteAnimation(const std::string& path, const FrameSettings& settings, const Sweep& sweep,
                           AnimationTiming timing, WriteOptions options = {});

}  // namespace quorvex
