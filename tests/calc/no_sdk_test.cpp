// Stands in for the Calc bridge's tests when the office's SDK was not found at configure time.
#include <gtest/gtest.h>

TEST(CalcBridge, NeedsLibreOffice) {
  GTEST_SKIP() << "The Calc bridge was not built: the LibreOffice SDK was not found when configuring "
                  "(bash scripts/install-calc-deps.sh installs LibreOffice and its SDK)";
}
