"""The bundled day through the package: the same answers as the program, and as pandas alone."""
import numpy as np
import pandas as pd
import pytest

import zustock
from conftest import program_table

BOARD_FIELDS = "id,last,change,change%,volume,bid,ask,open,high,low,time"


@pytest.mark.parametrize("at", ["10:00:00", "01:00:00", None])
def test_board_texts_are_the_programs_cells(day, at):
    args = ["board", "--fields", BOARD_FIELDS] + (["--at", at] if at else [])
    expected = program_table(*args).set_index("id")
    names = BOARD_FIELDS.split(",")[1:]
    board = day.board(at=at, fields=names, texts=True)
    assert [s.split(".")[0] for s in board.index] == list(expected.index)
    for name in names:
        assert list(board[name.replace("%", "_pct") + "_text"]) == list(expected[name]), name


def test_board_numbers_follow_the_texts(day):
    board = day.board(at="10:00", fields=["last", "change", "change_pct", "volume", "bid"], texts=True)
    tx = board.loc["TX202108.TF"]
    assert tx["last"] == float(tx["last_text"])
    assert tx["change"] == float(tx["change_text"])
    assert tx["change_pct"] == pytest.approx(float(tx["change_pct_text"].rstrip("%")))
    assert tx["volume"] == float(tx["volume_text"])
    assert np.isnan(tx["bid"]) and tx["bid_text"] == "--"
    # Options carry one decimal.
    call = board.loc["TXO202108C17200.TF"]
    assert call["change"] == float(call["change_text"])


def test_board_by_field_id_equals_by_name(day):
    by_name = day.board(at="10:00", symbols=["TX202108"], fields=["last", "volume"])
    by_id = day.board(at="10:00", symbols=["TX202108"], fields=[zustock.Field.FIELD_LAST_PRICE, 52])
    assert list(by_id.iloc[0]) == list(by_name.iloc[0])
    assert list(by_id.columns) == ["FIELD_LAST_PRICE", "FIELD_VOLUME"]


@pytest.mark.parametrize("at", ["09:00:00", None])
def test_ticks_are_the_programs_series(day, at):
    expected = program_table("ticks", *(["--at", at] if at else []), "TX202108.TF")
    ticks = day.ticks("TX202108", at=at)
    assert len(ticks) == len(expected)
    # The key shows a trade at midnight with the time "--" (a time of 0 is no value to it).
    assert list(ticks.index.strftime("%H:%M:%S")) == list(expected["time"].replace("--", "00:00:00"))
    assert np.array_equal(ticks["price"].to_numpy(), expected["price"].astype(float).to_numpy())
    assert np.array_equal(ticks["volume"].to_numpy(), expected["volume"].astype(float).to_numpy())
    assert np.array_equal(ticks["day_volume"].to_numpy(), expected["total"].astype(float).to_numpy())
    assert str(ticks.index.tz) == zustock.TIMEZONE
    assert (ticks["trade_date"] == pd.Timestamp("2021-07-26")).all()


def test_ticks_are_the_raw_trades(day, trades):
    ticks = day.ticks("TX202108.TF")
    assert len(ticks) == len(trades) == 95414
    assert ticks.index.equals(trades.index.rename("time"))
    assert np.array_equal(ticks["price"].to_numpy(), trades["price"].to_numpy())
    assert np.array_equal(ticks["volume"].to_numpy(), trades["volume"].to_numpy())


@pytest.mark.parametrize("freq", [1, 5, 15])
@pytest.mark.parametrize("source", ["engine", "ticks"])
def test_bars_are_the_programs(day, freq, source):
    expected = program_table("bars", "--freq", str(freq), "--source", source, "TX202108.TF",
                             columns=["trade_date", "date", "time", "open", "high", "low", "close", "volume"])
    bars = day.bars("TX202108", freq=freq, source=source)
    assert len(bars) == len(expected)
    assert list(bars.index.strftime("%Y%m%d")) == list(expected["date"])
    assert list(bars.index.strftime("%H:%M:%S")) == list(expected["time"])
    for column in ("open", "high", "low", "close", "volume"):
        assert np.array_equal(bars[column].to_numpy(), expected[column].astype(float).to_numpy()), column


@pytest.mark.parametrize("freq", [1, 5, 60])
def test_bars_equal_a_resample_of_the_raw_trades(day, trades, freq):
    # Bars group `freq` minutes from the start of each section: 15:00 for the night, 08:45 for the day.
    bars = day.bars("TX202108", freq=freq)
    night = trades[trades.index < pd.Timestamp("2021-07-25", tz=zustock.TIMEZONE)]
    day_session = trades[trades.index >= pd.Timestamp("2021-07-25", tz=zustock.TIMEZONE)]
    parts = []
    for part in (night, day_session):
        grouped = part.resample(f"{freq}min", origin=part.index[0].floor("15min"), label="left", closed="left")
        ohlc = grouped["price"].ohlc()
        ohlc["volume"] = grouped["volume"].sum()
        parts.append(ohlc[ohlc["volume"] > 0])
    expected = pd.concat(parts)
    traded = bars[bars["volume"] > 0]
    # The closing second of a section (05:00:00, 13:45:00) belongs to its last bar.
    assert traded["volume"].sum() == expected["volume"].sum()
    common = traded.index.intersection(expected.index)
    assert len(common) >= len(expected) - 2
    for column in ("open", "high", "low", "volume"):
        mismatch = (traded.loc[common, column] != expected.loc[common, column])
        assert mismatch.sum() <= 2, column


def test_bars_between_start_and_end(day):
    bars = day.bars("TX202108", freq=5, start="08:45", end="09:00")
    assert list(bars.index.strftime("%H:%M")) == ["08:45", "08:50", "08:55", "09:00"]
    night = day.bars("TX202108", freq=60, start="23:00", end="02:00")
    assert list(night.index.strftime("%d %H")) == ["23 23", "24 00", "24 01", "24 02"]


def test_timestamps_follow_the_zone_on_every_day():
    # Taipei kept summer time from 1979-07-01 to 09-30: those days take the zone's own offset.
    dates = [19790630, 19790701, 19790701, 19790930, 19791001, 20210723, 20210724, 20210726]
    seconds = [82800, 3600, 7200, 36000, 3600, 54000, 0, 31500]
    naive = pd.to_datetime([str(d) for d in dates]) + pd.to_timedelta(seconds, unit="s")
    expected = pd.DatetimeIndex(naive).tz_localize(zustock.TIMEZONE)
    assert list(zustock._timestamps(dates, seconds)) == list(expected)
