/*
 * Answers questions about the operating system and gates the opening of windows on free resources.
 * The shared state is g_osCode, which SetUnitOSCode writes and the name, family and resource
 * checks read; until then it is -1, which belongs to no family and reads "Unknown OS". Because the
 * meter answers -1 for each kind, IsResourceLow comes out false and CheckResourcesOrInform lets
 * the caller go on without a message.
 */
#include "foundation/resourceguard.h"

#include <unistd.h>
#include <QString>
#include <QSysInfo>

#include "foundation/uiservices.h"

namespace qx {

namespace {
int g_osCode = -1;  // set at start-up, GUI thread
}

int GetOSCodeNow() {
  return 8;
}
int UnitOSCode() {
  return g_osCode;
}
void SetUnitOSCode(int code) {
  g_osCode = code;
}
bool IsWin9xFamily() {
  return g_osCode >= 0 && g_osCode <= 4;
}

std::string GetOSName() {
  static const char* const names[] = {"Windows 3.x", "Windows95", "Windows98",   "Windows98-SE",
                                      "WindowsME",   "WindowsNT", "Windows2000", "WindowsXP"};
  return g_osCode >= 0 && g_osCode <= 7 ? names[g_osCode] : "Unknown OS";
}

std::string GetOSBuildNumber() {
  const std::string v = QSysInfo::kernelVersion().toStdString();
  return v.empty() ? "0" : v;
}

std::string GetOSServicePack() {
  return "0";
}

std::uint64_t GetTotalPhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  // Both values are tested while still signed: sysconf answers -1 for a value it cannot tell, and
  // the cast would turn that into a huge number.
  return pages > 0 && size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) : 0;
}

int GetFreeResourcePercent(int) {
  return -1;
}
int GetFreeSystemPercent() {
  return GetFreeResourcePercent(0);
}
int GetFreeGDIPercent() {
  return GetFreeResourcePercent(1);
}
int GetFreeUserPercent() {
  return GetFreeResourcePercent(2);
}

bool IsResourceLow(int limit) {
  if (g_osCode >= 5) return false;
  for (int kind = 0; kind < 3; ++kind) {
    const int p = GetFreeResourcePercent(kind);
    if (p >= 0 && p <= limit) return true;
  }
  return false;
}

bool CheckResourcesOrInform(const std::string& text, int limit) {
  if (!IsWin9xFamily() || !IsResourceLow(limit)) return true;
  QXMessageDlg("Information", text, TMsgDlgType::mtInformation, mbOKOnly);
  return false;
}

bool CheckSystemResources(int limit) {
  return CheckResourcesOrInform("System does not have enough resource.\rPlease close some of the opened forms/pages.",
                                limit);
}

}  // namespace qx
