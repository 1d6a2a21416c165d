// The binomial coefficient that the builder's and the writer's conversions between the power
// basis and the Bernstein basis both use: one inline copy for the program's files.
#pragma once

// n over k, as a double (the conversions scale control values by it).
inline double Vda_Binomial(int n, int k)
{
    double r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}
