// The path functions that work on text alone, on two paths split at the first line feed.

#include <QtGlobal>

#include "foundation/pathfuncs.h"
#include "fuzz/fuzzing.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Qt warns of every name holding a NUL that reaches a file URL; that is no finding.
  static const bool quiet = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text = fuzz::Text(data, size);
  const std::size_t cut = text.find('\n');
  const std::string a(text.substr(0, cut));
  const std::string b(cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1));
  std::size_t seen = 0;
  for (const std::string* p : {&a, &b}) {
    const std::string& s = *p;
    seen += PathHasDrive(s) + IsValidPathName(s);
    seen +=
        ExtractFilePath(s).size() + ExtractFileName(s).size() + ExtractFileExt(s).size() + ExtractFileTitle(s).size();
    seen += PathAppendBackslash(s).size() + PathStripBackslash(s).size();
    seen += SlashesForBackslashes(s).size() + BackslashesForSlashes(s).size() + BackslashesToSlashes(s).size();
    seen += PathToUrl(s).size() + UrlToPath(s).size() + PathToFileUrl(s).size();
    seen += NormalizePath(s).size();
  }
  seen += ExtractRelativePath(a, b).size();
  seen += SamePathText(a, b) + IsPathInside(a, b);
  seen += ResolveAgainstBase(a, b).size();
  return seen == static_cast<std::size_t>(-1);
}
