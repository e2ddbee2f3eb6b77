#pragma once

// The font that draws Traditional Chinese where the chosen one has no glyph,
// on the windows and on the labels alike, so its glyph shapes do not follow
// the locale.
inline constexpr const char* kChineseFallbackFont = "Noto Sans CJK TC";
