# Reference for the report tests' AR(1) with constant on twenty values (no back-forecasting):
# the least-squares regression of y(t) on 1 and y(t-1) with its standard errors, and the
# iteration log of the damped Gauss-Newton fit written out step by step on that linear model.
# The fit works on the centred series: residual e(t) = (w(t) - c') - phi w(t-1), w = y - mean(y),
# e = 0 for the oldest observation; the starting values are 0.1; the residuals are linear in the
# parameters, so the Jacobian is exact here (the engine's forward differences agree to rounding).
y <- c(10.0, 11.2, 10.5, 12.1, 11.8, 12.9, 12.2, 13.5, 13.1, 12.4,
       13.8, 14.2, 13.6, 14.9, 14.1, 15.3, 14.8, 15.9, 15.2, 16.4)
n <- length(y)
reg <- lm(y[-1] ~ y[-n])
s2 <- sum(residuals(reg)^2) / n                # the report divides by all 20 observations
se <- sqrt(diag(summary(reg)$cov.unscaled) * s2)
cat(sprintf("constant %.5f (se %.4f)  phi %.5f (se %.4f)  rss %.6f\n",
            coef(reg)[1], se[1], coef(reg)[2], se[2], sum(residuals(reg)^2)))
cat(sprintf("full digits: constant %.17g phi %.17g rss %.17g\n", coef(reg)[1], coef(reg)[2], sum(residuals(reg)^2)))

w <- y - mean(y)
J <- cbind(w[-n], 1)                            # -d e / d (phi, c') for t = 2..n
rssOf <- function(p) sum((w[-1] - p[2] - p[1] * w[-n])^2)
eOf <- function(p) w[-1] - p[2] - p[1] * w[-n]
p <- c(0.1, 0.1); lambda <- 1e-5; old <- rssOf(p); it <- 1; settled <- FALSE
A <- crossprod(J)
repeat {
  g <- crossprod(J, eOf(p))
  repeat {
    W <- A; diag(W) <- (1 + lambda) * diag(A)
    d <- solve(W, g)
    new <- rssOf(p + d)
    rssSettled <- sqrt(abs(old - new) / new) < 0.001
    paramsSettled <- all(abs(d) < 1e-6)
    settled <- rssSettled || paramsSettled
    if (new < old) { p <- p + d; break }
    lambda <- lambda * 100
  }
  cat(sprintf("    %d      %12.4f    %12.4f   %12.4f\n", it, old, new, lambda))
  lambda <- lambda * 0.01; old <- new; it <- it + 1
  if (settled) break
}
cat(sprintf("settled by the sum of squares: %s, by the parameters: %s\n", rssSettled, paramsSettled))
