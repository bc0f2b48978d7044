// How finely bubbles are tessellated: bounded whatever BubbleSubdivNumber asks, so that no
// setting costs more than the data it draws.
#pragma once

#include <cstdint>

namespace tarvex {

// Above this many points bubbles are drawn as round points instead.
inline constexpr int32_t kBubblePointLimit = 100000;

// At most kBubbleSubdivMax subdivisions (finer is invisible at any bubble size), and all bubbles
// of a build together at most kBubbleQuadBudget quads (the bubble limit at a subdivision of 16),
// though never below 8.
inline constexpr int32_t kBubbleSubdivMax = 64;
inline constexpr int64_t kBubbleQuadBudget = int64_t{kBubblePointLimit} * 16 * 16;

// The subdivision used for bubbleCount bubbles of the given setting (at least 1).
int32_t BubbleSubdivFor(int32_t setting, int32_t bubbleCount);

}  // namespace tarvex
