# Reference for the indicator dialogs' tests: the fixed series of fixed_series.hpp (60 whole
# prices), the rules written out from their definitions in plain loops of doubles (sum() is not
# used: it adds in extended precision), and what GRAPH and GO! must give on it.
#   Rscript tests/app/ui/dialogs/reference/indicator_profits.R
x <- c(102, 99, 97, 99, 99, 99, 98, 95, 96, 95, 94, 94, 92, 94, 97, 97, 94, 95, 97, 95, 92, 94, 95, 95,
       94, 91, 90, 92, 93, 90, 93, 94, 93, 96, 93, 92, 95, 95, 98, 95, 93, 90, 91, 92, 94, 97, 95, 98,
       99, 97, 100, 101, 100, 98, 99, 99, 98, 97, 95, 95)
n <- length(x)

# Simple average of the last L values; the value itself before L values are there.
sma <- function(v, L) {
  out <- v
  for (i in seq_len(n)) if (i >= L) { s <- 0; for (k in (i - L + 1):i) s <- s + v[k]; out[i] <- s / L }
  out
}
# Exponential average with 2 / (L + 1), started at the first value.
ema <- function(v, L) {
  a <- 2 / (L + 1); out <- v
  for (i in 2:n) out[i] <- (1 - a) * out[i - 1] + a * v[i]
  out
}
macdLine <- function(v, f, s) {
  a1 <- 2 / (f + 1); a2 <- 2 / (s + 1); e1 <- v[1]; e2 <- v[1]; out <- numeric(n)
  for (i in 2:n) { e1 <- (1 - a1) * e1 + a1 * v[i]; e2 <- (1 - a2) * e2 + a2 * v[i]; out[i] <- e1 - e2 }
  out
}
# Wilder's RSI of length L from position L; a zero average loss counts as 0.00001.
rsi <- function(v, L) {
  out <- numeric(n); u <- 0; d <- 0
  for (i in 2:L) { u <- u + max(v[i] - v[i - 1], 0); d <- d + max(v[i - 1] - v[i], 0) }
  au <- u / (L - 1); ad <- d / (L - 1); if (ad == 0) ad <- 0.00001
  r <- au / ad; out[L] <- 100 * r / (1 + r)
  if (L < n) for (i in (L + 1):n) {
    au <- ((L - 1) * au + max(v[i] - v[i - 1], 0)) / L
    ad <- ((L - 1) * ad + max(v[i - 1] - v[i], 0)) / L
    if (ad == 0) ad <- 0.00001
    r <- au / ad; out[i] <- 100 * r / (1 + r)
  }
  out
}
# Stop and reverse from position `from`: short on the short signal, then long on the long one,
# each closing the unit held at that price; the position left open is not valued.
trade <- function(short, long, from) {
  pos <- 0; entry <- 0; profit <- 0
  for (i in from:n) {
    if (short[i]) { if (pos == 1) profit <- profit + x[i] - entry; if (pos != -1) { entry <- x[i]; pos <- -1 } }
    if (long[i]) { if (pos == -1) profit <- profit + entry - x[i]; if (pos != 1) { entry <- x[i]; pos <- 1 } }
  }
  profit
}
crossover <- function(a, b, from) trade(a < b, a > b, from)
band <- function(o, top, bottom, from) trade(o > top, o < bottom, from)
# The first combination (loops in the given order) whose profit is strictly the largest.
best <- function(grid, profit) {
  b <- NULL; bp <- -999999
  for (k in seq_len(nrow(grid))) { p <- profit(grid[k, ]); if (p > bp) { bp <- p; b <- grid[k, ] } }
  cat(paste(unlist(b), collapse = ","), "profit", sprintf("%.17g", bp), "\n")
}
grid <- function(...) { g <- expand.grid(rev(list(...))); g[, rev(seq_along(g))] }

cat("MA 10,30 profit", sprintf("%.17g", crossover(sma(x, 10), sma(x, 30), 30)), "\n")
cat("RSI 9,70,30 profit", sprintf("%.17g", band(rsi(x, 9), 70, 30, 9)), "\n")
cat("MACD 10,26,10 profit", sprintf("%.17g", { m <- macdLine(x, 10, 26); crossover(m, ema(m, 10), 2) }), "\n")
cat("MA search 5:25,10:35 best "); best(grid(5:25, 10:35), function(c) crossover(sma(x, c[[1]]), sma(x, c[[2]]), max(c[[1]], c[[2]])))
cat("RSI search 7:18,60:90,10:40 best "); best(grid(7:18, 60:90, 10:40), function(c) band(rsi(x, c[[1]]), c[[2]], c[[3]], c[[1]]))
cat("MACD search 5:20,10:30,7:20 best "); best(grid(5:20, 10:30, 7:20), function(c) { m <- macdLine(x, c[[1]], c[[2]]); crossover(m, ema(m, c[[3]]), 2) })
# The transformations dialog's log, then its difference at lag 1 (0 at the first position), then GRAPH.
y <- c(0, diff(log(x)))
cat("log, difference 1, MA 10,30 profit", sprintf("%.17g", crossover(sma(y, 10), sma(y, 30), 30)), "\n")
