# %% [markdown]
# # The bundled trading day in pandas
#
# A notebook in cells (`# %%`), runnable as a script:
#
#     PYTHONPATH=build/release/python /usr/bin/python3 python/examples/day.py [out-folder]
#
# The board at 10:00, TX202108's 5-minute bars plotted, and the smile of the TXO 202108
# chain. Plots are written to out-folder (the current one by default) when matplotlib is there.

# %%
import os
import sys

import zustock

out = sys.argv[1] if len(sys.argv) > 1 else "."
day = zustock.open()

# %% The board at 10:00: numbers, and the key's texts beside them.
board = day.board(at="10:00", texts=True)
print(board[["name", "last", "change", "change_pct", "volume", "last_text"]])

# %% 5-minute bars of the whole day (the night session first), Asia/Taipei times.
bars = day.bars("TX202108", freq=5)
print(bars.head())
print("day session high", bars.between_time("08:45", "13:45")["high"].max())

# %% The chain's smile: implied volatility by strike, calls and puts, at 10:00.
chain = day.chain("TXO", 202108, at="10:00", strikes=(16500, 18000))
smile = chain["iv"].unstack("side")
print(smile)

# %% Plots.
try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    plt = None
if plt is not None:
    fig, ax = plt.subplots(figsize=(10, 4))
    bars["close"].plot(ax=ax, title="TX202108 5-minute closes")
    fig.savefig(os.path.join(out, "bars.png"))
    fig, ax = plt.subplots(figsize=(6, 4))
    smile.plot(ax=ax, marker="o", title="TXO 202108 implied volatility (%) at 10:00")
    fig.savefig(os.path.join(out, "smile.png"))
    print("plots written to", out)
day.close()
