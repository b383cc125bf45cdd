// zustock serve: the live quote screen (LiveServer) until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cstdlib>

#include "CommandTypes.h"
#include "LiveServer.h"

namespace zustock::tool {

const char kServeHelp[] =
    "usage: zustock serve [--data DIR] [--date YYYYMMDD] [--speed X] [--from TIME] [--to TIME]\n"
    "                     [--listen HOST:PORT] [--queue N]\n"
    "Replays the trading day and serves a live quote screen at http://HOST:PORT/\n"
    "(127.0.0.1:8080 by default; port 0 takes a free one): the board, time and\n"
    "sales and the 5-minute chart of a selected symbol, and the option chain of\n"
    "a month, updated as the replay plays. The first line printed names the\n"
    "address. Ctrl-C (SIGINT) or SIGTERM stops it.\n"
    "  --speed X   replayed seconds per second (1 by default; 0 plays at once)\n"
    "  --from T    the day up to T is applied at once before the replay starts\n"
    "  --to T      the replay stops after T (the server goes on serving)\n"
    "  --queue N   messages a browser may fall behind before it is dropped (4096)\n";

int Serve(const Context& ctx, const Args& args) {
  std::string error;
  int from = -1, to = -1;
  if (!TimeOption(args, "--from", -1, from, error) || !TimeOption(args, "--to", -1, to, error)) return ctx.Fail(error);
  double speed = 1;
  if (args.options.count("--speed")) {
    const std::string& text = args.options.at("--speed");
    char* end = nullptr;
    speed = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(speed >= 0) || (speed != 0 && (speed < 0.01 || speed > 1000000)))
      return ctx.Fail("bad speed '" + text + "' (0, or 0.01 to 1000000)");
  }
  long queue = 4096;
  if (args.options.count("--queue")) {
    const std::string& text = args.options.at("--queue");
    char* end = nullptr;
    queue = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || queue < 1 || queue > 1000000)
      return ctx.Fail("bad queue length '" + text + "' (1 to 1000000)");
  }
  std::string listen = args.options.count("--listen") ? args.options.at("--listen") : "127.0.0.1:8080";
  const auto colon = listen.rfind(':');
  char* end = nullptr;
  const long port = colon == std::string::npos ? -1 : std::strtol(listen.c_str() + colon + 1, &end, 10);
  if (colon == std::string::npos || colon == 0 || *end != '\0' || port < 0 || port > 65535)
    return ctx.Fail("bad address '" + listen + "' for --listen (expected HOST:PORT)");
  std::string host = listen.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  LiveOptions options;
  options.host = host;
  options.port = int(port);
  options.speed = speed;
  options.from = from;
  options.to = to;
  options.queue = size_t(queue);
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  // SIGINT and SIGTERM are taken by sigwait below, in no other thread.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  LiveServer server{options};
  if (!server.Open(data, error)) return ctx.Fail(error);
  const int bound = server.Start();
  if (bound < 0) return ctx.Fail("cannot listen on " + listen);
  ctx.output.out("listening on http://" + (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
                 std::to_string(bound) + "/\n");
  int signal = 0;
  sigwait(&signals, &signal);
  server.Stop();
  ctx.output.out("stopped\n");
  return 0;
}

}  // namespace zustock::tool
