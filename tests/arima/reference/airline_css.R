# Reference for the airline fit: log passengers, differenced at lags 1 and 12 (as they are:
# no constant means no drift), MA (1)(12), conditional sum of squares started at zero residuals.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(sub("--file=", "", args[grep("--file=", args)]))
x <- read.csv(file.path(here, "..", "..", "data", "airline-passengers.csv"))[[2]]
z <- diff(diff(log(x), lag = 1), lag = 12)
fit <- arima(z, order = c(0, 0, 1), seasonal = list(order = c(0, 0, 1), period = 12),
             include.mean = FALSE, method = "CSS")
# This system writes MA operators as 1 - theta B, so its coefficients are R's with the sign flipped.
cat(sprintf("theta = %.6f  Theta = %.6f\n", -coef(fit)[1], -coef(fit)[2]))
cat(sprintf("rss = %.6f over %d residuals\n", sum(residuals(fit)^2), length(z)))
ml <- arima(log(x), order = c(0, 1, 1), seasonal = list(order = c(0, 1, 1), period = 12))
cat(sprintf("exact likelihood: theta = %.4f  Theta = %.4f\n", -coef(ml)[1], -coef(ml)[2]))
n <- 1000
t <- system.time(for (i in 1:n) arima(z, order = c(0, 0, 1), seasonal = list(order = c(0, 0, 1), period = 12),
                                      include.mean = FALSE, method = "CSS"))
cat(sprintf("R arima CSS: %.3f ms per fit (%d fits)\n", 1000 * t[["elapsed"]] / n, n))
