"""Orlenta's engine from Python: indicators and their back-tests and searches, transformations,
and the Box-Jenkins analysis (identification, estimation, forecasts, order selection).

Every function takes a series as a 1-D float array or a pandas Series (a DatetimeIndex gives the
dates). The keyword arguments hold the dialogs' defaults. Results carry their numbers as
attributes, ``.report`` (the text the window shows), ``.to_dict()`` (the JSON document of
``orlenta-batch COMMAND --json``) and ``.to_frame()``. A refused input raises ValueError with the
engine's message; Ctrl-C (KeyboardInterrupt) stops a long search or selection as Cancel does.
"""
from __future__ import annotations

import json as _json
from typing import Iterable, Sequence

import numpy as np

from . import _orlenta
from ._results import Backtest, Estimation, Forecast, Identification, Result, Selection, Transformed
from ._series import as_series

__all__ = [
    "sma", "ema", "rsi", "macd", "bands", "backtest", "search", "search_ma", "search_rsi", "search_macd",
    "walk_forward", "transform", "identify", "estimate", "forecast", "select", "Result", "run_command",
]

# The batch tool's commands of the rules.
_RULES = {"ma": "movavg", "movavg": "movavg", "moving_averages": "movavg", "rsi": "rsi", "macd": "macd"}
# Each rule's parameters in its dialog's order, with the dialog's defaults.
_PARAMETERS = {
    "movavg": {"first": 10, "second": 30},
    "rsi": {"length": 9, "top": 70, "bottom": 30},
    "macd": {"first": 10, "second": 26, "envelope": 10},
}
_SEARCH_RANGES = {
    "movavg": ((5, 25), (10, 35)),
    "rsi": ((7, 18), (60, 90), (10, 40)),
    "macd": ((5, 20), (10, 30), (7, 20)),
}
_ADDRESS = "$A$1"


def run_command(command: str, series, options: Sequence[str] = (), *, name: str | None = None, cancel=None):
    """Runs an orlenta-batch command with its options on the series: (document dict, report text).

    ``name`` is the series' name in the document ("file"); ``cancel`` an object with ``is_set()``
    (a threading.Event) that stops a search once set.
    """
    values, dates, name = as_series(series, name)
    address = _address(len(values), dates is not None)
    args = [command, name or "series", "--json", *options]
    document, text, failure = _orlenta.run(args, values, dates, address, cancel)
    doc = _json.loads(document)
    if failure is not None and _refused(doc):
        raise ValueError(failure)
    return doc, text


def _address(n: int, dated: bool) -> str:
    # The address of a selection of the series with a heading row, as the batch tool reads it.
    last = max(n + 1, 2)
    return f"$A$2:$B${last}" if dated else f"$A$2:$A${last}"


def _refused(doc: dict) -> bool:
    # A refused run's document holds only its opening keys, the error and the messages.
    return "series" not in doc


def _transform_options(transforms: Iterable[str] | str | None) -> list[str]:
    if transforms is None:
        return []
    if isinstance(transforms, str):
        transforms = [transforms]
    out = []
    for t in transforms:
        out += ["--transform", str(t)]
    return out


def _flag(name: str, on: bool) -> list[str]:
    return [name] if on else []


def _value(name: str, value) -> list[str]:
    return [] if value is None else [name, str(value)]


# ---------------------------------------------------------------------------------------------
# Indicator lines (no back-test): the engine's routines on the values.

def sma(prices, length: int = 10) -> np.ndarray:
    """Simple moving average; positions before ``length`` carry the input value."""
    return _orlenta.sma(as_series(prices)[0], length)


def ema(prices, length: int = 10) -> np.ndarray:
    """Exponential average seeded with the first value, weight 2 / (length + 1)."""
    return _orlenta.ema(as_series(prices)[0], length)


def rsi(prices, length: int = 9) -> np.ndarray:
    """Wilder's RSI of the given length (zeros before it)."""
    return _orlenta.rsi(as_series(prices)[0], length)


def macd(prices, first: int = 10, second: int = 26, envelope: int = 10) -> tuple[np.ndarray, np.ndarray]:
    """The MACD line (EMA(first) - EMA(second)) and its envelope line (EMA(envelope) of it)."""
    line = _orlenta.macd(as_series(prices)[0], first, second)
    return line, _orlenta.ema(line, envelope)


def bands(prices, rule: str = "rsi", **params) -> dict[str, np.ndarray]:
    """The lines GRAPH draws for a rule, by slot name (rsi: XRSI, XRSILOW, XRSIHIGH; macd: XMACD,
    XMACDSIG; ma: XMA1, XMA2), aligned with the prices (NaN where a line has no point)."""
    result = backtest(prices, rule, **params)
    n = len(as_series(prices)[0])
    out = {}
    for slot, points in result.to_dict()["lines"].items():
        if slot == "OBSY":
            continue
        line = np.full(n, np.nan)
        ys = np.asarray([p[1] for p in points], dtype=float)
        line[n - len(ys):] = ys
        out[slot] = line
    return out


# ---------------------------------------------------------------------------------------------
# The indicator dialogs: GRAPH with its back-test, GO!, and the walk-forward.

def _rule(rule: str) -> str:
    try:
        return _RULES[rule.lower()]
    except KeyError:
        raise ValueError(f"rule: '{rule}' is not one of ma, rsi, macd") from None


def _rule_options(command: str, params: dict) -> list[str]:
    out = []
    for key, value in params.items():
        if key not in _PARAMETERS[command]:
            raise TypeError(f"{command}: no parameter '{key}' (has {', '.join(_PARAMETERS[command])})")
        out += [f"--{key}", str(int(value))]
    return out


def _ranges_option(ranges) -> str:
    return ",".join(f"{int(a)}:{int(b)}" for a, b in ranges)


def backtest(prices, rule: str = "ma", *, transforms=None, name: str | None = None, **params) -> Backtest:
    """GRAPH of a rule and its back-test report (trades, win rate, profit factor, drawdown, equity).

    rule: "ma" (params first=10, second=30), "rsi" (length=9, top=70, bottom=30) or "macd"
    (first=10, second=26, envelope=10).
    """
    command = _rule(rule)
    doc, text = run_command(command, prices, _transform_options(transforms) + _rule_options(command, params),
                            name=name)
    return Backtest(doc, text)


def search(prices, rule: str = "ma", *, ranges=None, transforms=None, name: str | None = None, cancel=None,
           **params) -> Backtest:
    """GO!: the exhaustive search of the rule's parameter ranges (the dialog's by default, one
    (from, to) pair per parameter), then GRAPH and the back-test of the best combination."""
    command = _rule(rule)
    opts = _transform_options(transforms) + _rule_options(command, params)
    opts += ["--search"] + ([_ranges_option(ranges)] if ranges is not None else [])
    doc, text = run_command(command, prices, opts, name=name, cancel=cancel)
    return Backtest(doc, text)


def search_ma(prices, **options) -> Backtest:
    """search(prices, "ma", ...): first length 5..25, second length 10..35 by default."""
    return search(prices, "ma", **options)


def search_rsi(prices, **options) -> Backtest:
    """search(prices, "rsi", ...): length 7..18, top 60..90, bottom 10..40 by default."""
    return search(prices, "rsi", **options)


def search_macd(prices, **options) -> Backtest:
    """search(prices, "macd", ...): first 5..20, second 10..30, envelope 7..20 by default."""
    return search(prices, "macd", **options)


def walk_forward(prices, rule: str = "ma", *, windows: int = 5, anchored: bool = False, in_sample: float | None = None,
                 ranges=None, transforms=None, name: str | None = None, cancel=None, **params) -> Backtest:
    """The search on rolling (or anchored) in-sample windows, each priced on the data that follows."""
    command = _rule(rule)
    opts = _transform_options(transforms) + _rule_options(command, params)
    if ranges is not None:
        opts += ["--search", _ranges_option(ranges)]
    opts += ["--walk-forward", f"{int(windows)}{':anchored' if anchored else ''}"]
    opts += _value("--in-sample", in_sample)
    doc, text = run_command(command, prices, opts, name=name, cancel=cancel)
    return Backtest(doc, text)


def transform(series, steps: Iterable[str] | str, *, name: str | None = None) -> Transformed:
    """The transformations dialog's steps in order: "smooth:7", "detrend:2", "difference:1", "log",
    "zigzag:3.5" (the texts of orlenta-batch --transform)."""
    doc, text = run_command("transform", series, _transform_options(steps), name=name)
    return Transformed(doc, text)


# ---------------------------------------------------------------------------------------------
# The Box-Jenkins window.

def _model_options(dif, log, constant=True, backcast=None, method=None) -> list[str]:
    opts = _value("--dif", dif if dif else None) + _flag("--log", log)
    if not constant:
        opts.append("--no-constant")
    opts += _value("--backcast", backcast) + _value("--method", method)
    return opts


def identify(series, *, dif: str = "", log: bool = False, lags: int = 24, transforms=None,
             name: str | None = None) -> Identification:
    """Identification: mean, variance and the correlogram (ACF, PACF, Q) of the differenced series.

    dif: the differencing factors as typed in the panel ("(1)(12)"); lags: the correlogram's length.
    """
    opts = _transform_options(transforms) + _value("--dif", dif or None) + _flag("--log", log)
    opts += ["--lags", str(lags)]
    doc, text = run_command("identify", series, opts, name=name)
    return Identification(doc, text)


def estimate(series, *, ar: str = "", ma: str = "", dif: str = "", log: bool = False, constant: bool = True,
             backcast: int = 0, lags: int = 24, method: str = "css", transforms=None,
             name: str | None = None) -> Estimation:
    """Estimation of the seasonal ARIMA model written as the panel's texts (ar="(1)", ma="(1)(12)",
    dif="(1)(12)"), with back-forecasts; method "css", "ml" or "css-ml"."""
    opts = _transform_options(transforms) + _value("--ar", ar or None) + _value("--ma", ma or None)
    opts += _model_options(dif, log, constant, backcast, method) + ["--lags", str(lags)]
    doc, text = run_command("estimate", series, opts, name=name)
    return Estimation(doc, text)


def forecast(series, *, ar: str = "", ma: str = "", dif: str = "", log: bool = False, constant: bool = True,
             backcast: int = 0, horizon: int = 12, origin: int | None = None, method: str = "css",
             transforms=None, name: str | None = None) -> Forecast:
    """Forecasts of the model with 95 % bounds: ``horizon`` of them from ``origin`` (default: the
    last observation)."""
    opts = _transform_options(transforms) + _value("--ar", ar or None) + _value("--ma", ma or None)
    opts += _model_options(dif, log, constant, backcast, method)
    opts += ["--horizon", str(horizon)] + _value("--origin", origin)
    doc, text = run_command("forecast", series, opts, name=name)
    return Forecast(doc, text)


def select(series, *, dif: str = "", log: bool = False, constant: bool = True, backcast: int = 0,
           max_ar: int = 3, max_ma: int = 3, max_sar: int | None = None, max_sma: int | None = None,
           period: int | None = None, criterion: str = "aic", method: str = "css", top: int = 10,
           horizon: int | None = None, transforms=None, name: str | None = None, cancel=None) -> Selection:
    """Order selection: every model of the grid fitted and ranked by AIC or BIC, then the best
    model estimated. With ``horizon`` the best model's forecasts follow (``.forecasts``)."""
    opts = _transform_options(transforms) + _model_options(dif, log, constant, backcast, method)
    opts += ["--max-ar", str(max_ar), "--max-ma", str(max_ma)] + _value("--max-sar", max_sar)
    opts += _value("--max-sma", max_sma) + _value("--period", period)
    opts += ["--criterion", criterion, "--top", str(top)]
    doc, text = run_command("select", series, opts, name=name, cancel=cancel)
    result = Selection(doc, text)
    best = doc.get("best")
    if horizon is not None and best is not None and not result.error:
        result._forecast = forecast(series, ar=best["ar"], ma=best["ma"], dif=dif, log=log, constant=constant,
                                    backcast=backcast, horizon=horizon, method=method, transforms=transforms,
                                    name=name)
    return result
