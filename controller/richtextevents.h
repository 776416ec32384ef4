#pragma once
// The controller's side of the rich-text editors: the style conversions the
// formatting, list and link commands ask for, the format bar kept in step with
// the caret, the context menu and Tab key, pictures and bullets, pasted list
// levels, and the drawing of links and checkpoints. The handlers themselves are
// members of TProjectHandler (projecthandler.h); what they need of the main
// window comes through TRichTextHost.

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;
class QTextCharFormat;
class QWidget;

namespace qx {

class TECustomRichViewEdit;
struct TRichParaStyle;

// The main window's format bar and rich-text actions, as the handlers set them.
// Every hook may be empty.
struct TRichTextHost {
  std::function<void()> BeginFormatControlsUpdate;
  std::function<void()> EndFormatControlsUpdate;
  std::function<void(QWidget* control, bool fromPopup)> UpdateRichTextActions;
  // Opens RVEditPopupMenu at a screen position.
  std::function<void(const QPoint& globalPos)> PopupRichTextMenu;
  // actRVFormatItemProperties.
  std::function<void(bool enabled)> EnableItemProperties;
  // The format bar: the style combo (-1 no item), its item count, the font name,
  // the size text, the four marks, the colours, the alignment (raLeft ...) and the list marks.
  std::function<void(int index)> ShowStyleItem;
  std::function<int()> StyleItemCount;
  std::function<void(const std::string& name)> ShowFontName;
  std::function<void(const std::string& sizeText)> ShowFontSize;
  std::function<void(bool bold, bool italic, bool underline, bool strikeOut)> ShowStyleMarks;
  std::function<void(std::int32_t color)> ShowFontColor;
  std::function<void(std::int32_t color)> ShowBackColor;
  std::function<void(int alignment)> ShowAlignment;
  std::function<void(bool plainBullets, bool numbering)> ShowListMarks;
  // BulletImageList.
  std::function<std::vector<QImage>()> BulletImages;
  // The table commands (Tab runs code 19).
  std::function<void(QWidget* editor, int code)> TableCommand;
};

// The host the main window installed (empty hooks until then).
TRichTextHost& RichTextHost();
void SetRichTextHost(TRichTextHost host);

// --- helpers ---------------------------------------------------------------

// The element's editor of a widget inside it (or the editor itself), else the widget.
QWidget* GetOuterRichTextEditor(QWidget* control);
// The editor's selection as an item range; -1, -1 without an editor.
void GetSelectedItemRange(QWidget* editor, int& firstItem, int& lastItem);
// The picture of a file by its extension (".jpg", ".jpeg", ".bmp", ".dib", ".gif"
// first frame, ".png"); a name without a drive is resolved against the project and
// library first. A null image for any other kind, a missing file or a failed load.
QImage LoadPictureFile(const std::string& fileName);
// Tags are texts in this editor.
std::string TagText(QWidget* editor, const std::string& tag);
// The first paragraph style of that name (case ignored); -1 when none.
int FindParaStyleByName(const std::vector<TRichParaStyle>& styles, const std::string& name);
// The window that owns the clipboard is the program's own: a paste of its own data.
bool ClipboardOwnedByProgram();
// The colour shown in the background combo for a control in a rich-text editor.
std::int32_t CurrentBackColor(QWidget* control);
// The three bullet pictures of the bullet image list: a blank one, a disc and a square.
std::vector<QImage> DrawBulletImages();

}  // namespace qx
