#include "deploy/gui/publishkeychain.h"

#include "foundation/secretstore.h"

#ifdef QX_HAVE_QTKEYCHAIN
#include <qt6keychain/keychain.h>

#include <QEventLoop>

#include "foundation/eventlog.h"
#endif

namespace qx {

#ifdef QX_HAVE_QTKEYCHAIN
namespace {

const char* const kService = "Quillon Application Studio 6";

// Each job runs to its end in a local event loop, so callers see a plain call.
template <class Job>
bool RunJob(Job& job) {
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  job.setAutoDelete(false);
  job.start();
  loop.exec();
  return job.error() == QKeychain::NoError;
}

class TKeychainSecretStore : public TSecretStore {
public:
  std::optional<std::string> Get(const std::string& key) override {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(QString::fromStdString(key));
    if (!RunJob(job)) {
      if (job.error() != QKeychain::EntryNotFound) Log("read", job.errorString());
      return std::nullopt;
    }
    return job.textData().toStdString();
  }
  bool Set(const std::string& key, const std::string& secret) override {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(QString::fromStdString(key));
    job.setTextData(QString::fromStdString(secret));
    if (RunJob(job)) return true;
    Log("written", job.errorString());
    return false;
  }
  bool Remove(const std::string& key) override {
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(QString::fromStdString(key));
    if (RunJob(job) || job.error() == QKeychain::EntryNotFound) return true;
    Log("removed", job.errorString());
    return false;
  }

private:
  // Names the failure, never the secret.
  static void Log(const char* what, const QString& error) {
    GetEventHandler()->AddEvent(
        std::string("A secret could not be ") + what + " in the desktop's secret store: " + error.toStdString(), 2);
  }
};

}  // namespace

std::unique_ptr<TSecretStore> MakeKeychainSecretStore() {
  return std::make_unique<TKeychainSecretStore>();
}
#else
std::unique_ptr<TSecretStore> MakeKeychainSecretStore() {
  return nullptr;
}
#endif

bool InstallKeychainSecretStore() {
  auto store = MakeKeychainSecretStore();
  if (!store) return false;
  SetSecretStore(std::move(store));
  return true;
}

}  // namespace qx
