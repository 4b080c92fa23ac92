# Reference numbers of the estimation and forecast tests (tests/arima/reference_numbers.hpp).
# R's arima with method = "CSS" is the conditional least-squares fit without back-forecasting:
# residuals before the first p are taken as 0, as this system does. This system writes MA
# operators as 1 - theta B, so its MA coefficients are R's with the sign flipped.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(sub("--file=", "", args[grep("--file=", args)]))
data <- file.path(here, "..", "..", "data")
col <- function(file, k = 2) read.csv(file.path(data, file))[[k]]
f <- function(x) sprintf("%.6f", x)

# Australian residents, (0,1,1) without constant: the differenced series as it is (no drift).
fit <- arima(col("australian-residents.csv"), order = c(0, 1, 1), method = "CSS")
cat("austres CSS: theta =", f(-coef(fit)[1]), " rss =", f(sum(residuals(fit)^2)), "\n")

# Log airline passengers, (0,1,1)(0,1,1)_12 without constant.
fit <- arima(log(col("airline-passengers.csv")), order = c(0, 1, 1),
             seasonal = list(order = c(0, 1, 1), period = 12), method = "CSS")
cat("airline CSS: theta =", f(-coef(fit)[1]), " Theta =", f(-coef(fit)[2]),
    " rss =", f(sum(residuals(fit)^2)), "\n")

# US accidental deaths, (0,1,1)(0,1,1)_12 without constant, and 24 forecasts by predict.
deaths <- ts(col("us-accidental-deaths.csv"), frequency = 12)
fit <- arima(deaths, order = c(0, 1, 1), seasonal = list(order = c(0, 1, 1), period = 12), method = "CSS")
cat("deaths CSS: theta =", f(-coef(fit)[1]), " Theta =", f(-coef(fit)[2]),
    " rss =", f(sum(residuals(fit)^2)), "\n")
p <- predict(fit, n.ahead = 24)
cat("deaths predict (CSS fit):", sprintf("%.4f", p$pred), sep = "\n  ")
cat("\n")

# Simulated AR(1) and ARMA(1,1), with a mean; the location tests shift them by a level.
for (name in c("AR1", "ARMA11")) {
  x <- read.csv(file.path(data, "simulated-ar-arma.csv"))[[name]]
  order <- if (name == "AR1") c(1, 0, 0) else c(1, 0, 1)
  for (level in c(0, 1e4, 1e5, 1e8, 1e9)) {
    fit <- arima(x + level, order = order, method = "CSS")
    se <- sqrt(diag(fit$var.coef))
    cat(sprintf("%s level %g: phi = %.6f (se %.6f)", name, level, coef(fit)[1], se[1]))
    if (name == "ARMA11") cat(sprintf(" theta = %.6f (se %.6f)", -coef(fit)[2], se[2]))
    cat(sprintf(" rss = %.6f n.used = %d\n", sum(residuals(fit)^2), fit$nobs))
  }
}

# Lake Huron, ARMA(1,1) with a mean.
fit <- arima(col("lake-huron.csv"), order = c(1, 0, 1), method = "CSS")
cat(sprintf("LakeHuron CSS: phi = %.6f theta = %.6f rss = %.6f\n", coef(fit)[1], -coef(fit)[2],
            sum(residuals(fit)^2)))

# US accidental deaths: the forecasts of the conditional model itself at R's CSS estimates, the
# recursion on the undifferenced series with the conditional residuals (pre-sample residuals 0)
# and no drift: f(t) = y(t-1) + y(t-12) - y(t-13) - theta e(t-1) - Theta e(t-12) + theta Theta e(t-13).
fit <- arima(deaths, order = c(0, 1, 1), seasonal = list(order = c(0, 1, 1), period = 12), method = "CSS")
th <- -coef(fit)[[1]]; Th <- -coef(fit)[[2]]
y <- as.numeric(deaths); e <- as.numeric(residuals(fit)); n <- length(y)
for (h in 1:24) {
  t <- n + h
  y[t] <- y[t - 1] + y[t - 12] - y[t - 13] - th * e[t - 1] - Th * e[t - 12] + th * Th * e[t - 13]
  e[t] <- 0
}
cat("deaths conditional forecasts (CSS fit):", sprintf("%.4f", y[n + 1:24]), sep = "\n  ")
cat("\n")
