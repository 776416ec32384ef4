#pragma once
// Two small services of the build.
//
// The page cache keeps a build's memory bounded: a page's element tree is
// loaded only when the build needs it, and only the last pages that the build
// itself loaded stay loaded (oldest out first). Pages that were loaded
// already, for instance because a window shows them, are neither counted nor
// unloaded.
//
// Script compaction copies a JavaScript file, dropping comments and blank
// lines from the part after the marker line "/* @compact */"; every ".js"
// file that a build copies goes through it.

#include <string>
#include <vector>

namespace qx {

class TVPage;

class TPageCasher {
public:
  explicit TPageCasher(int capacity = 9);
  // Unloads every page the cache loaded.
  ~TPageCasher();
  TPageCasher(const TPageCasher&) = delete;
  TPageCasher& operator=(const TPageCasher&) = delete;

  // Loads the page's content from its file unless it is loaded.
  void Ensure(TVPage* page);

  int Capacity() const { return capacity_; }
  // The pages the cache loaded, oldest first.
  const std::vector<TVPage*>& Pages() const { return pages_; }

private:
  std::vector<TVPage*> pages_;
  int capacity_;
};

// The state of one compacted file.
class TScriptCompactor {
public:
  // Line in, Out the text to write; false when the line is dropped.
  bool CompactScriptLine(const std::string& line, std::string& out);

  bool Compacting = false;       // the marker line was seen
  bool InComment = false;        // inside a block comment or a skipped region
  bool InNoticeComment = false;  // inside a copyright notice, copied unchanged
  char Quote = ' ';              // the quote of the open string literal; blank outside

private:
  void Scan(const std::string& data, std::string& out);
};

// Source and target are studio paths; the target is created or replaced and
// ends every written line with CR LF. A read or write failure raises
// EFileOpenError or EFileCreateError.
bool CompactScriptCopy(const std::string& source, const std::string& target);

}  // namespace qx
