#pragma once
// Compile-wide settings: what the compile driver works out from the page and
// the build hands over, read by the printer, the text helpers and the
// emitters. One compile runs at a time on the GUI thread; nothing here is locked.

#include <string>

namespace qx {

class TBaseElement;

// What a page compiles into.
enum TCompileMode : int { cmXslStylesheet = 0, cmHtmlDocument = 1 };

struct TCompileSettings {
  bool CompileInProgress = false;
  // Set by the main window around a call that only prepares the compile context.
  bool ContextOnlyCompile = false;

  // Page property "useqx": generated scripts call the framework object.
  bool UseClientFramework = true;
  std::string ClientObjectPrefix = "VIzo.";

  // Handed over by the build: 0 none, 1 all, 2 list.
  int BuildGenerationMode = 0;
  int PageGenerationMode = 0;
  bool AddTranslationChars = false;

  // Output of the compile: a finished HTML document or an XSL stylesheet.
  bool HtmlMode = false;
  bool XslMode = true;

  // From the page's doctype: 0 none, 1 HTML 4.01 transitional, 2 HTML 4.01
  // strict, 3 XHTML 1.0 transitional, 4 XHTML 1.0 strict, 5 XHTML 1.1.
  int DocTypeLevel = 0;
  bool Transitional = false;
  bool Strict = false;
  bool StandardsDocType = false;
  bool Xhtml = false;
  bool XmlOutput = false;
  std::string AltAttr;
  std::string Closer;
  std::string LineBreak = "<br>";
  std::string Nbsp = "&nbsp;";

  // The page or element being compiled; only meaningful while CompileInProgress.
  TBaseElement* CurrentElement = nullptr;

  // Where previews are written (the spacer image lives there too); empty means
  // the "preview" folder in the per-user settings folder.
  std::string PreviewFolder;
};

// Asked at nearly every step of a compile, so inline.
inline TCompileSettings& CompileSettings() {
  static TCompileSettings settings;
  return settings;
}

// What ends an empty element in the output now: "/" while the page is
// XHTML, nothing otherwise.
std::string EmptyElementTerminator();

// The preview folder with "\".
std::string GetPreviewFolder();

// The program-wide current site. It is watched: a site that is freed stops
// being current. The path functions read its name once InstallPageCompiler ran.
TBaseElement* CurrentSite();
void SetCurrentSite(TBaseElement* site);

}  // namespace qx
