#include "arima/autocorrelation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/arima/test_series.hpp"

namespace orlenta::arima {
namespace {

using testing::readDataColumn;
using testing::toVector;

struct Reference {
  std::string file;
  int column;
  double mean;
  double variance;
  std::vector<double> acf;
  std::vector<double> pacf;
  std::vector<double> q;
};

// R 4.x: acf(y, lag.max = 24), pacf(y, lag.max = 24) and Box.test(y, lag = k, type = "Ljung-Box")
// on the sample series (tests/arima/reference/autocorrelations.R).
const Reference references[] = {
    {"airline-passengers.csv",
     1,
     280.29861111111109,
     14391.917200854701,
     {0.94804734075249186, 0.87557483512535028, 0.80668115549650043, 0.75262541738830802, 0.71376997265196462,
      0.6817336033310043,  0.66290438636844962, 0.65561048432508673, 0.67094832792450476, 0.70271992090907176,
      0.74324018900693312, 0.76039504226255583, 0.71266087040382409, 0.64634227926775334, 0.58592342386344975,
      0.53795519078156195, 0.49974752598517996, 0.46873401291508704, 0.44987066497666162, 0.44162879574604624,
      0.45722375711415864, 0.48248202951443947, 0.51712698838911808, 0.53218983046580204},
     {0.94804734075249175,   -0.22942187411717721, 0.038147780503991209, 0.093785438151740758,  0.073606697894160369,
      0.0077276025905009737, 0.12559713017611701,  0.089951343164266576, 0.23248854220856208,   0.1660512598043562,
      0.17127441974305579,   -0.13543110227801472, -0.5396912419071197,  -0.026610140069522829, 0.090764981938823305,
      0.024955559165498138,  0.032515570006783616, 0.073432640501125315, 0.048442114810551822,  -0.045541680123358567,
      0.045752935204031613,  -0.10017888036129499, 0.052434943588178247, 0.048014127438390099},
     {132.1415385784104,  245.64616027563707, 342.67482585702533, 427.73868355224675, 504.79657040709526,
      575.60185360322589, 643.03859337117001, 709.4844981716717,  779.59123116017793, 857.06863861529223,
      944.39031751109394, 1036.4819072166551, 1117.9917170845054, 1185.5528815580205, 1241.5038178485352,
      1289.037075910725,  1330.3811178512599, 1367.0415634856238, 1401.0808684944429, 1434.1489065727633,
      1469.8817694264135, 1509.9977859731607, 1556.4626194629066, 1606.0838174050002}},
    {"dax-close.csv",
     0,
     2530.6568817204302,
     1176775.2894259891,
     {0.99738410628741492, 0.99491738689246367, 0.99241268512036451, 0.99005744537440032, 0.98747206119902531,
      0.98473827561998195, 0.98206848350186959, 0.97928492065817618, 0.97634987539913343, 0.97329299163067051,
      0.97009246770939672, 0.96673420124706733, 0.96347819224061193, 0.96015641118012107, 0.95682760811370282,
      0.95326328927544135, 0.94970930876522086, 0.94619137923391383, 0.94255237854296625, 0.93886910220512099,
      0.9351371462005339,  0.93148864162805689, 0.92785966320527058, 0.92425812571008215},
     {0.99738410628741492,    0.027240751941057156,  -0.0076987432247011588, 0.026981713554655829,
      -0.043649444514469081,  -0.032554589082177558, 0.010593350218963285,   -0.024582461967356466,
      -0.031738637049559031,  -0.023039474010973705, -0.031604090918008643,  -0.033950045143754479,
      0.019187606258970091,   -0.01140189223927573,  -0.0022473543523021783, -0.040731231464754498,
      -0.0017873006675761022, 0.0071873725277079399, -0.022412031106274863,  -0.0062156416680902325,
      -0.0072543714898441599, 0.01217265374567013,   0.0060923414452570129,  0.0071608699936553249},
     {1853.267533688432,  3698.3719667013443, 5535.1866007382969, 7364.2781243496711, 9184.8102232511301,
      10996.252621705822, 12798.858360505707, 14592.22783334584,  16375.826555197218, 18149.232193062315,
      19911.946683830796, 21663.425224919025, 23404.067406136019, 25133.664299151973, 26852.220131792619,
      28558.921123992852, 30253.839059314403, 31937.13690937484,  33608.419232645967, 35267.566329795656,
      36914.44463699904,  38549.386224390269, 40172.496602794759, 41783.908251602828}},
};

TEST(ComputeAutocorrelations, MatchesRReferences) {
  for (const Reference& ref : references) {
    const RealVector y = toVector(readDataColumn(ref.file, ref.column));
    const auto n = static_cast<std::int32_t>(y.size());
    const std::int32_t lags = 24;
    const Autocorrelations out = autocorrelationsOf(y, n, lags);
    const auto& [mean, variance, acf, pacf] = out;
    EXPECT_NEAR(mean, ref.mean, 1e-9 * std::fabs(ref.mean)) << ref.file;
    EXPECT_NEAR(variance, ref.variance, 1e-9 * ref.variance) << ref.file;
    const std::vector<CorrelogramRow> rows = correlogramRows(n, lags, acf, pacf);
    ASSERT_EQ(rows.size(), 24u);
    for (std::int32_t k = 1; k <= lags; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      EXPECT_NEAR(acf[k], ref.acf[i], 1e-12) << ref.file << " lag " << k;
      EXPECT_NEAR(pacf[k], ref.pacf[i], 1e-9) << ref.file << " lag " << k;
      EXPECT_NEAR(rows[i].qStat, ref.q[i], 1e-9 * ref.q[i]) << ref.file << " lag " << k;
      EXPECT_EQ(rows[i].lag, k);
    }
  }
}

// The order-L Yule-Walker system solved by elimination without pivoting: its last coefficient.
double yuleWalkerLast(const RealVector& acf, std::int32_t order) {
  std::vector<std::vector<double>> r(order + 1, std::vector<double>(order + 1));
  std::vector<double> b(order + 1);
  for (int i = 1; i <= order; ++i) {
    b[i] = acf[i];
    for (int j = 1; j <= order; ++j) r[i][j] = i == j ? 1.0 : acf[std::abs(i - j)];
  }
  for (int i = 1; i < order; ++i) {
    for (int j = i + 1; j <= order; ++j) {
      const double f = r[j][i] / r[i][i];
      for (int c = i + 1; c <= order; ++c) r[j][c] -= f * r[i][c];
      b[j] -= f * b[i];
    }
  }
  return b[order] / r[order][order];
}

TEST(ComputeAutocorrelations, PartialAutocorrelationIsTheLastYuleWalkerCoefficientAtEveryLag) {
  const RealVector y = toVector(readDataColumn("airline-passengers.csv", 1));
  const std::int32_t lags = 40;
  const Autocorrelations out = autocorrelationsOf(y, 144, lags);
  const auto& [mean, variance, acf, pacf] = out;
  for (std::int32_t k = 1; k <= lags; ++k) EXPECT_NEAR(pacf[k], yuleWalkerLast(acf, k), 1e-9) << k;
  EXPECT_EQ(pacf[1], acf[1]);
}

TEST(ComputeAutocorrelations, AllLagsUpToNMinusOne) {
  const RealVector y = toVector({1, 3, 2, 5, 4, 6});
  const Autocorrelations out = autocorrelationsOf(y, 6, 5);
  const auto& [mean, variance, acf, pacf] = out;
  EXPECT_DOUBLE_EQ(mean, 3.5);
  EXPECT_DOUBLE_EQ(variance, 17.5 / 5);
  // lag 5: (1 - 3.5)(6 - 3.5) / 17.5
  EXPECT_DOUBLE_EQ(acf[5], -6.25 / 17.5);
  for (std::int32_t k = 1; k <= 5; ++k) EXPECT_TRUE(std::isfinite(pacf[k])) << k;
}

TEST(CorrelogramRows, StandardErrorsAndColours) {
  const std::int32_t n = 4;
  const RealVector acf = toVector({0.1, -0.2, 0.3});
  const RealVector pacf = toVector({0.98, 0.979, 0.0});  // 1/sqrt(4) = 0.5: ratios 1.96 and 1.958
  const std::vector<CorrelogramRow> rows = correlogramRows(n, 3, acf, pacf);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_DOUBLE_EQ(rows[0].acfStdErr, std::sqrt(3.0) / 4);
  EXPECT_DOUBLE_EQ(rows[1].acfStdErr, std::sqrt((3.0 / 4 + 2 * 0.01) / 4));
  EXPECT_DOUBLE_EQ(rows[2].acfStdErr, std::sqrt((2.0 / 4 + 2 * (0.01 + 0.04)) / 4));
  EXPECT_DOUBLE_EQ(rows[2].qStat, 4 * 6 * (0.01 / 3 + 0.04 / 2 + 0.09 / 1));
  EXPECT_EQ(rows[0].pacfStdErr, 0.5);
  EXPECT_EQ(rows[0].colour, ReportColour::red);  // exactly 1.96 is red
  EXPECT_EQ(rows[1].colour, ReportColour::black);
  EXPECT_EQ(rows[2].colour, ReportColour::black);
  const RealVector big = toVector({0.9});
  EXPECT_EQ(correlogramRows(n, 1, big, toVector({0.0}))[0].colour, ReportColour::red);
}

}  // namespace
}  // namespace orlenta::arima
