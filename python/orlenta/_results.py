"""Results: the numbers as attributes, the report text, the batch tool's JSON shape and frames."""
from __future__ import annotations

import copy
import re

import numpy as np

from . import _series


def _snake(key: str) -> str:
    return re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", key).lower()


class Result:
    """One command's result. Attributes are the JSON document's keys in snake_case."""

    def __init__(self, document: dict, report: str):
        self._document = document
        for key, value in document.items():
            name = _snake(key)
            if not hasattr(type(self), name):  # the class's own properties come first
                setattr(self, name, value)
        self.report_lines = document.get("report")  # the report's lines with their red marks
        self.report: str = report

    @property
    def error(self) -> str | None:
        """The failure message (a fit that did not converge, a stopped search), or None."""
        return self._document.get("error")

    @property
    def stopped(self) -> bool:
        for key in ("search", "walkForward"):
            part = self._document.get(key)
            if isinstance(part, dict) and part.get("stopped"):
                return True
        return bool(self._document.get("stopped", False))

    def to_dict(self) -> dict:
        """The batch tool's JSON document (orlenta-batch COMMAND --json) as a dict."""
        return copy.deepcopy(self._document)

    def to_frame(self):
        """The main table of the result as a pandas DataFrame (a dict of arrays without pandas)."""
        return _frame(self._table())

    def _table(self) -> dict:
        return {"series": np.asarray(self._document.get("series", []), dtype=float)}

    def __repr__(self) -> str:
        return f"<orlenta.{type(self).__name__} {self._document.get('command')}>"


def _frame(columns: dict):
    pd = _series.pandas()
    return pd.DataFrame(columns) if pd is not None else columns


def _column(values: list) -> np.ndarray:
    """Integers stay integers, numbers with gaps become floats with NaN, texts stay objects."""
    if values and all(isinstance(v, int) and not isinstance(v, bool) for v in values):
        return np.asarray(values, dtype=np.int64)
    if all(v is None or isinstance(v, (int, float)) for v in values):
        return np.asarray([np.nan if v is None else v for v in values], dtype=float)
    return np.asarray(values, dtype=object)


def _rows(rows: list[dict], keys: list[str]) -> dict:
    return {_snake(k): _column([r.get(k) for r in rows]) for k in keys}


class Identification(Result):
    def _table(self):
        return _rows(self._document["lags"], ["lag", "acf", "se", "q", "pacf", "sePacf"])


class Estimation(Result):
    @property
    def parameters(self):
        """The fitted parameters: kind, factor, lag, value, se, t."""
        return _frame(_rows(self._document["params"], ["kind", "factor", "lag", "value", "se", "t"]))

    def _table(self):
        return _rows(self._document["params"], ["kind", "factor", "lag", "value", "se", "t"])


class Forecast(Estimation):
    def _table(self):
        return _rows(self._document["forecasts"], ["case", "lower", "forecast", "upper", "actual", "stderr"])


class Selection(Result):
    @property
    def best(self) -> dict | None:
        return self._document.get("best")

    @property
    def forecasts(self):
        """The best model's forecasts (select(..., horizon=N)), as a DataFrame; None without."""
        return getattr(self, "_forecast", None) and self._forecast.to_frame()

    def _table(self):
        models = self._document["models"]
        return {
            "rank": _column([m["rank"] for m in models]),
            "ar": [m["ar"] for m in models],
            "ma": [m["ma"] for m in models],
            "status": [m["status"] for m in models],
            "aic": [m.get("aic", np.nan) for m in models],
            "bic": [m.get("bic", np.nan) for m in models],
            "rss": [m.get("rss", np.nan) for m in models],
        }


class Backtest(Result):
    """A rule's GRAPH and its back-test report; with a search, the search's best first."""

    @property
    def trades(self):
        """The closed trades: a pandas DataFrame when pandas is present, a dict of arrays otherwise."""
        keys = ["entryPosition", "exitPosition", "direction", "entryPrice", "exitPrice", "result"]
        trades = self._document["backtest"]["trades"]
        return _frame(_rows(trades, keys))

    @property
    def equity(self):
        return np.asarray(self._document["backtest"]["equity"], dtype=float)

    def _table(self):
        lines = self._document.get("lines", {})
        out = {}
        for name, points in lines.items():
            out[name] = np.asarray([p[1] for p in points], dtype=float)
        n = max((len(v) for v in out.values()), default=0)
        # Lines are aligned at the bottom as the sheet export aligns them.
        return {k: np.concatenate([np.full(n - len(v), np.nan), v]) for k, v in out.items()}

    def trades_frame(self):
        return self.trades


class Transformed(Result):
    def _table(self):
        return {"series": np.asarray(self._document["series"], dtype=float)}
