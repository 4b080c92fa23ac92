from typing import Any, Iterable, Sequence

import pandas as pd

def run_many(command: str, series: Any, options: list[str], client: Any = None, *,
             partition_size: int | None = None, threads_per_task: int = 1) -> pd.DataFrame: ...
def table_frame(rows: list[dict[str, Any]]) -> pd.DataFrame: ...
def select_many(series: Any, client: Any = None, *, dif: str = "", log: bool = False, constant: bool = True,
                backcast: int = 0, max_ar: int = 3, max_ma: int = 3, max_sar: int | None = None,
                max_sma: int | None = None, period: int | None = None, criterion: str = "aic",
                method: str = "css", horizon: int = 12, transforms: Iterable[str] | str | None = None,
                partition_size: int | None = None) -> pd.DataFrame: ...
def forecast_many(series: Any, client: Any = None, *, ar: str = "", ma: str = "", dif: str = "", log: bool = False,
                  constant: bool = True, backcast: int = 0, horizon: int = 12, method: str = "css",
                  transforms: Iterable[str] | str | None = None, partition_size: int | None = None) -> pd.DataFrame: ...
def estimate_many(series: Any, client: Any = None, *, ar: str = "", ma: str = "", dif: str = "", log: bool = False,
                  constant: bool = True, backcast: int = 0, method: str = "css",
                  transforms: Iterable[str] | str | None = None, partition_size: int | None = None) -> pd.DataFrame: ...
def search_many(series: Any, client: Any = None, *, rule: str = "ma", ranges: Sequence[tuple[int, int]] | None = None,
                transforms: Iterable[str] | str | None = None, partition_size: int | None = None,
                **params: int) -> pd.DataFrame: ...
