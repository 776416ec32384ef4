/*
 * Runs the dialog commands of the rich-text editors: paragraph properties, pictures, bookmarks,
 * links and horizontal lines. A command finds the editor from the widget it is given, reads the
 * state at a copy of the edit cursor, fills a dialog and changes the document only when the
 * dialog's result asks for it. The changed cursor copy is then set back into the editor, since
 * edits to a copy do not move the editor's own. Paragraph values travel from the dialog to the
 * style conversion through the handler's ParaDlg fields, so those must be filled before the
 * conversion starts.
 */
#include "controller/richtextitems.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <exception>

#include "controller/controllermessages.h"
#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "designer/dialogs/bookmarkdialogs.h"
#include "designer/dialogs/paragraphdialogs.h"
#include "elements/elementcontrols.h"
#include "elements/richtext.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/strutils.h"
#include "model/element.h"

namespace qx {

namespace {

constexpr int kRichTextKind = 21;
constexpr const char* kLinkTypesMessage = "Link can not be inserted if selection contains more than one type.";
constexpr const char* kBookmarkTypesMessage = "Bookmark can not be inserted if selection contains more than one type.";

// The outer lookup can hand back the widget itself when it is in no editor, so the cast decides;
// callers must expect null.
TECustomRichViewEdit* RichOf(QWidget* w) {
  return qobject_cast<TECustomRichViewEdit*>(GetOuterRichTextEditor(w));
}

// An emptied runner counts as result 2, which the commands here treat as a cancel: they act on 1,
// and the bookmark command also on 3.
int RunDialog(TRVItemDialog& form) {
  const auto& run = RichItemDialogRunner();
  return run ? run(form) : 2;
}

// Frees a dialog when the command is done, also when it raises.
template <class T>
struct DialogRelease {
  // A reference to the caller's own pointer, so that pointer must be declared before this object
  // and outlive it.
  T*& form;
  ~DialogRelease() { FreeAndNilOnWin9x(form); }
};

// The site's file name without ".qxsi": the base of notation paths for the element.
std::string SiteNameOf(TBaseElement* element) {
  TBaseElement* site = element ? element->GetSite() : nullptr;
  if (!site) return {};
  std::string name = site->GetName();
  if (EndsWithText(name, ".qxsi")) name.resize(name.size() - 5);
  return name;
}

bool TextOrPicture(TRichItemKind kind) {
  return kind == rkText || kind == rkPicture || kind == rkHotPicture;
}

// A value the paragraphs share stays; one that differs becomes Mixed.
template <class T>
void Merge(T& shared, const T& value, const T& mixed) {
  // Once mixed, a value stays mixed: with -1 as the mark, 10, 10, 20, 10 goes 10, 10, -1, -1. The
  // first test is what keeps a later value from being compared with the mark.
  if (shared != mixed && shared != value) shared = mixed;
}

}  // namespace

// Empty until someone assigns a function through the reference; EditHyperlink then does nothing
// unless it is clearing a link.
TRichLinkEditor& RichLinkEditor() {
  static TRichLinkEditor editor;
  return editor;
}

// Returned by reference so that the way dialogs are run can be replaced; the default simply
// executes the form.
std::function<int(TRVItemDialog& form)>& RichItemDialogRunner() {
  static std::function<int(TRVItemDialog&)> run = [](TRVItemDialog& form) { return form.Execute(); };
  return run;
}

// Reads the form that JoinLinkTag writes. "<a><b>" is cut at each '>' into "<a", "<b" and an empty
// rest, loses the leading '<' and gives Value "a" and Site "b" with the others empty. Text without
// brackets becomes the Value alone.
TRichLinkFields SplitLinkTag(const std::string& text) {
  std::vector<std::string> pieces;
  const std::string s = Trim(text);
  std::size_t start = 0;
  // The equal case matters: an empty text, or one ending in '>', still runs once more, finds no
  // '>' and leaves through the break with an empty piece.
  while (start <= s.size()) {
    const std::size_t end = s.find('>', start);
    std::string piece = Trim(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!piece.empty() && piece[0] == '<') piece.erase(0, 1);
    pieces.push_back(piece);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Only ever lengthens the list, so the five reads below are in range; pieces past the fifth are
  // dropped.
  pieces.resize(std::max<std::size_t>(pieces.size(), 5));
  return {pieces[0], pieces[1], pieces[2], pieces[3], pieces[4]};
}

// The field order must match SplitLinkTag. Empty fields keep their brackets, so the result is
// never empty, and EditHyperlink can use an empty text to mean that the link is to be cleared.
std::string JoinLinkTag(const TRichLinkFields& f) {
  std::string text;
  for (const std::string* field : {&f.Value, &f.Site, &f.Target, &f.CssClass, &f.AccessKey})
    text += "<" + Trim(*field) + ">";
  return text;
}

std::string TProjectHandler::MakeLinkTag(QWidget* /*editor*/, const std::string& text) {
  // The editor's tags are texts; the integer form of a blank text or "0" is no tag.
  if (Trim(text).empty() || text == "0") return {};
  return text;
}

// --- paragraphs --------------------------------------------------------------------------------

void TProjectHandler::ParagraphProperties(QWidget* editor) {
  if (!CheckSystemResources(10)) return;
  TECustomRichViewEdit* e = RichOf(editor);
  if (!e) return;
  TRichStyleSheet& sheet = e->Data().Style;
  QTextCursor c = e->EditCursor();
  const std::vector<int> styles = RichSelectedParaStyles(c, sheet);
  // The first valid style gives the values, every other one mixes in.
  bool any = false;
  int align = 0, space0 = 0, space1 = 0, lineSpacing = 0, left = 0, right = 0, first = 0;
  TColor back = clNone;
  for (int no : styles) {
    if (no < 0) continue;
    const TRichParaStyle& p = sheet.ParaStyles[no];
    // Dialog codes: 1 left, 2 right, 3 centred, 4 justified. ConvertParaStyleFromDialog maps them
    // back, so the two must change together.
    const int code = p.Alignment == raRight ? 2 : p.Alignment == raCenter ? 3 : p.Alignment == raJustify ? 4 : 1;
    if (!any) {
      any = true;
      align = code, back = p.BackColor, space0 = p.SpaceBefore, space1 = p.SpaceAfter;
      lineSpacing = p.LineSpacing, left = p.LeftIndent, right = p.RightIndent, first = p.FirstIndent;
      continue;
    }
    // Codes start at 1, which leaves 0 free to mean mixed alignment.
    Merge(align, code, 0);
    Merge(back, p.BackColor, static_cast<TColor>(-1));
    Merge(space0, p.SpaceBefore, -1);
    Merge(space1, p.SpaceAfter, -1);
    Merge(lineSpacing, p.LineSpacing, -1);
    Merge(left, p.LeftIndent, -1);
    Merge(right, p.RightIndent, -1);
    Merge(first, p.FirstIndent, -1);
    if (align == 0 && back == -1 && space0 == -1 && space1 == -1 && lineSpacing == -1 && left == -1 && right == -1 &&
        first == -1)
      break;  // nothing more to learn
  }
  // Without a valid style there are no values to show, so no dialog is opened.
  if (!any) return;
  TRV_ParagraphPropsForm* form = RV_ParagraphPropsForm();
  DialogRelease<TRV_ParagraphPropsForm> release{form};
  form->SetAlignment(align);
  form->SetBackColor(back);
  form->SetSpaceBefore(space0);
  form->SetSpaceAfter(space1);
  form->SetLineSpacing(lineSpacing);
  form->SetLeftIndent(left);
  form->SetRightIndent(right);
  form->SetFirstLineIndent(first);
  if (RunDialog(*form) != 1) return;
  // The conversion below gets only a style number and a code, so it reads the dialog's values from
  // these fields.
  ParaDlgAlignment = form->GetAlignment();
  ParaDlgBackColor = form->GetBackColor();
  ParaDlgSpaceBefore = form->GetSpaceBefore();
  ParaDlgSpaceAfter = form->GetSpaceAfter();
  ParaDlgLineSpacing = form->GetLineSpacing();
  ParaDlgLeftIndent = form->GetLeftIndent();
  ParaDlgRightIndent = form->GetRightIndent();
  ParaDlgFirstIndent = form->GetFirstLineIndent();
  // One paragraph conversion answered from the dialog's values, table cells included.
  ApplyParaStyleConversion(c, sheet, -1, [&](int no, int code) {
    // The answer starts as the style's own number, so a style the conversion declines, such as a
    // protected one, stays as it is.
    int answer = no;
    ConvertParaStyleFromDialog(e, no, code, false, answer);
    return answer;
  });
  e->SetEditCursor(c);
}

// Sets newStyleNo only when it has a converted style; on an early return the caller's value
// stands. The sender must be the editor itself, as no outer lookup is done here.
void TProjectHandler::ConvertParaStyleFromDialog(QWidget* sender, int styleNo, int /*userData*/, bool /*appliedToText*/,
                                                 int& newStyleNo) {
  auto* e = qobject_cast<TECustomRichViewEdit*>(sender);
  if (!e) return;
  TRichStyleSheet& sheet = e->Data().Style;
  if (styleNo < 0 || styleNo >= static_cast<int>(sheet.ParaStyles.size())) return;
  const TRichParaStyle& old = sheet.ParaStyles[styleNo];
  if (old.StyleProtect) return;
  // Works on a copy: the style may be shared by paragraphs outside the selection, and appending to
  // the sheet later may move the styles that old refers to.
  TRichParaStyle p = old;
  // 0 keeps the paragraph's own alignment, so a mixed selection the user left alone is not
  // levelled.
  switch (ParaDlgAlignment) {
    case 0: break;
    case 2: p.Alignment = raRight; break;
    case 3: p.Alignment = raCenter; break;
    case 4: p.Alignment = raJustify; break;
    default: p.Alignment = raLeft; break;
  }
  if (ParaDlgBackColor != -1) p.BackColor = ParaDlgBackColor;
  // -1 is a value the paragraphs did not share and the user left alone.
  if (ParaDlgSpaceBefore != -1) p.SpaceBefore = ParaDlgSpaceBefore;
  if (ParaDlgSpaceAfter != -1) p.SpaceAfter = ParaDlgSpaceAfter;
  if (ParaDlgLeftIndent != -1) p.LeftIndent = ParaDlgLeftIndent;
  if (ParaDlgRightIndent != -1) p.RightIndent = ParaDlgRightIndent;
  // Smaller values, the mixed mark -1 among them, leave the line spacing as it was.
  if (ParaDlgLineSpacing >= 100) p.LineSpacing = ParaDlgLineSpacing;
  if (ParaDlgFirstIndent != -1111) p.FirstIndent = ParaDlgFirstIndent;
  if (p.Border.Style != 0) {
    // The text keeps clear of the border on every side.
    const int w = RichBorderTotalWidth(p.Border) - 1;
    // Runs after the dialog's values, so the border wins over a smaller entry. With a total border
    // width of 3, w is 2; an offset of 5 then needs at least 7, so an indent of 4 becomes 7 and
    // one of 10 stays.
    p.LeftIndent = std::max(p.LeftIndent, p.Border.OffsetLeft + w);
    p.SpaceBefore = std::max(p.SpaceBefore, p.Border.OffsetTop + w);
    p.RightIndent = std::max(p.RightIndent, p.Border.OffsetRight + w);
    p.SpaceAfter = std::max(p.SpaceAfter, p.Border.OffsetBottom + w);
  }
  // Looks for an equal style first, so repeated conversions reuse one entry and do not lengthen
  // the sheet.
  const int found = sheet.FindParaStyle(p);
  newStyleNo = found >= 0 ? found : sheet.AppendParaStyleCopy(p);
}

// --- pictures ----------------------------------------------------------------------------------

void TProjectHandler::ItemProperties(QWidget* control) {
  if (!CheckSystemResources(10)) return;
  TECustomRichViewEdit* e = RichOf(control);
  if (!e) return;
  const TRichItemKind kind = RichCurrentItemKind(e->EditCursor());
  // Only pictures have a properties dialog here; other kinds of item are ignored without a
  // message.
  if (kind == rkPicture || kind == rkHotPicture) PictureProperties(e);
}

void TProjectHandler::PictureProperties(QWidget* control) {
  if (!CheckSystemResources(10)) return;
  TECustomRichViewEdit* e = RichOf(control);
  TBaseElement* element = e ? GetElementControlNode(e) : nullptr;
  if (!element) return;
  QTextCursor c = e->EditCursor();
  TRichPictureState picture;
  if (!RichCurrentPicture(c, picture)) return;
  // Set before the dialog is created. The lambda captures nothing, so it may stay installed after
  // this method returns.
  RichPictureLoader() = [](const std::string& name) { return LoadPictureFile(name); };
  TRV_ImagePropertiesForm* form = RV_ImagePropertiesForm();
  DialogRelease<TRV_ImagePropertiesForm> release{form};
  form->SiteName = SiteNameOf(element);
  form->SetFileName(picture.FileName);
  form->SetPicture(picture.Picture);
  form->SetImageWidth(picture.Width);
  form->SetImageHeight(picture.Height);
  if (RunDialog(*form) != 1) return;
  const std::string file = form->GetFileName();
  const int width = form->GetImageWidth(), height = form->GetImageHeight();
  if (!ProjectOrLibraryFileExists(file)) return;
  // Accepting the dialog unchanged must neither replace the picture nor mark the document
  // modified.
  if (file == picture.FileName && width == picture.Width && height == picture.Height) return;
  RichSetCurrentPicture(c, file, LoadPictureFile(file), width, height);
  e->SetEditCursor(c);
  e->document()->setModified(true);
}

void TProjectHandler::InsertPicture(QWidget* control) {
  if (!CheckSystemResources(10)) return;
  TECustomRichViewEdit* e = RichOf(control);
  TBaseElement* element = e ? GetElementControlNode(e) : nullptr;
  if (!element || element->GetElementType() != kRichTextKind) return;
  const TRichPictureChooser& choose = RichPictureChooser();
  if (!choose) return;
  TRichPictureRequest request;
  request.SiteFolder = SiteNameOf(element) + ".qxsi";
  request.GroupKind = 8;
  request.Filter = kRichPictureFilter;
  request.ProjectMode = true;
  request.Caption = "Open";
  std::string chosen;
  if (!choose(request, chosen) || chosen.empty()) return;
  if (!QFileInfo(ToQString(ToNativePath(chosen))).isFile()) return;
  const QImage picture = LoadPictureFile(chosen);
  // A null image covers both an unsupported extension and a failed load; the document is still
  // untouched here.
  if (picture.isNull()) return;
  try {
    // Must come before the insertion: when the path cannot be expressed, the exception leaves the
    // document without a half-made change.
    const std::string name = ToNotationPath(chosen, true);  // raises outside project and library
    QTextCursor c = e->EditCursor();
    RichInsertPicture(c, e->Data().Style, name, picture, vaBaseline);
    e->SetEditCursor(c);
  } catch (const std::exception& ex) {
    qWarning("Insert picture: %s", ex.what());
    ShowErrorBox("Invalid file '" + ToDisplayPath(chosen) + "'.\rIt is outside of the project or library paths.");
  }
}

// --- bookmarks and links -------------------------------------------------------------------------

void TProjectHandler::EditBookmark(QWidget* control) {
  if (!CheckSystemResources(10)) return;
  TECustomRichViewEdit* e = RichOf(control);
  if (!e) return;
  QTextCursor c = e->EditCursor();
  // An unsuitable selection is ignored silently, while one of mixed types raises a message.
  if (!c.hasSelection() || !TextOrPicture(RichCurrentItemKind(c))) return;
  if (!RichSelectionUniform(c)) throw EQXDesignerErrorMessage(kBookmarkTypesMessage);
  TRV_BookmarkForm* form = RV_BookmarkForm();
  DialogRelease<TRV_BookmarkForm> release{form};
  TRichCheckpointState cp;
  // A checkpoint whose name is blank is presented as no bookmark, so Delete is disabled for it.
  if (RichCurrentCheckpoint(c, cp) && !Trim(cp.Name).empty()) {
    form->SetStatus("Editing bookmark: #" + std::to_string(cp.Number));
    form->SetBookmarkName(cp.Name);
    form->EnableDelete(true);
  } else {
    form->SetStatus("Bookmark does not exist.");
    form->SetBookmarkName("");
    form->EnableDelete(false);
  }
  const int result = RunDialog(*form);
  // Accepting with an empty name removes the bookmark, like result 3, but under a named undo step.
  if (result == 1) {
    const std::string name = form->GetBookmarkName();
    if (!name.empty())
      RichSetCurrentCheckpoint(c, name, kRichUndoInsertBookmark);
    else
      RichRemoveCurrentCheckpoint(c, kRichUndoRemoveBookmark);
  } else if (result == 3) {
    RichRemoveCurrentCheckpoint(c, "");  // no undo group of its own
  } else {
    return;
  }
  e->SetEditCursor(c);
}

void TProjectHandler::EditHyperlink(QWidget* control, bool clear) {
  if (!CheckSystemResources(10)) return;
  TECustomRichViewEdit* e = RichOf(control);
  if (!e) return;
  QTextCursor c = e->EditCursor();
  if (!c.hasSelection() || !TextOrPicture(RichCurrentItemKind(c))) return;
  // A picture at the end of the selection is what gets the link.
  if (!RichReduceToLastPicture(c)) return;
  if (!RichSelectionUniform(c)) throw EQXDesignerErrorMessage(kLinkTypesMessage);
  // Taken after the selection may have been reduced to a picture. Both ends are kept, so a
  // selection made backwards, say anchor 12 and position 5, is restored in the same direction.
  const int anchor = c.anchor(), position = c.position();
  // The link editor.
  std::string text;
  if (!clear) {
    const TRichLinkEditor& edit = RichLinkEditor();
    if (!edit) return;
    TRichLinkRequest request;
    request.Project = Project();
    request.Element = GetElementControlNode(e);
    request.Fields = SplitLinkTag(TagText(e, RichCurrentItemTag(c)));
    request.ClassEnabled = true;
    request.ClearVisible = !RichCurrentItemTag(c).empty();
    // 1 takes the edited fields; 3 leaves the text empty and so joins the path of the clear
    // command; any other result returns before the document is touched.
    const int result = edit(request);
    if (result == 1)
      text = JoinLinkTag(request.Fields);
    else if (result != 3)
      return;
  }
  // The link, as one undo step.
  int remembered = -1;
  {
    TRichEditBlock group(c, text.empty() ? "Clear link" : "Hyperlink");
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    e->SetEditCursor(c);
    if (RichCurrentItemKind(c) == rkText) {
      // Must be read before the conversion, which gives the selected text another style.
      const int current = RichCurrentTextStyleNo(c);
      if (!text.empty()) {
        ApplyTextConversion(e, rcMakeLink);
        remembered = PlainCopyOfStyle(e, current);
      } else {
        ApplyTextConversion(e, rcMakePlain);
        remembered = current;
      }
    }
    // The conversion works through the editor, so its cursor is fetched again before the tag is
    // set. An empty text gives an empty tag, which clears the link.
    c = e->EditCursor();
    RichSetCurrentItemTag(c, MakeLinkTag(e, text));
  }
  // Typing after the link goes on in the plain style.
  const TRichStyleSheet& sheet = e->Data().Style;
  // A picture leaves remembered at -1, as it has no text style to go back to; style 0 is used
  // then.
  if (remembered < 0 || remembered >= static_cast<int>(sheet.TextStyles.size())) remembered = 0;
  // After a clear, remembered is the style from before the conversion and may still be a link
  // style, hence the plain copy.
  if (sheet.TextStyles[remembered].Jump) remembered = PlainCopyOfStyle(e, remembered);
  RichCollapseWithStyle(c, e->Data().Style, remembered);
  e->SetEditCursor(c);
  // The page is marked by hand, whether the link was set or cleared; an editor without an element
  // or page skips this.
  if (TBaseElement* element = GetElementControlNode(e))
    if (TBaseElement* page = element->GetPage()) page->SetModified(true);
  ElementExited(e);
}

// --- lines -------------------------------------------------------------------------------------

void TProjectHandler::InsertLine(QWidget* editor) {
  if (!CheckSystemResources(10)) return;
  TECustomRichViewEdit* e = RichOf(editor);
  if (!e) return;
  TRV_LineForm* form = RV_LineForm();
  DialogRelease<TRV_LineForm> release{form};
  if (RunDialog(*form) != 1) return;
  // The cursor is taken only after the dialog is accepted, and the form's values are read before
  // the release object frees it at the end of the method.
  QTextCursor c = e->EditCursor();
  RichInsertLine(c, e->Data().Style, form->GetWidth(), form->GetLineStyle(), form->GetColor());
  e->SetEditCursor(c);
}

}  // namespace qx
