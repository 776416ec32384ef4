// Data paths rewritten under the page's root tag and recorded as the page's
// data requirements, in single expressions and in whole XSL fragments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/xslprinter.h"

namespace qx {
namespace {

using Paths = std::vector<std::string>;

TEST(DataPaths, ExpressionsAreRewrittenUnderTheRoot) {
  struct Case {
    std::string root, text, expected;
    Paths recorded;
  };
  const Case cases[] = {
      {"/root/", "/customer.name", "/root/customer/name", {"customer.name"}},
      {"/root/", "/root/customer.name", "/root/customer/name", {"customer.name"}},
      {"/root/", "/customer", "/root/customer", {"customer"}},
      {"/data/", "/a.b", "/data/a/b", {"a.b"}},
      {"/root/", "concat(/a.b,/c^d.e)", "concat(/root/a/b,/root/c_d/e)", {"a.b", "c^d.e"}},
      {"/root/", "/a.b = 3 and count(/c)>1", "/root/a/b = 3 and count(/root/c)>1", {"a.b", "c"}},
      // No path: after a letter, before a blank, "/", "@" or ".", inside quotes and braces.
      {"/root/", "a/b", "a/b", {}},
      {"/root/", "x / y", "x / y", {}},
      {"/root/", "//a | /@x | /.", "//a | /@x | /.", {}},
      {"/root/", "'/a.b' = \"/c\"", "'/a.b' = \"/c\"", {}},
      {"/root/", "{/a.b} and /c", "{/a.b} and /root/c", {"c"}},
      {"/root/", "no paths", "no paths", {}},
      // The private "<" of a macro argument ends a path like "<".
      {"/root/", "/a\x14/b", "/root/a\x14/root/b", {"a", "b"}},
  };
  for (const Case& c : cases) {
    TXSLPrinter p;
    p.Reset("");
    p.SetRootPath(c.root);
    EXPECT_EQ(p.RecordDataPaths(c.text), c.expected) << c.text;
    EXPECT_EQ(p.DataRequirements(), c.recorded) << c.text;
  }
}

TEST(DataPaths, FragmentsRewriteSelectsTestsAndValueTemplates) {
  struct Case {
    std::string text, expected;
    Paths recorded;
  };
  const Case cases[] = {
      {"<xsl:for-each select=\"/items.item\"><td class=\"{/c.d} x {/e}\" title=\"/t\">"
       "<xsl:if test=\"/on\"><xsl:value-of select=\"name\"/></xsl:if></td></xsl:for-each>",
       "<xsl:for-each select=\"/root/items/item\"><td class=\"{/root/c/d} x {/root/e}\" title=\"/t\">"
       "<xsl:if test=\"/root/on\"><xsl:value-of select=\"name\"/></xsl:if></td></xsl:for-each>",
       {"items.item", "c.d", "e", "on"}},
      {"a <b x=\"{concat('}', /k)}\">&amp; é</b>", "a <b x=\"{concat('}', /root/k)}\">&amp; é</b>", {"k"}},
      // Unchanged: no path to rewrite, a select of a literal element, escaped braces, not XML.
      {"<xsl:value-of select=\"a/b\"/>", "<xsl:value-of select=\"a/b\"/>", {}},
      {"<b select=\"/a\" t=\"{{/a}}\"/>", "<b select=\"/a\" t=\"{{/a}}\"/>", {}},
      {"<xsl:value-of select=\"/a.b\">", "<xsl:value-of select=\"/a.b\">", {}},
      {"plain /a.b", "plain /a.b", {}},
  };
  for (const Case& c : cases) {
    TXSLPrinter p;
    p.Reset("");
    EXPECT_EQ(p.RewriteFragmentPaths(c.text), c.expected) << c.text;
    EXPECT_EQ(p.DataRequirements(), c.recorded) << c.text;
  }
}

}  // namespace
}  // namespace qx
