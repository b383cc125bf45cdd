#!/usr/bin/env python3
"""zustock serve in a real browser: headless Chromium (Debian's chromium and
chromium-driver, through python3-selenium) opens the live page on a server
started on a free loopback port, and checks that
- the board's cells equal `zustock board --at 10:00:00` once the replay clock
  has played to 10:00:00,
- a cell changes when its symbol trades,
- the 5-minute chart grows by a bar when 10:00 begins,
- the page logs no console error, and stays usable in a narrow window;
and keeps a screenshot of the page at 10:00 under the build folder.
Usage: serve_browser_test.py <zustock program> <folder for the screenshots>
"""
import json
import os
import re
import subprocess
import sys
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

program, shots = sys.argv[1], sys.argv[2]
os.makedirs(shots, exist_ok=True)
env = dict(os.environ, TZ="CST-8")


def board_at_ten():
    out = subprocess.run([program, "board", "--at", "10:00:00"], env=env, check=True,
                         capture_output=True, text=True).stdout
    lines = out.rstrip("\n").split("\n")
    # Cells stand at least two spaces apart; names hold single spaces.
    return [re.split(r"\s{2,}", line.strip()) for line in lines[1:]]


def start_server():
    server = subprocess.Popen(
        [program, "serve", "--listen", "127.0.0.1:0", "--from", "09:59:50", "--to", "10:00:00", "--speed", "1"],
        env=env, stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
    if not match:
        server.kill()
        sys.exit("the server printed no address: " + line)
    return server, "http://127.0.0.1:%s/" % match.group(1)


def candles(base):
    with urllib.request.urlopen(base + "chart.svg?symbol=TX202108") as r:
        return r.read().decode().count('class="body"')


def main():
    expected = board_at_ten()
    server, base = start_server()
    options = Options()
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1280,720"):
        options.add_argument(arg)
    options.binary_location = "/usr/bin/chromium"
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    failures = []
    try:
        before_bars = candles(base)
        driver.get(base)
        wait = WebDriverWait(driver, 30)
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#board tbody tr")) == len(expected))
        first = driver.find_element(By.CSS_SELECTOR, "#board tbody tr:first-child")
        volume_before = first.find_elements(By.TAG_NAME, "td")[5].text
        wait.until(lambda d: d.find_element(By.ID, "state").text == "replay finished")
        if driver.find_element(By.ID, "clock").text != "10:00:00":
            failures.append("clock at the end: " + driver.find_element(By.ID, "clock").text)
        time.sleep(2.5)  # the chart and chain refresh every 2 to 3 s
        rows = [[td.text for td in tr.find_elements(By.TAG_NAME, "td")]
                for tr in driver.find_elements(By.CSS_SELECTOR, "#board tbody tr")]
        if rows != expected:
            failures.append("board differs from `zustock board --at 10:00:00`:\n%s\n%s" % (rows, expected))
        volume_after = first.find_elements(By.TAG_NAME, "td")[5].text
        if volume_after == volume_before:
            failures.append("TX202108's volume cell did not change while it traded (%s)" % volume_after)
        after_bars = candles(base)
        if after_bars != before_bars + 1:
            failures.append("the chart went from %d to %d bars, not one more" % (before_bars, after_bars))
        ticks = driver.find_elements(By.CSS_SELECTOR, "#ticks tbody tr")
        if not ticks:
            failures.append("no time and sales rows for the selected symbol")
        chain_rows = driver.find_elements(By.CSS_SELECTOR, "#chain tbody tr")
        if len(chain_rows) < 10:
            failures.append("the option chain shows %d rows" % len(chain_rows))
        driver.save_screenshot(os.path.join(shots, "serve-1000.png"))
        # A narrow window: everything in one column, nothing wider than it.
        driver.set_window_size(420, 900)
        time.sleep(0.5)
        width = driver.execute_script("return [document.documentElement.scrollWidth, window.innerWidth]")
        if width[0] > width[1]:
            failures.append("the page is %d px wide in a %d px window" % (width[0], width[1]))
        driver.save_screenshot(os.path.join(shots, "serve-narrow.png"))
        errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        if errors:
            failures.append("console errors: " + json.dumps(errors))
    finally:
        driver.quit()
        server.terminate()
        try:
            code = server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            failures.append("the server did not stop on SIGTERM")
            code = 0
        if code != 0:
            failures.append("the server ended with status %d" % code)
    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    print("the live page shows the board of 10:00:00, its changes, the growing chart and the chain")


main()
