// zustock serve's latency and throughput on loopback, as Google Benchmark
// counters (manual time): the time from a replayed second's first event
// leaving the replay to its update arriving on a browser's stream, median
// and p99 at the recorded pace (1x), and the whole day played at once with
// 50 streams beside the replay alone.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LiveServer.h"

namespace {

int64_t MonotonicMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Reads a stream to its "finished" event; the latency of every update.
std::vector<double> Follow(int port) {
  std::vector<double> latencies;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return latencies;
  const std::string request = "GET /stream HTTP/1.1\r\nHost: localhost\r\n\r\n";
  if (write(fd, request.data(), request.size()) < 0) return latencies;
  std::string pending;
  char buffer[1 << 16];
  for (bool done = false; !done;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    const int64_t now = MonotonicMicros();
    pending.append(buffer, size_t(n));
    size_t start = 0;
    for (size_t end; (end = pending.find("\n\n", start)) != std::string::npos; start = end + 2) {
      const std::string_view m(pending.data() + start, end - start);
      if (m.find("event: finished") != std::string_view::npos || m.find("event: dropped") != std::string_view::npos)
        done = true;
      const auto at = m.find("\"m\":");
      if (m.find("event: update") != std::string_view::npos && at != std::string_view::npos)
        latencies.push_back(double(now - std::atoll(m.data() + at + 4)));
    }
    pending.erase(0, start);
  }
  close(fd);
  return latencies;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// args: streams, speed (0: at once), seconds of the day replayed from 09:00.
void BM_ServeStreams(benchmark::State& state) {
  zustock::dataset::DataSet data;
  std::string error;
  if (!zustock::dataset::LoadDataSet(ZUSTOCK_DATA_DIR, data, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int streams = int(state.range(0));
  for (auto _ : state) {
    zustock::tool::LiveOptions options;
    options.port = 0;
    options.speed = double(state.range(1));
    options.waitClients = size_t(streams);
    if (state.range(2) > 0) {
      options.from = 9 * 3600;
      options.to = 9 * 3600 + int(state.range(2));
    }
    zustock::tool::LiveServer server(options);
    if (!server.Open(data, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const int port = server.Start();
    std::vector<std::vector<double>> latencies(static_cast<size_t>(streams));
    std::vector<std::thread> clients;
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < streams; ++c) clients.emplace_back([&, c] { latencies[size_t(c)] = Follow(port); });
    while (!server.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (auto& t : clients) t.join();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    state.counters["median_us"] = Percentile(all, 0.5);
    state.counters["p99_us"] = Percentile(all, 0.99);
    state.counters["updates"] = double(all.size());
    state.counters["dropped"] = double(server.DroppedClients());
    server.Stop();
  }
}
// The recorded pace, 30 s of the morning: one stream, then fifty.
BENCHMARK(BM_ServeStreams)->Args({1, 1, 30})->Args({50, 1, 30})->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
// The whole day at once: the replay alone, then with fifty streams.
BENCHMARK(BM_ServeStreams)->Args({0, 0, 0})->Args({50, 0, 0})->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
