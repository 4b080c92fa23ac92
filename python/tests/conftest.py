import json
import os
import subprocess
from pathlib import Path

import pandas as pd
import pytest

SAMPLES = Path(os.environ.get("ORLENTA_SAMPLES", Path(__file__).resolve().parents[2] / "samples"))
BATCH = os.environ.get("ORLENTA_BATCH", "orlenta-batch")


def batch_json(command, file, *options):
    """The batch tool's document for the sample, without the keys that name the file."""
    run = subprocess.run([BATCH, command, str(SAMPLES / file), "--json", *options], capture_output=True, text=True)
    assert run.returncode in (0, 1), run.stderr
    doc = json.loads(run.stdout)
    for key in ("file", "sheet"):
        doc.pop(key)
    return doc


def same_document(result_dict):
    doc = dict(result_dict)
    for key in ("file", "sheet"):
        doc.pop(key)
    return doc


@pytest.fixture(scope="session")
def airline():
    frame = pd.read_csv(SAMPLES / "airline-passengers.csv", parse_dates=["Month"], index_col="Month")
    return frame["Passengers"].astype(float)


@pytest.fixture(scope="session")
def dax():
    return pd.read_csv(SAMPLES / "dax-close.csv")["Close"].to_numpy(dtype=float)
