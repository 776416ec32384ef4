/*
 * Keeps secrets in a mutex-guarded map and holds the process's one store in a function-local
 * static, which SecretStore() hands out by reference and SetSecretStore() swaps.
 */
#include "foundation/secretstore.h"

namespace qx {

std::optional<std::string> TMemorySecretStore::Get(const std::string& key) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = secrets_.find(key);
  if (it == secrets_.end()) return std::nullopt;
  // Copied out while the lock is held, so a later Set or Remove cannot change the caller's string.
  return it->second;
}

bool TMemorySecretStore::Set(const std::string& key, const std::string& secret) {
  std::lock_guard<std::mutex> guard(lock_);
  secrets_[key] = secret;
  return true;
}

bool TMemorySecretStore::Remove(const std::string& key) {
  std::lock_guard<std::mutex> guard(lock_);
  secrets_.erase(key);
  return true;
}

int TMemorySecretStore::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(secrets_.size());
}

namespace {
std::unique_ptr<TSecretStore>& Installed() {
  static std::unique_ptr<TSecretStore> store = std::make_unique<TMemorySecretStore>();
  return store;
}
}  // namespace

TSecretStore& SecretStore() {
  return *Installed();
}

std::unique_ptr<TSecretStore> SetSecretStore(std::unique_ptr<TSecretStore> store) {
  std::unique_ptr<TSecretStore> old = std::move(Installed());
  // The slot is refilled even for null, because SecretStore() dereferences it without a check.
  Installed() = store ? std::move(store) : std::make_unique<TMemorySecretStore>();
  return old;
}

}  // namespace qx
