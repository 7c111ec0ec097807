// Random whole numbers for the player's extra pauses. No stored seed: each call takes the low 32
// bits of the processor's time-stamp counter as its state and makes one step of a linear
// congruential generator (x * 214013 + 2531011 modulo 2^32), of which bits 16 to 30 are used.
#pragma once

#include <cstdint>
#include <string>

namespace vorsk {

// One generator step on `state`: a value from 0 to 32767.
std::uint32_t randomStep(std::uint32_t state);

// lower + (r modulo span), span = upper - lower + 1 taken modulo 2^32, for the 15-bit value r.
// An upper bound of 0 stands for 2147483647. The one span of 2^32 (lower -2147483648 with upper
// 2147483647 or 0) has no divisor: the result is then lower + r. Never more than lower + 32767.
std::int32_t randomInRangeWith(std::uint32_t r, std::int32_t lower, std::int32_t upper);
// The same with r taken from the time-stamp counter.
std::int32_t randomInRange(std::int32_t lower, std::int32_t upper);

// a when a equals b (the generator is not used), otherwise randomInRange(smaller, larger).
std::int32_t randomBetween(std::int32_t a, std::int32_t b);
// randomBetween as decimal text.
std::string randomIntegerText(std::int32_t a, std::int32_t b);

}  // namespace vorsk
