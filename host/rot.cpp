// The one process-wide table of running automation objects.
#include "host/rot.hpp"

#include <algorithm>
#include <map>
#include <mutex>

namespace orlenta::host::rot {

namespace {

struct Table {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Dispatch>> entries;
};

Table& table() {
  static Table instance;
  return instance;
}

std::string key(std::string_view progId) {
  std::string k(progId);
  std::transform(k.begin(), k.end(), k.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return k;
}

}  // namespace

void registerObject(std::string_view progId, std::shared_ptr<Dispatch> object) {
  auto& t = table();
  const std::scoped_lock lock(t.mutex);
  auto& slot = t.entries[key(progId)];
  std::swap(slot, object);  // a replaced object is released after the lock
}

void revokeObject(std::string_view progId, const Dispatch* object) {
  std::shared_ptr<Dispatch> released;  // destroyed outside the lock
  auto& t = table();
  const std::scoped_lock lock(t.mutex);
  if (auto it = t.entries.find(key(progId)); it != t.entries.end() && it->second.get() == object) {
    released = std::move(it->second);
    t.entries.erase(it);
  }
}

std::shared_ptr<Dispatch> findObject(std::string_view progId) {
  auto& t = table();
  const std::scoped_lock lock(t.mutex);
  auto it = t.entries.find(key(progId));
  return it == t.entries.end() ? nullptr : it->second;
}

Registration::Registration(std::string progId, std::shared_ptr<Dispatch> object)
    : progId_(std::move(progId)), object_(object.get()) {
  registerObject(progId_, std::move(object));
}

Registration::~Registration() { revokeObject(progId_, object_); }

}  // namespace orlenta::host::rot
