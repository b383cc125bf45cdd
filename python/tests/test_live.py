"""Keys, the replay, the chain, margins and the ladder: the program's answers, and no crash."""
import gc
import math

import numpy as np
import pandas as pd
import pytest

import zustock
from conftest import program, program_table

F = zustock.Field


@pytest.fixture()
def session():
    s = zustock.open()
    yield s
    s.close()


def test_replay_updates_are_the_programs(session):
    lines = program("replay", "--from", "08:45:00", "--to", "08:46:00", "TX202108", "TXO202108C17200").splitlines()
    updates = list(session.replay(["TX202108", "TXO202108C17200"], start="08:45", end="08:46"))
    assert len(updates) == len(lines)
    names = {"last": F.FIELD_LAST_PRICE, "volume": F.FIELD_VOLUME, "time": F.FIELD_TICK_TIME}
    for update, line in zip(updates, lines):
        words = line.split()
        assert update.time.strftime("%H:%M:%S") == words[0] and update.symbol == words[1]
        assert update.trade and float(words[3]) == update.price and float(words[5]) == update.volume
        changed = dict(w.split("=", 1) for w in words[6:])
        for name, field in names.items():
            assert (name in changed) == (field in update.changed), (line, name)
        if "last" in changed:
            assert update.changed[F.FIELD_LAST_PRICE] == float(changed["last"])
    assert str(updates[0].time.tz) == zustock.TIMEZONE


def test_keys_follow_the_replay_and_survive_other_queries(session):
    key = session.key("TX202108")
    assert math.isnan(key.field(F.FIELD_LAST_PRICE)) and key.text(F.FIELD_LAST_PRICE) == "--"
    assert key.register(1) >= 0
    for _ in session.replay(["TX202108"], end="10:00:00"):
        pass
    board = session.board(at="10:00", symbols=["TX202108"], fields=["last", "volume", "high"], texts=True)
    for name, field in (("last", F.FIELD_LAST_PRICE), ("volume", F.FIELD_VOLUME), ("high", F.FIELD_HIGH)):
        assert key.text(field) == board[name + "_text"].iloc[0]
        assert key.field(field) == board[name].iloc[0]
    ticks = key.ticks(1)
    assert len(ticks) == len(session.ticks("TX202108", at="10:00"))
    assert ticks["day_volume"].iloc[-1] == key.field(F.FIELD_VOLUME)
    # Another session's query takes the engine; the key is rebuilt at its point.
    with zustock.open() as other:
        other.bars("MTX202108", freq=5)
    assert key.text(F.FIELD_LAST_PRICE) == board["last_text"].iloc[0]
    assert len(key.ticks(1)) == len(ticks)


def test_replay_beside_other_keys_is_the_programs(session):
    # The live state also plays TX202108 (a key's): its 95,414 trades come first and yield no update.
    session.key("TX202108")
    updates = list(session.replay(["0050.TW"]))
    assert len(updates) == len(program("replay", "0050.TW").splitlines()) > 0
    assert all(u.symbol == "0050.TW" for u in updates)


def test_a_newer_replay_ends_the_older(session):
    first = session.replay(["TX202108"])
    next(first)
    second = session.replay(["MTX202108"])
    next(second)
    with pytest.raises(zustock.Error, match="ended by a newer replay"):
        for _ in range(5000):
            next(first)


def test_a_key_outliving_or_after_its_session():
    s = zustock.open()
    key = s.key("0050.TW")
    del s
    gc.collect()
    assert key.text(F.FIELD_ID) == "0050"   # the key holds the day
    s = zustock.open()
    closed = s.key("TX202108")
    s.close()
    for call in (lambda: closed.text(48), lambda: closed.field(48), lambda: closed.register(1),
                 lambda: closed.ticks(1), lambda: s.key("TX202108"), lambda: s.replay(["TX202108"])):
        with pytest.raises(zustock.Error, match="the session is closed"):
            call()


@pytest.mark.parametrize("call, error, message", [
    (lambda s: s.key("NOPE"), zustock.Error, "unknown symbol NOPE"),
    (lambda s: s.key("TX202108").field("last"), TypeError, "a field is a Field id"),
    (lambda s: s.key("TX202108").text(123456), zustock.Error, "unknown field 123456"),
    (lambda s: s.key("TX202108").register(7), zustock.Error, "no tick series 7"),
    (lambda s: s.key("TX202108").ticks(3), zustock.Error, "tick series 3 is not registered"),
    (lambda s: s.replay([]), zustock.Error, "at least one symbol"),
    (lambda s: s.replay(["TX202108"], start="10:00", end="09:00"), zustock.Error, "lies before start"),
    (lambda s: s.chain("TXO", 202112), zustock.Error, "no option series of TXO 202112"),
    (lambda s: s.chain("TXO", "2021"), zustock.Error, "bad month"),
    (lambda s: s.chain("TXO", 202108, strikes=(17400, 17000)), zustock.Error, "bad strike range"),
    (lambda s: s.margin(["TX202108@100"]), zustock.Error, "takes no price"),
    (lambda s: s.margin(["TXO202108C17200"]), zustock.Error, "needs buy: or sell:"),
    (lambda s: s.margin([3]), TypeError, "order texts"),
    (lambda s: s.price_step("0050.TW", 49.991), zustock.Error, "more decimals than 0050.TW"),
    (lambda s: s.price_step("0050.TW", -1), zustock.Error, "off the ladder"),
    (lambda s: s.price_step("0050.TW", 1e300), zustock.Error, "off the ladder"),
    (lambda s: s.price_step("0050.TW", 50, steps=10**6), zustock.Error, "at most 10000 steps"),
    (lambda s: s.price_step("0050.TW", 0.01, steps=-2), zustock.Error, "the ladder of 0050.TW ends"),
])
def test_bad_input_raises(session, call, error, message):
    with pytest.raises(error, match=message):
        call(session)


def test_chain_is_the_programs(session):
    lines = program("chain", "--at", "10:00:00", "--strikes", "17000-17400", "TXO", "202108").splitlines()
    rows = [line.split() for line in lines[3:-1]]  # after the header, side and title lines; before the legend
    chain = session.chain("TXO", 202108, at="10:00", strikes=(17000, 17400))
    assert chain.attrs["underlying"] == "TX202108.TF"
    numbers = [c for c in chain.columns if c not in ("time", "stale")]
    for row in rows:
        strike = int(row[10])
        for side, cells in (("call", row[:10]), ("put", row[11:])):
            got = chain.loc[(strike, side)]
            assert got["time"] == cells[1].rstrip("*"), (strike, side)
            assert got["stale"] == cells[1].endswith("*"), (strike, side)
            expected = [float(c.rstrip("%")) for c in cells[:1] + cells[2:]]
            assert list(got[numbers]) == pytest.approx(expected, abs=0), (strike, side)
    assert len(chain) == 2 * len(rows)


def test_margins_are_the_programs(session):
    orders = ["TX202108:2", "buy:TXO202108C17200", "sell:TXO202108P17200@250", "TX202108/TX202109"]
    expected = program("margin", "--at", "10:00:00", *orders).splitlines()
    margins = session.margin(orders, at="10:00")
    assert list(margins["line"]) == expected
    assert list(margins["kind"]) == ["futures", "option", "option", "spread"]
    assert margins.loc["TX202108:2", "margin"] == 2 * session.margin("TX202108", at="10:00")["margin"].iloc[0]


@pytest.mark.parametrize("symbol, price, steps", [
    ("0050.TW", "49.99", 3), ("0050.TW", "50.05", -3), ("9958.TW", "99.9", 2), ("TX202108", "17000", -2),
    ("TXO202108C17200", "9.9", 2), ("TXO202108C17200", "50", -1),
])
def test_ladder_is_the_programs(session, symbol, price, steps):
    words = program("price", "--symbol", symbol, "up" if steps > 0 else "down", price, "--steps", str(abs(steps)))
    expected = [float(w) for w in words.split(":")[1].split()]
    assert session.price_step(symbol, float(price), steps) == expected[-1]
    snap = program("price", "--symbol", symbol, "snap", price).split(":")[1].split()
    assert session.snap(symbol, float(price)) == tuple(float(w) for w in snap)
