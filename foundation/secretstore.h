#pragma once
// Secrets (FTP and proxy passwords, encrypted build parameters) never go into
// project or settings files in the clear: they live in a secret store under a
// key. The programs install the desktop's store at start-up; tests and batch
// runs keep the in-memory one that is there by default.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qx {

class TSecretStore {
public:
  virtual ~TSecretStore() = default;
  // Nothing when the key holds no secret or the store cannot be reached.
  virtual std::optional<std::string> Get(const std::string& key) = 0;
  // False when the store refused it.
  virtual bool Set(const std::string& key, const std::string& secret) = 0;
  virtual bool Remove(const std::string& key) = 0;
};

// Holds the secrets for the process's lifetime only.
class TMemorySecretStore : public TSecretStore {
public:
  std::optional<std::string> Get(const std::string& key) override;
  bool Set(const std::string& key, const std::string& secret) override;
  bool Remove(const std::string& key) override;
  int Count() const;

private:
  mutable std::mutex lock_;  // guards secrets_
  std::map<std::string, std::string> secrets_;
};

// The process's store; an in-memory one until another is installed.
TSecretStore& SecretStore();
// Installs a store and answers the previous one; none puts a fresh in-memory store back.
std::unique_ptr<TSecretStore> SetSecretStore(std::unique_ptr<TSecretStore> store);

}  // namespace qx
