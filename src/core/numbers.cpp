/*
 * Converts numbers to text and back, and narrows doubles to smaller types. Going out, floatText
 * has toDecimal split a magnitude into digits and a point position, and layout writes these in
 * plain or exponent form. Coming in, numberValue gathers the characters that count into a compact
 * string and parses that. Bad or extreme input raises no error: it ends as zero or at the nearest
 * limit of the type.
 */
#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace virlo {
namespace {

// Digits and decimal exponent of |value| in scientific form with the given significant digits:
// value = 0.d1d2d3... × 10^pointPos.
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

// significant 0 asks for the shortest digits that give the value back.
template <typename T> Decimal toDecimal(T value, int significant) {
    char buf[64];
    // One digit stands before the point in scientific form, so the precision is one less than the
    // significant digits.
    auto res = significant == 0
                   ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific)
                   : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   significant - 1);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = s.find('e');
    Decimal d;
    for (char c : s.substr(0, e))
        if (c >= '0' && c <= '9')
            d.digits += c;
    int exponent = 0;
    // from_chars takes a "-" but not a "+", so a plus sign is stepped over first.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    // 25 prints as "2.5e+01", which gives digits "25" and pointPos 2, that is 0.25 × 10^2.
    d.pointPos = exponent + 1;
    return d;
}

std::string layout(const Decimal& d, int maxSignificant) {
    const int n = static_cast<int>(d.digits.size());
    std::string out;
    // With 7 digits allowed, 1e-7 has pointPos -6 and stays plain as ".0000001"; 1e-8 has -7 and
    // becomes "1E-08".
    if (d.pointPos > maxSignificant || d.pointPos < -maxSignificant + 1) {
        // Exponent form, read back by numberValue: "1.677722E+07".
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        int exponent = d.pointPos - 1;
        out += exponent < 0 ? "E-" : "E+";
        int mag = std::abs(exponent);
        if (mag < 10)
            out += '0';
        out += std::to_string(mag);
        return out;
    }
    // The three plain layouts: 0.05 (digits "5", pointPos -1) gives ".05" with no zero before the
    // point, 100 (digits "1", pointPos 3) gives "100", and 2.5 gives "2.5".
    if (d.pointPos <= 0) {
        out += '.';
        out.append(static_cast<size_t>(-d.pointPos), '0');
        out += d.digits;
    } else if (d.pointPos >= n) {
        out += d.digits;
        out.append(static_cast<size_t>(d.pointPos - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<size_t>(d.pointPos));
        out += '.';
        out.append(d.digits, static_cast<size_t>(d.pointPos));
    }
    return out;
}

// The first character is the sign's place, a space when the value is not negative. Negative zero
// and NaN both give " 0", and an infinity is written as the largest finite value of its sign.
template <typename T> std::string floatText(T value, int maxSignificant) {
    if (std::isnan(value))
        return " 0";
    if (std::isinf(value))
        value = value > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
    const bool negative = std::signbit(value) && value != 0;
    const T magnitude = std::fabs(value);
    std::string sign = negative ? "-" : " ";
    if (magnitude == 0)
        return " 0";
    // The shortest text that reads back as the same number is what to_chars gives without a
    // precision; when it needs more digits than allowed, the value is rounded to the maximum.
    Decimal chosen = toDecimal(magnitude, 0);
    // Converted again from the value rather than cut, so a carry also moves the point:
    // 0.9999999999999999 at 15 digits becomes digits "1" with pointPos 1, written " 1".
    if (static_cast<int>(chosen.digits.size()) > maxSignificant)
        chosen = toDecimal(magnitude, maxSignificant);
    return sign + layout(chosen, maxSignificant);
}

// Whether a number text that did not fit a double lies above its range (rather than below):
// its decimal magnitude is the exponent plus the place of the first non-zero digit.
bool isTooLarge(std::string_view clean) {
    const size_t e = clean.find('e');
    const std::string_view mantissa = clean.substr(0, e);
    long long magnitude = 0;
    if (e != std::string_view::npos) {
        size_t k = e + 1;
        const bool negative = k < clean.size() && clean[k] == '-';
        if (k < clean.size() && (clean[k] == '-' || clean[k] == '+'))
            ++k;
        // The cap keeps a very long exponent from overflowing; at that size its sign decides the
        // answer for any mantissa of ordinary length.
        for (; k < clean.size(); ++k)
            magnitude = std::min(magnitude * 10 + (clean[k] - '0'), 1000000000LL);
        if (negative)
            magnitude = -magnitude;
    }
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t firstDigit = mantissa.find_first_of("123456789");
    if (firstDigit == std::string_view::npos)
        return false;
    // "1e400" has place 1 and magnitude 401, too large; "0.001e-400" has place -2 and magnitude
    // -402, too small.
    const long long place = firstDigit < point ? static_cast<long long>(point - firstDigit)
                                               : -static_cast<long long>(firstDigit - point - 1);
    return magnitude + place > 0;
}

} // namespace

std::string numberText(int value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string numberText(float value) {
    return floatText(value, 7);
}

std::string numberText(double value) {
    return floatText(value, 15);
}

// Reads the longest number at the start and ignores what follows, so "12px" is 12. Blanks are
// skipped even between digits ("1 2.5" is 12.5), but a carriage return is not a blank and ends the
// number. Text that starts with no number gives 0.
double numberValue(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    std::string clean;
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    auto digits = [&] {
        bool any = false;
        for (skip(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skip()) {
            clean += text[i++];
            any = true;
        }
        return any;
    };
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A leading "+" is dropped because from_chars does not accept one there.
        if (text[i] == '-')
            clean += '-';
        ++i;
    }
    bool mantissa = digits();
    skip();
    if (i < text.size() && text[i] == '.') {
        clean += '.';
        ++i;
        // digits() has to stand first: it consumes the fraction, and the other order would skip it
        // whenever there was a whole part.
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return 0;
    skip();
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        size_t mark = i;
        std::string before = clean;
        clean += 'e';
        ++i;
        skip();
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            clean += text[i++];
        if (!digits()) {
            // An "e" without digits is not part of the number: "5e+" goes back to "5".
            clean = before;
            i = mark;
        }
    }
    double value = 0;
    const char* first = clean.data();
    if (*first == '.' || (clean.size() > 1 && clean[0] == '-' && clean[1] == '.')) {
        clean.insert(clean[0] == '-' ? 1 : 0, "0");
        first = clean.data();
    }
    auto res = std::from_chars(first, clean.data() + clean.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Out of range either way: too large saturates, too small is zero with its sign.
        const bool negative = clean[0] == '-';
        if (!isTooLarge(clean))
            return negative ? -0.0 : 0.0;
        // The largest double, written with 15 digits, rounds up past the range; saturating here
        // brings it back as the same value.
        return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    return value;
}

float narrowToFloat(double value) {
    // NaN is tested first because clamp would let it through. The clamp comes before the cast,
    // since converting a double outside the range of float is undefined.
    if (std::isnan(value))
        return 0;
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

float numberFloat(std::string_view text) {
    return narrowToFloat(numberValue(text));
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// Values past the range stop at its ends, so 40000 gives 32767.
std::int16_t roundToInt16(double value) {
    double r = std::nearbyint(value);
    if (std::isnan(r))
        return 0;
    return static_cast<std::int16_t>(std::clamp(r, -32768.0, 32767.0));
}

std::int32_t roundToInt32(double value) {
    double r = std::nearbyint(value);
    if (std::isnan(r))
        return 0;
    // Both limits are exact as doubles, so the clamped value always fits the cast.
    return static_cast<std::int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

} // namespace virlo
