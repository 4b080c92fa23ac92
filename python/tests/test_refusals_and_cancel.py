"""Refusals raise ValueError with the engine's message; a cancel stops a search as Cancel does."""
import _thread
import threading

import numpy as np
import pytest

import orlenta
from conftest import batch_json


@pytest.mark.parametrize("call,command,options", [
    (lambda s: orlenta.estimate(s, ar="1"), "estimate", ["--ar", "1"]),
    (lambda s: orlenta.identify(s, dif="(x)"), "identify", ["--dif", "(x)"]),
    (lambda s: orlenta.forecast(s, ar="(200)"), "forecast", ["--ar", "(200)"]),
])
def test_refusal_is_the_engines_message(call, command, options, airline):
    expected = batch_json(command, "airline-passengers.csv", *options)["error"]
    with pytest.raises(ValueError) as raised:
        call(airline)
    assert str(raised.value) == expected


@pytest.mark.parametrize("call,message", [
    (lambda: orlenta.sma([1.0, 2.0, 3.0], 0), "length"),
    (lambda: orlenta.forecast([1.0, 2.0, 3.0], horizon=0), "--horizon: the number of forecasts must be between"),
    (lambda: orlenta.identify([1.0]), "No Range Selected!"),
    (lambda: orlenta.identify([1.0, np.nan, 3.0]), "not a finite number"),
    (lambda: orlenta.identify(np.ones((3, 2))), "one-dimensional"),
    (lambda: orlenta.backtest([1.0, 2.0], "zigzag"), "not one of"),
])
def test_bad_input_is_refused(call, message):
    with pytest.raises(ValueError, match=message):
        call()


def long_series():
    rng = np.random.default_rng(7)
    return 100 + np.cumsum(rng.normal(size=20000))


def test_cancel_event_stops_a_search():
    stop = threading.Event()
    threading.Timer(0.2, stop.set).start()
    result = orlenta.search_ma(long_series(), ranges=[(1, 400), (1, 400)], cancel=stop)
    assert result.stopped and result.error.startswith("Search stopped after")


def test_keyboard_interrupt_from_another_thread_stops_a_selection():
    series = long_series()
    threading.Timer(0.2, _thread.interrupt_main).start()
    with pytest.raises(KeyboardInterrupt):
        orlenta.select(series, max_ar=6, max_ma=6, max_sar=2, max_sma=2, period=12, method="ml")
