// Creation of the parameter table, the lag lists and a fresh model record.
#include "arima/model.hpp"

namespace orlenta::arima {

void allocParamTable(ParamTable& table, std::int64_t n) { allocRecordArray(table, n); }

void allocLagList(LagList& list, std::int64_t n) { allocRecordArray(list, n); }

LagList makeLagList(std::int32_t factors, std::int32_t lagRoom) {
  LagList list;
  allocLagList(list, factors);
  for (std::int32_t k = 1; k <= factors; ++k) {
    LagFactor& factor = list[k];
    allocIntVector(factor.lags, lagRoom);
    allocRealVector(factor.coefs, coefCapacity);
    factor.lagCount = 0;
    factor.degree = 0;
  }
  return list;
}

ArimaModel makeArimaModel(const RealVector& y, std::int32_t n) {
  ArimaModel model;
  if (n >= 1) {
    allocRealVector(model.source, n);
    copyVector(model.source, y, 1, n);
  }
  model.obsCount = n;
  return model;
}

}  // namespace orlenta::arima
