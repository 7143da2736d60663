#pragma once

#include <cfloat>

// The engine's maths relies on every double operation being rounded once, to
// nearest, in double precision. Builds that break this would change samples
// silently, so they are refused here.
#if defined(__FAST_MATH__)
#error "Kilosynth's engine must not be built with -ffast-math"
#endif
#if defined(__ASSOCIATIVE_MATH__)
#error "Kilosynth's engine must not be built with -fassociative-math"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__ != 0
#error "Kilosynth's engine must not be built with -ffinite-math-only"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "Kilosynth's engine needs double arithmetic without excess precision (use SSE2, not x87)"
#endif
