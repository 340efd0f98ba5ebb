/*
 * Turns the value into a whole count of hundredths, then writes its digits with integer
 * arithmetic.
 */
#include "platform/qt/shortnumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace virlo {

void appendShortNumber(std::string& out, double value) {
    // Far beyond any board in pixels, where hundredths no longer fit a 64-bit count.
    constexpr double kLargest = 1e15;
    // NaN would pass through the clamp, and casting it to an integer is undefined.
    if (!std::isfinite(value))
        value = 0;
    const double hundredths = std::round(std::clamp(value, -kLargest, kLargest) * 100);
    auto count = static_cast<std::int64_t>(hundredths);
    // Tested before the sign is written, so -0.004 gives 0, not -0.
    if (count == 0) {
        out.push_back('0');
        return;
    }
    if (count < 0) {
        out.push_back('-');
        count = -count;
    }
    const std::int64_t whole = count / 100;
    const int fraction = static_cast<int>(count % 100);
    char digits[24];
    char* end = digits + sizeof digits;
    char* start = end;
    // For -0.5, count is 50 and whole is 0, so the result is -.5.
    if (whole > 0)
        for (std::int64_t rest = whole; rest > 0; rest /= 10)
            *--start = static_cast<char>('0' + rest % 10);
    out.append(start, end);
    if (fraction != 0) {
        out.push_back('.');
        out.push_back(static_cast<char>('0' + fraction / 10));
        // A fraction of 5 gives .05, one of 50 just .5.
        if (fraction % 10 != 0)
            out.push_back(static_cast<char>('0' + fraction % 10));
    }
}

} // namespace virlo
