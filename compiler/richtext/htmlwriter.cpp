#include "compiler/richtext/htmlwriter.h"

#include <algorithm>

#include "compiler/compilesettings.h"
#include "compiler/emit/macros.h"
#include "compiler/emit/support.h"
#include "compiler/expr/template.h"
#include "compiler/expr/values.h"
#include "compiler/stylestacks.h"
#include "compiler/xsltext.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "model/element.h"

namespace qx {

namespace {

struct TTagTexts {
  std::uint8_t Kind;
  const char* Open;
  const char* Close;
};

const TTagTexts kTagTexts[] = {
    {htSpan, "<span>", "</span>"},
    {htFontSpan, "<span>", "</span>"},
    {htDiv, "<div>", "</div>"},
    {htAnchor, "<a>", "</a>"},
    {htBold, "<b>", "</b>"},
    {htItalic, "<i>", "</i>"},
    {htUnderline, "<span style=\"text-decoration: underline\">", "</span>"},
    {htStrikeOut, "<span style=\"text-decoration: line-through\">", "</span>"},
    {htBreak, "<br/>", ""},
    {htImage, "<img/>", ""},
    {htRule, "<hr/>", ""},
    {htParagraph, "<p>", "</p>"},
    {htListItem, "<li>", "</li>"},
    {htBulletList, "<ul>", "\x03\x05</ul>"},
    {htNumberList, "<ol>", "\x03\x05</ol>"},
    {htNone, "", ""},
};

const TTagTexts* FindTexts(std::uint8_t kind) {
  for (const TTagTexts& t : kTagTexts)
    if (t.Kind == kind) return &t;
  return nullptr;
}

bool Has(const std::string& text, const char* what) {
  return text.find(what) != std::string::npos;
}

bool IsListKind(std::uint8_t kind) {
  return kind == htBulletList || kind == htNumberList;
}

}  // namespace

TRichTextContext& RichTextContext() {
  static TRichTextContext context;
  return context;
}

TRichWalkGlobals& RichWalkGlobals() {
  static TRichWalkGlobals globals;
  return globals;
}

// --- tag stack ------------------------------------------------------------------------------

int TTagStack::IndexOf(std::uint8_t kind, int fromPosition) const {
  for (int p = std::max(fromPosition, 0); p < Count(); ++p)
    if (Item(p).Kind == kind) return p;
  return -1;
}

void TTagStack::Pop() {
  if (!items_.empty()) items_.pop_back();
}

void TTagStack::Push(std::uint8_t kind) {
  items_.push_back(std::make_unique<THTMLTag>(kind));
}

void TTagStack::PushList(bool numbered, std::uint8_t style, int level) {
  items_.push_back(std::make_unique<THTMLListTag>(numbered, style, level));
}

void TTagStack::Remove(int position) {
  if (position < 0 || position >= Count()) return;
  items_.erase(items_.end() - 1 - position);
}

void TTagStack::SetBaseFont(const std::string& family, int size, const std::string& color) {
  const std::string f = Trim(family), c = Trim(color);
  baseFamily_ = f.empty() ? "Verdana" : f;
  baseSize_ = size > 0 ? size : 10;
  baseColor_ = c.empty() ? "#000000" : c;
}

int TTagStack::FindListLevel(int n, std::uint8_t kind, int& level, std::uint8_t style) const {
  int last = -1;
  for (int p = 0; p < Count(); ++p) {
    const auto* list = dynamic_cast<const THTMLListTag*>(&Item(p));
    if (!list) continue;
    last = p;
    bool outermost = true;
    for (int q = p + 1; q < Count() && outermost; ++q) outermost = !IsListKind(Item(q).Kind);
    if (outermost) {
      level = -1;
      return p;
    }
    if (n <= 1 && list->Kind == kind && list->Style == style) {
      level += n - 1;
      return p;
    }
    --n;
  }
  return last;
}

// --- helpers --------------------------------------------------------------------------------

void OpenTagText(std::uint8_t kind, std::string& text) {
  if (const TTagTexts* t = FindTexts(kind)) text = t->Open;
}

void CloseTagText(std::uint8_t kind, std::string& text) {
  if (const TTagTexts* t = FindTexts(kind)) text = t->Close;
}

std::string DecodeEntities(const std::string& text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&nbsp;", " "}};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, character] : kEntities) {
        const size_t length = std::char_traits<char>::length(entity);
        if (text.compare(i, length, entity) == 0) {
          out += character;
          i += length;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

std::string NormalizeFontSize(const std::string& text) {
  std::string t = Trim(text);
  // A size normalized before ("10pt") reads as its points.
  if (EndsWithText(t, "pt")) t = Trim(t.substr(0, t.size() - 2));
  std::int32_t n = 0;
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      !TryReadInteger(t, n) || n <= 0)
    return {};
  n = std::min(n, 72);
  return std::to_string(n) + (n > 7 ? "pt" : "");
}

int ParseRichFontSize(const std::string& text) {
  std::string size = NormalizeFontSize(text);
  if (size.empty()) return 12;
  if (EndsWithText(size, "pt")) size.resize(size.size() - 2);
  return ToIntDef(size, 12);
}

// --- writer ---------------------------------------------------------------------------------

TMHTMLWriter::TMHTMLWriter(std::string& out) : out_(out) {
  SetDefaultFont("", 0, "");
  font_.Family = open_.BaseFamily();
  font_.Size = open_.BaseSize();
  font_.Color = open_.BaseColor();
}

void TMHTMLWriter::SetDefaultFont(const std::string& family, int size, const std::string& color) {
  open_.SetBaseFont(family, size, color);
}

void TMHTMLWriter::SetFont(const std::string& family, int size, int charSpacing, const std::string& backColor,
                           const std::string& color) {
  font_ = {family, size, color, backColor, charSpacing};
}

void TMHTMLWriter::SetStyleFlags(bool bold, bool italic, bool underline, bool strikeOut) {
  bold_ = bold;
  italic_ = italic;
  underline_ = underline;
  strikeOut_ = strikeOut;
}

void TMHTMLWriter::SetParagraph(bool lineBreak, bool newBlock, int align) {
  lineBreak_ = lineBreak && !newBlock;
  newBlock_ = newBlock;
  prevAlign_ = align_;
  align_ = align;
}

void TMHTMLWriter::SetListItem(bool pending, bool numbered, bool restart, int number) {
  itemPending_ = pending;
  itemNumbered_ = numbered;
  restart_ = restart;
  prevNumber_ = number_;
  number_ = number;
}

void TMHTMLWriter::SetListLevel(int level) {
  currentLevel_ = previousLevel_ = newLevel_;
  newLevel_ = level;
}

void TMHTMLWriter::SetListTag(bool isList, bool numbered, const std::string& text) {
  listText_ = text;
  numberedStart_ = isList && numbered;
  bulletedStart_ = isList && !numbered;
}

bool TMHTMLWriter::FontIsDefault() const {
  return font_.Family == open_.BaseFamily() && font_.Size == open_.BaseSize() && font_.Color == open_.BaseColor() &&
         font_.BackColor.empty() && font_.CharSpacing == 0;
}

void TMHTMLWriter::WriteText(const std::string& text) {
  pendingXsl_ = false;
  blankRun_ = Trim(text).empty();
  std::string result = text;
  bool removed = false;
  const TRichTextContext& context = RichTextContext();
  if (context.Resolver) {
    try {
      result = context.Resolver->ProcessLine(text, removed);
    } catch (const T_MScriptException& e) {
      const TBaseElement* element = CompileSettings().CurrentElement;
      const std::string name = (element ? element->GetName() : std::string()) + ":" +
                               (context.Property ? context.Property->GetName() : std::string());
      TVantorEventHandler* log = GetEventHandler();
      log->AddEvent(Format("Error when processing element \"%s\"", name), 3);
      log->AddEvent(e.Message(), 3);
      if (!e.Detail().empty()) log->AddEvent("  " + e.Detail(), 3);
      result.clear();
      removed = false;
    }
  }
  if (removed) {
    ResetState();
    return;
  }
  // An XSL macro left open here goes on in the next run; new tags must not split it.
  if (Has(result, "$xsl(") &&
      ((!Has(result, "/>") && !Has(result, "</")) || (Has(result, "</xsl:") && !Has(result, "<xsl:"))))
    pendingXsl_ = true;
  ScheduleCloses();
  CloseTags(false, htParagraphBlock);
  if (!pendingXsl_) OpenTags();
  WriteEscapedText(result);
  pendingXsl_ = false;
}

void TMHTMLWriter::ScheduleCloses() {
  if (!linkPending_) schedule_.Push(htAnchor);
  if (!blankRun_) {
    if (!bold_) schedule_.Push(htBold);
    if (!italic_) schedule_.Push(htItalic);
    if (!underline_) schedule_.Push(htUnderline);
    if (!strikeOut_) schedule_.Push(htStrikeOut);
  }
  if ((prevAlign_ != 0 && align_ != prevAlign_) || newBlock_) {
    schedule_.Push(htDiv);
    schedule_.Push(htParagraph);
  }
  if (itemPending_) schedule_.Push(htListItem);
  if (numberedStart_ || bulletedStart_) {
    if (newLevel_ == 0) {
      schedule_.Push(htNumberList);
      schedule_.Push(htBulletList);
      if (currentLevel_ >= 0) --currentLevel_;
    }
    schedule_.Push(htDiv);
    schedule_.Push(htParagraph);
  }
  if (newLevel_ < currentLevel_) {
    levelsToClose_ = currentLevel_ - newLevel_;
    currentLevel_ = newLevel_;
    if (newLevel_ == -1 && !tableFollows_) {
      newBlock_ = true;
      lineBreak_ = false;
    }
  } else if (newLevel_ == currentLevel_ && restart_) {
    levelsToClose_ = 1;
    --currentLevel_;
  }
}

int TMHTMLWriter::DeepestScheduled() {
  int deepest = -1;
  if (levelsToClose_ > 0)
    deepest =
        open_.FindListLevel(levelsToClose_, itemNumbered_ ? htNumberList : htBulletList, currentLevel_, listStyleCode_);
  int listFrom[2] = {1, 1};  // ul, ol
  for (int i = 0; i < schedule_.Count(); ++i) {
    const std::uint8_t kind = schedule_.Item(i).Kind;
    int position;
    if (IsListKind(kind)) {
      int& from = listFrom[kind - htBulletList];
      position = open_.IndexOf(kind, from);
      if (position >= 0) from = position + 1;
    } else {
      position = open_.IndexOf(kind, 0);
    }
    deepest = std::max(deepest, position);
  }
  return deepest;
}

void TMHTMLWriter::CloseTags(bool all, std::uint8_t kind) {
  if (kind != htParagraphBlock) {
    if (open_.IsOpen(kind)) {
      while (open_.Count() > 0) {
        const bool found = open_.Item(0).Kind == kind;
        CloseInnermost(false, false);
        if (found) break;
      }
    }
  } else if (all || newBlock_) {
    currentLevel_ = -1;
    while (open_.Count() > 0) CloseInnermost(open_.Count() == 1, true);
  } else {
    const int deepest = DeepestScheduled();
    for (int p = 0; p <= deepest && open_.Count() > 0; ++p)
      CloseInnermost((newLevel_ == -1 && p == deepest) || (newLevel_ == 0 && number_ == 1), false);
  }
  schedule_.Clear();
}

void TMHTMLWriter::CloseInnermost(bool last, bool closingAll) {
  const std::uint8_t kind = open_.Item(0).Kind;
  open_.Pop();
  if (kind == htListItem) {
    // An item that gets a deeper list stays open; when everything closes, so does the deeper list.
    if (closingAll || previousLevel_ == -1 || previousLevel_ >= newLevel_) out_ += "</li>";
    return;
  }
  std::string text;
  CloseTagText(kind, text);
  out_ += text;
  TStyleStackManager& stacks = StyleStacks();
  if (kind == htFontSpan) stacks.PopAll(TagKindBit(tkSpan));
  if (IsListKind(kind)) stacks.PopAll(TagKindBit(tkOrderedList) | TagKindBit(tkBulletList));
  if (kind == htParagraph) stacks.PopAll(TagKindBit(tkParagraph));
  if (IsListKind(kind)) {
    --openLists_;
    if (!last && openLists_ > 0) {
      stacks.PopAll(TagKindBit(tkListItem));
      out_ += "</li>";
    }
  }
}

void TMHTMLWriter::OpenTags() {
  const TCompileSettings& cs = CompileSettings();
  if (lineBreak_) out_ += cs.LineBreak;
  // A rule is a block of its own.
  if (newBlock_ && !rulePending_) OpenParagraph();
  if (currentLevel_ < newLevel_ || numberedStart_ || bulletedStart_) {
    if (newLevel_ >= currentLevel_ + 1 && levelCallback_) levelCallback_(currentLevel_ + 1);
    if (RichWalkGlobals().ListStart) OpenListTag();
    currentLevel_ = newLevel_;
  }
  if (itemPending_) OpenListItem();
  out_ += anchor_;
  if (!blankRun_) {
    if (!FontIsDefault()) OpenFontSpan();
    if (bold_) OpenSimple(htBold);
    if (italic_) OpenSimple(htItalic);
    if (underline_) OpenSimple(htUnderline);
    if (strikeOut_) OpenSimple(htStrikeOut);
  }
  if (linkPending_ && !Trim(link_).empty() && !open_.IsOpen(htAnchor)) {
    out_ += link_;
    open_.Push(htAnchor);
  }
  out_ += image_;
  if (rulePending_) out_ += rule_;
  ResetState();
}

void TMHTMLWriter::OpenParagraph() {
  if (open_.IsOpen(htParagraph)) return;
  open_.Push(htParagraph);
  out_ += "\x03\x04<p" + ParagraphStyle().GetAttributes(false, true) + ">";
}

void TMHTMLWriter::OpenListTag() {
  // Only a list text opens a list, so that every list closed was opened.
  if (!listText_.empty() && (Has(listText_, "<ol") || Has(listText_, "<ul"))) {
    ++openLists_;
    open_.PushList(numberedStart_ || (!bulletedStart_ && itemNumbered_), listStyleCode_, newLevel_);
    out_ += listText_;
  }
  listText_.clear();
}

void TMHTMLWriter::OpenListItem() {
  if (open_.IsOpen(htListItem)) return;
  open_.Push(htListItem);
  out_ += "\x03\x04<li" + (itemNumbered_ ? Format(" value=\"%d\"", number_) : std::string()) +
          ListItemStyle().GetAttributes(true, true) + ">";
}

void TMHTMLWriter::OpenFontSpan() {
  TStyleStackManager& stacks = StyleStacks();
  stacks.PushAll(tkSpan);
  TStyleBuffer& style = CellStyle();
  style.Reset(tkSpan);
  SetStackedStyle(style, csFontFamily, font_.Family);
  SetStackedStyle(style, csFontSize, std::to_string(font_.Size) + "pt");
  SetStackedStyle(style, csColor, font_.Color);
  SetStackedStyle(style, csBackgroundColor, font_.BackColor);
  SetStackedStyle(style, csLetterSpacing, std::to_string(font_.CharSpacing) + "px");
  const std::string attributes = style.GetAttributes(false, true);
  if (attributes.empty() || open_.IsOpen(htFontSpan)) {
    stacks.PopAll(0);
    return;
  }
  out_ += "<span" + attributes + ">";
  open_.Push(htFontSpan);
  // Each span closes before the next run.
  schedule_.Push(htFontSpan);
}

void TMHTMLWriter::OpenSimple(std::uint8_t kind) {
  if (open_.IsOpen(kind)) return;
  std::string text;
  OpenTagText(kind, text);
  out_ += text;
  open_.Push(kind);
}

void TMHTMLWriter::ResetState() {
  lineBreak_ = newBlock_ = false;
  bold_ = italic_ = underline_ = strikeOut_ = false;
  blankRun_ = false;
  itemPending_ = numberedStart_ = bulletedStart_ = restart_ = false;
  link_.clear();
  linkPending_ = false;
  image_.clear();
  rule_.clear();
  rulePending_ = false;
  anchor_.clear();
  levelsToClose_ = 0;
}

void TMHTMLWriter::WriteEscapedText(const std::string& text) {
  const TCompileSettings& cs = CompileSettings();
  std::string escaped = TextToXml(text, false, false);
  if (cs.XslMode) escaped = ConvertMacrosToXsl(escaped, "richtext");
  out_ += ReplaceAllText(escaped, "\f", cs.Nbsp);
}

}  // namespace qx
