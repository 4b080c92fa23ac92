# R's conditional least squares on the grids of selection_grids.sh: every model fitted by
# arima(method = "CSS") with a tight optimiser (BFGS, reltol 1e-14, up to 10,000 iterations) from
# R's own start and from our estimates. R's best fit is the one with the lower sum of squares among
# those a selection may rank (rankable, below); when neither is rankable, the lower of the two.
# rssLowest is the lower of both whatever they are (R's optimiser is unconstrained: its lowest can
# lie beyond the unit circle, where the model is excluded, not ranked).
# RSS = the sum of the squared CSS residuals (R sets the n.cond conditioning ones to 0),
# n = R's nobs less the p + 12P positions the AR part conditions on, k = p + q + P + Q (+ 1 with a
# mean), AIC = n log(RSS / n) + 2 (k + 1). A fit is rankable when optim's code is 0 and its AR and
# MA operators have every root outside the unit circle.
# Input: ours.csv (selection_grids.sh) and the data folder. Output on stdout, one row per model.
# R 4.2.2 from Debian 12 (r-base-core).
args <- commandArgs(trailingOnly = TRUE)
ours <- read.csv(args[1], colClasses = c(ar = "character", ma = "character", sar = "character",
                                          sma = "character", constant = "character"))
data <- args[2]
series <- list(
  airline = log(read.csv(file.path(data, "airline-passengers.csv"))[[2]]),
  nottem = read.csv(file.path(data, "nottingham-temperatures.csv"))[[2]],
  usdeaths = read.csv(file.path(data, "us-accidental-deaths.csv"))[[2]],
  co2 = read.csv(file.path(data, "mauna-loa-co2.csv"))[[2]],
  wwwusage = read.csv(file.path(data, "internet-usage.csv"))[[2]],
  lakehuron = read.csv(file.path(data, "lake-huron.csv"))[[2]],
  lh = read.csv(file.path(data, "luteinizing-hormone.csv"))[[2]])
# differencing (d, D) and whether a mean is estimated
setup <- list(airline = c(1, 1, 0), nottem = c(0, 1, 0), usdeaths = c(1, 1, 0), co2 = c(1, 1, 0),
              wwwusage = c(1, 0, 0), lakehuron = c(0, 0, 1), lh = c(0, 0, 1))

values <- function(text) if (is.na(text) || text == "") numeric(0) else as.numeric(strsplit(text, ";")[[1]])
outside <- function(coefs) {  # 1 - sum coefs B^k has every root outside the unit circle
  if (length(coefs) == 0 || all(coefs == 0)) return(TRUE)
  all(Mod(polyroot(c(1, -coefs))) > 1)
}

fitFrom <- function(y, p, d, q, P, D, Q, mean, init) {
  tryCatch(arima(y, order = c(p, d, q), seasonal = list(order = c(P, D, Q), period = 12), include.mean = mean == 1,
                 method = "CSS", init = init, optim.control = list(maxit = 10000, reltol = 1e-14)),
           error = function(e) NULL)
}

rows <- list()
for (i in seq_len(nrow(ours))) {
  r <- ours[i, ]
  y <- series[[r$grid]]
  s <- setup[[r$grid]]
  p <- r$p; q <- r$q; P <- r$P; Q <- r$Q
  init <- NULL
  if (r$status != "cancelled") {
    ar <- values(r$ar); sar <- values(r$sar)
    init <- c(ar, -values(r$ma), sar, -values(r$sma))  # this system writes MA as 1 - theta B
    if (s[3] == 1) init <- c(init, as.numeric(r$constant) / ((1 - sum(ar)) * (1 - sum(sar))))
    if (length(init) == 0) init <- NULL
  }
  fits <- list(fitFrom(y, p, s[1], q, P, s[2], Q, s[3], NULL))
  if (!is.null(init)) fits[[2]] <- fitFrom(y, p, s[1], q, P, s[2], Q, s[3], init)
  rss <- sapply(fits, function(f) if (is.null(f)) Inf else sum(residuals(f)^2))
  rankable <- sapply(fits, function(f) {
    if (is.null(f)) return(FALSE)
    cf <- coef(f)
    pick <- function(prefix, m) if (m > 0) cf[paste0(prefix, 1:m)] else numeric(0)
    f$code == 0 && outside(pick("ar", p)) && outside(pick("sar", P)) && outside(-pick("ma", q)) &&
      outside(-pick("sma", Q))
  })
  candidates <- if (any(rankable)) which(rankable) else seq_along(fits)
  chosen <- candidates[which.min(rss[candidates])]
  best <- fits[[chosen]]
  n <- best$nobs - p - 12 * P
  k <- p + q + P + Q + s[3]
  rows[[i]] <- data.frame(grid = r$grid, p = p, q = q, P = P, Q = Q, n = n, k = k,
    rssOwn = rss[1], rssOurs = if (length(rss) > 1) rss[2] else NA, rss = rss[chosen], code = best$code,
    rankable = rankable[chosen], aic = n * log(rss[chosen] / n) + 2 * (k + 1), oursRss = r$rss,
    oursStatus = r$status, rssLowest = min(rss))
}
out <- do.call(rbind, rows)
write.csv(format(out, digits = 12), stdout(), row.names = FALSE, quote = FALSE)
