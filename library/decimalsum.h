#pragma once
// Adds lengths as the decimals users typed them, not as binary fractions.
//
// A typed length is stored as the double nearest to its decimal text, and
// that text is recovered exactly as the double's shortest round-trip
// decimal. Binary addition of two such doubles rounds each partial result
// to the binary grid, so 8.245 - 3.125 - 5.12 can miss 0 by a unit in the
// last place, and a chain of measurements that closes in its decimals ends
// beside its start point instead of on it. DecimalSum adds the two decimals
// exactly and rounds the sum once to the nearest double: wherever the typed
// decimals close, the result is the very double the start point holds.

// The double nearest to the exact sum of the shortest round-trip decimals
// of a and b (halves to even). Infinities and NaN add as doubles do.
double DecimalSum(double a, double b);
