"""The installed package: cmake --install into a fresh prefix, then import it from there.

Usage: installed.py <cmake> <build dir> <prefix> <site folder under the prefix>
"""
import os
import shutil
import subprocess
import sys

cmake, build, prefix, site = sys.argv[1:5]
shutil.rmtree(prefix, ignore_errors=True)
subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
env = dict(os.environ, PYTHONPATH=os.path.join(prefix, site))
check = ("import zustock; "
         "assert zustock.__file__.startswith(%r), zustock.__file__; "
         "assert zustock.default_data_dir() == %r, zustock.default_data_dir(); "
         "print(len(zustock.open().bars('TX202108', freq=5).head()))") % (prefix, os.path.join(prefix, "share", "zustock", "data"))
done = subprocess.run([sys.executable, "-c", check], env=env, cwd="/", capture_output=True, text=True)
print(done.stdout, done.stderr)
sys.exit(0 if done.returncode == 0 and done.stdout.strip() == "5" else 1)
