#pragma once
// A rich-text element on a page being compiled as a stylesheet, inside the
// table cell that the rich-text emitter opens for it (left-aligned, no letter
// spacing), and small builders of rich documents.

#include <memory>
#include <string>

#include "compiler/emit/support.h"
#include "compiler/richtext/htmlwriter.h"
#include "compiler/richtext/richcompiler.h"
#include "compiler/richtext/richview.h"
#include "compiler/stylestacks.h"
#include "compiler/tests/emitfixture.h"
#include "compiler/xsltext.h"
#include "foundation/pathfuncs.h"
#include "foundation/richdoc/richdoc.h"
#include "foundation/tests/richdoc_sample.h"

namespace qx::test {

inline constexpr int kRichText = 21;

class RichTextTest : public EmitTest {
protected:
  void SetUp() override {
    EmitTest::SetUp();
    rich = Add(panel, "Rich1", kRichText);
    MakeCurrent(rich);
    StyleStacks().PushAll(tkCell);
    CellStyle().Reset(tkCell);
    SetStackedStyle(CellStyle(), csTextAlign, "left");
    SetStackedStyle(CellStyle(), csLetterSpacing, "0px");
    cellAttributes = CellStyle().GetAttributes(false, true);
    view.SaveImage = [](const TRichPictureItem& picture) { return "img/" + SlashesForBackslashes(picture.FileName); };
    view.URLNeeded = [](const TRichItem& item) { return item.Tag; };
  }

  void TearDown() override {
    RichTextContext() = {};
    RichWalkGlobals() = {};
    EmitTest::TearDown();
  }

  // The fragment without layout codes, "&" for the private character of character references.
  static std::string Flat(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\x03' && i + 1 < text.size()) {
        ++i;
        continue;
      }
      out += text[i] == '\x0E' ? '&' : text[i];
    }
    return out;
  }

  // Layout codes as line ends, for golden files.
  static std::string Lines(const std::string& text) {
    std::string out = ReplaceAllText(text, "\x03\x03", "\r\n");
    out = ReplaceAllText(out, "\x03\x04", "\r\n");
    out = ReplaceAllText(out, "\x03\x05", "\r\n");
    return ReplaceAllText(out, "\x0E", "&");
  }

  std::string CompileRaw(const TRichData& data, const std::string& size = "10") {
    view.Data = data;
    view.Data.Normalize();
    std::string out;
    TMRVXSLCompiler compiler(view, kRichWriterOptions);
    compiler.SetDefaultFont("Verdana", size, "#000000");
    compiler.SetStream(&out);
    compiler.Compile();
    return out;
  }
  std::string Compile(const TRichData& data, const std::string& size = "10") { return Flat(CompileRaw(data, size)); }

  // A data set whose text style 0 is the default font (Verdana 10, black).
  static TRichData Plain() {
    TRichData d;
    d.Style.TextStyles.assign(1, TRichTextStyle());
    d.Style.ParaStyles.assign(1, TRichParaStyle());
    return d;
  }
  static int AddTextStyle(TRichData& d, const TRichTextStyle& style) {
    d.Style.TextStyles.push_back(style);
    return static_cast<int>(d.Style.TextStyles.size()) - 1;
  }
  static int AddParaStyle(TRichData& d, const TRichParaStyle& style) {
    d.Style.ParaStyles.push_back(style);
    return static_cast<int>(d.Style.ParaStyles.size()) - 1;
  }
  static TRichTextStyle Bold(bool bold, bool italic = false) {
    TRichTextStyle s;
    s.Bold = bold;
    s.Italic = italic;
    return s;
  }

  TBaseElement* rich = nullptr;
  TRichView view;
  // What the cell's own tag took.
  std::string cellAttributes;
};

}  // namespace qx::test
