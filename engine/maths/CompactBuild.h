#pragma once

namespace kilosynth::maths::detail {

// A size-optimised build (-Os: an intro's player) takes the compact forms of
// the maths: less code, at some cost in speed. The results are the same bits
// either way: each is correctly rounded, or exact.
#if defined(__OPTIMIZE_SIZE__)
inline constexpr bool CompactBuild = true;
#else
inline constexpr bool CompactBuild = false;
#endif

} // namespace kilosynth::maths::detail
