"""The notebook-style example runs on the bundled day."""
import os
import subprocess
import sys

EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "examples", "day.py")


def test_the_example_runs(tmp_path):
    done = subprocess.run([sys.executable, EXAMPLE, str(tmp_path)], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert "TX 2021/08" in done.stdout and "day session high" in done.stdout
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        return
    assert (tmp_path / "bars.png").stat().st_size > 0 and (tmp_path / "smile.png").stat().st_size > 0
