import os
import subprocess

import pandas as pd
import pytest

import zustock


@pytest.fixture(scope="session")
def day():
    session = zustock.open()
    yield session
    session.close()


def program(*args):
    """The command-line program's output for args (its path from ZUSTOCK_PROGRAM, set by ctest)."""
    path = os.environ.get("ZUSTOCK_PROGRAM")
    if not path:
        pytest.fail("ZUSTOCK_PROGRAM names no program (run through ctest)")
    done = subprocess.run([path, *args], capture_output=True, text=True, check=True)
    return done.stdout


def program_table(*args, columns=None):
    """The program's table output (cells without spaces) as a DataFrame of texts; columns
    names them when the title line has spaces."""
    rows = [line.split() for line in program(*args).splitlines() if line.strip()]
    titles = columns or rows[0]
    assert all(len(r) == len(titles) for r in rows[1:]), "a cell holds a space"
    return pd.DataFrame(rows[1:], columns=titles)


@pytest.fixture(scope="session")
def trades():
    """TX 202108 from the raw exchange file, read by pandas alone: one row per trade."""
    root = zustock.default_data_dir()
    raw = pd.read_csv(os.path.join(root, "taifex-2021-07-26", "futures.csv.gz"), dtype={"time": str, "month": str})
    raw = raw[(raw["product"].str.strip() == "TX") & (raw["month"].str.strip() == "202108")]
    stamp = pd.to_datetime(raw["date"].astype(str) + raw["time"].str.zfill(6), format="%Y%m%d%H%M%S")
    frame = pd.DataFrame({"price": raw["price"].astype(float).values,
                          "volume": raw["volume_both_sides"].values / 2}, index=stamp.values)
    frame.index = pd.DatetimeIndex(frame.index).tz_localize(zustock.TIMEZONE)
    return frame
