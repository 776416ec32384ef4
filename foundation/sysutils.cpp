#include "foundation/sysutils.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "foundation/colorutils.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"

namespace qx {

bool UseJoiningHeap() {
#if defined(__GLIBC__)
  // Fast bins keep freed small blocks apart from their neighbours until a large
  // request sweeps them; with none, a freed block joins its free neighbours.
  return mallopt(M_MXFAST, 0) == 1;
#else
  return false;
#endif
}

// --- port probe -------------------------------------------------------------

namespace {

constexpr int kTcpListen = 0x0A;

// Rows of /proc/net/tcp look like
//   "0: 0100007F:1F90 00000000:0000 0A ..." (tcp6: 32 address digits).
void ReadProcTable(const char* path, std::vector<TPortChecker::TRow>& rows) {
  std::ifstream in(path);
  if (!in) return;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    if (!(fields >> slot >> local >> remote >> state)) continue;
    const size_t colon = local.rfind(':');
    if (colon == std::string::npos) continue;
    try {
      TPortChecker::TRow row;
      row.localPort = static_cast<std::uint16_t>(std::stoul(local.substr(colon + 1), nullptr, 16));
      row.state = static_cast<int>(std::stoul(state, nullptr, 16));
      rows.push_back(row);
    } catch (const std::exception&) {
      // a row we cannot read says nothing about the port
    }
  }
}

}  // namespace

void TPortChecker::ReadTable() {
  table_.clear();
  table_.shrink_to_fit();
  ReadProcTable("/proc/net/tcp", table_);
  ReadProcTable("/proc/net/tcp6", table_);
}

bool TPortChecker::IsPortListening(int port) {
  ReadTable();
  if (port < 0 || port > 0xFFFF) return false;
  for (const TRow& row : table_)
    if (row.state == kTcpListen && row.localPort == port) return true;
  return false;
}

TPortChecker& PortChecker() {
  static TPortChecker checker;
  return checker;
}

// --- CRC-32 -----------------------------------------------------------------

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

void CrcUpdate(const void* data, std::size_t count, std::uint32_t& crc) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < count; ++i) crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
}

std::string StringCrc32Hex(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  CrcUpdate(text.data(), text.size(), crc);
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(crc));
  return buf;
}

// --- random ids ---------------------------------------------------------------

std::uint32_t GuidRandom() {
  std::uint32_t w[4];
  QRandomGenerator::system()->fillRange(w, 4);
  std::uint32_t a = w[0], b = w[1], c = w[2], d = w[3];
  // clang-format off
  a += d; d += a; a ^= a >> 7;
  b += a; a += b; b ^= b << 13;
  c += b; b += c; c ^= c >> 17;
  d += c; c += d; d ^= d << 9;
  a += d; d += a; a ^= a >> 3;
  b += a; a += b; b ^= b << 7;
  c += b; b += c; c ^= d >> 15;
  d += c; c += d; d ^= d << 11;
  // clang-format on
  return d;
}

// --- files ----------------------------------------------------------------------

void ExtractResourceToFile(const std::string& resType, const std::string& resName, const std::string& fileName) {
  const std::string path = Trim(fileName);
  const size_t cut = path.find_last_of("\\/");
  std::string folder = Trim(cut == std::string::npos ? std::string() : path.substr(0, cut + 1));
  const std::string name = Trim(cut == std::string::npos ? path : path.substr(cut + 1));
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';

  const QString nativeFolder = ToQString(ToNativePath(folder.empty() ? std::string(".") : folder));
  if (!QDir().mkpath(nativeFolder))
    throw EqxFatalException(Format("An error occurred while creating folder \"%s\".", ToDisplayPath(folder)));

  QFile resource(ToQString(":/" + resType + "/" + resName));
  if (!resource.open(QIODevice::ReadOnly)) throw Exception(Format("Resource %s not found", resName));
  const QByteArray bytes = resource.readAll();

  const std::string target = folder + name;
  QSaveFile out(ToQString(ToNativePath(target)));
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    throw EFileCreateError(
        Format("Cannot create file \"%s\". %s", ToDisplayPath(target), FromQString(out.errorString())));
}

std::int64_t FileSizeOf(const std::string& fileName) {
  QFile f(ToQString(ToNativePath(fileName)));
  if (!f.open(QIODevice::ReadOnly))
    throw EFileOpenError(Format("Cannot open file \"%s\". %s", ToDisplayPath(fileName), FromQString(f.errorString())));
  return f.size();
}

TFileContent FileContentOf(const std::string& fileName) {
  // The compile asks this of every file a page links to: one stat.
  struct stat st;
  if (::stat(ToNativePath(fileName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return TFileContent::Missing;
  return st.st_size > 0 ? TFileContent::HasContent : TFileContent::Empty;
}

bool FileIsNotEmpty(const std::string& fileName) {
  return FileContentOf(fileName) == TFileContent::HasContent;
}

// --- system -----------------------------------------------------------------------

int GetOSCode() {
  static const int code = GetOSCodeNow();
  return code;
}

bool WarnIfLowResources(const std::string& message, int threshold) {
  const int code = GetOSCode();
  if (code < 0 || code > 4 || !IsResourceLow(threshold)) return true;
  QXMessageDlg("", message, TMsgDlgType::mtWarning, mbOKOnly);
  return false;
}

bool WarnLowResources(int threshold) {
  return WarnIfLowResources("System does not have enough resource.\rPlease close some of the opened forms/pages.",
                            threshold);
}

TColor GetHoverColor(TColor, TColor, TColor, TColor) {
  return clBtnFace;
}

void EmptyColorHook() {}

// --- scramble -------------------------------------------------------------------

namespace {

constexpr unsigned char kScrambleSeed = 0x3C;

unsigned char ScrambleKey(std::size_t index, unsigned char previous) {
  return static_cast<unsigned char>(0xA5 + 31 * index + previous);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string ScramblePassword(std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  unsigned char previous = kScrambleSeed;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) ^ ScrambleKey(i, previous));
    out += digits[b >> 4];
    out += digits[b & 0xF];
    previous = b;
  }
  return out;
}

std::string UnscramblePassword(std::string_view text) {
  if (text.size() % 2 != 0) return std::string();
  std::string out;
  out.reserve(text.size() / 2);
  unsigned char previous = kScrambleSeed;
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::string();
    const auto b = static_cast<unsigned char>(hi * 16 + lo);
    out += static_cast<char>(b ^ ScrambleKey(i, previous));
    previous = b;
  }
  return out;
}

std::string ScrambleMarker() {
  // Kept scrambled so that the marker never stands in the program as text.
  static const char* const kMarkerConstant = "5A3C7E19B2D4";
  return UnscramblePassword(kMarkerConstant);
}

}  // namespace qx
