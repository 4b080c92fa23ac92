#include "transform/transformations.hpp"

#include "numeric/invalid_argument.hpp"
#include "transform/detrend.hpp"
#include "transform/difference.hpp"
#include "transform/logarithm.hpp"
#include "transform/smoothing.hpp"
#include "transform/zigzag.hpp"

namespace orlenta {
namespace {

// transformOut: nobs zero-filled points.
RealVector transformOut(std::int32_t nobs) {
  if (nobs < 1) throw InvalidArgument("There is no series to transform");
  RealVector out;
  allocRealVector(out, nobs);
  return out;
}

}  // namespace

RealVector smoothedSeries(const RealVector& workSeries, std::int32_t nobs, std::int32_t order) {
  RealVector out = transformOut(nobs);
  centredSmooth(workSeries, nobs, order, out);
  return out;
}

RealVector zigZagSeries(const RealVector& workSeries, std::int32_t nobs, double percent) {
  RealVector out = transformOut(nobs);
  zigZag(workSeries, nobs, out, percent);
  return out;
}

std::optional<RealVector> detrendedSeries(const RealVector& workSeries, std::int32_t nobs, std::int32_t degree,
                                          MessageSink& messages) {
  RealVector out = transformOut(nobs);
  if (!polynomialDetrend(workSeries, nobs, degree, out, messages)) return std::nullopt;
  return out;
}

RealVector differencedSeries(const RealVector& workSeries, std::int32_t nobs, std::int32_t lag) {
  RealVector out = transformOut(nobs);
  lagDifference(workSeries, nobs, lag, out);
  return out;
}

std::optional<RealVector> loggedSeries(const RealVector& workSeries, std::int32_t nobs, MessageSink& messages) {
  RealVector out = transformOut(nobs);
  if (!logTransform(workSeries, nobs, out, messages)) return std::nullopt;
  return out;
}

}  // namespace orlenta
