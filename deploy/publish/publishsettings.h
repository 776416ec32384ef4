#pragma once
// The publishing settings of a deployment configuration as the run, the
// worker and the dialogs read and write them. Passwords (FTP, proxy,
// encrypted build parameters) live in the process's secret store under a key
// made from the project and the configuration; the configuration never holds
// them. A scrambled value that an older project file still carries is read
// once and dropped when the settings are stored again.

#include <string>

namespace qx {

class TDepConfig;
class TProperty;

// A stored scrambled password without its marker, at most 260 characters.
std::string UnscrambleStoredPassword(const std::string& stored);

// "qxstudio/<project id>/<configuration name>/<name>"; a configuration
// outside any project counts as one of the open project.
std::string ConfigSecretKey(const TDepConfig& config, const std::string& name);
// The secret of the name ("ftp-password", "ftp-proxy-password"); an old
// scrambled setting of that name when the store has none.
std::string ReadConfigSecret(const TDepConfig& config, const std::string& name);
// Into the store (an empty secret removes it); the setting of that name goes.
// False when the store refused it.
bool StoreConfigSecret(TDepConfig& config, const std::string& name, const std::string& secret);
// Copies the secrets of one configuration to another one (clones), and drops them.
void CopyConfigSecrets(const TDepConfig& from, const TDepConfig& to);
void RemoveConfigSecrets(const TDepConfig& config);

// The value of a build parameter as the build uses it: an encrypted one
// ("bptype" "pwd") from the secret store, the others as stored.
std::string GetBuildParameterValue(const TDepConfig& config, const TProperty& parameter);
std::string BuildParameterSecretName(const std::string& parameterName);

// Text settings: written only when they differ, removed when empty.
void StoreTextSetting(TDepConfig& config, const std::string& key, const std::string& value);
// Written as "true"/"false" only when they differ from the stored value read as a Boolean.
void StoreBoolSetting(TDepConfig& config, const std::string& key, bool value);
void RemoveSetting(TDepConfig& config, const std::string& key);
bool ReadBoolSetting(const TDepConfig& config, const std::string& key);

// The WAR name rule of the publishing dialog's local page. An accepted name
// without an extension gets ".war" appended.
enum class TWarNameCheck { Invalid, Valid };
TWarNameCheck CheckWarFileName(std::string& name);

// The ASCII-extension rule of FTP uploads: the source's extension, lower case,
// without its dot and blanks, followed by ";" occurs in the lower-cased list + ";".
bool UseAsciiTransfer(const std::string& sourcePath, const std::string& asciiExtensions);
// main.ini [OtherSettings] ASCIIExtensions.
std::string DefaultAsciiExtensions();
std::string ReadAsciiExtensionsSetting();

}  // namespace qx
