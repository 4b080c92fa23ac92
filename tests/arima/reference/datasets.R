# Writes three of R's datasets as CSV files of the test data (decimal time, value):
# US accidental deaths (USAccDeaths, 72 months), Australian residents (austres, 89 quarters)
# and the level of Lake Huron (LakeHuron, 98 years).
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(sub("--file=", "", args[grep("--file=", args)]))
data <- file.path(here, "..", "..", "data")
w <- function(x, name) {
  write.csv(data.frame(Time = sprintf("%.2f", as.numeric(time(x))), V = as.numeric(x)),
            file.path(data, name), row.names = FALSE, quote = FALSE)
}
w(USAccDeaths, "us-accidental-deaths.csv")
w(austres, "australian-residents.csv")
w(LakeHuron, "lake-huron.csv")
