"""orlenta.dask.select_many on N monthly series on 1, 2, 4 and 8 worker processes (one thread each).

    PYTHONPATH=build/python python3 bench/python/dask_scaling.py [SERIES_CSV] [--series N]

SERIES_CSV: a workbook of series in columns (default: the 10,000 x 144 universe the C++ benchmark
cli_each_column_bench writes to the temporary folder). Prints seconds and scaling efficiency
(T1 / (k * Tk)) per worker count.
"""
import argparse
import os
import tempfile
import time

import pandas as pd
from dask.distributed import Client, LocalCluster

import orlenta.dask as odask


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("csv", nargs="?", default=os.path.join(tempfile.gettempdir(), "orlenta-universe-10000x144m.csv"))
    parser.add_argument("--series", type=int, default=10000)
    parser.add_argument("--workers", default="1,2,4,8")
    parser.add_argument("--partition-size", type=int, default=100)
    args = parser.parse_args()
    frame = pd.read_csv(args.csv)
    series = {c: frame[c].to_numpy(float) for c in frame.columns[: args.series]}
    print(f"{len(series)} series of {len(frame)} points, select_many(log=True, dif='(1)(12)', horizon=12), "
          f"partitions of {args.partition_size}; load {os.getloadavg()[0]:.1f}")
    first = None
    reference = None
    for workers in [int(w) for w in args.workers.split(",")]:
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
                Client(cluster) as client:
            client.run(lambda: __import__("orlenta"))  # the package loaded before the clock starts
            start = time.perf_counter()
            table = odask.select_many(series, client=client, log=True, dif="(1)(12)", horizon=12,
                                      partition_size=args.partition_size)
            seconds = time.perf_counter() - start
        if first is None:
            first, reference = seconds, table
        else:
            pd.testing.assert_frame_equal(table, reference)
        print(f"workers {workers}: {seconds:7.1f} s  efficiency {first / (workers * seconds):.2f}  "
              f"rows {len(table)}  load {os.getloadavg()[0]:.1f}", flush=True)


if __name__ == "__main__":
    main()
