/*
 * Reads and writes the publishing settings of a deployment configuration and keeps its passwords
 * in the secret store instead of the project file. ConfigSecretKey builds the store key for
 * reading, storing, copying and removing alike, so a change to its format cuts off the secrets
 * stored before. The text and Boolean setters compare with the stored value first and leave an
 * unchanged configuration untouched. Two rule checks sit beside them, one for the WAR file name
 * and one that picks ASCII mode for an FTP upload.
 */
#include "deploy/publish/publishsettings.h"

#include "foundation/pathfuncs.h"
#include "foundation/secretstore.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "pagemodel/project.h"

namespace qx {

namespace {
// CopyConfigSecrets and RemoveConfigSecrets walk this list; a fixed secret name missing from it
// would stay behind when a configuration is cloned or dropped.
const char* const kSecretNames[] = {"ftp-password", "ftp-proxy-password"};

bool HasSetting(const TDepConfig& config, const std::string& key) {
  return config.SubProperties().Find(key) != nullptr;
}
}  // namespace

// The marker is cut off by its length; unscrambled text no longer than the marker gives an empty
// password.
std::string UnscrambleStoredPassword(const std::string& stored) {
  const std::string marker = ScrambleMarker();
  std::string plain = UnscramblePassword(stored);
  plain = plain.size() > marker.size() ? plain.substr(marker.size()) : std::string();
  if (plain.size() > 260) plain.resize(260);
  return plain;
}

std::string ConfigSecretKey(const TDepConfig& config, const std::string& name) {
  // A configuration being edited as a detached copy belongs to the open project.
  const TProject* project = config.GetProject() ? config.GetProject() : CurrentProject();
  // The configuration name is part of the key, so after a rename the old entries are not found
  // under the new name.
  return "qxstudio/" + (project ? project->GetId() : std::string()) + "/" + config.GetName() + "/" + name;
}

std::string ReadConfigSecret(const TDepConfig& config, const std::string& name) {
  // An entry in the store wins, even an empty one; the scrambled setting counts only while the
  // store has none.
  if (auto secret = SecretStore().Get(ConfigSecretKey(config, name))) return *secret;
  const std::string stored = config.GetSubValue(name);
  return stored.empty() ? std::string() : UnscrambleStoredPassword(stored);
}

bool StoreConfigSecret(TDepConfig& config, const std::string& name, const std::string& secret) {
  const std::string key = ConfigSecretKey(config, name);
  const bool ok = secret.empty() ? SecretStore().Remove(key) : SecretStore().Set(key, secret);
  // Never left in the file, not even scrambled.
  RemoveSetting(config, name);
  return ok;
}

std::string BuildParameterSecretName(const std::string& parameterName) {
  return "build-parameter/" + parameterName;
}

void CopyConfigSecrets(const TDepConfig& from, const TDepConfig& to) {
  auto copy = [&](const std::string& name) {
    // A secret the source lacks is skipped, and the target keeps what it has under that name.
    if (auto s = SecretStore().Get(ConfigSecretKey(from, name))) SecretStore().Set(ConfigSecretKey(to, name), *s);
  };
  for (const char* n : kSecretNames) copy(n);
  if (TProperty* params = from.SubProperties().Find("build-parameters"))
    for (int i = 0; i < params->SubProperties().Count(); ++i)
      if (auto* p = dynamic_cast<TProperty*>(params->SubProperties().GetItem(i)))
        copy(BuildParameterSecretName(p->GetName()));
}

// Needs the configuration's name and its "build-parameters" still in place, because the keys to
// remove are worked out from them.
void RemoveConfigSecrets(const TDepConfig& config) {
  for (const char* n : kSecretNames) SecretStore().Remove(ConfigSecretKey(config, n));
  if (TProperty* params = config.SubProperties().Find("build-parameters"))
    for (int i = 0; i < params->SubProperties().Count(); ++i)
      if (auto* p = dynamic_cast<TProperty*>(params->SubProperties().GetItem(i)))
        SecretStore().Remove(ConfigSecretKey(config, BuildParameterSecretName(p->GetName())));
}

std::string GetBuildParameterValue(const TDepConfig& config, const TProperty& parameter) {
  if (parameter.GetAttr("bptype") != "pwd") return parameter.GetValue();
  if (auto s = SecretStore().Get(ConfigSecretKey(config, BuildParameterSecretName(parameter.GetName())))) return *s;
  // An encrypted parameter without a stored secret gives empty text, not the value of the
  // property.
  return std::string();
}

void RemoveSetting(TDepConfig& config, const std::string& key) {
  TOMPropList& list = config.SubProperties();
  if (TProperty* p = list.Find(key)) list.Delete(list.IndexOf(p));
}

void StoreTextSetting(TDepConfig& config, const std::string& key, const std::string& value) {
  if (value.empty()) {
    RemoveSetting(config, key);
    return;
  }
  if (!HasSetting(config, key) || config.GetSubValue(key) != value) config.SetSubValue(key, value);
}

bool ReadBoolSetting(const TDepConfig& config, const std::string& key) {
  return config.GetSubBool(key);
}

void StoreBoolSetting(TDepConfig& config, const std::string& key, bool value) {
  // A missing setting is written even when the value is false, so the two cases stay distinct.
  if (!HasSetting(config, key) || ReadBoolSetting(config, key) != value) config.SetSubBool(key, value);
}

TWarNameCheck CheckWarFileName(std::string& name) {
  if (name.empty() || !PathHasDrive(name)) return TWarNameCheck::Invalid;
  std::string rest = name.substr(2);
  if (!rest.empty() && rest.front() == ':') rest.erase(0, 1);
  // For "C:\out\app" the checked rest is "\out\app"; it passes, has no extension, and the name
  // becomes "C:\out\app.war". "C:\out\app.zip" is Invalid.
  if (rest.empty() || rest.find_first_of("<>:*?|\"") != std::string::npos) return TWarNameCheck::Invalid;
  const std::string ext = ExtractFileExt(name);
  if (ext.empty()) {
    name += ".war";
    return TWarNameCheck::Valid;
  }
  return ext == ".war" ? TWarNameCheck::Valid : TWarNameCheck::Invalid;
}

bool UseAsciiTransfer(const std::string& sourcePath, const std::string& asciiExtensions) {
  std::string ext = ExtractFileExt(sourcePath);
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  ext = LowerCase(Trim(ext));
  // Without this return an empty extension would search for ";;", which a list ending in ";"
  // contains once it is wrapped.
  if (ext.empty()) return false;
  // Whole items only: "xt" is not in "txt;".
  return (";" + LowerCase(asciiExtensions) + ";").find(";" + ext + ";") != std::string::npos;
}

std::string DefaultAsciiExtensions() {
  return "js;vbs;asp;php;pl;bat;sh;txt;nfo;log;pas;c;h;mak;";
}

std::string ReadAsciiExtensionsSetting() {
  return ReadIniString("OtherSettings", "ASCIIExtensions", DefaultAsciiExtensions());
}

}  // namespace qx
