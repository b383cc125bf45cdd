#include "Calls.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "vqproxy/Market.h"

namespace vq::detail {
namespace {

struct CallBook {
  std::mutex mutex;
  std::map<std::string, long, std::less<>> counts;
  std::set<std::string, std::less<>> failing;
};

CallBook& Book() {
  static CallBook book;
  return book;
}

}  // namespace

bool Enter(const char* function) {
  CallBook& book = Book();
  std::lock_guard lock(book.mutex);
  auto it = book.counts.find(function);
  if (it == book.counts.end()) it = book.counts.emplace(function, 0).first;
  ++it->second;
  return book.failing.find(function) == book.failing.end();
}

void ResetCalls() {
  CallBook& book = Book();
  std::lock_guard lock(book.mutex);
  book.counts.clear();
  book.failing.clear();
}

}  // namespace vq::detail

namespace vq {

void Market::FailCall(const char* vqFunction, bool fail) {
  detail::CallBook& book = detail::Book();
  std::lock_guard lock(book.mutex);
  if (fail)
    book.failing.insert(vqFunction);
  else
    book.failing.erase(std::string(vqFunction));
}

long Market::CallCount(const char* vqFunction) const {
  detail::CallBook& book = detail::Book();
  std::lock_guard lock(book.mutex);
  auto it = book.counts.find(std::string_view(vqFunction));
  return it == book.counts.end() ? 0 : it->second;
}

}  // namespace vq
