# Time of R's arima (conditional least squares, as the order selection fits) over the default grid
# of the selection benchmark: the log airline series, differencing (1)(12), no constant, AR and MA
# orders 0..3, seasonal AR and MA 0..1 (period 12): 64 models, one after the other.
# Run: Rscript bench/arima/selection_timing.R  (prints the median of 5 runs in seconds)
y <- log(AirPassengers)
grid <- expand.grid(p = 0:3, q = 0:3, P = 0:1, Q = 0:1)
once <- function() {
  for (i in seq_len(nrow(grid))) {
    g <- grid[i, ]
    try(arima(y, order = c(g$p, 1, g$q), seasonal = list(order = c(g$P, 1, g$Q), period = 12),
              method = "CSS"), silent = TRUE)
  }
}
times <- replicate(5, system.time(once())[["elapsed"]])
cat(sprintf("R arima CSS, 64 models: median %.3f s (runs: %s)\n", median(times),
            paste(sprintf("%.3f", times), collapse = " ")))
