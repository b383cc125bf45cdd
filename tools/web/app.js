// The live page: every text shown is a display text the library made; the
// page only places it. Updates come on one Server-Sent Events stream.
"use strict";

const state = {
  columns: [], left: [], rows: [], selected: null, frozen: false, source: null, chains: [], chain: null,
  seq: 0, finished: false, chartTimer: null, chainTimer: null,
};
const $ = (id) => document.getElementById(id);

function cell(tag, text, cls) {
  const el = document.createElement(tag);
  el.textContent = text;
  if (cls) el.className = cls;
  return el;
}

function signClass(text) {
  if (text.startsWith("+")) return "up";
  if (text.startsWith("-") && text !== "--") return "down";
  return "";
}

function setState(text, cls) {
  const el = $("state");
  el.textContent = text;
  el.className = "state " + (cls || "");
}

function renderBoard(snapshot) {
  state.columns = snapshot.columns;
  state.left = snapshot.left;
  const head = document.createElement("tr");
  snapshot.columns.forEach((title, c) => head.appendChild(cell("th", title, state.left[c] ? "text" : "")));
  $("board").tHead.replaceChildren(head);
  const body = $("board").tBodies[0];
  body.replaceChildren();
  state.rows = snapshot.rows.map((row, r) => {
    const tr = document.createElement("tr");
    tr.dataset.id = row.id;
    row.cells.forEach((text, c) => {
      const td = cell("td", text, state.left[c] ? "text" : "");
      if (state.columns[c] === "change" || state.columns[c] === "change%") td.classList.add(...[signClass(text)].filter(Boolean));
      tr.appendChild(td);
    });
    tr.addEventListener("click", () => select(row.id));
    body.appendChild(tr);
    return tr;
  });
  markSelected();
}

function applyCells(update) {
  const tr = state.rows[update.row];
  if (!tr) return;
  const flash = update.dir > 0 ? "flash-up" : update.dir < 0 ? "flash-down" : "flash";
  for (const [c, text] of Object.entries(update.cells)) {
    const td = tr.cells[Number(c)];
    if (!td) continue;
    td.textContent = text;
    td.classList.remove("flash-up", "flash-down", "flash", "up", "down");
    const title = state.columns[Number(c)];
    if (title === "change" || title === "change%") {
      const s = signClass(text);
      if (s) td.classList.add(s);
    }
    void td.offsetWidth;  // restart the animation
    td.classList.add(flash);
  }
}

function addTick(tick, prepend) {
  const body = $("ticks").tBodies[0];
  const tr = document.createElement("tr");
  const dir = tick.dir > 0 ? "up" : tick.dir < 0 ? "down" : "";
  tr.append(cell("td", tick.time), cell("td", tick.price, dir), cell("td", tick.volume));
  if (prepend) body.prepend(tr); else body.appendChild(tr);
  while (body.rows.length > 50) body.deleteRow(body.rows.length - 1);
}

async function loadTicks() {
  if (!state.selected) return;
  const res = await fetch("/api/ticks?symbol=" + encodeURIComponent(state.selected));
  if (!res.ok) return;
  const ticks = await res.json();
  const body = $("ticks").tBodies[0];
  body.replaceChildren();
  ticks.reverse().forEach((t) => addTick(t, false));
}

function refreshChart() {
  if (!state.selected || state.frozen) return;
  const img = $("chart");
  const next = new Image();
  next.onload = () => { img.src = next.src; };
  next.src = "/chart.svg?symbol=" + encodeURIComponent(state.selected) + "&n=" + state.seq;
}

function renderChain(chain) {
  const titles = chain.titles;
  $("chain-underlying").textContent = chain.underlying ? "underlying " + chain.underlying : "";
  const sides = document.createElement("tr");
  const calls = cell("th", "CALLS", "side"); calls.colSpan = titles.length;
  const puts = cell("th", "PUTS", "side"); puts.colSpan = titles.length;
  sides.append(calls, cell("th", ""), puts);
  const head = document.createElement("tr");
  titles.forEach((t) => head.appendChild(cell("th", t)));
  head.appendChild(cell("th", "strike", "strike"));
  titles.forEach((t) => head.appendChild(cell("th", t)));
  $("chain").tHead.replaceChildren(sides, head);
  const body = $("chain").tBodies[0];
  body.replaceChildren();
  for (const row of chain.rows) {
    const tr = document.createElement("tr");
    const side = (cells) => titles.forEach((_, i) => tr.appendChild(cell("td", cells[i] || "")));
    side(row.call);
    tr.appendChild(cell("td", String(row.strike), "strike"));
    side(row.put);
    body.appendChild(tr);
  }
}

async function refreshChain() {
  if (!state.chain || state.frozen) return;
  const res = await fetch("/api/chain?product=" + encodeURIComponent(state.chain.product) + "&month=" + state.chain.month);
  if (res.ok) renderChain(await res.json());
}

function renderChainMonths(chains) {
  const select = $("chain-month");
  if (select.options.length === chains.length) return;
  select.replaceChildren(...chains.map((c, i) => {
    const o = document.createElement("option");
    o.value = String(i);
    o.textContent = c.product + " " + c.month;
    return o;
  }));
  state.chains = chains;
  state.chain = chains[0] || null;
  select.onchange = () => { state.chain = state.chains[Number(select.value)]; refreshChain(); };
}

function markSelected() {
  state.rows.forEach((tr) => tr.classList.toggle("selected", tr.dataset.id === state.selected));
  $("ticks-symbol").textContent = state.selected || "";
  $("chart-symbol").textContent = state.selected || "";
}

function select(id) {
  state.selected = id;
  markSelected();
  connect();
}

function connect() {
  if (state.source) state.source.close();
  const url = "/stream" + (state.selected ? "?symbol=" + encodeURIComponent(state.selected) : "");
  const source = new EventSource(url);
  state.source = source;
  source.addEventListener("snapshot", (e) => {
    const s = JSON.parse(e.data);
    state.seq = s.seq;
    state.finished = s.finished;
    if (s.clock) $("clock").textContent = s.clock;
    renderBoard(s);
    renderChainMonths(s.chains);
    if (!state.selected && s.rows.length) { select(s.rows[0].id); return; }
    loadTicks();
    refreshChart();
    refreshChain();
    setState(state.finished ? "replay finished" : "live", "live");
  });
  source.addEventListener("update", (e) => {
    if (state.frozen) return;
    const u = JSON.parse(e.data);
    state.seq = u.seq;
    $("clock").textContent = u.clock;
    u.rows.forEach(applyCells);
  });
  source.addEventListener("tick", (e) => {
    if (state.frozen) return;
    addTick(JSON.parse(e.data), true);
  });
  source.addEventListener("finished", () => {
    state.finished = true;
    if (!state.frozen) setState("replay finished", "live");
    refreshChart();
    refreshChain();
  });
  source.addEventListener("dropped", (e) => {
    const d = JSON.parse(e.data);
    $("banner").textContent = d.reason;
    $("banner").hidden = false;
    setState("dropped", "lost");
    source.close();
  });
  source.onerror = () => { if (source.readyState === EventSource.CLOSED) setState("disconnected", "lost"); };
}

$("freeze").addEventListener("click", () => {
  state.frozen = !state.frozen;
  $("freeze").setAttribute("aria-pressed", String(state.frozen));
  $("freeze").textContent = state.frozen ? "Resume" : "Freeze";
  if (state.frozen) setState("frozen", "frozen");
  else connect();  // a fresh snapshot: what happened meanwhile is shown at once
});

state.chartTimer = setInterval(refreshChart, 2000);
state.chainTimer = setInterval(refreshChain, 3000);
connect();
