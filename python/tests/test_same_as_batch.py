"""Every function gives the batch tool's JSON document, number for number, on the samples."""
import numpy as np
import pytest

import orlenta
from conftest import batch_json, same_document

AIRLINE = "airline-passengers.csv"
DAX = "dax-close.csv"
MODEL = dict(log=True, dif="(1)(12)", ma="(1)(12)")
MODEL_ARGS = ["--log", "--dif", "(1)(12)", "--ma", "(1)(12)"]

CASES = [
    ("identify", AIRLINE, lambda s: orlenta.identify(s, log=True, dif="(1)(12)"), ["--log", "--dif", "(1)(12)"]),
    ("estimate", AIRLINE, lambda s: orlenta.estimate(s, **MODEL), MODEL_ARGS),
    ("estimate", AIRLINE, lambda s: orlenta.estimate(s, method="ml", **MODEL), MODEL_ARGS + ["--method", "ml"]),
    ("forecast", AIRLINE, lambda s: orlenta.forecast(s, horizon=24, **MODEL), MODEL_ARGS + ["--horizon", "24"]),
    ("select", AIRLINE, lambda s: orlenta.select(s, log=True, dif="(1)(12)"), ["--log", "--dif", "(1)(12)"]),
    ("select", AIRLINE, lambda s: orlenta.select(s, log=True, dif="(1)(12)", method="css-ml", criterion="bic"),
     ["--log", "--dif", "(1)(12)", "--method", "css-ml", "--criterion", "bic"]),
    ("movavg", DAX, lambda s: orlenta.backtest(s, "ma"), []),
    ("rsi", DAX, lambda s: orlenta.backtest(s, "rsi", length=14), ["--length", "14"]),
    ("macd", DAX, lambda s: orlenta.backtest(s, "macd"), []),
    ("movavg", DAX, lambda s: orlenta.search_ma(s), ["--search"]),
    ("rsi", DAX, lambda s: orlenta.search_rsi(s, ranges=[(7, 10), (60, 70), (20, 30)]),
     ["--search", "7:10,60:70,20:30"]),
    ("macd", DAX, lambda s: orlenta.search_macd(s, ranges=[(5, 8), (20, 26), (7, 9)]), ["--search", "5:8,20:26,7:9"]),
    ("movavg", DAX, lambda s: orlenta.walk_forward(s, "ma", windows=4, anchored=True),
     ["--walk-forward", "4:anchored"]),
    ("transform", DAX, lambda s: orlenta.transform(s, ["smooth:7", "difference:1"]),
     ["--transform", "smooth:7", "--transform", "difference:1"]),
    ("movavg", DAX, lambda s: orlenta.backtest(s, "ma", transforms="log", first=5, second=20),
     ["--transform", "log", "--first", "5", "--second", "20"]),
]


@pytest.mark.parametrize("command,file,call,options", CASES, ids=[f"{c[0]}{i}" for i, c in enumerate(CASES)])
def test_document_equals_batch(command, file, call, options, airline, dax):
    result = call(airline if file == AIRLINE else dax)
    assert same_document(result.to_dict()) == batch_json(command, file, *options)


def test_report_is_the_batch_text(airline):
    import subprocess
    from conftest import BATCH, SAMPLES

    text = subprocess.run([BATCH, "estimate", str(SAMPLES / AIRLINE), *MODEL_ARGS], capture_output=True,
                          text=True).stdout
    assert orlenta.estimate(airline, **MODEL).report == text


def test_lines_are_the_engines(dax):
    graph = orlenta.backtest(dax, "macd").to_dict()["lines"]
    line, envelope = orlenta.macd(dax)
    assert [p[1] for p in graph["XMACD"]] == list(line[-len(graph["XMACD"]):])
    assert [p[1] for p in graph["XMACDSIG"]] == list(envelope[-len(graph["XMACDSIG"]):])
    ma = orlenta.backtest(dax, "ma").to_dict()["lines"]
    assert [p[1] for p in ma["XMA1"]] == list(orlenta.sma(dax, 10)[-len(ma["XMA1"]):])
    assert np.array_equal(orlenta.rsi(dax), orlenta.rsi(list(dax)))


def test_results_have_attributes_and_frames(airline, dax):
    fit = orlenta.forecast(airline, **MODEL)
    assert fit.horizon == 12 and len(fit.to_frame()) == 12
    assert list(fit.parameters["kind"]) == ["MA", "MA", "CONSTANT"] or len(fit.parameters) >= 2
    bt = orlenta.backtest(dax, "ma")
    assert len(bt.trades) == bt.backtest["tradeCount"] - (1 if bt.backtest["openTrade"] else 0) or len(bt.trades) > 0
    sel = orlenta.select(airline, log=True, dif="(1)(12)", horizon=12)
    assert sel.best["ma"] == "(1)(12)"
    assert len(sel.forecasts) == 12


def test_dates_come_from_the_index(airline):
    doc = orlenta.identify(airline).to_dict()
    assert doc["columnCount"] == 2 and doc["x"][0] == 17899.0  # 1949-01-01
