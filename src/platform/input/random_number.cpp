/*
 * Gives random whole numbers without any stored state: each draw reads a fresh counter value, runs
 * it through one generator step to get 15 bits, and folds those into the requested range.
 * randomBetween orders its bounds and calls randomInRange, which feeds the draw into
 * randomInRangeWith. That last function is the pure part, so it can be checked with a chosen
 * value.
 */
#include "input/random_number.h"

#include <limits>

#if defined(_MSC_VER)
#include <intrin.h>
#elif defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#else
#include <chrono>
#endif

namespace vorsk {

namespace {

std::uint32_t timeStampLow32() {
#if defined(_MSC_VER) || defined(__x86_64__) || defined(__i386__)
    // Only the low 32 bits of the counter are kept. The truncation is intended, since they change
    // fastest between calls.
    return static_cast<std::uint32_t>(__rdtsc());
#else
    // No time-stamp counter: the steady clock's ticks stand in for it.
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

}  // namespace

std::uint32_t randomStep(std::uint32_t state) {
    // Example: state 0 gives next 2531011, and 2531011 >> 16 is 38, so the result is 38.
    const std::uint32_t next = state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
    return (next >> 16) & 0x7FFFu;
}

std::int32_t randomInRangeWith(std::uint32_t r, std::int32_t lower, std::int32_t upper) {
    if (upper == 0) upper = std::numeric_limits<std::int32_t>::max();
    // Unsigned arithmetic keeps the bounds from overflowing. Example: lower 5 and upper 10 give
    // span 6, so r = 38 yields 38 % 6 = 2 and the result is 7.
    const std::uint32_t span = static_cast<std::uint32_t>(upper) - static_cast<std::uint32_t>(lower) + 1u;
    // Span 0 means the 2^32 wrap case, where the modulo would divide by zero.
    const std::uint32_t offset = span == 0 ? r : r % span;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lower) + offset);
}

std::int32_t randomInRange(std::int32_t lower, std::int32_t upper) {
    return randomInRangeWith(randomStep(timeStampLow32()), lower, upper);
}

std::int32_t randomBetween(std::int32_t a, std::int32_t b) {
    // Equal bounds return at once, without reading the counter.
    if (a == b) return a;
    return a < b ? randomInRange(a, b) : randomInRange(b, a);
}

std::string randomIntegerText(std::int32_t a, std::int32_t b) { return std::to_string(randomBetween(a, b)); }

}  // namespace vorsk
