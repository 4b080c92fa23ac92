// Reading lag texts such as "(1)(12)" or "(1,12)" into a lag list.
#pragma once

#include <cstdint>
#include <string_view>

#include "arima/model.hpp"
#include "arima/model_definition.hpp"

namespace orlenta::arima {

// AR and MA groups refuse a lag of 0; differencing groups skip it (but a group must keep one
// nonzero lag).
enum class LagTextKind { coefficients, differencing };

// Parses up to the first 255 characters of text into list and returns the number of groups.
// Groups found before a malformed character are used (the rest of the text is ignored), but a
// text the list cannot hold or the grammar does not allow throws ModelError naming boxName
// before anything is written out of the list's room: more groups than list.size(), more lags
// in a group than its lags' room, a number, "," or ")" before the first "(" or after a ")" (only blanks and "(" may
// follow one), a group without lags ("()", "(1,)", a group cut short by the end of the text or a bad character), an
// AR/MA lag of 0, a differencing group of zero lags only, a lag listed twice in a group. A lag that does not fit in 32
// bits throws orlenta::text::ConversionError. Fills lagCount and lags of the groups found; coefs and degree are not
// touched.
std::int32_t parseLagList(std::string_view text, LagList& list, LagTextKind kind, std::string_view boxName);

// The groups of a lag text, parsed by parseLagList into a list of the kind's room (3 groups of 5
// lags for differencing, 5 groups of 12 for coefficients), with its refusals.
LagGroups parseLagGroups(std::string_view text, LagTextKind kind, std::string_view boxName);

// Writes the groups into list as parseLagList writes the groups of a text, and returns their
// number. Refuses, throwing ModelError naming boxName before a lag is written out of the list's
// room, what the lag texts cannot say: more groups than list.size(), more lags in a group than its
// lags' room, a negative lag, an AR/MA lag of 0, a lag listed twice in a group, a group without
// lags, a differencing group of zero lags only.
std::int32_t fillLagList(const LagGroups& groups, LagList& list, LagTextKind kind, std::string_view boxName);

}  // namespace orlenta::arima
