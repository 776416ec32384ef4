#pragma once
// The resource guard: before a form, dialog or page opens, the caller asks
// whether the system has enough resources left; tool windows are freed
// instead of hidden on systems whose resource heaps are small. Those were the
// old 16-bit-based family (codes 0 to 4); no such system exists here, so the
// meter never reads and the answer is always "enough".

#include <cstdint>
#include <string>

namespace qx {

// The operating-system code: -1 not determined, 0-4 the old family, 5-8 the
// NT line. This platform is none of the old family and answers 8.
int GetOSCodeNow();
// The code this unit works with, set once at start-up (-1 before).
int UnitOSCode();
void SetUnitOSCode(int code);
bool IsWin9xFamily();
// "Windows 3.x" ... "WindowsXP" by the unit's code, else "Unknown OS".
std::string GetOSName();
std::string GetOSBuildNumber();
std::string GetOSServicePack();
std::uint64_t GetTotalPhysicalMemory();

// 0 system, 1 GDI, 2 user: the free percentage, -1 when the meter cannot tell.
int GetFreeResourcePercent(int kind);
int GetFreeSystemPercent();
int GetFreeGDIPercent();
int GetFreeUserPercent();
bool IsResourceLow(int limit);

// False after telling the user Text when resources are low; callers then do
// not open what they were about to open.
bool CheckResourcesOrInform(const std::string& text, int limit);
bool CheckSystemResources(int limit);

// Frees Obj and clears the variable on the old family only; answers whether it did.
template <class T>
bool FreeAndNilOnWin9x(T*& obj) {
  if (!IsWin9xFamily() || !obj) return false;
  delete obj;
  obj = nullptr;
  return true;
}

}  // namespace qx
