// The application icon: one picture in eight sizes, kept as PNGs in the resources.
#pragma once

#include <array>

#include <QIcon>

namespace quorvex {

// The sizes of the application icon, square, in pixels.
inline constexpr std::array<int, 8> kIconSizes = {16, 24, 32, 48, 64, 72, 128, 256};

// The application icon in all kIconSizes.
QIcon MainIcon();

}  // namespace quorvex
