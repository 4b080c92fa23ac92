// Small demo of the numeric kernel: fits a straight-line trend to the second column of a CSV.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/linear_algebra.hpp"

namespace {

class StderrMessages final : public orlenta::MessageSink {
 public:
  void showMessage(std::string_view text) override { std::cerr << text << '\n'; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: orlenta-demo FILE.csv\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot open " << argv[1] << '\n';
    return 1;
  }
  std::vector<double> ys;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    const auto comma = line.rfind(',');
    try {
      ys.push_back(std::stod(line.substr(comma == std::string::npos ? 0 : comma + 1)));
    } catch (const std::exception&) {
      std::cerr << "not a number: " << line << '\n';
      return 1;
    }
  }
  const auto n = static_cast<std::int32_t>(ys.size());
  if (n < 2) {
    std::cerr << "need at least two values\n";
    return 1;
  }
  orlenta::RealMatrix x;
  orlenta::RealVector y, beta, fitted;
  orlenta::allocRealMatrix(x, n, 2);
  orlenta::allocRealVector(y, n);
  orlenta::allocRealVector(beta, 2);
  orlenta::allocRealVector(fitted, n);
  for (std::int32_t t = 1; t <= n; ++t) {
    x(t, 1) = 1.0;
    x(t, 2) = t;
    y[t] = ys[static_cast<std::size_t>(t - 1)];
  }
  StderrMessages messages;
  if (orlenta::leastSquares(x, y, beta, fitted, n, 2, messages) != 0) return 1;
  std::printf("%d observations; trend = %.6f + %.6f * t\n", n, beta[1], beta[2]);
  return 0;
}
