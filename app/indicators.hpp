// One descriptor per indicator rule: its name, parameters with their defaults and search ranges,
// the lines its GRAPH draws, and its graph, search, back-test and walk-forward. The dialogs, the
// chart pictures and the batch tool's options, usage and JSON read them from here, so a rule is
// described once; options a rule gains (its costs, the objective of its search) belong here too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/costed_backtests.hpp"
#include "app/indicator_backtests.hpp"
#include "app/indicator_graphs.hpp"
#include "app/indicator_searches.hpp"
#include "app/series_slots.hpp"
#include "indicators/search_types.hpp"

namespace orlenta::app {

// The rules, in the order of their descriptors.
enum class IndicatorRule { movingAverages, rsi, macd };

// One parameter of a rule, as the dialog's box and the batch tool's option --key hold it.
struct IndicatorParameter {
  std::string_view key;                 // the option without "--" and the JSON key: "first", "length"
  std::string_view metavar;             // the option's value in the usage: "L1"
  std::string_view help;                // the option's help text, before its default
  std::string_view rangeLabel;          // the walk-forward dialog's label of its range: "RSI Length FROM"
  std::string_view what;                // what a refused value is: "the RSI length"
  std::string_view rangeWhat;           // what a refused range is: "the RSI lengths"
  std::optional<std::int32_t> minimum;  // the least value the routines take; none for levels
};

template <class C, std::size_t N>
struct IndicatorDescriptor {
  using Combination = C;
  static constexpr std::size_t parameterCount = N;
  using Ranges = std::array<IntRange, N>;

  IndicatorRule rule;
  std::string_view name;           // "Moving Averages": the back-test report's and walk-forward's name
  std::string_view command;        // the batch tool's command: "movavg"
  std::string_view summary;        // the command's one-line description in the usage
  std::string_view searchSubject;  // what --search finds in the usage: "lengths"
  std::array<IndicatorParameter, N> parameters;
  std::array<std::int32_t C::*, N> members;  // the combination's member of each parameter
  C defaults;                                // what the dialog's boxes hold when it opens
  Ranges searchDefaults;                     // its search ranges, in the parameters' order
  std::span<const Slot> lines;               // the slots GRAPH fills
  bool lowerBand;                            // GRAPH draws them in the chart's lower band

  double (*graph)(Workspace&, const C&, MessageSink&, const text::LocaleSettings&);
  SearchResult<C> (*search)(const Workspace&, const Ranges&, const C& held, MessageSink&, const text::LocaleSettings&,
                            const SearchControl<C>&);
  // The same search maximising an objective, its trades paying the objective's costs.
  SearchResult<C> (*objectiveSearch)(const Workspace&, const Ranges&, const C& held, const SearchObjective&,
                                     MessageSink&, const text::LocaleSettings&, const SearchControl<C>&);
  std::string (*searchText)(const SearchResult<C>&);
  BacktestReport (*backtest)(const Workspace&, const C&, MessageSink&);
  WalkForwardOutcome<C> (*walkForward)(const Workspace&, const Ranges&, const WalkForwardOptions&, MessageSink&,
                                       const WalkForwardControl&);
  // The back-test whose trades pay the costs, and the walk-forward whose searches maximise an objective.
  BacktestReport (*costedBacktest)(const Workspace&, const C&, const TradingCosts&, MessageSink&);
  WalkForwardOutcome<C> (*objectiveWalkForward)(const Workspace&, const Ranges&, const WalkForwardOptions&,
                                                const SearchObjective&, MessageSink&, const WalkForwardControl&);

  [[nodiscard]] std::int32_t value(const C& combination, std::size_t i) const { return combination.*members[i]; }
  [[nodiscard]] C combination(std::span<const std::int32_t, N> values) const {
    C out{};
    for (std::size_t i = 0; i < N; ++i) out.*members[i] = values[i];
    return out;
  }
  // The index of the parameter named `key`, if the rule has one.
  [[nodiscard]] std::optional<std::size_t> parameterIndex(std::string_view key) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (parameters[i].key == key) return i;
    }
    return std::nullopt;
  }
};

inline constexpr Slot movingAverageLines[] = {Slot::XMA1, Slot::XMA2};
inline constexpr Slot rsiLines[] = {Slot::XRSI, Slot::XRSILOW, Slot::XRSIHIGH};
inline constexpr Slot macdLines[] = {Slot::XMACD, Slot::XMACDSIG};

inline constexpr IndicatorDescriptor<MovingAverageLengths, 2> movingAveragesIndicator{
    IndicatorRule::movingAverages,
    "Moving Averages",
    "movavg",
    "Two simple moving averages and the profit of their crossover rule.",
    "lengths",
    {{{"first", "L1", "first (red) average length", "First length FROM", "the first average length",
       "the first average lengths", 1},
      {"second", "L2", "second (blue) average length", "Second length FROM", "the second average length",
       "the second average lengths", 1}}},
    {&MovingAverageLengths::first, &MovingAverageLengths::second},
    {10, 30},
    {{{5, 25}, {10, 35}}},
    movingAverageLines,
    false,
    graphMovingAverages,
    searchMovingAverages,
    searchMovingAverages,
    movingAverageSearchText,
    movingAverageBacktest,
    movingAverageWalkForward,
    movingAverageBacktest,
    movingAverageWalkForward,
};

inline constexpr IndicatorDescriptor<RsiParameters, 3> rsiIndicator{
    IndicatorRule::rsi,
    "RSI",
    "rsi",
    "Relative strength index and the profit of its level rule.",
    "length and levels",
    {{{"length", "L", "RSI length", "RSI Length FROM", "the RSI length", "the RSI lengths", 2},
      {"top", "T", "top level", "Top Level FROM", "the top level", "the top levels", std::nullopt},
      {"bottom", "B", "bottom level", "Bottom Level FROM", "the bottom level", "the bottom levels", std::nullopt}}},
    {&RsiParameters::length, &RsiParameters::top, &RsiParameters::bottom},
    {9, 70, 30},
    {{{7, 18}, {60, 90}, {10, 40}}},
    rsiLines,
    true,
    graphRsi,
    searchRsi,
    searchRsi,
    rsiSearchText,
    rsiBacktest,
    rsiWalkForward,
    rsiBacktest,
    rsiWalkForward,
};

inline constexpr IndicatorDescriptor<MacdLengths, 3> macdIndicator{
    IndicatorRule::macd,
    "MACD",
    "macd",
    "MACD line, its envelope line and the profit of their crossover rule.",
    "lengths",
    {{{"first", "F", "first exponential average length", "First length FROM", "the first average length",
       "the first average lengths", 1},
      {"second", "S", "second exponential average length", "Second length FROM", "the second average length",
       "the second average lengths", 1},
      {"envelope", "E", "envelope average length", "Envelope length FROM", "the envelope length",
       "the envelope lengths", 1}}},
    {&MacdLengths::first, &MacdLengths::second, &MacdLengths::envelope},
    {10, 26, 10},
    {{{5, 20}, {10, 30}, {7, 20}}},
    macdLines,
    true,
    graphMacd,
    searchMacd,
    searchMacd,
    macdSearchText,
    macdBacktest,
    macdWalkForward,
    macdBacktest,
    macdWalkForward,
};

// Every descriptor, in the order of IndicatorRule: the one list a rule is added to.
inline constexpr std::tuple indicatorDescriptors{&movingAveragesIndicator, &rsiIndicator, &macdIndicator};
inline constexpr std::size_t indicatorCount = std::tuple_size_v<decltype(indicatorDescriptors)>;

namespace detail {

template <std::size_t... I>
auto combinationVariant(std::index_sequence<I...>) -> std::variant<typename std::remove_pointer_t<
    std::tuple_element_t<I, std::remove_const_t<decltype(indicatorDescriptors)>>>::Combination...>;

template <class C, std::size_t I = 0>
constexpr std::size_t indexOfCombination() {
  static_assert(I < indicatorCount, "a combination without a descriptor");
  using Descriptor =
      std::remove_pointer_t<std::tuple_element_t<I, std::remove_const_t<decltype(indicatorDescriptors)>>>;
  if constexpr (std::is_same_v<typename Descriptor::Combination, C>) {
    return I;
  } else {
    return indexOfCombination<C, I + 1>();
  }
}

template <std::size_t I, class F>
decltype(auto) withIndicatorAt(std::size_t index, F&& f) {
  if constexpr (I + 1 < indicatorCount) {
    if (index != I) return withIndicatorAt<I + 1>(index, std::forward<F>(f));
  }
  return std::forward<F>(f)(*std::get<I>(indicatorDescriptors));
}

}  // namespace detail

// A combination of any rule's parameters, the alternatives in the rules' order.
using IndicatorCombination = decltype(detail::combinationVariant(std::make_index_sequence<indicatorCount>{}));

// Calls f with every descriptor, in the rules' order.
template <class F>
void forEachIndicator(F&& f) {
  std::apply([&](const auto*... indicator) { (f(*indicator), ...); }, indicatorDescriptors);
}

// f(descriptor) for the rule's descriptor (the first rule's for a value outside the list).
template <class F>
decltype(auto) withIndicator(IndicatorRule rule, F&& f) {
  return detail::withIndicatorAt<0>(static_cast<std::size_t>(rule), std::forward<F>(f));
}

// The descriptor of a combination's rule.
template <class C>
constexpr const auto& indicatorOf() {
  return *std::get<detail::indexOfCombination<C>()>(indicatorDescriptors);
}

// Each descriptor sits at its rule's place in the list.
static_assert(std::get<static_cast<std::size_t>(IndicatorRule::movingAverages)>(indicatorDescriptors)->rule ==
                  IndicatorRule::movingAverages &&
              std::get<static_cast<std::size_t>(IndicatorRule::rsi)>(indicatorDescriptors)->rule ==
                  IndicatorRule::rsi &&
              std::get<static_cast<std::size_t>(IndicatorRule::macd)>(indicatorDescriptors)->rule ==
                  IndicatorRule::macd);

}  // namespace orlenta::app
