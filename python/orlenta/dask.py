"""Orlenta over many series on Dask: each task runs the engine on a batch of series (a partition),
and the result is one pandas DataFrame with the rows of ``orlenta-batch COMMAND --each-column``.

    from dask.distributed import Client
    client = Client("tcp://scheduler:8786")          # or Client() / LocalCluster for one machine
    table = orlenta.dask.select_many(series, client=client, log=True, dif="(1)(12)", horizon=12)

``series`` is a list (or dict name -> series) of pandas Series / 1-D arrays, or a dask bag of them
(a bag of (name, series) pairs keeps the names). The workers need the orlenta package installed.
"""
from __future__ import annotations

import json as _json
import math
from typing import Any, Iterable

import dask.bag as _bag
import pandas as _pd

from . import _orlenta
from ._series import as_series

__all__ = ["select_many", "forecast_many", "search_many", "estimate_many", "run_many"]


def _items(series) -> list:
    if isinstance(series, dict):
        series = list(series.items())
    out = []
    for i, s in enumerate(series):
        name, s = s if isinstance(s, tuple) else (None, s)
        values, dates, found = as_series(s)
        out.append((str(name if name is not None else (found if found is not None else i)), values, dates))
    return out


def _partition(items: Iterable, args: list[str], threads: int) -> list[dict]:
    """One task: the engine over a batch of series, the rows of --each-column."""
    prepared = []
    for item in items:
        name, s = item if isinstance(item, tuple) else (None, item)
        values, dates, found = as_series(s)
        prepared.append((str(name if name is not None else found), values, dates))
    return _json.loads(_orlenta.run_table(args, prepared, threads))["rows"]


def run_many(command: str, series, options: list[str], client=None, *, partition_size: int | None = None,
             threads_per_task: int = 1) -> _pd.DataFrame:
    """The batch tool's command with its options over the series, mapped over Dask partitions."""
    args = [command, "dask", *options]
    if isinstance(series, _bag.Bag):
        bag = series
    else:
        items = [(name, values if dates is None else _dated(values, dates)) for name, values, dates in _items(series)]
        if not items:
            return _pd.DataFrame()
        if partition_size is None:
            workers = len(client.scheduler_info()["workers"]) if client is not None else 8
            partition_size = max(1, math.ceil(len(items) / (4 * max(1, workers))))
        bag = _bag.from_sequence(items, partition_size=partition_size)
    rows_bag = bag.map_partitions(_partition, args, threads_per_task)
    rows = client.compute(rows_bag).result() if client is not None else rows_bag.compute()
    return table_frame(rows)


def _dated(values, dates):
    from ._series import serials_to_dates

    return _pd.Series(values, index=_pd.DatetimeIndex(serials_to_dates(dates)))


def table_frame(rows: list[dict]) -> _pd.DataFrame:
    """Rows of --each-column as a DataFrame, the columns in the order first seen."""
    columns: dict[str, None] = {}
    for row in rows:
        for key in row:
            columns.setdefault(key, None)
    return _pd.DataFrame.from_records(rows, columns=list(columns))


def _opts(pairs: dict[str, Any]) -> list[str]:
    out: list[str] = []
    for key, value in pairs.items():
        if value is None or value is False:
            continue
        flag = "--" + key.replace("_", "-")
        if key == "constant":
            if not value:
                out.append("--no-constant")
            continue
        if key == "transforms":
            for t in [value] if isinstance(value, str) else value:
                out += ["--transform", str(t)]
            continue
        out += [flag] if value is True else [flag, str(value)]
    return out


def select_many(series, client=None, *, dif: str = "", log: bool = False, constant: bool = True, backcast: int = 0,
                max_ar: int = 3, max_ma: int = 3, max_sar: int | None = None, max_sma: int | None = None,
                period: int | None = None, criterion: str = "aic", method: str = "css", horizon: int = 12,
                transforms=None, partition_size: int | None = None) -> _pd.DataFrame:
    """Order selection of every series, the best model's ``horizon`` forecasts each
    (``orlenta-batch select --each-column``)."""
    opts = _opts(dict(dif=dif or None, log=log, backcast=backcast, max_ar=max_ar, max_ma=max_ma, max_sar=max_sar,
                      max_sma=max_sma, period=period, criterion=criterion, method=method, horizon=horizon,
                      transforms=transforms))
    if not constant:
        opts.append("--no-constant")
    return run_many("select", series, opts, client, partition_size=partition_size)


def forecast_many(series, client=None, *, ar: str = "", ma: str = "", dif: str = "", log: bool = False,
                  constant: bool = True, backcast: int = 0, horizon: int = 12, method: str = "css", transforms=None,
                  partition_size: int | None = None) -> _pd.DataFrame:
    """Forecasts of one model for every series (``orlenta-batch forecast --each-column``)."""
    opts = _opts(dict(ar=ar or None, ma=ma or None, dif=dif or None, log=log, backcast=backcast, horizon=horizon,
                      method=method, transforms=transforms))
    if not constant:
        opts.append("--no-constant")
    return run_many("forecast", series, opts, client, partition_size=partition_size)


def estimate_many(series, client=None, *, ar: str = "", ma: str = "", dif: str = "", log: bool = False,
                  constant: bool = True, backcast: int = 0, method: str = "css", transforms=None,
                  partition_size: int | None = None) -> _pd.DataFrame:
    """The model estimated on every series (``orlenta-batch estimate --each-column``)."""
    opts = _opts(dict(ar=ar or None, ma=ma or None, dif=dif or None, log=log, backcast=backcast, method=method,
                      transforms=transforms))
    if not constant:
        opts.append("--no-constant")
    return run_many("estimate", series, opts, client, partition_size=partition_size)


_RULES = {"ma": "movavg", "movavg": "movavg", "rsi": "rsi", "macd": "macd"}


def search_many(series, client=None, *, rule: str = "ma", ranges=None, transforms=None,
                partition_size: int | None = None, **params) -> _pd.DataFrame:
    """The rule's exhaustive search on every series, then its back-test with the best parameters
    (``orlenta-batch movavg|rsi|macd --search --each-column``)."""
    if rule not in _RULES:
        raise ValueError(f"rule: '{rule}' is not one of ma, rsi, macd")
    opts = ["--search"] + ([",".join(f"{int(a)}:{int(b)}" for a, b in ranges)] if ranges is not None else [])
    opts += _opts(dict(transforms=transforms, **params))
    return run_many(_RULES[rule], series, opts, client, partition_size=partition_size)
