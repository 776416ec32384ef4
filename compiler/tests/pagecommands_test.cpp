// The page's commands with their parameters ("cmddef") and its checkpoint
// ("checkpoint") as the page configuration writes them.
#include "compiler/pagecommands.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/emit/links.h"
#include "foundation/buildstate.h"

namespace qx {
namespace {

TEST(PageCommands, ParametersTakeTheirFlagsInAFixedOrder) {
  struct Case {
    std::string definition, xml;
  };
  const Case cases[] = {
      {"id(MAN NB)", "<param name=\"id\" mandatory=\"true\" nonBlank=\"true\" />"},
      {"mode(PVAR 'edit')", "<param name=\"mode\" scope=\"p\" initialValue=\"edit\" />"},
      // Written in the fixed order, whatever the order of the flags; the later scope wins.
      {"x(NA 'v w' ENC SVAR PVAR MAN)",
       "<param name=\"x\" scope=\"p\" mandatory=\"true\" encrypted=\"true\" notAllowed=\"true\" initialValue=\"v w\" "
       "/>"},
      {"y(ENC/k1)", "<param name=\"y\" encrypted=\"k1\" />"},
      // The blank parts two flags: "ENC/" with nothing after it, and k1 without its ends.
      {"y(ENC/ k1)", "<param name=\"y\" encrypted=\"\" initialValue=\"\" />"},
      {"z()", "<param name=\"z\" />"},
      {"man(man)", "<param name=\"man\" initialValue=\"a\" />"},
      {"noparens", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildParamXml(c.definition), c.xml) << c.definition;
}

TEST(PageCommands, CompactDefinitionsBecomeCommandElements) {
  struct Case {
    std::string text, xml;
  };
  const Case cases[] = {
      {"save: CLEARSVARS, id(MAN NB), mode(PVAR 'edit')",
       "<command name=\"save\" clearSessionVars=\"true\">\r\n"
       "    <param name=\"id\" mandatory=\"true\" nonBlank=\"true\" />\r\n"
       "    <param name=\"mode\" scope=\"p\" initialValue=\"edit\" />\r\n"
       "  </command>"},
      // Bare keywords in any case; the parenthesised forms only as written, and a
      // comma inside parentheses does not split.
      {"reset: clearpvars", "<command name=\"reset\" clearPageVars=\"true\" />"},
      {" go :CLEARSVARS(a,b), CLEARPVARS(c)", "<command name=\"go\" clearSessionVars=\"a,b\" clearPageVars=\"c\" />"},
      {"r: clearpvars(a,b)",
       "<command name=\"r\">\r\n    <param name=\"clearpvars\" initialValue=\",\" />\r\n  </command>"},
      // Line breaks are blanks; commands are joined with an empty line; no ":" or no name gives nothing.
      {"a: x()\r\n;nothing; :y(); b: CLEARSVARS",
       "<command name=\"a\">\r\n    <param name=\"x\" />\r\n  </command>\r\n\r\n"
       "  <command name=\"b\" clearSessionVars=\"true\" />"},
      // Ready XML keeps its lines, four blanks deeper once the descriptor indents the
      // first, with a line between commands.
      {"<command name=\"a\">\r\n\r\n  <param name=\"x\"/>\r\n</command>\r\n<command name=\"b\"/>",
       "  <command name=\"a\">  \r\n      <param name=\"x\"/>  \r\n    </command>\r\n    \r\n    <command "
       "name=\"b\"/>"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildCommandsXml(c.text), c.xml) << c.text;
}

TEST(PageCommands, CheckpointsBecomeAccessControlUnderTheSubApplication) {
  struct Case {
    std::string subApplication, spec, xml;
  };
  const Case cases[] = {
      {"", "sec:login.jsp", "<accessControl securityDomain=\"sec\" checkPoint=\"login.jsp\" />"},
      {"", "cp", "<accessControl checkPoint=\"cp\" />"},
      {"app", "cp,pages\\login,/fail",
       "<accessControl checkPoint=\"cp\" loginPage=\"/app/pages/login\" failurePage=\"/fail\" />"},
      {"app", "d:,app/login", "<accessControl securityDomain=\"d\" checkPoint=\"\" loginPage=\"/app/login\" />"},
      {"", "<accessControl checkPoint=\"x\"/>", "<accessControl checkPoint=\"x\"/>"},
      {"", "  ", ""},
  };
  for (const Case& c : cases) {
    SetSubApplication(c.subApplication);
    EXPECT_EQ(AccessControlXml(c.spec), c.xml) << c.spec;
  }
  SetSubApplication("");
}

}  // namespace
}  // namespace qx
