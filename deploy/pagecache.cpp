#include "deploy/pagecache.h"

#include <QFile>
#include <QSaveFile>

#include "compiler/emit/support.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "pagemodel/vpage.h"

namespace qx {

// --- page cache ----------------------------------------------------------------------

TPageCasher::TPageCasher(int capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

TPageCasher::~TPageCasher() {
  for (TVPage* page : pages_) {
    try {
      if (page->IsLoaded()) page->ResetPage();
    } catch (const std::exception&) {
      // A destructor never throws; the page stays as it is.
    }
  }
}

namespace {

// A language alternate stands on its main page while both are loaded: the two
// are one family.
const TOMNode* FamilyOf(TVPage* page) {
  return page->IsAlternatePage() && page->GetOwner() ? page->GetOwner() : page;
}

}  // namespace

void TPageCasher::Ensure(TVPage* page) {
  if (!page || page->IsLoaded()) return;
  // Next: the page that loads right after, which may take over what the oldest has of their common base.
  const auto unloadOldest = [this](TVPage* next) {
    TVPage* oldest = pages_.front();
    pages_.erase(pages_.begin());
    if (oldest->IsLoaded()) oldest->ResetPageFor(next);
  };
  // A full cache lets its oldest page go before the next one loads, so that
  // the next one is built in the memory just freed, while it is still in the
  // processor's caches; the same pages stay loaded as when it goes after.
  // The oldest page of the same family as the next goes after it, so that the
  // next one loads standing on it, as it would beside an open page.
  if (static_cast<int>(pages_.size()) >= capacity_ && FamilyOf(pages_.front()) != FamilyOf(page)) unloadOldest(page);
  page->Reload();
  pages_.push_back(page);
  if (static_cast<int>(pages_.size()) > capacity_) unloadOldest(nullptr);
}

// --- script compaction ---------------------------------------------------------------

bool TScriptCompactor::CompactScriptLine(const std::string& line, std::string& out) {
  out.clear();
  const std::string data = RewriteServletUrls(TrimRight(line));
  if (data == "/* @compact */") {
    Compacting = true;
    return false;
  }
  if (!Compacting) {
    out = data;
    return true;
  }
  if (!InComment && Quote == ' ') {
    if (data.empty() || EndsWithText(data, "//-<")) return false;
    if (data == "function _ignore() {") {
      InComment = true;
      return false;
    }
  }
  if (!InComment && !InNoticeComment && StartsWithText(data, "/* Copyright ")) {
    // A notice closed on its own line ends there; otherwise everything up to
    // the next line ending in "*/" would be copied uncompacted.
    InComment = InNoticeComment = !EndsWithText(data, "*/");
    out = data;
    return true;
  }
  if (InNoticeComment) {
    out = data;
    if (EndsWithText(data, "*/")) InComment = InNoticeComment = false;
    return true;
  }
  Scan(data, out);
  return !Trim(out).empty();
}

void TScriptCompactor::Scan(const std::string& data, std::string& out) {
  char prev = ' ', prevPrev = ' ';
  for (const char c : data) {
    if (InComment) {
      if (c == '/' && prev == '*') {
        InComment = false;
        // The closing "/" must not open a comment again with what follows.
        prevPrev = prev = ' ';
        continue;
      }
    } else if (c == '\'' || c == '"') {
      if (Quote == ' ')
        Quote = c;
      else if (Quote == c && !(prev == '\\' && prevPrev != '\\'))
        Quote = ' ';
      out += c;
    } else if (Quote == ' ' && c == '/' && prev == '/') {
      out.pop_back();
      return;
    } else if (Quote == ' ' && c == '*' && prev == '/') {
      out.pop_back();
      InComment = true;
      // "/*/" does not close the comment it opens.
      prevPrev = prev = ' ';
      continue;
    } else {
      out += c;
    }
    prevPrev = prev;
    prev = c;
  }
}

bool CompactScriptCopy(const std::string& source, const std::string& target) {
  QFile in(ToQString(ToNativePath(source)));
  if (!in.open(QIODevice::ReadOnly)) throw EFileOpenError(Format("Cannot open file \"%s\"", ToDisplayPath(source)));
  QSaveFile outFile(ToQString(ToNativePath(target)));
  if (!outFile.open(QIODevice::WriteOnly))
    throw EFileCreateError(Format("Cannot create file \"%s\"", ToDisplayPath(target)));
  TScriptCompactor compactor;
  std::string out;
  const QByteArray all = in.readAll();
  const std::string text(all.constData(), static_cast<size_t>(all.size()));
  std::string result;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (compactor.CompactScriptLine(line, out)) result += out + "\r\n";
    start = end + 1;
  }
  if (outFile.write(result.data(), static_cast<qint64>(result.size())) != static_cast<qint64>(result.size()) ||
      !outFile.commit())
    throw EFileCreateError(Format("Cannot create file \"%s\"", ToDisplayPath(target)));
  return true;
}

}  // namespace qx
