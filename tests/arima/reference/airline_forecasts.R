# Reference for the airline forecasts: log passengers, (0,1,1)(0,1,1)_12 without constant fitted
# by conditional least squares (method = "CSS"), 12 months from the end of the series by R's
# predict (exact Kalman forecasts, no drift), transformed back with exp; and the forecast
# standard errors on the log scale.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(sub("--file=", "", args[grep("--file=", args)]))
x <- read.csv(file.path(here, "..", "..", "data", "airline-passengers.csv"))[[2]]
fit <- arima(log(x), order = c(0, 1, 1), seasonal = list(order = c(0, 1, 1), period = 12), method = "CSS")
p <- predict(fit, n.ahead = 12)
cat(sprintf("%.4f", exp(p$pred)), sep = ", ")
cat("\n")
cat(sprintf("%.6f", p$se), sep = ", ")
cat("\n")
