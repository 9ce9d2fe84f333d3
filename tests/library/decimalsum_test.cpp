// Lengths add as the decimals users typed: every sum is the double nearest
// to the exact decimal sum, so chains that close in their decimals close
// on the very double they started from.

#include "library/decimalsum.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace
{

using Wide = __int128;

// A decimal m * 10^e with its mantissa exact in 128 bits.
struct ExactDecimal {
    Wide Mantissa = 0;
    int Exponent = 0;
};

std::string WideText(Wide v)
{
    const bool negative = v < 0;
    if (negative)
        v = -v;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return (negative ? "-" : "") + digits;
}

// The double nearest to d, read by the standard library's correctly
// rounded reader.
double Nearest(const ExactDecimal& d)
{
    const std::string text = WideText(d.Mantissa) + "e" + std::to_string(d.Exponent);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The shortest decimal that reads back as v, as the standard library
// writes it, taken apart into an exact mantissa and exponent.
ExactDecimal ShortestOf(double v)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific);
    const std::string s(text, written.ptr);
    const size_t e = s.find('e');
    ExactDecimal d;
    int digits = 0;
    for (size_t i = 0; i < e; ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            d.Mantissa = d.Mantissa * 10 + (s[i] - '0');
            ++digits;
        }
    }
    if (s[0] == '-')
        d.Mantissa = -d.Mantissa;
    d.Exponent = std::stoi(s.substr(e + 1)) - digits + 1;
    return d;
}

Wide PowerOfTen(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// a + b exactly, when aligning them stays within 128 bits.
bool ExactSum(const ExactDecimal& a, const ExactDecimal& b, ExactDecimal& sum)
{
    const int exponent = std::min(a.Exponent, b.Exponent);
    if (std::max(a.Exponent, b.Exponent) - exponent > 20)
        return false;
    sum.Mantissa = a.Mantissa * PowerOfTen(a.Exponent - exponent) +
                   b.Mantissa * PowerOfTen(b.Exponent - exponent);
    sum.Exponent = exponent;
    return true;
}

// A length in thousandths, as a surveyor types it to three decimals.
double Thousandths(int64_t k)
{
    return Nearest({k, -3});
}

TEST(DecimalSum, TheMeasuredRoomFromSiteClosesOnItsCorner)
{
    // Right 8.245, Left 3.125, Left 5.12; Down 6.1, Down 2.5, Up 8.6.
    double x = 0;
    for (const double leg : {8.245, -3.125, -5.12})
        x = DecimalSum(x, leg);
    double y = 0;
    for (const double leg : {6.1, 2.5, -8.6})
        y = DecimalSum(y, leg);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    // Binary addition misses the corner by a unit in the last place.
    EXPECT_NE(0.0 + 8.245 - 3.125 - 5.12, 0.0);

    // A jump of 5.955 / 4.7 from (2.3, 1.4) lands on the corner (8.255, 6.1).
    EXPECT_EQ(DecimalSum(2.3, 5.955), 8.255);
    EXPECT_EQ(DecimalSum(1.4, 4.7), 6.1);
    EXPECT_NE(2.3 + 5.955, 8.255);
    EXPECT_EQ(DecimalSum(0.1, 0.2), 0.3);
}

TEST(DecimalSum, ZerosInfinitiesAndNaNAddAsDoubles)
{
    EXPECT_EQ(DecimalSum(4.25, 0), 4.25);
    EXPECT_EQ(DecimalSum(0, -4.25), -4.25);
    EXPECT_EQ(DecimalSum(-4.25, 4.25), 0.0);
    EXPECT_FALSE(std::signbit(DecimalSum(-4.25, 4.25)));
    EXPECT_TRUE(std::isnan(DecimalSum(std::nan(""), 1)));
    EXPECT_EQ(DecimalSum(std::numeric_limits<double>::infinity(), -1e300),
              std::numeric_limits<double>::infinity());
    // Tiny and huge operands far apart still sum exactly before rounding.
    EXPECT_EQ(DecimalSum(1e300, 1e-300), 1e300);
    EXPECT_EQ(DecimalSum(5e-324, 5e-324), 1e-323);
    EXPECT_EQ(DecimalSum(1.7976931348623157e308, 1.7976931348623157e308),
              std::numeric_limits<double>::infinity());
}

TEST(DecimalSum, EveryRandomClosedChainEndsOnItsStartPoint)
{
    std::mt19937_64 random(20261212);
    std::uniform_int_distribution<int> legCount(2, 8);
    std::uniform_int_distribution<int64_t> magnitude(1, 99'999'999); // 0.001 .. 99,999.999
    std::uniform_int_distribution<int64_t> start(-1'000'000'000, 1'000'000'000);
    std::bernoulli_distribution negative(0.5);
    int binaryMisses = 0;
    for (int chain = 0; chain < 100'000; ++chain) {
        const int n = legCount(random);
        std::vector<int64_t> legs;
        int64_t closing = 0;
        do {
            legs.clear();
            int64_t sum = 0;
            for (int i = 0; i < n - 1; ++i) {
                const int64_t leg = negative(random) ? -magnitude(random) : magnitude(random);
                legs.push_back(leg);
                sum += leg;
            }
            closing = -sum;
        } while (closing == 0 || std::llabs(closing) > 99'999'999);
        legs.push_back(closing);

        int64_t exact = start(random);
        const double from = Thousandths(exact);
        double at = from;
        double binary = from;
        for (const int64_t leg : legs) {
            exact += leg;
            at = DecimalSum(at, Thousandths(leg));
            binary += Thousandths(leg);
            ASSERT_EQ(at, Thousandths(exact))
                << "chain " << chain << " at " << WideText(exact) << " thousandths";
        }
        ASSERT_EQ(at, from) << "chain " << chain;
        binaryMisses += binary != from ? 1 : 0;
    }
    // The chains are ones that binary addition often fails to close.
    EXPECT_GT(binaryMisses, 10'000);
}

TEST(DecimalSum, EverySumIsTheDoubleNearestToTheExactSumOfTheShortestDecimals)
{
    std::mt19937_64 random(1212);
    std::uniform_int_distribution<int> digitCount(1, 15);
    std::uniform_int_distribution<int> exponent(-12, 8);
    std::bernoulli_distribution negative(0.5);
    std::uniform_real_distribution<double> logMagnitude(-4, 12);
    int checked = 0;
    for (int i = 0; i < 200'000; ++i) {
        double a = 0;
        double b = 0;
        if (i % 2 == 0) {
            // Typed decimals of up to 15 digits at any scale.
            const auto typed = [&] {
                std::uniform_int_distribution<int64_t> mantissa(
                    1, static_cast<int64_t>(PowerOfTen(digitCount(random))) - 1);
                const int64_t m = mantissa(random);
                return Nearest({negative(random) ? -m : m, exponent(random)});
            };
            a = typed();
            b = typed();
        } else {
            // Any double, such as a length worked out from a direction.
            a = std::pow(10.0, logMagnitude(random)) * (negative(random) ? -1 : 1);
            b = std::pow(10.0, logMagnitude(random)) * (negative(random) ? -1 : 1);
        }
        ExactDecimal sum;
        if (!ExactSum(ShortestOf(a), ShortestOf(b), sum))
            continue;
        ++checked;
        ASSERT_EQ(DecimalSum(a, b), Nearest(sum)) << std::hexfloat << a << " + " << b << " = "
                                                  << WideText(sum.Mantissa) << "e" << sum.Exponent;
    }
    EXPECT_GT(checked, 150'000);
}

} // namespace
