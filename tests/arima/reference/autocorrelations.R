# Reference autocorrelations, partial autocorrelations and Ljung-Box Q (lags 1..24) of the two
# sample series, printed as C++ initialiser lists for autocorrelation_test.cpp.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(sub("--file=", "", args[grep("--file=", args)]))
data <- file.path(here, "..", "..", "data")
series <- list(airline = read.csv(file.path(data, "airline-passengers.csv"))[[2]],
               dax = read.csv(file.path(data, "dax-close.csv"))[[1]])
lags <- 24
for (name in names(series)) {
  y <- series[[name]]
  r <- acf(y, lag.max = lags, plot = FALSE)$acf[-1]
  p <- pacf(y, lag.max = lags, plot = FALSE)$acf[, 1, 1]
  q <- sapply(1:lags, function(k) Box.test(y, lag = k, type = "Ljung-Box")$statistic)
  cat(sprintf("// %s: n = %d, mean = %.17g, variance = %.17g\n", name, length(y), mean(y), var(y)))
  cat(sprintf("%s acf {%s}\n", name, paste(sprintf("%.17g", r), collapse = ", ")))
  cat(sprintf("%s pacf {%s}\n", name, paste(sprintf("%.17g", p), collapse = ", ")))
  cat(sprintf("%s q {%s}\n", name, paste(sprintf("%.17g", q), collapse = ", ")))
}
