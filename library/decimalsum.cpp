#include "library/decimalsum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace
{

// A finite double's shortest round-trip decimal as a sign, its digits and
// the power of ten of the last digit:
// value = (Negative ? -1 : 1) * Digits * 10^Exponent.
struct Decimal {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

Decimal ShortestDecimal(double v)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific);
    // "-d.ddde+XX": the digits around the point, then the first digit's power.
    const char* p = text;
    Decimal d;
    if (*p == '-') {
        d.Negative = true;
        ++p;
    }
    const char* e = std::find(p, static_cast<const char*>(written.ptr), 'e');
    for (const char* c = p; c != e; ++c)
        if (*c != '.')
            d.Digits.push_back(*c);
    const char* power = e + 1;
    if (*power == '+')
        ++power; // from_chars takes no plus sign
    int firstDigitPower = 0;
    std::from_chars(power, written.ptr, firstDigitPower);
    d.Exponent = firstDigitPower - static_cast<int>(d.Digits.size()) + 1;
    return d;
}

// d's digits written with the last one at 10^exponent (exponent <= d.Exponent).
std::string DigitsAt(const Decimal& d, int exponent)
{
    return d.Digits + std::string(static_cast<size_t>(d.Exponent - exponent), '0');
}

// Compares two digit strings without leading zeros as whole numbers.
int CompareMagnitudes(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

std::string AddMagnitudes(const std::string& a, const std::string& b)
{
    std::string sum;
    int carry = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        int digit = carry;
        if (i < a.size())
            digit += a[a.size() - 1 - i] - '0';
        if (i < b.size())
            digit += b[b.size() - 1 - i] - '0';
        sum.push_back(static_cast<char>('0' + digit % 10));
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

// larger - smaller, digit strings with larger > smaller.
std::string SubtractMagnitudes(const std::string& larger, const std::string& smaller)
{
    std::string difference;
    int borrow = 0;
    for (size_t i = 0; i < larger.size(); ++i) {
        int digit = larger[larger.size() - 1 - i] - '0' - borrow;
        if (i < smaller.size())
            digit -= smaller[smaller.size() - 1 - i] - '0';
        borrow = digit < 0 ? 1 : 0;
        difference.push_back(static_cast<char>('0' + digit + 10 * borrow));
    }
    while (difference.size() > 1 && difference.back() == '0')
        difference.pop_back();
    std::reverse(difference.begin(), difference.end());
    return difference;
}

} // namespace

double DecimalSum(double a, double b)
{
    // Adding 0 is exact in binary too, and keeps IEEE's signs of zero.
    if (!std::isfinite(a) || !std::isfinite(b) || a == 0 || b == 0)
        return a + b;
    const Decimal x = ShortestDecimal(a);
    const Decimal y = ShortestDecimal(b);
    const int exponent = std::min(x.Exponent, y.Exponent);
    const std::string xDigits = DigitsAt(x, exponent);
    const std::string yDigits = DigitsAt(y, exponent);

    bool negative = x.Negative;
    std::string digits;
    if (x.Negative == y.Negative) {
        digits = AddMagnitudes(xDigits, yDigits);
    } else {
        const int order = CompareMagnitudes(xDigits, yDigits);
        if (order == 0)
            return 0.0;
        digits =
            order > 0 ? SubtractMagnitudes(xDigits, yDigits) : SubtractMagnitudes(yDigits, xDigits);
        negative = order > 0 ? x.Negative : y.Negative;
    }
    // The exact sum as text, read back once with correct rounding. Beyond
    // the doubles' range (no length comes near it) the binary sum serves.
    const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
    double sum = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), sum);
    if (error != std::errc())
        return a + b;
    return sum;
}
