// The live server on loopback: its hub's dropping rule on its own, then 50
// streams over the whole bundled day played at once.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "LiveHub.h"
#include "LiveServer.h"
#include "ToolFixture.h"

namespace {

using zustock::tool::LiveHub;

LiveHub::Message Text(const std::string& s) { return std::make_shared<const std::string>(s); }

TEST(LiveHub, AFullClientIsDroppedWithAMessageAndTheOthersGoOn) {
  LiveHub hub(3, 8);
  auto slow = hub.Join(Text("snapshot"));
  auto fast = hub.Join(Text("snapshot"));
  auto follower = hub.Join(Text("snapshot"), 7);
  std::vector<LiveHub::Message> got;
  for (int i = 0; i < 5; ++i) {
    hub.Publish(Text(std::to_string(i)));
    got.clear();
    ASSERT_TRUE(fast->Take(got, 0));
    ASSERT_TRUE(follower->Take(got, 0));
  }
  hub.Publish(Text("for 7"), 7);
  EXPECT_EQ(hub.ClientCount(), 2u);
  EXPECT_EQ(hub.DroppedCount(), 1u);
  EXPECT_TRUE(slow->Dropped());
  got.clear();
  EXPECT_TRUE(slow->Take(got, 0));  // its snapshot, then why it was dropped
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(*got[0], "snapshot");
  EXPECT_NE(got[1]->find("event: dropped"), std::string::npos);
  got.clear();
  EXPECT_FALSE(slow->Take(got, 0));  // closed and drained
  got.clear();
  EXPECT_TRUE(fast->Take(got, 0));
  EXPECT_TRUE(got.empty());  // a message for symbol 7 only
  got.clear();
  ASSERT_TRUE(follower->Take(got, 0));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(*got[0], "for 7");
  hub.Shutdown();
  got.clear();
  EXPECT_FALSE(fast->Take(got, 0));
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Reads one stream to its end: the sequence numbers of the replay's
// messages must follow one another until the end of the day, unless the
// server dropped the client for falling behind.
struct StreamResult {
  long messages = 0, gaps = 0;
  bool snapshot = false, finished = false, dropped = false;
};

StreamResult ReadStream(int port) {
  StreamResult r;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return r;
  }
  const std::string request = "GET /stream HTTP/1.1\r\nHost: localhost\r\nAccept: text/event-stream\r\n\r\n";
  if (write(fd, request.data(), request.size()) != ssize_t(request.size())) {
    close(fd);
    return r;
  }
  std::string pending;
  char buffer[1 << 16];
  long seq = -1;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, size_t(n));
    size_t start = 0;
    for (size_t end; (end = pending.find("\n\n", start)) != std::string::npos; start = end + 2) {
      const std::string_view message(pending.data() + start, end - start);
      const auto s = message.find("\"seq\":");
      if (message.find("event: snapshot") != std::string_view::npos) r.snapshot = true;
      if (message.find("event: dropped") != std::string_view::npos) r.dropped = true;
      if (message.find("event: finished") != std::string_view::npos) r.finished = true;
      if (s == std::string_view::npos) continue;
      const long now = std::atol(message.data() + s + 6);
      if (seq >= 0 && now != seq + 1) ++r.gaps;
      seq = now;
      ++r.messages;
    }
    pending.erase(0, start);
    if (r.finished || r.dropped) break;
  }
  close(fd);
  return r;
}

// Plays the day with `clients` streams; the peak resident growth in KiB.
long PlayDayWithClients(int clients, std::vector<StreamResult>& results, uint64_t& dropped, double& seconds) {
  zustock::tool::DataSet data;
  std::string error;
  EXPECT_TRUE(zustock::tool::LoadDataSet(ZUSTOCK_DATA_DIR, data, error)) << error;
  zustock::tool::LiveOptions options;
  options.port = 0;
  options.speed = 0;
  options.waitClients = size_t(clients);
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  options.from = 13 * 3600;  // the sanitizers need the threads, not the whole day
#endif
  zustock::tool::LiveServer server(options);
  EXPECT_TRUE(server.Open(data, error)) << error;
  const long before = ResidentKiB();
  const int port = server.Start();
  EXPECT_GT(port, 0);
  results.assign(size_t(clients), {});
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) threads.emplace_back([&, c] { results[size_t(c)] = ReadStream(port); });
  long peak = before;
  const auto start = std::chrono::steady_clock::now();
  while (!server.Finished()) {
    peak = std::max(peak, ResidentKiB());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (auto& t : threads) t.join();
  peak = std::max(peak, ResidentKiB());
  server.Stop();
  dropped = server.DroppedClients();
  return peak - before;
}

TEST(LiveServerStress, FiftyStreamsFollowTheWholeDayAtOnce) {
  std::vector<StreamResult> results;
  uint64_t dropped = 0;
  double aloneSeconds = 0, servedSeconds = 0;
  const long alone = PlayDayWithClients(0, results, dropped, aloneSeconds);
  const long served = PlayDayWithClients(50, results, dropped, servedSeconds);
  int kept = 0;
  for (const StreamResult& r : results) {
    EXPECT_TRUE(r.snapshot);
    EXPECT_TRUE(r.finished || r.dropped);
    EXPECT_EQ(r.gaps, 0);  // no update missing unless dropped for lagging
    kept += r.finished;
  }
  EXPECT_EQ(uint64_t(results.size() - size_t(kept)), dropped);
  EXPECT_GT(kept, 0);
  // Memory stays flat: the streams add what their bounded queues hold, not
  // what the day sends them. Under AddressSanitizer the resident size also
  // holds the freed blocks it keeps back (its quarantine, up to 256 MB) and
  // every block's redzones, so the growth there says nothing of the queues.
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(served - alone, 64 * 1024) << "KiB grown alone " << alone << ", with 50 streams " << served;
#endif
  std::printf("%d of 50 streams followed the day to its end, %llu dropped; growth alone %ld KiB, served %ld KiB; "
              "replay alone %.2f s, with 50 streams %.2f s\n",
              kept, static_cast<unsigned long long>(dropped), alone, served, aloneSeconds, servedSeconds);
}

}  // namespace
