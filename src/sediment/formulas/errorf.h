// Special functions of the transport formulas: the error function (as the regularized
// incomplete gamma function P(1/2, x^2)), ln Gamma and a relative equality test.
#pragma once

namespace corvala {

// erf(X) in single precision: series for X^2 < 1.5, continued fraction above.
float ERRORF(float X);

// ln Gamma(X) by the six-term Lanczos series; X <= 0 stops the run. Kept for completeness:
// ERRORF carries the same computation for Gamma(1/2) inside itself.
float LNOFGAMMA(float X);

// True when |A - B| <= eps |A| (2.2250739e-35 in place of eps |A| when that is 0).
bool EQUALS(float A, float B);

}  // namespace corvala
