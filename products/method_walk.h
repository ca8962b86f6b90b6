// The intersection method one step at a time, as a lecture walks it: each step is a face
// the method tries or skips, then its result, each with the lines of ExplainMethod's text
// it stands for and what the picture marks for it. The window's panel, the web page and
// quorvex-render --step all walk these steps, so all three show one thing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "products/ray_explanation.h"
#include "render/camera.h"
#include "render/canvas.h"

namespace quorvex {

// One step: the method at one face (step holds what it did there), or its result (no
// step), which covers the lines from the stop on.
struct WalkStep {
  std::optional<MethodStep> step;
  std::vector<std::string> lines;  // its lines of ExplainMethod(trace), in order
  std::size_t firstLine = 0;       // where they begin in that text, counted from 0
};

// The steps of trace: one per face in the method's order and then the result, seven in
// all (kWalkSteps); only the result for a line with a coordinate that is not finite, since the method
// then tries no face. The header and slopes lines belong to no step.
std::vector<WalkStep> WalkMethod(const MethodTrace& trace);
// How many steps the walk of a finite line has: the six faces and the result.
inline constexpr int kWalkSteps = 7;

// Draws what step shows over a frame drawn through camera at its device scale K:
// - a face's step outlines the face, in the pin's magenta where the method accepts its
//   candidate, in the rejected candidates' orange where it rejects it and in grey where
//   it skips the face; the candidate, where all three of its coordinates were worked out,
//   gets a ring when accepted and a cross when rejected;
// - the result outlines the faces of the hits and rings each hit (those of the mended
//   result where the check mends the method's, trace.check.hits), and draws the chord
//   between two of them.
// Widths and mark sizes are the pin's (products/picture_hints.h), K times.
void DrawWalkStep(Canvas& canvas, const Camera& camera, const MethodTrace& trace,
                  const WalkStep& step);

// The grey of a skipped face, 0xRRGGBB.
inline constexpr std::uint32_t kSkippedFaceColor = 0x9A9A9A;

}  // namespace quorvex
