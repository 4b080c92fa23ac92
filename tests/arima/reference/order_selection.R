# Reference for the order selection: the 64 models (p, 1, q)(P, 1, Q)[12], p, q <= 3, P, Q <= 1,
# fitted to the log airline series by R's arima with method "CSS" (no mean: R drops it when the
# model differences), then ranked by
#   AIC = n log(RSS / n) + 2k,  BIC = n log(RSS / n) + k log(n),
# n = the residuals in the conditional sum of squares (R's nobs less the p + 12P positions the AR
# recursion conditions on), k = p + q + P + Q.
# Also auto.arima's exhaustive choice with method "CSS", whose criterion counts the variance as
# a parameter and every model's n as the differenced length.
# Run: Rscript order_selection.R [LONG_SERIES.csv] > order_selection.txt
# The optional file (one column with a heading) times auto.arima on a long series; the figures in
# order_selection.txt used the 10,000 values of monthlySeries in bench/arima/order_selection_bench.cpp.
# R 4.2.2 and forecast 8.20 from Debian 12 (r-base-core, r-cran-forecast).
suppressMessages(library(forecast))
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(sub("--file=", "", args[grep("--file=", args)]))
extra <- commandArgs(trailingOnly = TRUE)
y <- log(read.csv(file.path(here, "..", "..", "data", "airline-passengers.csv"))[[2]])

outside <- function(coefs) {  # operator 1 - sum coefs B^k has every root outside the unit circle
  if (length(coefs) == 0 || all(coefs == 0)) return(TRUE)
  all(Mod(polyroot(c(1, -coefs))) > 1)
}
rows <- list()
for (p in 0:3) for (q in 0:3) for (P in 0:1) for (Q in 0:1) {
  fit <- arima(y, order = c(p, 1, q), seasonal = list(order = c(P, 1, Q), period = 12), method = "CSS")
  n <- fit$nobs - p - 12 * P  # fit$nobs counts the positions the AR recursion conditions on too
  e <- tail(residuals(fit), n)
  rss <- sum(e^2)
  k <- p + q + P + Q
  cf <- coef(fit)
  ar <- if (p > 0) cf[paste0("ar", 1:p)] else numeric(0)
  ma <- if (q > 0) -cf[paste0("ma", 1:q)] else numeric(0)  # this system writes MA as 1 - theta B
  sar <- if (P > 0) cf["sar1"] else numeric(0)
  sma <- if (Q > 0) -cf["sma1"] else numeric(0)
  K <- min(24, n %/% 4)
  lb <- Box.test(e, lag = K, type = "Ljung-Box", fitdf = k)
  rows[[length(rows) + 1]] <- data.frame(p = p, q = q, P = P, Q = Q, code = fit$code, n = n, k = k, rss = rss,
    aic = n * log(rss / n) + 2 * k, bic = n * log(rss / n) + k * log(n), lbq = unname(lb$statistic),
    lbp = if (K > k) lb$p.value else NA, stationary = outside(ar) && outside(sar),
    invertible = outside(ma) && outside(sma))
}
grid <- do.call(rbind, rows)
options(width = 200)
cat("All 64 models in grid order (p, q, P, Q):\n")
print(format(grid, digits = 8), row.names = FALSE)
ok <- grid[grid$code == 0 & grid$stationary & grid$invertible, ]
cat("\nTop 5 by AIC:\n"); print(head(ok[order(ok$aic), c("p", "q", "P", "Q", "aic", "bic")], 5), digits = 8)
cat("\nTop 5 by BIC:\n"); print(head(ok[order(ok$bic), c("p", "q", "P", "Q", "aic", "bic")], 5), digits = 8)

select <- function(series) auto.arima(series, d = 1, D = 1, max.p = 3, max.q = 3, max.P = 1, max.Q = 1,
  max.order = 8, stepwise = FALSE, approximation = FALSE, method = "CSS", ic = "aic", allowdrift = FALSE,
  parallel = FALSE)
auto <- select(ts(y, frequency = 12))
cat("\nauto.arima (CSS, exhaustive, AIC):", format(auto$arma[c(1, 2, 3, 4)]), " aic", format(auto$aic, digits = 8), "\n")

reps <- 10
t <- system.time(for (r in 1:reps) for (p in 0:3) for (q in 0:3) for (P in 0:1) for (Q in 0:1)
  arima(y, order = c(p, 1, q), seasonal = list(order = c(P, 1, Q), period = 12), method = "CSS"))
cat(sprintf("R arima CSS over the 64 models, one after another: %.3f s\n", t[["elapsed"]] / reps))
t <- system.time(for (r in 1:reps) select(ts(y, frequency = 12)))
cat(sprintf("auto.arima on the airline series: %.3f s\n", t[["elapsed"]] / reps))
if (length(extra) > 0) {
  long <- ts(read.csv(extra[1])[[1]], frequency = 12)
  t <- system.time(a <- select(long))
  cat(sprintf("auto.arima on %d points: %.2f s, choice %s\n", length(long), t[["elapsed"]],
              paste(a$arma[1:4], collapse = " ")))
}
