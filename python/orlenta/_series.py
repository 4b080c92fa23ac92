"""Series given to the engine: a 1-D float array or a pandas Series (its DatetimeIndex gives dates)."""
from __future__ import annotations

import numpy as np

try:  # pandas is optional
    import pandas as _pd
except ImportError:  # pragma: no cover - pandas is installed on the build machines
    _pd = None

# Day 0 of the spreadsheets' date serials.
_EPOCH = np.datetime64("1899-12-30T00:00:00", "ns")
_DAY_NS = 86400 * 10**9


def has_pandas() -> bool:
    return _pd is not None


def pandas():
    return _pd


def as_series(series, name: str | None = None):
    """(values, dates or None, name): values contiguous float64 (not copied when they already are)."""
    dates = None
    if _pd is not None and isinstance(series, _pd.Series):
        if name is None and series.name is not None:
            name = str(series.name)
        if isinstance(series.index, _pd.DatetimeIndex):
            index = series.index.tz_localize(None) if series.index.tz is not None else series.index
            dates = (index.values.astype("datetime64[ns]") - _EPOCH).astype(np.int64) / _DAY_NS
        series = series.to_numpy(dtype=np.float64)
    values = np.ascontiguousarray(series, dtype=np.float64)
    if values.ndim != 1:
        raise ValueError("the series must be one-dimensional")
    return values, dates, name


def serials_to_dates(serials):
    """Spreadsheet date serials as numpy datetime64 values."""
    ns = np.round(np.asarray(serials, dtype=np.float64) * _DAY_NS).astype(np.int64)
    return _EPOCH + ns.astype("timedelta64[ns]")
