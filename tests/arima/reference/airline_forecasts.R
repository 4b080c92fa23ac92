# Reference for the airline forecasts: log passengers, (0,1,1)(0,1,1)_12 at the conditional
# least-squares estimates of this system (no back-forecasting), forecast 12 months from the end
# of the series by R's predict (exact Kalman forecasts, no mean), transformed back with exp.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(sub("--file=", "", args[grep("--file=", args)]))
x <- read.csv(file.path(here, "..", "..", "data", "airline-passengers.csv"))[[2]]
# This system writes MA operators as 1 - theta B, so R's coefficients are these with the sign flipped.
fit <- arima(log(x), order = c(0, 1, 1), seasonal = list(order = c(0, 1, 1), period = 12),
             fixed = c(-0.377573, -0.572847), transform.pars = FALSE)
p <- predict(fit, n.ahead = 12)
cat(sprintf("%.4f", exp(p$pred)), sep = ", ")
cat("\n")
cat(sprintf("%.6f", p$se), sep = ", ")
cat("\n")
