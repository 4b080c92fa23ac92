# Writes four more of R's datasets as CSV files of the test data (decimal time, value), the series
# of the order selection's cross-check beside the airline, US accidental deaths and Lake Huron
# files: monthly temperatures at Nottingham (nottem, 240 months), internet usage per minute
# (WWWusage, 100 minutes), Mauna Loa CO2 (co2, 468 months) and luteinizing hormone (lh, 48).
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(sub("--file=", "", args[grep("--file=", args)]))
data <- file.path(here, "..", "..", "data")
w <- function(x, name) {
  write.csv(data.frame(Time = sprintf("%.4f", as.numeric(time(x))), V = as.numeric(x)),
            file.path(data, name), row.names = FALSE, quote = FALSE)
}
w(nottem, "nottingham-temperatures.csv")
w(WWWusage, "internet-usage.csv")
w(co2, "mauna-loa-co2.csv")
w(lh, "luteinizing-hormone.csv")
