/*
 * Finds the addresses a browser would follow in a built page and decides which of them the built
 * application answers. PageReferences collects the raw values, ResolvePageReference turns a value
 * and the path its page is served at into a kind and a path, and PageReferenceAnswers judges that
 * result. The files are seen only through the test the caller passes in. Results are kept between
 * calls only in the resolver's map.
 */
#include "deploy/linkcheck.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"

namespace qx {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The position after the first Close at or after From (case-insensitive); the end when there is none.
size_t After(std::string_view text, size_t from, std::string_view close) {
  // Returning the position behind the match lets the scan resume there: in "a-->b" the match is at
  // 1 and the result is 4.
  for (size_t at = from; at + close.size() <= text.size(); ++at)
    if (SameText(text.substr(at, close.size()), close)) return at + close.size();
  return text.size();
}

// The markup's character references read; unknown ones stay as written.
std::string ReadCharacterReferences(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const size_t semicolon = value[i] == '&' ? value.find(';', i) : std::string_view::npos;
    // The limit still admits the longest useful references: in "&#1114111;" and "&#x10FFFF;" the
    // semicolon stands 9 after the ampersand.
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out += value[i];
      continue;
    }
    const std::string_view name = value.substr(i + 1, semicolon - i - 1);
    unsigned code = 0;
    bool known = true;
    if (name == "amp")
      code = '&';
    else if (name == "lt")
      code = '<';
    else if (name == "gt")
      code = '>';
    else if (name == "quot")
      code = '"';
    else if (name == "apos")
      code = '\'';
    else if (name.size() > 1 && name[0] == '#') {
      // "&#x41;" skips two characters of the name and reads "41" in base 16; "&#65;" skips one and
      // reads "65" in base 10. Both give 65, the letter A.
      const bool hex = name[1] == 'x' || name[1] == 'X';
      bool ok = false;
      code = QString::fromLatin1(name.substr(hex ? 2 : 1).data(), static_cast<int>(name.size()) - (hex ? 2 : 1))
                 .toUInt(&ok, hex ? 16 : 10);
      known = ok && code > 0 && code <= 0x10FFFF;
    } else {
      known = false;
    }
    if (!known) {
      // Only the ampersand is written and i stays on it, so a reference further on is still read:
      // "&a&lt;" becomes "&a<".
      out += value[i];
      continue;
    }
    AppendUtf8CodePoint(out, code);
    // The loop's own step then passes the semicolon. Decoded text is not scanned again, so
    // "&amp;lt;" yields "&lt;" and not "<".
    i = semicolon;
  }
  return out;
}

}  // namespace

std::string ServedPathOf(const std::string& output, const std::string& serviceExtension) {
  // The page's own folder is dropped on purpose of the result: relative addresses in a rendered
  // stylesheet resolve from the application's root.
  if (SameText(ExtractFileExt(output), ".xsl")) return "display." + serviceExtension;
  std::string path = SlashesForBackslashes(output);
  while (StartsWithText(path, "/")) path.erase(0, 1);
  return path;
}

std::vector<std::string> PageReferences(std::string_view text) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = text.substr(at);
    if (StartsWithText(rest, "<!--")) {
      at = After(text, at + 4, "-->");
      continue;
    }
    if (StartsWithText(rest, "<![CDATA[")) {
      at = After(text, at + 9, "]]>");
      continue;
    }
    // End tags, declarations, processing instructions and a bare "<" end up here; stepping over
    // one character keeps the search moving.
    if (rest.size() < 2 || !IsNameStart(rest[1])) {
      ++at;
      continue;
    }
    size_t i = at + 1;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != '>' && text[i] != '/') ++i;
    const std::string tag = LowerCase(text.substr(at + 1, i - at - 1));
    // The server's instructions: an include names a file beside the stylesheet.
    const bool instruction = StartsWithText(tag, "xsl:");
    bool selfClosed = false;
    while (i < text.size() && text[i] != '>') {
      if (IsSpace(text[i])) {
        ++i;
        continue;
      }
      if (text[i] == '/') {
        selfClosed = true;
        ++i;
        continue;
      }
      // Any attribute after a slash clears the flag, so only a slash followed by nothing but
      // blanks before ">" counts as self-closing.
      selfClosed = false;
      const size_t nameStart = i;
      while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/') ++i;
      const std::string name = LowerCase(text.substr(nameStart, i - nameStart));
      while (i < text.size() && IsSpace(text[i])) ++i;
      // An attribute without a value is dropped, with i already on the next character to examine.
      // A stray "=" gives an empty name but is consumed below, so the loop still advances.
      if (i >= text.size() || text[i] != '=') continue;
      ++i;
      while (i < text.size() && IsSpace(text[i])) ++i;
      std::string_view value;
      if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        // A quoted value may contain ">" without ending the tag. With no closing quote it takes
        // the rest of the text, which ends both loops.
        const size_t close = text.find(text[i], i + 1);
        const size_t end = close == std::string_view::npos ? text.size() : close;
        value = text.substr(i + 1, end - i - 1);
        i = end == text.size() ? end : end + 1;
      } else {
        // A slash belongs to an unquoted value, as in src=img/a.png, so it does not end the value
        // here.
        const size_t start = i;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != '>') ++i;
        value = text.substr(start, i - start);
      }
      // Tested only after the value was read, so that i stands behind it whether or not the
      // attribute is wanted.
      if (instruction || (name != "href" && name != "src")) continue;
      // An attribute value template is computed when the page is rendered.
      if (value.find('{') != std::string_view::npos) continue;
      out.push_back(Trim(ReadCharacterReferences(value)));
    }
    at = i < text.size() ? i + 1 : text.size();
    // Scripts and styles hold no markup of the page.
    if (!selfClosed && (tag == "script" || tag == "style")) at = After(text, at, "</" + tag);
  }
  return out;
}

bool IsInternalFile(const std::string& path) {
  const std::string lower = LowerCase(path);
  if (StartsWithText(lower, "web-inf/") || StartsWithText(lower, "meta-inf/") || lower == "web-inf" ||
      lower == "meta-inf")
    return true;
  // The name rules look at the last segment only: "sub/~a.htm" is internal, "~sub/a.htm" is not.
  const size_t slash = lower.rfind('/');
  const std::string name = slash == std::string::npos ? lower : lower.substr(slash + 1);
  return StartsWithText(name, "@.") || StartsWithText(name, "~") || EndsWithText(name, "~inerror") ||
         EndsWithText(name, ".xsl");
}

TPageReference ResolvePageReference(const std::string& servedPath, const std::string& reference,
                                    const std::string& serviceExtension) {
  // Starts as Unchecked with an empty path, which is what the early returns hand back.
  TPageReference out;
  if (reference.empty() || reference[0] == '#') return out;
  const QUrl ref(ToQString(reference), QUrl::TolerantMode);
  // Another server, another scheme (mailto:, javascript:), or the server's own root outside the application.
  if (!ref.isValid() || !ref.scheme().isEmpty() || !ref.authority().isEmpty() || ref.path().startsWith('/')) return out;
  // One folder above the application, so that a reference climbing out of it shows.
  constexpr const char* kRoot = "/app/";
  // Scheme and host serve only to make the base absolute; just the path and the query of the
  // resolved address are read.
  QUrl base;
  base.setScheme("http");
  base.setHost("application.invalid");
  // Decoded mode takes the served path literally, so a percent sign in a file name is not read as
  // an escape.
  base.setPath(QString(kRoot) + ToQString(servedPath), QUrl::DecodedMode);
  const QUrl resolved = base.resolved(ref);
  const QString path = resolved.path(QUrl::FullyDecoded);
  // From "docs/a.htm", "../b.htm" resolves to "/app/b.htm" and passes, while "../../b.htm"
  // resolves to "/b.htm" and is Broken. Its path then keeps the leading slash.
  if (!path.startsWith(kRoot)) {
    out.Kind = TPageReference::Broken;
    out.Path = FromQString(path);
    return out;
  }
  out.Path = FromQString(path.mid(static_cast<int>(std::char_traits<char>::length(kRoot))));
  if (out.Path.empty() || EndsWithText(out.Path, "/")) {
    out.Kind = TPageReference::Folder;
    return out;
  }
  const size_t slash = out.Path.rfind('/');
  const std::string last = slash == std::string::npos ? out.Path : out.Path.substr(slash + 1);
  if (last != "display." + serviceExtension) {
    out.Kind = TPageReference::File;
    return out;
  }
  // The display service lives at the root; a page it renders elsewhere misses its own files.
  if (slash != std::string::npos) {
    out.Kind = TPageReference::Broken;
    return out;
  }
  // From "display.do", "?pg=news/list" keeps the base's path and asks for "news/list". Without
  // "pg" the page is empty, which PageReferenceAnswers refuses for its empty segment.
  std::string page = FromQString(QUrlQuery(resolved).queryItemValue("pg", QUrl::FullyDecoded));
  if (StartsWithText(page, "/")) page.erase(0, 1);
  if (page.find('$') != std::string::npos) return {};
  out.Kind = TPageReference::Page;
  out.Path = page;
  return out;
}

const TPageReference& TPageReferenceResolver::Resolve(const std::string& servedPath, const std::string& reference) {
  const size_t slash = servedPath.rfind('/');
  // For "docs/a.htm", "b.htm" is kept under the folder "docs/", but "?x=1" under the whole path,
  // because a lone query resolves against the page itself.
  std::string key = !reference.empty() && reference[0] == '?'
                        ? servedPath
                        : servedPath.substr(0, slash == std::string::npos ? 0 : slash + 1);
  key += '\n';
  key += reference;
  // A new key gets a default entry, filled just below. The returned reference stays valid while
  // the resolver lives, since an unordered_map does not move its elements when it grows.
  const auto [at, added] = resolved_.try_emplace(std::move(key));
  if (added) at->second = ResolvePageReference(servedPath, reference, serviceExtension_);
  return at->second;
}

bool PageReferenceAnswers(const TPageReference& reference, const std::function<bool(const std::string&)>& fileExists) {
  switch (reference.Kind) {
    case TPageReference::Unchecked: return true;
    case TPageReference::Broken: return false;
    case TPageReference::Folder:
      return reference.Path.empty() || fileExists(reference.Path + "index.htm") ||
             fileExists(reference.Path + "index.html");
    case TPageReference::Page: {
      // The run time's page names: no empty segment, "." or "..", nothing below WEB-INF.
      const std::string& page = reference.Path;
      if (page.find_first_of("\\:") != std::string::npos) return false;
      for (const QString& segment : ToQString(page).split('/'))
        if (segment.isEmpty() || segment == "." || segment == ".." ||
            segment.compare("WEB-INF", Qt::CaseInsensitive) == 0 ||
            segment.compare("META-INF", Qt::CaseInsensitive) == 0)
          return false;
      return fileExists(page + ".xsl") || fileExists(page + ".html");
    }
    // The internal test comes first: such a file may well exist in the build and still not be
    // answered.
    case TPageReference::File: return !IsInternalFile(reference.Path) && fileExists(reference.Path);
  }
  return false;
}

}  // namespace qx
