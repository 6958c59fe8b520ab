#pragma once
// Small operations on single floats: angle normalisation and decimal rounding.

namespace FloatExtensions {

// ((value mod 360) + 360) mod 360 with the remainder keeping the dividend's sign: [0, 360).
float ToAngle(float value);

// Calc::round computed in double and returned as float: `num` decimals, ties to the even
// neighbour of the scaled double (2.5f → 2 with num 0, 0.125f → 0.12). The float is widened
// exactly first, so a float just below a decimal tie (1.005f is 1.00499999…) rounds down.
float Round(float f, int num = 2);

}  // namespace FloatExtensions
