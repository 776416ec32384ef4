#pragma once
// The desktop's secret store (through QtKeychain) as the process's secret
// store. The studio installs it at start-up; without the library the
// in-memory store stays and secrets last as long as the program runs.

#include <memory>

namespace qx {

class TSecretStore;

// Nothing when the program was built without QtKeychain.
std::unique_ptr<TSecretStore> MakeKeychainSecretStore();
// Installs it; false when there is none.
bool InstallKeychainSecretStore();

}  // namespace qx
