"""orlenta-batch --each-column and orlenta.dask: one row per series, the same rows every way."""
import json
import subprocess

import numpy as np
import pandas as pd
import pytest

import orlenta
import orlenta.dask as odask
from conftest import BATCH, SAMPLES


def universe(tmp_path, count, points=144, bad=None):
    """Airline-like monthly series in a CSV (dates first); `bad` names a column with a text cell."""
    months = pd.read_csv(SAMPLES / "airline-passengers.csv")["Month"]
    base = pd.read_csv(SAMPLES / "airline-passengers.csv")["Passengers"].to_numpy(float)
    rng = np.random.default_rng(28)
    columns = {"Month": months[:points]}
    for i in range(count):
        columns[f"item {i}"] = np.round(base[:points] * np.exp(rng.normal(0, 0.04, points)) * (1 + i / 50), 2)
    frame = pd.DataFrame(columns)
    if bad is not None:
        frame[bad] = frame[bad].astype(object)
        frame.loc[3, bad] = "n/a"
    path = tmp_path / "universe.csv"
    frame.to_csv(path, index=False)
    return path, frame


def each_column(command, path, *options):
    run = subprocess.run([BATCH, command, str(path), "--each-column", *options], capture_output=True, text=True)
    return run.returncode, json.loads(run.stdout)["rows"] if run.stdout else None, run.stderr


def test_select_rows_are_the_single_runs(tmp_path):
    path, frame = universe(tmp_path, 4)
    status, rows, _ = each_column("select", path, "--log", "--dif", "(1)(12)", "--horizon", "6")
    assert status == 0 and [r["series"] for r in rows] == [f"item {i}" for i in range(4)]
    for row in rows:
        series = pd.Series(frame[row["series"]].to_numpy(float), index=pd.to_datetime(frame["Month"]))
        best = orlenta.select(series, log=True, dif="(1)(12)")
        assert (row["ar"], row["ma"]) == (best.best["ar"], best.best["ma"])
        fc = orlenta.forecast(series, log=True, dif="(1)(12)", ar=row["ar"], ma=row["ma"], horizon=6)
        assert [row[f"f_{i}"] for i in range(1, 7)] == [f["forecast"] for f in fc.to_dict()["forecasts"]]
        assert row["aic"] == best.to_dict()["models"][best.best["index"]]["aic"]


def test_a_failed_series_is_a_row_and_the_run_goes_on(tmp_path):
    path, _ = universe(tmp_path, 3, bad="item 1")
    table = tmp_path / "table.csv"
    run = subprocess.run([BATCH, "movavg", str(path), "--each-column", "--search", "--table", str(table)],
                         capture_output=True, text=True)
    assert run.returncode == 1 and "1 of 3 series failed" in run.stderr
    rows = pd.read_csv(table)
    assert list(rows["status"]) == ["ok", "failed", "ok"]
    assert rows["message"][1] == "cell C5 is not a number"
    assert rows["first"][0] == orlenta.search_ma(pd.read_csv(path)["item 0"]).parameters["first"]


@pytest.mark.parametrize("command,options", [
    ("identify", ["--lags", "3"]),
    ("estimate", ["--log", "--dif", "(1)(12)", "--ma", "(1)(12)"]),
    ("forecast", ["--log", "--dif", "(1)(12)", "--ma", "(1)(12)", "--horizon", "3"]),
    ("rsi", []),
    ("macd", ["--search", "5:6,20:21,9:9"]),
])
def test_every_command_makes_one_row_per_series(tmp_path, command, options):
    path, _ = universe(tmp_path, 3)
    status, rows, _ = each_column(command, path, *options)
    assert status == 0 and len(rows) == 3 and all(r["status"] == "ok" for r in rows)


def test_options_that_need_one_series_are_refused(tmp_path):
    path, _ = universe(tmp_path, 2)
    for options in (["--export", "x.xlsx"], ["--range", "A1:B3"], ["--walk-forward", "3"]):
        run = subprocess.run([BATCH, "movavg", str(path), "--each-column", *options], capture_output=True, text=True)
        assert run.returncode == 2
    run = subprocess.run([BATCH, "select", str(path), "--horizon", "3"], capture_output=True, text=True)
    assert run.returncode == 2 and "only with --each-column" in run.stderr


def test_dask_on_two_worker_processes_gives_the_single_process_table(tmp_path):
    from dask.distributed import Client, LocalCluster

    path, frame = universe(tmp_path, 200, points=60)
    series = {c: frame[c].to_numpy(float) for c in frame.columns[1:]}
    single = odask.table_frame(json.loads(orlenta._orlenta.run_table(
        ["select", "x", "--log", "--horizon", "12", "--max-sar", "0", "--max-sma", "0"],
        [(n, v, None) for n, v in series.items()]))["rows"])
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        table = odask.select_many(series, client=client, log=True, max_sar=0, max_sma=0, partition_size=25)
    pd.testing.assert_frame_equal(table, single)
    # And the batch tool's --each-column gives the same rows (from the CSV, with its dates column).
    status, rows, _ = each_column("select", path, "--log", "--max-sar", "0", "--max-sma", "0")
    batch = odask.table_frame(rows)
    pd.testing.assert_frame_equal(table, batch)
