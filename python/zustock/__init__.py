"""zuStock in Python: the library's keys over a replayed trading day, as pandas frames.

    import zustock
    day = zustock.open()                      # the bundled data set
    day.board(at="10:00")                     # one row per symbol
    day.bars("TX202108", freq=5)              # 5-minute bars, Asia/Taipei timestamps
    day.ticks("TX202108", at="09:00")         # the trade series as the key holds it

Times of day ("10:00", "10:00:00", datetime.time) run on the trading day's clock,
which begins with the night session (15:00 of the previous calendar day).
Every failure raises zustock.Error with the library's message.
"""
import collections as _collections
import datetime as _dt
import os as _os
import re as _re

import numpy as _np
import pandas as _pd

from . import _paths
from ._field import Field
from ._zustock import Day as _Day
from ._zustock import Error
from ._zustock import default_fields as _default_fields
from ._zustock import format_clock as _format_clock
from ._zustock import list_days as _list_days
from ._zustock import parse_clock as _parse_clock

__all__ = ["Error", "Field", "Key", "Session", "Update", "open", "days", "default_data_dir", "TIMEZONE"]

TIMEZONE = "Asia/Taipei"

# Board column names beside the Field ids: the program's names.
def _column(name):
    return name.replace("%", "_pct")


_NAMED_FIELDS = dict(_default_fields())
_NAMED_FIELDS.update({_column(name): f for name, f in list(_NAMED_FIELDS.items())})
_NAMED_FIELDS.update({"ref": Field.FIELD_REF_PRICE, "tickvol": Field.FIELD_TICK_VOLUME,
                      "bidvol": Field.FIELD_BEST_BID_VOLUME, "askvol": Field.FIELD_BEST_ASK_VOLUME})
_TEXT_FIELDS = {Field.FIELD_ID, Field.FIELD_NAME, Field.FIELD_CURRENCY, Field.FIELD_PRODUCT_CODE,
                Field.FIELD_STATIC_REF_PRICE}


Update = _collections.namedtuple("Update", "time symbol trade price volume changed")
Update.__doc__ = """One replayed event: its time (Asia/Taipei), the symbol, whether it was a trade (else a
display of the book), the trade's price and volume, and {Field: number} of the default board's
fields whose display changed (NaN where the key now shows no value)."""


def default_data_dir():
    """The bundled data set: installed beside the package's prefix, else the source tree's data/."""
    here = _os.path.dirname(_os.path.abspath(__file__))
    for up in range(3, 6):
        prefix = here
        for _ in range(up):
            prefix = _os.path.dirname(prefix)
        candidate = _os.path.join(prefix, "share", "zustock", "data")
        if _os.path.isfile(_os.path.join(candidate, "symbols.ini")):
            return candidate
    if _paths.SOURCE_DATA:
        return _paths.SOURCE_DATA
    raise Error("no bundled data set found; pass data_dir")


def open(data_dir=None, date=None):  # noqa: A001 - the package's entry point
    """Opens a data folder (the bundled one by default) as a Session.

    date (YYYYMMDD int, "YYYY-MM-DD" or a date): that trading day of the folder (its
    symbols of that day, or the exchange's daily files of that date); by default the
    folder's whole symbols.ini set, or the newest day of its daily files.
    """
    return Session(data_dir if data_dir is not None else default_data_dir(), date)


def days(data_dir=None):
    """The trading days of a data folder (the bundled one by default), oldest first."""
    folder = data_dir if data_dir is not None else default_data_dir()
    if not isinstance(folder, (str, _os.PathLike)):
        raise TypeError(f"data_dir must be a path, not {type(folder).__name__}")
    return list(_pd.DatetimeIndex(_dates(_list_days(_os.fspath(folder)))).date)


def _clock(at, name):
    """A time of day as seconds after midnight; -1 for None."""
    if at is None:
        return -1
    if isinstance(at, str):
        text = at if at.count(":") == 2 else at + ":00"
        seconds = _parse_clock(text)
        if seconds < 0:
            raise Error(f"bad time '{at}' for {name} (expected HH:MM[:SS])")
        return seconds
    if isinstance(at, (_dt.datetime, _pd.Timestamp)):
        at = at.time()
    if isinstance(at, _dt.time):
        return at.hour * 3600 + at.minute * 60 + at.second
    raise TypeError(f"{name} must be a time of day (\"HH:MM:SS\" or datetime.time), not {type(at).__name__}")


def _trading_date(date):
    if date is None:
        return None
    if isinstance(date, (_dt.date, _pd.Timestamp)):
        return date.year * 10000 + date.month * 100 + date.day
    if isinstance(date, str):
        try:
            return int(date.replace("-", ""))
        except ValueError:
            raise Error(f"bad date '{date}' (expected YYYY-MM-DD or YYYYMMDD)") from None
    if isinstance(date, (int, _np.integer)) and not isinstance(date, bool):
        return int(date)
    raise TypeError(f"date must be a date, 'YYYY-MM-DD' or YYYYMMDD, not {type(date).__name__}")


def _days(dates):
    """Calendar dates YYYYMMDD as numpy days."""
    dates = _np.asarray(dates, dtype="int64")
    months = (dates // 10000 - 1970) * 12 + dates // 100 % 100 - 1
    return months.astype("datetime64[M]").astype("datetime64[D]") + (dates % 100 - 1)


def _timestamps(dates, seconds):
    """Calendar dates YYYYMMDD and seconds after midnight as Asia/Taipei timestamps.

    Local times become UTC by the zone's offset of each day; a day on which the offset
    changes is localized time by time (tz_localize, slower).
    """
    day = _days(dates)
    local = day.astype("datetime64[ns]") + _np.asarray(seconds, dtype="int64").astype("timedelta64[s]")
    if not len(day):
        return _pd.DatetimeIndex(local).tz_localize(TIMEZONE).rename("time")
    # Rows come in runs of one date: one offset per run.
    starts = _np.concatenate(([0], _np.flatnonzero(day[1:] != day[:-1]) + 1))
    days = day[starts]
    where = _np.repeat(_np.arange(len(starts)), _np.diff(_np.append(starts, len(day))))
    first = _pd.DatetimeIndex(days).tz_localize(TIMEZONE, ambiguous="NaT", nonexistent="NaT")
    last = _pd.DatetimeIndex(days + _np.timedelta64(86399, "s")).tz_localize(TIMEZONE, ambiguous="NaT",
                                                                             nonexistent="NaT")
    start = _np.asarray(first.tz_localize(None).asi8) - _np.asarray(first.tz_convert("UTC").tz_localize(None).asi8)
    end = _np.asarray(last.tz_localize(None).asi8) - _np.asarray(last.tz_convert("UTC").tz_localize(None).asi8)
    if first.isna().any() or last.isna().any() or (start != end).any():
        return _pd.DatetimeIndex(local).tz_localize(TIMEZONE).rename("time")
    utc = local.astype("int64") - start[where]
    return _pd.DatetimeIndex(utc.astype("datetime64[ns]")).tz_localize("UTC").tz_convert(TIMEZONE).rename("time")


def _dates(values):
    """Dates YYYYMMDD as a datetime64 column (no Python object per row)."""
    return _days(values).astype("datetime64[ns]")


class Session:
    """A data folder opened through the library's loaders, engine and keys."""

    def __init__(self, data_dir, date=None):
        if not isinstance(data_dir, (str, _os.PathLike)):
            raise TypeError(f"data_dir must be a path, not {type(data_dir).__name__}")
        self._day = _Day(_os.fspath(data_dir), _trading_date(date) or 0)
        self._symbols = None

    # ---- life -------------------------------------------------------------
    def close(self):
        """Closes the session; closing again does nothing, any other use raises zustock.Error."""
        self._day.close()

    @property
    def closed(self):
        return self._day.closed

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __repr__(self):
        state = "closed" if self.closed else "open"
        return f"<zustock.Session {self._day.folder!r} {state}>"

    # ---- the data set -----------------------------------------------------
    def symbols(self):
        """The day's symbols with their attributes, indexed by id."""
        if self._symbols is None:
            frame = _pd.DataFrame(self._day.symbols())
            frame["trade_date"] = _dates(frame.pop("trading_date"))
            self._symbols = frame.set_index("id")
        if self._day.closed:
            raise Error("the session is closed")
        return self._symbols.copy()

    def days(self):
        """The trading days of the session's folder, oldest first."""
        return days(self._day.folder)

    @property
    def date(self):
        """The trading day loaded (None for a folder's whole set)."""
        return _pd.Timestamp(_dates([self._day.date])[0]).date() if self._day.date else None

    def _ids(self, symbols):
        if symbols is None:
            return []
        if isinstance(symbols, str):
            return [symbols]
        ids = list(symbols)
        if not all(isinstance(s, str) for s in ids):
            raise TypeError("symbols must be ids (str)")
        return ids

    def _symbol(self, symbol):
        if not isinstance(symbol, str):
            raise TypeError(f"symbol must be an id (str), not {type(symbol).__name__}")
        return symbol

    # ---- queries ----------------------------------------------------------
    def board(self, at=None, symbols=None, fields=None, texts=False):
        """One row per symbol after replaying the day up to `at` (the whole day by default).

        fields: the program's board names ("last", "change_pct" or "change%", ...) or Field
        ids; the default board's by default. Columns take the names ("change_pct"; a Field
        id its Field name). Numbers are in each field's units (prices with
        their decimals, ratios in percent), no value is NaN; texts=True adds each
        field's display text as a column "<name>_text".
        """
        columns = self._fields(fields)
        seconds = _clock(at, "at")
        raw = self._day.board(seconds, self._ids(symbols), [int(f) for _, f in columns])
        data = {}
        for (name, field), numbers, shown in zip(columns, raw["numbers"], raw["texts"]):
            if field in _TEXT_FIELDS:
                data[name] = shown
                continue
            if field == Field.FIELD_TICK_TIME:
                data[name] = [None if _np.isnan(v) else _dt.time(int(v) // 3600 % 24, int(v) // 60 % 60, int(v) % 60)
                              for v in numbers]
            else:
                data[name] = numbers
            if texts:
                data[name + "_text"] = shown
        frame = _pd.DataFrame(data, index=_pd.Index(raw["symbol"], name="symbol"))
        return frame

    def _fields(self, fields):
        if fields is None:
            return [(_column(name), Field(f)) for name, f in _default_fields()]
        if isinstance(fields, (str, int)):
            fields = [fields]
        out = []
        for f in fields:
            if isinstance(f, str):
                if f not in _NAMED_FIELDS:
                    try:
                        f = Field[f]
                    except KeyError:
                        raise Error(f"unknown field '{f}' (names: {', '.join(_NAMED_FIELDS)}, or a Field)") from None
                    out.append((f.name, f))
                    continue
                out.append((_column(f), Field(_NAMED_FIELDS[f])))
            elif isinstance(f, (int, _np.integer)) and not isinstance(f, bool):
                try:
                    field = Field(int(f))
                except ValueError:
                    raise Error(f"unknown field {int(f)}") from None
                out.append((field.name, field))
            else:
                raise TypeError(f"a field is a name or a Field id, not {type(f).__name__}")
        if not out:
            raise Error("empty field list")
        return out

    def ticks(self, symbol, at=None):
        """The symbol's trade series up to `at`: price, volume, the day's volume, bid and ask, indexed
        by the trade's time, with its trading date."""
        raw = self._day.ticks(self._symbol(symbol), _clock(at, "at"))
        index = _timestamps(raw["date"], raw["time"])
        frame = _pd.DataFrame({"trade_date": _np.repeat(_dates([raw["trading_date"]]), len(index)),
                               "price": raw["price"], "volume": raw["volume"], "day_volume": raw["total"],
                               "bid": raw["bid"], "ask": raw["ask"]}, index=index)
        return frame

    def bars(self, symbol, freq=1, source="engine", start=None, end=None):
        """The key's `freq`-minute bars of the day: open, high, low, close, volume.

        source "engine" merges the engine's one-minute bars along the traded sections,
        "ticks" is the key's own minute series of the trades. start and end keep the
        bars between them (times of day on the trading day's clock, or timestamps).
        """
        if not isinstance(freq, (int, _np.integer)) or isinstance(freq, bool):
            raise TypeError(f"freq must be a whole number of minutes, not {type(freq).__name__}")
        if not isinstance(source, str):
            raise TypeError(f"source must be 'engine' or 'ticks', not {type(source).__name__}")
        raw = self._day.bars(self._symbol(symbol), int(freq), source)
        index = _timestamps(raw["date"], raw["time"])
        columns = {"trade_date": _dates(raw["trading_date"])}
        columns.update((name, raw[name]) for name in ("open", "high", "low", "close", "volume"))
        frame = _pd.DataFrame(columns, index=index)
        if start is None and end is None:
            return frame
        keep = _np.ones(len(frame), dtype=bool)
        position = (_np.asarray(raw["time"], dtype="int64") - self._day.day_start) % 86400
        for bound, name, inside in ((start, "start", _np.greater_equal), (end, "end", _np.less_equal)):
            if bound is None:
                continue
            if isinstance(bound, (_pd.Timestamp, _dt.datetime)) and bound.tzinfo is not None:
                keep &= inside(frame.index, _pd.Timestamp(bound))
            else:
                keep &= inside(position, (_clock(bound, name) - self._day.day_start) % 86400)
        return frame[keep]

    # ---- the live keys, the replay --------------------------------------
    def key(self, symbol):
        """A Key of the symbol in the session's live state (see Key)."""
        return Key(self, symbol)

    def replay(self, symbols, start=None, end=None, chunk=2000):
        """Plays the day of the symbols from the beginning and yields an Update per event.

        Events before `start` are applied at once without updates; the replay stops after
        `end`. The session's keys follow the replay: between two updates they show the day
        up to the update's time. A newer replay of the session ends this one.
        """
        ids = self._ids(symbols)
        if not ids:
            raise Error("replay needs at least one symbol")
        indexes = [self._day.resolve(s) for s in ids]
        start_s, end_s = _clock(start, "start"), _clock(end, "end")
        if start_s >= 0 and end_s >= 0 and self._day.position(end_s) < self._day.position(start_s):
            raise Error(f"end {_format_clock(end_s)} lies before start {_format_clock(start_s)}")
        epoch = self._day.start_replay(indexes, start_s)
        return self._updates(epoch, indexes, end_s, chunk)

    def _updates(self, epoch, indexes, end, chunk):
        over = False
        while not over:
            step, over = self._day.step_replay(epoch, indexes, end, chunk)
            if not step:
                continue
            dates = _np.fromiter((u[0] for u in step), dtype="int64", count=len(step))
            times = _np.fromiter((u[1] for u in step), dtype="int64", count=len(step))
            stamps = _timestamps(dates, times)
            for stamp, (_, _, symbol, trade, price, volume, changed) in zip(stamps, step):
                yield Update(stamp, symbol, trade, price, volume, {Field(f): v for f, v in changed.items()})

    # ---- chain, margin, the ladder --------------------------------------
    def chain(self, product, month, at=None, strikes=None):
        """The option chain of product and month after replaying to `at`: one row per
        (strike, side) with last, time of the last trade (text), change, volume, implied
        volatility (%), delta, gamma, theta (per day), vega (per volatility point), the
        theoretical price, and stale (the last more than five minutes old).

        strikes: (low, high) keeps the strikes between them.
        """
        if not isinstance(product, str):
            raise TypeError(f"product must be a str, not {type(product).__name__}")
        if isinstance(month, str) and month.isdigit():
            month = int(month)
        if not isinstance(month, (int, _np.integer)) or isinstance(month, bool) or not 190001 <= month <= 999912:
            raise Error(f"bad month {month!r} (expected YYYYMM)")
        low, high = 0, 2147483647
        if strikes is not None:
            try:
                low, high = (int(v) for v in strikes)
            except (TypeError, ValueError):
                raise TypeError("strikes must be (low, high)") from None
            if low > high or low < 0:
                raise Error(f"bad strike range {low}-{high}")
        raw = self._day.chain(product, int(month), low, high, _clock(at, "at"))
        titles = {"chg": "change", "vol": "volume", "iv%": "iv", "theo": "theory"}
        names = [titles.get(t, t) for t in raw["titles"]]
        cells = _np.array(raw["cells"], dtype=object).reshape(len(raw["strike"]), len(names))
        frame = _pd.DataFrame(cells, columns=names)
        times = frame.pop("time")
        frame = frame.apply(lambda c: _pd.to_numeric(c.str.replace("%", "", regex=False).where(c != "--"),
                                                     errors="coerce"))
        frame.insert(1, "time", times.str.rstrip("*").where(times != "--"))
        frame["stale"] = times.str.endswith("*")
        frame.index = _pd.MultiIndex.from_arrays([raw["strike"], raw["side"]], names=["strike", "side"])
        frame.attrs["underlying"] = raw["underlying"]
        return frame.sort_index()

    _MARGIN_LINE = _re.compile(r"^(?P<order>.*?) (?P<kind>futures|spread)?:? ?margin (?P<margin>[-0-9.]+)  \((?P<terms>.*)\)$")

    def margin(self, orders, at=None):
        """Margins of orders after replaying to `at`, by the library's margin engine.

        An order is the program's text: "[buy:|sell:]SYMBOL[/SYMBOL][:QTY][@PRICE]" — a
        futures order, a calendar spread of two futures, or an option order with its side.
        """
        if isinstance(orders, str):
            orders = [orders]
        orders = list(orders)
        if not orders or not all(isinstance(o, str) for o in orders):
            raise TypeError("orders must be order texts (str)")
        lines = self._day.margin(orders, _clock(at, "at"))
        rows = []
        for order, line in zip(orders, lines):
            head, _, rest = line.partition(": margin ")
            amount, _, terms = rest.partition("  (")
            kind = "spread" if head.endswith(" spread") else "futures" if head.endswith(" futures") else "option"
            rows.append({"order": order, "kind": kind, "margin": float(amount), "terms": terms.rstrip(")"),
                         "line": line})
        return _pd.DataFrame(rows).set_index("order")

    def price_step(self, symbol, price, steps=1):
        """The price `steps` steps up the symbol's tick-size ladder (down for steps < 0);
        raises zustock.Error when the ladder ends first."""
        if not isinstance(steps, (int, _np.integer)) or isinstance(steps, bool):
            raise TypeError(f"steps must be a whole number, not {type(steps).__name__}")
        if steps == 0:
            return float(price)
        prices = self._day.price_steps(self._day.resolve(self._symbol(symbol)), float(price), int(steps))
        if len(prices) < abs(steps):
            raise Error(f"the ladder of {symbol} ends {len(prices)} steps {'up' if steps > 0 else 'down'} from {price}")
        return prices[-1]

    def snap(self, symbol, price):
        """(the highest price on the ladder not above price, the lowest not below it)."""
        return self._day.snap(self._day.resolve(self._symbol(symbol)), float(price))


class Key:
    """A key of one symbol over the session's live state, as a host holds it.

    The live state starts at the beginning of the day (the quote holds the reference
    price) and follows Session.replay(). field(id) reads a number (NaN for none),
    text(id) the screen's text; register(series) adds a tick series, ticks(series)
    reads it. Once its session is closed every use raises zustock.Error.
    """

    def __init__(self, session, symbol):
        if not isinstance(session, Session):
            raise TypeError(f"a Key needs a Session, not {type(session).__name__}")
        self._day = session._day
        self._index = self._day.resolve(session._symbol(symbol))
        self.id = self._day.symbol_id(self._index)
        self._day.add_key(self._index)

    def __repr__(self):
        return f"<zustock.Key {self.id}>"

    @staticmethod
    def _field(field):
        if isinstance(field, bool) or not isinstance(field, (int, _np.integer)):
            raise TypeError(f"a field is a Field id, not {type(field).__name__}")
        return int(field)

    def field(self, field):
        """The field's number: prices in the symbol's units, ratios in percent, NaN for no value."""
        return self._day.key_field(self._index, self._field(field))

    def text(self, field):
        """The field's display text, as a quote screen shows it."""
        return self._day.key_text(self._index, self._field(field))

    def register(self, series):
        """Registers tick series `series`; returns its slot."""
        return self._day.key_register(self._index, self._field(series))

    def ticks(self, series=1):
        """The records of a registered tick series: time of day, price, volume, day volume, bid, ask."""
        raw = self._day.key_ticks(self._index, self._field(series))
        frame = _pd.DataFrame({"price": raw["price"], "volume": raw["volume"], "day_volume": raw["total"],
                               "bid": raw["bid"], "ask": raw["ask"]})
        frame.insert(0, "time", _pd.to_timedelta(_np.asarray(raw["time"], dtype="int64"), unit="s"))
        return frame
