"""Bad input raises zustock.Error or TypeError with the library's message; nothing crashes."""
import datetime
import threading

import pytest

import zustock


@pytest.mark.parametrize("call, error, message", [
    (lambda d: d.bars("NOPE"), zustock.Error, "unknown symbol NOPE"),
    (lambda d: d.ticks("NOPE.TW"), zustock.Error, "unknown symbol NOPE.TW"),
    (lambda d: d.board(symbols=["TX202108", "NOPE"]), zustock.Error, "unknown symbol NOPE"),
    (lambda d: d.bars("TX202108", freq=7), zustock.Error, "bad bar length 7"),
    (lambda d: d.bars("TX202108", freq=-1), zustock.Error, "bad bar length -1"),
    (lambda d: d.bars("TX202108", freq=2**40), TypeError, ""),
    (lambda d: d.bars("TX202108", source="quotes"), zustock.Error, "unknown source 'quotes'"),
    (lambda d: d.bars("TX202108", freq="5"), TypeError, "freq"),
    (lambda d: d.bars(17), TypeError, "symbol"),
    (lambda d: d.board(at="25:00"), zustock.Error, "bad time '25:00'"),
    (lambda d: d.board(at=10), TypeError, "at must be a time of day"),
    (lambda d: d.board(fields=["last", "nope"]), zustock.Error, "unknown field 'nope'"),
    (lambda d: d.board(fields=[99999]), zustock.Error, "unknown field 99999"),
    (lambda d: d.board(fields=[]), zustock.Error, "empty field list"),
    (lambda d: d.board(symbols=[1, 2]), TypeError, "symbols"),
])
def test_bad_input_raises(day, call, error, message):
    with pytest.raises(error, match=message.replace("(", r"\(")):
        call(day)


def test_bad_folders_raise():
    with pytest.raises(zustock.Error, match="symbols.ini"):
        zustock.open("/nowhere")
    with pytest.raises(TypeError):
        zustock.open(42)
    with pytest.raises(zustock.Error, match=r"no trading day 19990101 \(days: 20210726, 20241111\)"):
        zustock.open(date=19990101)
    with pytest.raises(zustock.Error, match="bad date"):
        zustock.open(date="26 July")


def test_a_date_keeps_its_symbols():
    assert zustock.days() == [datetime.date(2021, 7, 26), datetime.date(2024, 11, 11)]
    with zustock.open(date="2024-11-11") as twse:
        assert twse.date == datetime.date(2024, 11, 11)
        assert set(twse.symbols().index) == {"0050.TW", "9958.TW"}
        assert list(twse.board(fields=["last"]).index) == ["0050.TW", "9958.TW"]
        with pytest.raises(zustock.Error, match="unknown symbol TX202108"):
            twse.margin(["TX202108"])


def test_closed_twice_and_used_after_close():
    session = zustock.open()
    session.close()
    session.close()
    assert session.closed
    for call in (lambda: session.bars("TX202108"), lambda: session.board(), lambda: session.symbols()):
        with pytest.raises(zustock.Error, match="the session is closed"):
            call()


def test_threads_share_one_session_Concurrency(day):
    expected = day.bars("TX202108", freq=5)
    results, failures = [], []

    def work(i):
        try:
            frame = day.bars("TX202108", freq=5) if i % 2 else day.board(at="10:00")
            results.append((i, frame))
        except Exception as e:  # noqa: BLE001 - reported below
            failures.append(e)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(6)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not failures
    assert len(results) == 6
    for i, frame in results:
        if i % 2:
            assert frame.equals(expected)
