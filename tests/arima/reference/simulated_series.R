# Writes the two simulated series of the location tests (100 values each, rounded to 6 decimals
# so that the stored file is the series R fits): an AR(1) with phi = 0.6 and an ARMA(1,1) with
# phi = 0.7, theta = -0.5 in the 1 - theta B convention (R's ma = 0.5), unit innovations.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(sub("--file=", "", args[grep("--file=", args)]))
data <- file.path(here, "..", "..", "data")
set.seed(20240614)
ar1 <- round(as.numeric(arima.sim(list(ar = 0.6), n = 100)), 6)
arma11 <- round(as.numeric(arima.sim(list(ar = 0.7, ma = 0.5), n = 100)), 6)
write.csv(data.frame(Index = 1:100, AR1 = sprintf("%.6f", ar1), ARMA11 = sprintf("%.6f", arma11)),
          file.path(data, "simulated-ar-arma.csv"), row.names = FALSE, quote = FALSE)
# The random walk of the batch tool's selection test (tests/cli/data/random_walk.csv), written by:
#   set.seed(1); x <- cumsum(rnorm(100))
#   write.table(round(x, 6), "tests/cli/data/random_walk.csv", row.names = FALSE, col.names = FALSE)
