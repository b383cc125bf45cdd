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
import datetime as _dt
import os as _os

import numpy as _np
import pandas as _pd

from . import _paths
from ._field import Field
from ._zustock import Day as _Day
from ._zustock import Error
from ._zustock import default_fields as _default_fields
from ._zustock import format_clock as _format_clock
from ._zustock import parse_clock as _parse_clock

__all__ = ["Error", "Field", "Session", "open", "default_data_dir", "TIMEZONE"]

TIMEZONE = "Asia/Taipei"

# Board column names beside the Field ids: the program's names.
_NAMED_FIELDS = dict(_default_fields())
_NAMED_FIELDS.update({"ref": Field.FIELD_REF_PRICE, "tickvol": Field.FIELD_TICK_VOLUME,
                      "bidvol": Field.FIELD_BEST_BID_VOLUME, "askvol": Field.FIELD_BEST_ASK_VOLUME})
_TEXT_FIELDS = {Field.FIELD_ID, Field.FIELD_NAME, Field.FIELD_CURRENCY, Field.FIELD_PRODUCT_CODE,
                Field.FIELD_STATIC_REF_PRICE}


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

    date (YYYYMMDD int, "YYYY-MM-DD" or a date) keeps the symbols of that trading date.
    """
    return Session(data_dir if data_dir is not None else default_data_dir(), date)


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


def _timestamps(dates, seconds):
    """Calendar dates YYYYMMDD and seconds after midnight as Asia/Taipei timestamps."""
    days = _pd.to_datetime(_np.asarray(dates).astype("int64").astype(str), format="%Y%m%d")
    stamps = days + _pd.to_timedelta(_np.asarray(seconds, dtype="int64"), unit="s")
    return _pd.DatetimeIndex(stamps).tz_localize(TIMEZONE).rename("time")


def _dates(values):
    return _pd.to_datetime(_np.asarray(values).astype("int64").astype(str), format="%Y%m%d").date


class Session:
    """A data folder opened through the library's loaders, engine and keys."""

    def __init__(self, data_dir, date=None):
        if not isinstance(data_dir, (str, _os.PathLike)):
            raise TypeError(f"data_dir must be a path, not {type(data_dir).__name__}")
        self._day = _Day(_os.fspath(data_dir))
        self._date = _trading_date(date)
        self._symbols = None
        if self._date is not None and not (self.symbols()["trading_date"] == _dates([self._date])[0]).any():
            self._day.close()
            raise Error(f"no trading date {self._date} in {self._day.folder}")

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
        """The data set's symbols with their attributes, indexed by id."""
        if self._symbols is None:
            frame = _pd.DataFrame(self._day.symbols())
            frame["trading_date"] = _dates(frame["trading_date"])
            self._symbols = frame.set_index("id")
        if self._day.closed:
            raise Error("the session is closed")
        if self._date is None:
            return self._symbols.copy()
        return self._symbols[self._symbols["trading_date"] == _dates([self._date])[0]].copy()

    def _ids(self, symbols):
        if symbols is None:
            if self._date is None:
                return []
            listed = self.symbols()
            return list(listed.index[listed["board"]])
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

        fields: the program's board names ("last", "change%", ...) or Field ids; the
        default board's by default. Numbers are in each field's units (prices with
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
            return [(name, Field(f)) for name, f in _default_fields()]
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
                out.append((f, Field(_NAMED_FIELDS[f])))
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
        """The symbol's trade series up to `at`: price, volume, the day's total volume, bid and ask."""
        raw = self._day.ticks(self._symbol(symbol), _clock(at, "at"))
        index = _timestamps(raw["date"], raw["time"])
        frame = _pd.DataFrame({name: raw[name] for name in ("price", "volume", "total", "bid", "ask")}, index=index)
        frame.insert(0, "trading_date", _dates([raw["trading_date"]])[0] if len(frame) else None)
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
        frame = _pd.DataFrame({name: raw[name] for name in ("open", "high", "low", "close", "volume")}, index=index)
        frame.insert(0, "trading_date", _dates(raw["trading_date"]))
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
