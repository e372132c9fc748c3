// Colour values as the settings store keeps them: 0x00BBGGRR, or 0xFF0000nn for the
// system colour nn.
#pragma once

#include <cstdint>

namespace kobarin {

inline constexpr std::int32_t clWindow = static_cast<std::int32_t>(0xFF000005);
inline constexpr std::int32_t clWindowText = static_cast<std::int32_t>(0xFF000008);
inline constexpr std::int32_t clBtnFace = static_cast<std::int32_t>(0xFF00000F);
inline constexpr std::int32_t clBtnText = static_cast<std::int32_t>(0xFF000012);
inline constexpr std::int32_t clRed = 0x0000FF;
inline constexpr std::int32_t clBlue = 0xFF0000;

}  // namespace kobarin
