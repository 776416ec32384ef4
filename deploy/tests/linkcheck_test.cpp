// The references of built pages as a browser follows them: what a page's
// markup refers to, where that leads from the URL the page is served at, and
// whether the built application answers there.
#include "deploy/linkcheck.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace qx {
namespace {

// References come back in document order, found whether the attribute is in upper case, in single
// quotes, unquoted or spaced around "=". Outer blanks are trimmed and entities decoded: "&amp;"
// becomes "&" and "&#xe9;" the two UTF-8 bytes c3 a9. The image written by the script, the url()
// in the style block and the commented link are left out.
TEST(PageReferences, AreTheHrefsAndSrcsOfTheMarkupAPageShows) {
  const std::string page =
      "<html><head><link rel=\"stylesheet\" href=\"css/shop.css\"></link>\n"
      "<script type=\"text/javascript\" src='quillon/face/Common.js'></script>\n"
      "<script>document.write('<img src=\"written.png\">');</script>\n"
      "<style>.a { background: url(x.png) }</style>\n"
      "<!-- <a href=\"commented.html\"> -->\n"
      "</head><body><a onclick=\"go(this)\" HREF=\"display.doms?pg=/home&amp;_rand=\">Home</a>\n"
      "<img name=\"Logo\" src = img/logo.png border=0>\n"
      "<a href=\"#top\">Top</a><a href=\" spaced.html \">x</a><a href=\"caf&#xe9;.html\">y</a>\n"
      "</body></html>";
  EXPECT_EQ(PageReferences(page), (std::vector<std::string>{"css/shop.css", "quillon/face/Common.js",
                                                            "display.doms?pg=/home&_rand=", "img/logo.png", "#top",
                                                            "spaced.html", "caf\xc3\xa9.html"}));

  // A stylesheet: its includes are the server's, and computed values are known only when it renders.
  const std::string sheet =
      "<xsl:stylesheet><xsl:include href=\"../quillon/xsl/QXTemplates.xsl\"/>"
      "<xsl:template match=\"/\"><img src=\"img/a.png\"/><a href=\"{/root/link}\">x</a>"
      "<a><xsl:attribute name=\"href\">computed.html</xsl:attribute></a></xsl:template></xsl:stylesheet>";
  // One of four is left: the include's href is dropped, "{/root/link}" is an expression and not an
  // address, and the last link has no href attribute of its own.
  EXPECT_EQ(PageReferences(sheet), (std::vector<std::string>{"img/a.png"}));
}

// Each row goes through three steps: the output file is turned into the path it is served at, the
// reference is resolved from there, and the result is checked against the set of files.
TEST(PageReferences, ResolveFromWhereThePageIsServedAndAnswerWhenTheBuildHoldsTheirFile) {
  // What the built application holds.
  const std::set<std::string> files = {
      "home.html",    "home.css",           "css/shop.css",   "img/logo.png",           "home/_.de.html",
      "catalog.html", "catalog/detail.xsl", "catalog/x.html", "quillon/face/Common.js", "~.xsl",
      "@.pbl",        "docs/index.html"};
  const auto exists = [&](const std::string& path) { return files.count(path) > 0; };
  struct Case {
    const char* situation;
    // The output is written as the build names it, with either slash; the reference is written as
    // it stands in the markup.
    std::string output, reference;
    TPageReference::TKind kind;
    // Counted from the application's root without a leading slash, so "pg=/catalog" and
    // "pg=catalog" both give "catalog". A leading slash remains where a path climbed out:
    // "../img/logo.png" on home.html gives "/img/logo.png", which is Broken.
    std::string path;
    bool answers;
  };
  // The base folder decides most rows. "home\_.de.html" is served as "home/_.de.html", so
  // "../home.css" finds home.css while "home.css" becomes "home/home.css", which is not there.
  // "catalog\detail.xsl" is served by display.doms in the root, so "css/shop.css" works there and
  // "../img/logo.png" leaves the application. A page answers through its .html or .xsl file, and
  // "docs/" through its index.html. File names are decoded and lose their query: "img/logo%2Epng"
  // is "img/logo.png".
  const Case cases[] = {
      // A page in the root.
      {"root page, file", "home.html", "css/shop.css", TPageReference::File, "css/shop.css", true},
      {"root page, page", "home.html", "display.doms?pg=/catalog&_rand=", TPageReference::Page, "catalog", true},
      {"root page, relative page", "home.html", "display.doms?pg=catalog", TPageReference::Page, "catalog", true},
      {"root page, missing file", "home.html", "img/none.png", TPageReference::File, "img/none.png", false},
      {"root page, missing page", "home.html", "display.doms?pg=nowhere", TPageReference::Page, "nowhere", false},
      {"root page, no page named", "home.html", "display.doms", TPageReference::Page, "", false},
      {"root page, climbing out", "home.html", "../img/logo.png", TPageReference::Broken, "/img/logo.png", false},
      {"root page, the root", "home.html", "./", TPageReference::Folder, "", true},
      {"root page, a folder with a welcome page", "home.html", "docs/", TPageReference::Folder, "docs/", true},
      {"root page, a folder without", "home.html", "img/", TPageReference::Folder, "img/", false},
      // A page in a folder.
      {"folder page, up", "catalog/x.html", "../css/shop.css", TPageReference::File, "css/shop.css", true},
      {"folder page, as from the root", "catalog/x.html", "css/shop.css", TPageReference::File, "catalog/css/shop.css",
       false},
      {"folder page, display up", "catalog/x.html", "../display.doms?pg=/home", TPageReference::Page, "home", true},
      // A language variant: served one folder down.
      {"variant, up", "home\\_.de.html", "../home.css", TPageReference::File, "home.css", true},
      {"variant, as its base page", "home\\_.de.html", "home.css", TPageReference::File, "home/home.css", false},
      {"variant, image as its base page", "home\\_.de.html", "img/logo.png", TPageReference::File, "home/img/logo.png",
       false},
      {"variant, display up", "home\\_.de.html", "../display.doms?pg=catalog&_rand=", TPageReference::Page, "catalog",
       true},
      // The display service lives at the root; rendered from a folder a page misses its own files.
      {"variant, display in its folder", "home\\_.de.html", "display.doms?pg=/home&_rand=", TPageReference::Broken,
       "home/display.doms", false},
      // A dynamic page: answered through the display service at the root.
      {"dynamic page, file", "catalog\\detail.xsl", "css/shop.css", TPageReference::File, "css/shop.css", true},
      {"dynamic page, its folder's way", "catalog\\detail.xsl", "catalog/css/shop.css", TPageReference::File,
       "catalog/css/shop.css", false},
      {"dynamic page, up", "catalog\\detail.xsl", "../img/logo.png", TPageReference::Broken, "/img/logo.png", false},
      {"dynamic page, page", "catalog\\detail.xsl", "display.doms?pg=/catalog/detail", TPageReference::Page,
       "catalog/detail", true},
      // The run time refuses its internal files, and page names outside the public files.
      {"internal stylesheet", "home.html", "catalog/detail.xsl", TPageReference::File, "catalog/detail.xsl", false},
      {"working file", "home.html", "~.xsl", TPageReference::File, "~.xsl", false},
      {"build list", "home.html", "@.pbl", TPageReference::File, "@.pbl", false},
      {"configuration", "home.html", "WEB-INF/web.xml", TPageReference::File, "WEB-INF/web.xml", false},
      {"page below WEB-INF", "home.html", "display.doms?pg=WEB-INF/web", TPageReference::Page, "WEB-INF/web", false},
      {"page climbing", "home.html", "display.doms?pg=../x", TPageReference::Page, "../x", false},
      // Nothing to check here.
      {"anchor", "home.html", "#top", TPageReference::Unchecked, "", true},
      {"another server", "home.html", "http://example.org/x.png", TPageReference::Unchecked, "", true},
      {"script", "home.html", "javascript:go()", TPageReference::Unchecked, "", true},
      {"mail", "home.html", "mailto:shop@example.org", TPageReference::Unchecked, "", true},
      {"the server's root", "home.html", "/other/app.html", TPageReference::Unchecked, "", true},
      {"computed page name", "home.html", "display.doms?pg=$vof(x)", TPageReference::Unchecked, "", true},
      {"encoded name", "home.html", "img/logo%2Epng", TPageReference::File, "img/logo.png", true},
      {"with a query", "home.html", "home.css?v=2", TPageReference::File, "home.css", true},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, as the checks below are shared by the whole table.
    SCOPED_TRACE(std::string(c.situation) + ": " + c.reference + " in " + c.output);
    const TPageReference r = ResolvePageReference(ServedPathOf(c.output, "doms"), c.reference, "doms");
    EXPECT_EQ(r.Kind, c.kind);
    // An unchecked reference leads outside what can be judged here, so its path carries no meaning
    // and is not compared.
    if (c.kind != TPageReference::Unchecked) {
      EXPECT_EQ(r.Path, c.path);
    }
    // Unchecked references count as answering, so they are not reported as dead links.
    EXPECT_EQ(PageReferenceAnswers(r, exists), c.answers);
  }
}

// One resolver serves a whole check: what it answers for a page is what the
// page's own resolution gives, whichever pages asked before it.
TEST(PageReferences, AResolverAnswersEveryPageAsItsOwnResolutionDoes) {
  // The two pages in catalog matter most: they share a folder, so a result remembered per folder
  // alone would be wrong for references that depend on the page itself.
  const std::vector<std::string> outputs = {"home.html",          "contact.html", "catalog/x.html", "catalog/y.html",
                                            "catalog/detail.xsl", "home/_.de.html", "a/b/c.html"};
  // Mixes references that depend on the folder, such as "x.html#a", with ones that depend on the
  // page, such as "?v=2" and "", and ones that lead to another server.
  const std::vector<std::string> references = {
      "css/shop.css", "../css/shop.css", "img/logo.png", "./", "../", "?v=2", "?pg=home", "display.doms?pg=/home",
      "../display.doms?pg=catalog", "#top", "", "x.html#a", "../../y.html", "http://example.org/", "//example.org/x"};
  TPageReferenceResolver resolver("doms");
  // The second pass takes the pages backwards, from index 6 down to 0, so the pages come to the
  // shared resolver in a different order and every question is put to it a second time.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t k = 0; k < outputs.size(); ++k) {
      const std::string& output = outputs[pass == 0 ? k : outputs.size() - 1 - k];
      const std::string served = ServedPathOf(output, "doms");
      for (const std::string& reference : references) {
        SCOPED_TRACE(reference + " in " + output);
        // Resolved from scratch for this page alone, which makes it the measure for the shared
        // resolver's answer.
        const TPageReference own = ResolvePageReference(served, reference, "doms");
        const TPageReference& shared = resolver.Resolve(served, reference);
        EXPECT_EQ(shared.Kind, own.Kind);
        EXPECT_EQ(shared.Path, own.Path);
      }
    }
  }
  // A query alone stays on its page.
  EXPECT_EQ(resolver.Resolve("catalog/x.html", "?v=2").Path, "catalog/x.html");
  // The same query in the same folder, yet a different page: an answer kept from the line above
  // would give "catalog/x.html" here.
  EXPECT_EQ(resolver.Resolve("catalog/y.html", "?v=2").Path, "catalog/y.html");
}

// The extension is an argument, so it shapes both steps: a dynamic page is served at "display.do",
// and that name alone is then read as the display service.
TEST(PageReferences, AnotherServiceExtensionNamesTheDisplayService) {
  EXPECT_EQ(ServedPathOf("catalog\\detail.xsl", "do"), "display.do");
  // A static page keeps its own path whatever the extension is; just the backslash is turned.
  EXPECT_EQ(ServedPathOf("home\\_.de.html", "do"), "home/_.de.html");
  const TPageReference r = ResolvePageReference("display.do", "display.do?pg=home", "do");
  EXPECT_EQ(r.Kind, TPageReference::Page);
  EXPECT_EQ(r.Path, "home");
  // With "do" in use, "display.doms" is an ordinary file name and its query names no page.
  EXPECT_EQ(ResolvePageReference("display.do", "display.doms?pg=home", "do").Kind, TPageReference::File);
}

TEST(PageReferences, InternalFilesAreThoseTheRunTimeRefuses) {
  // Covers names beginning with "@." or "~." in any folder, the .xsl extension in either case and
  // with a "~" suffix after it, and anything below WEB-INF or META-INF, again in either case.
  for (const char* path : {"@.pbl", "@.dep", "sub/@.sbl", "~.xsl", "catalog/~.xml", "index.xsl", "a/B.XSL",
                           "x.xsl~inerror", "WEB-INF/web.xml", "web-inf/lib/a.jar", "META-INF/MANIFEST.MF"})
    EXPECT_TRUE(IsInternalFile(path)) << path;
  // Near misses: the "@" or "~" is not at the start of the name, ".xslt" is a longer extension,
  // and "WEB-INF.html" and "web-inf.txt" are files and not folders.
  for (const char* path : {"home.html", "index.htm", "s_.gif", "quillon/face/Common.js", "a@.b", "x~.html", "my.xslt",
                           "WEB-INF.html", "docs/web-inf.txt"})
    EXPECT_FALSE(IsInternalFile(path)) << path;
}

}  // namespace
}  // namespace qx
