// The lag-text grammar: groups in parentheses, lags separated by commas, blanks ignored.
#include "arima/lag_parser.hpp"

#include <algorithm>
#include <string>

#include "arima/model_error.hpp"
#include "toolkit/text/conversion.hpp"

namespace orlenta::arima {
namespace {

constexpr std::size_t maxTextLength = 255;

[[noreturn]] void refuse(std::string_view boxName, std::string_view reason) {
  std::string message = "Box ";
  message += boxName;
  message += " : ";
  message += reason;
  throw ModelError(message);
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A group must have lags, and a differencing group one nonzero lag.
void checkGroup(const LagFactor& group, LagTextKind kind, std::string_view boxName) {
  if (group.lagCount == 0) refuse(boxName, "every factor needs at least one lag, e.g. (1) or (1,12)");
  if (kind == LagTextKind::differencing) {
    bool anyNonZero = false;
    for (std::int32_t i = 1; i <= group.lagCount; ++i) anyNonZero = anyNonZero || group.lags[i] != 0;
    if (!anyNonZero) refuse(boxName, "a differencing factor needs a lag other than 0");
  }
}

// The next lag of a group that holds `count` lags: 0 only in differencing, and not twice.
void checkLag(const LagFactor& group, std::int32_t count, std::int32_t lag, LagTextKind kind,
              std::string_view boxName) {
  if (lag == 0 && kind == LagTextKind::coefficients) refuse(boxName, "a lag of 0 is not allowed");
  for (std::int32_t i = 1; i <= count; ++i) {
    if (group.lags[i] == lag) refuse(boxName, "a lag is listed twice in one factor");
  }
}

LagList listFor(LagTextKind kind) {
  return kind == LagTextKind::differencing ? makeDifferencingLagList() : makeCoefficientLagList();
}

}  // namespace

std::int32_t parseLagList(std::string_view text, LagList& list, LagTextKind kind, std::string_view boxName) {
  text = text.substr(0, std::min(text.size(), maxTextLength));
  const std::int64_t groupRoom = list.size();
  std::int32_t groupCount = 0;
  std::int32_t runningCount = 0;
  bool inGroup = false;
  bool inNumber = false;
  bool afterGroup = false;  // a ")" was read: only blanks or "(" may follow
  std::string number;

  // Stores the number just read as the next lag of the current group.
  const auto storeLag = [&] {
    LagFactor& group = list[groupCount];
    if (runningCount + 1 > group.lags.size()) {
      refuse(boxName, "too many lags in one factor (at most " + std::to_string(group.lags.size()) + ")");
    }
    const std::int32_t lag = text::strToInt(number);
    checkLag(group, runningCount, lag, kind, boxName);
    ++runningCount;
    group.lags[runningCount] = lag;
  };

  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const char ch = text[pos];
    if ((groupCount == 0 && (isDigit(ch) || ch == ',' || ch == ')')) || (afterGroup && ch != ' ' && ch != '(')) {
      refuse(boxName, "every lag must be entered within parenthesis, e.g. (1)(12)");
    }
    if (pos + 1 == text.size() && ch != ')') break;
    if (ch == ' ') continue;
    if (ch == '(') {
      if (inGroup) break;
      if (groupCount + 1 > groupRoom) {
        refuse(boxName, "too many factors (at most " + std::to_string(groupRoom) + ")");
      }
      ++groupCount;
      afterGroup = false;
      list[groupCount].lagCount = 0;
      runningCount = 0;
      inGroup = true;
      inNumber = false;
    } else if (isDigit(ch)) {
      if (inNumber) {
        number += ch;
      } else {
        number.assign(1, ch);
        inNumber = true;
      }
    } else if (ch == ',') {
      if (!inNumber) break;
      storeLag();
      inNumber = false;
      inGroup = true;
    } else if (ch == ')') {
      if (inNumber) {
        storeLag();
        list[groupCount].lagCount = runningCount;
        inNumber = false;
        inGroup = false;
      }
      runningCount = 0;
      afterGroup = true;
    } else {
      break;
    }
  }
  for (std::int32_t k = 1; k <= groupCount; ++k) checkGroup(list[k], kind, boxName);
  return groupCount;
}

LagGroups parseLagGroups(std::string_view text, LagTextKind kind, std::string_view boxName) {
  LagList list = listFor(kind);
  const std::int32_t count = parseLagList(text, list, kind, boxName);
  LagGroups groups(static_cast<std::size_t>(count));
  for (std::int32_t k = 1; k <= count; ++k) {
    for (std::int32_t i = 1; i <= list[k].lagCount; ++i)
      groups[static_cast<std::size_t>(k - 1)].push_back(list[k].lags[i]);
  }
  return groups;
}

std::int32_t fillLagList(const LagGroups& groups, LagList& list, LagTextKind kind, std::string_view boxName) {
  if (static_cast<std::int64_t>(groups.size()) > list.size()) {
    refuse(boxName, "too many factors (at most " + std::to_string(list.size()) + ")");
  }
  std::int32_t groupCount = 0;
  for (const std::vector<std::int32_t>& lags : groups) {
    LagFactor& group = list[++groupCount];
    group.lagCount = 0;
    if (static_cast<std::int64_t>(lags.size()) > group.lags.size()) {
      refuse(boxName, "too many lags in one factor (at most " + std::to_string(group.lags.size()) + ")");
    }
    for (const std::int32_t lag : lags) {
      if (lag < 0) refuse(boxName, "a lag must not be negative");
      checkLag(group, group.lagCount, lag, kind, boxName);
      group.lags[++group.lagCount] = lag;
    }
    checkGroup(group, kind, boxName);
  }
  return groupCount;
}

}  // namespace orlenta::arima
