// What the window and the page say and show alike around the picture: the hints of its
// tooltip, the pinned ray's colours and marks, and the voxel grids offered to choose from.
#pragma once

#include <array>
#include <cstdint>

namespace quorvex {

// The hints shown over the picture away from the rays, one per line. The window adds a
// line of its own for its menu and help.
inline constexpr char kPictureHints[] =
    "Drag to turn the camera, Shift+drag to swing the focal point.\n"
    "Click a ray to pin it and read its numbers.\n"
    "Double-click to set the angles to 0.";

// The pinned ray and its cell in the projection: magenta, which the frame never uses.
// Colours are 0xRRGGBB.
inline constexpr std::uint32_t kPinColor = 0xFF00FF;
// The pinned ray's rejected candidates: orange, apart from the pin's magenta, the chords'
// red and the rays' colours.
inline constexpr std::uint32_t kRejectedColor = 0xFF9900;

// The pin's marks over the picture, in logical pixels: its voxels' edges are lines of
// kPinVoxelWidth; each accepted hit gets a ring of kPinRingRadius, and each rejected
// candidate a cross of arms kRejectedCrossArm long, both drawn kPinMarkWidth wide. The
// ray and its chord keep the frame's widths (render/ray_pass.h).
inline constexpr int kPinVoxelWidth = 1;
inline constexpr int kPinRingRadius = 5;
inline constexpr int kRejectedCrossArm = 4;
inline constexpr int kPinMarkWidth = 2;

// The voxel grid sides offered in a menu, smallest first; 0 stands for no grid ("Off").
// A side given at the start that is none of these is offered too, in its place by size.
inline constexpr std::array<int, 7> kVoxelGridChoices = {0, 2, 4, 8, 16, 32, 64};

}  // namespace quorvex
