// Times one reader on one generated hostile input, once, and prints the input's
// size and the seconds the reader took; peak memory comes from running it under
// /usr/bin/time -v. Each case is an input small enough to come in a project
// someone sends that once kept a reader busy for seconds:
//   qx_bench_hostile <case> <n>
//     loader-propnest  a page whose property tags are nested n deep
//     loader-attrs     a page tag with n attributes
//     loader-propattrs a property tag with n attributes
//     loader-blankattrs a page tag with n attributes of blank names
//     loader-jumps     n user-defined properties whose start marker has no end marker
//     sax-unclosed     2,000 elements asking for their raw content, never closed, and n bytes in all
//     sax-jumps        n elements whose start marker comment has no end marker
//     dom-attrs        an element with n attributes
//     dom-attlist      n attribute declarations for one element in the DOCTYPE
//     unisax-attlist   the same through the Unicode SAX parser alone
//     dom-entities     n entity declarations in the DOCTYPE
//     richdoc-attrs    a rich-text tag with n attributes
//     richdoc-tags     n rich-text tags with 256 attributes each
//   taskset -c 1 /usr/bin/time -v out/bench/qx_bench_hostile dom-attrs 100000

#include <QBuffer>
#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/domparser.h"
#include "foundation/eventlog.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/saxparser.h"
#include "foundation/uiservices.h"
#include "foundation/unisax.h"
#include "foundation/widestrings.h"
#include "fuzz/fuzzing.h"
#include "model/builtindefs.h"
#include "model/elementloader.h"
#include "model/elementsaver.h"
#include "model/page.h"

using namespace qx;

namespace {

const char* const kPageHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?qxf version=\"1.3\"?>\r\n";

std::string Repeat(const std::string& piece, int n) {
  std::string s;
  s.reserve(piece.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

std::string Attributes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += " a" + std::to_string(i) + "=\"1\"";
  return s;
}

// The page through the element loader as the undo history reads it; the log's highest level.
int LoadPage(const std::string& text) {
  static const bool started = [] {
    fuzz::QuietServices();
    InstallPageElementFactory();
    InstallElementSaver();
    InstallElementLoader();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
    return true;
  }();
  (void)started;
  GetEventHandler()->Clear();
  QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  NodePtr<TEPage> page = MakeNode<TEPage>();
  try {
    TElementLoader loader(buffer, false, false, "", ":\\bench\\page.qxpa", 2, page.get(), nullptr);
  } catch (const std::exception&) {
  }
  return GetEventHandler()->HighestLevel();
}

// Inside a panel, whose properties are looked for along its base definition.
std::string PropNestPage(int n) {
  return kPageHead + std::string("<page name=\"p\">\r\n<elements>\r\n<panel name=\"q\">\r\n") + Repeat("<x>", n) +
         Repeat("</x>", n) + "\r\n</panel>\r\n</elements>\r\n</page>\r\n";
}

std::string AttrsPage(int n) {
  return kPageHead + std::string("<page name=\"p\"") + Attributes(n) + ">\r\n</page>\r\n";
}

std::string PropAttrsPage(int n) {
  return kPageHead + std::string("<page name=\"p\">\r\n<title") + Attributes(n) + ">t</title>\r\n</page>\r\n";
}

std::string JumpsPage(int n) {
  std::string s = kPageHead + std::string("<page name=\"p\">\r\n");
  for (int i = 0; i < n; ++i) {
    const std::string name = "p" + std::to_string(i);
    s += "<prop name=\"" + name + "\" type=\"string\" valuetype=\"begin-end\"><!--" + name + "-begin-->v</prop>\r\n";
  }
  return s + "</page>\r\n";
}

bool SaxParse(const std::string& text, bool accumulate, bool jump) {
  TECustomSAXParser parser;
  long events = 0;
  parser.OnStartElement = [&](std::string_view name, TESAXAttributes&, bool& acc, std::string& start,
                              std::string& end) {
    ++events;
    if (accumulate && name == "a") acc = true;
    if (jump && name == "j") {
      start = "begin";
      end = "end";
    }
  };
  parser.OnCharacters = [&](std::string_view t, bool) { events += static_cast<long>(t.size()); };
  return parser.Parse(text) && events >= 0;
}

std::u16string EntitiesDoc(int n) {
  std::string s = "<!DOCTYPE a [\n";
  for (int i = 0; i < n; ++i) s += "<!ENTITY e" + std::to_string(i) + " \"x\">\n";
  s += "]>\n<a/>\n";
  return Utf8ToWide(s);
}

std::u16string AttListDoc(int n) {
  std::string s = "<!DOCTYPE a [\n";
  for (int i = 0; i < n; ++i) s += "<!ATTLIST a x" + std::to_string(i) + " CDATA #IMPLIED>\n";
  s += "]>\n<a/>\n";
  return Utf8ToWide(s);
}

bool DomParse(const std::u16string& text) {
  TAXDomParser parser;
  std::unique_ptr<TAXDomDocument> document = parser.ParseText(text, false);
  return document && parser.ErrorCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <case> <n>\n", argv[0]);
    return 1;
  }
  const std::string which = argv[1];
  const int n = std::atoi(argv[2]);
  size_t size = 0;
  std::string outcome;
  std::function<void()> run;
  std::string text;
  std::u16string wide;
  if (which == "loader-propnest") {
    text = PropNestPage(n);
    run = [&] { outcome = "log level " + std::to_string(LoadPage(text)); };
  } else if (which == "loader-attrs") {
    text = AttrsPage(n);
    run = [&] { outcome = "log level " + std::to_string(LoadPage(text)); };
  } else if (which == "loader-blankattrs") {
    text = kPageHead + std::string("<page name=\"p\"") + Repeat(" \t=\"1\"", n) + ">\r\n</page>\r\n";
    run = [&] { outcome = "log level " + std::to_string(LoadPage(text)); };
  } else if (which == "loader-propattrs") {
    text = PropAttrsPage(n);
    run = [&] { outcome = "log level " + std::to_string(LoadPage(text)); };
  } else if (which == "loader-jumps") {
    text = JumpsPage(n);
    run = [&] { outcome = "log level " + std::to_string(LoadPage(text)); };
  } else if (which == "sax-unclosed") {
    text = "<r>" + Repeat("<a>", 2000);
    text += std::string(n > static_cast<int>(text.size()) ? n - text.size() : 0, '<');
    run = [&] { outcome = SaxParse(text, true, false) ? "parsed" : "error"; };
  } else if (which == "sax-jumps") {
    text = "<r>" + Repeat("<j><!--begin-->x</j>", n) + "</r>";
    run = [&] { outcome = SaxParse(text, false, true) ? "parsed" : "error"; };
  } else if (which == "dom-attrs") {
    wide = Utf8ToWide("<a" + Attributes(n) + "/>");
    run = [&] { outcome = DomParse(wide) ? "parsed" : "error"; };
  } else if (which == "dom-attlist") {
    wide = AttListDoc(n);
    run = [&] { outcome = DomParse(wide) ? "parsed" : "error"; };
  } else if (which == "dom-entities") {
    wide = EntitiesDoc(n);
    run = [&] { outcome = DomParse(wide) ? "parsed" : "error"; };
  } else if (which == "unisax-attlist") {
    wide = AttListDoc(n);
    run = [&] {
      TAXCustomUniSaxParser parser;
      outcome = parser.Parse(wide) ? "parsed" : "error";
    };
  } else if (which == "richdoc-attrs") {
    text = "<richdata><document><p><text style=\"0\"" + Attributes(n) + ">x</text></p></document></richdata>";
    run = [&] {
      TRichData data;
      outcome = ReadRichXml(text, data) ? "read" : "refused";
    };
  } else if (which == "richdoc-tags") {
    text = "<richdata><document><p>" + Repeat("<text style=\"0\"" + Attributes(255) + ">x</text>", n) +
           "</p></document></richdata>";
    run = [&] {
      TRichData data;
      outcome = ReadRichXml(text, data) ? "read" : "refused";
    };
  } else {
    std::fprintf(stderr, "unknown case %s\n", which.c_str());
    return 1;
  }
  size = text.size() + wide.size() * 2;
  const auto start = std::chrono::steady_clock::now();
  run();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %d bytes=%zu seconds=%.3f %s\n", which.c_str(), n, size, seconds, outcome.c_str());
  return 0;
}
