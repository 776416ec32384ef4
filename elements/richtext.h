#pragma once
// The rich-text element: formatted text (paragraphs, text styles, lists,
// tables, pictures, links) edited directly on the design surface. The editor
// is a QTextEdit over the studio's rich-document model
// (foundation/richdoc/): the element keeps the model's style sheet, shows
// the document through the QTextDocument bridge, and reads and writes the
// stored forms of the page file: the rich-text XML ("xmlvalue", in a CDATA
// section) and the older stream form ("streamvalue", control characters
// escaped). TECustomRichViewEdit carries the element feature set on its own
// fields; TERichViewEdit adds the element's own style sheet and its holder.

#include <QImage>
#include <QObject>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <string>

#include "elements/alertcontrols.h"
#include "elements/elementfamily.h"
#include "foundation/richdoc/richdoc.h"

class QFont;
class QMimeData;
class QPainter;
class QTextCharFormat;

namespace qx {

class TERichViewEdit;

class TERichViewHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  Q_PROPERTY(QString StreamValue READ StreamValue WRITE SetStreamValue)
  Q_PROPERTY(QString XmlValue READ XmlValue WRITE SetXmlValue)

public:
  explicit TERichViewHTMLAttributes(TERichViewEdit* control);
  ~TERichViewHTMLAttributes() override;
  TEAnchors* Anchors() const { return anchors_.get(); }
  TColor BgColor() const;
  void SetBgColor(TColor v);
  QString Dock() const;
  void SetDock(const QString& v);
  QString Title() const { return title_; }
  void SetTitle(const QString& v) { title_ = v; }
  QString StreamValue() const;
  void SetStreamValue(const QString& v);
  QString XmlValue() const;
  void SetXmlValue(const QString& v);

private:
  TERichViewEdit* control_;
  QString title_;
  std::unique_ptr<TEAnchors> anchors_;
};

class TECustomRichViewEdit : public QTextEdit, public TElementFamily {
  Q_OBJECT
  Q_PROPERTY(qx::TEBorderProperties* Border READ Border)
  Q_PROPERTY(qx::TEBoundsProperties* BoundsProps READ BoundsProps)
  Q_PROPERTY(qx::TEGroupProperties* Group READ Group)
  Q_PROPERTY(int Color READ GetColor WRITE SetColor)

public:
  explicit TECustomRichViewEdit(QWidget* parent = nullptr);
  ~TECustomRichViewEdit() override;

  // The model behind the editor: its style sheet, and the document as last
  // read back from the editor.
  TRichData& Data() { return data_; }
  const TRichData& Data() const { return data_; }
  // Shows Data's document in the editor (the scroll check runs again).
  void LoadData(const TRichData& data);
  // Reads the editor's document back into Data.
  void ReadBack() const;

  // The stored forms (empty for an empty document).
  std::string GetXmlValue() const;
  void SetXmlValue(const std::string& value);
  // The last stored value given to SetXmlValue could not be read.
  bool XmlLoadFailed() const { return xmlLoadFailed_; }
  std::string GetStreamValue() const;
  void SetStreamValue(const std::string& value);

  // --- family ---
  void SetAlert(bool value) override;
  void SetCanAlert(bool value) override;
  void SetShowFlat(bool value) override;
  void SetBorderWidth(int value) override;
  void SetAlertColor(TColor v) override;
  void SetFlatColor(TColor v) override;
  void SetFocusColor(TColor v) override;
  void SetShowFocus(bool v) override;
  void RedrawFrame() override {
    viewport()->update();
    update();
  }
  bool UpdateListedState() override;
  void SetBounds(int left, int top, int width, int height) override;
  void EndDesignUpdate() override;
  TColor GetColor() const override { return color_; }
  void SetColor(TColor v) override;

  // Hooks of the converter, set by the controller; the forwarders swallow what they raise.
  std::function<QImage(const std::string& fileName)> OnLoadImage;
  std::function<QImage(int index)> OnLoadBullet;
  std::function<void(std::string& fileName)> OnSaveImage;
  std::function<void()> OnSaveBullet;
  QImage LoadImageHook(const std::string& fileName) const;
  QImage LoadBulletHook(int index) const;

  // Drawing hooks of the style set whose styles the editor shows (the page
  // window's). OnDrawStyleText fills the format drawn over a run of a
  // hyperlink style; OnDrawCheckpoint draws a checkpoint at X, Y and answers
  // whether it did. Without them the styles draw as they are.
  std::function<void(QTextCharFormat& format, bool selected, bool hotTracked)> OnDrawStyleText;
  std::function<bool(QPainter& canvas, int x, int y, const TRichCheckpoint& checkpoint)> OnDrawCheckpoint;
  // Lays the hyperlink drawing over the text again; the editor calls it when
  // the text, the selection or the link under the mouse changes.
  void RefreshStyleText();

  // --- editor events ---
  // Changes can be made: live editing (not the design state) and not read-only.
  bool AcceptsChanges() const;
  // The text and paragraph style at the caret, as last reported.
  int CurTextStyleNo() const { return curTextStyle_; }
  int CurParaStyleNo() const { return curParaStyle_; }
  // The model item under a point of the viewport; -1 off the text.
  int ItemAtPoint(const QPoint& viewportPos) const;
  // The caret and the selection as the controller sees them.
  QTextCursor EditCursor() const { return textCursor(); }
  void SetEditCursor(const QTextCursor& c) { setTextCursor(c); }
  // Pasted items of the program's own rich-text data, before they are shown.
  std::function<void(TRichItem& item, TRichData& data)> OnItemInserted;
  // The mime type of the program's own rich-text data on the clipboard, and the
  // property that marks mime data this program made.
  static QString RichMimeType();
  static const char* OwnDataProperty();
  // What a copy of the selection puts on the clipboard, and a paste of mime data.
  QMimeData* CreateMimeData() const { return createMimeDataFromSelection(); }
  void PasteMimeData(const QMimeData* source) { insertFromMimeData(source); }

signals:
  void CaretMoved();
  void RichSelected();
  void CurParaStyleChanged();
  void CurTextStyleChanged();
  // Consumed true stops the editor's own handling.
  void RichKeyDown(int key, Qt::KeyboardModifiers modifiers, bool* consumed);
  void RichKeyUp(int key, Qt::KeyboardModifiers modifiers, bool* consumed);
  void RVMouseUp(Qt::MouseButton button, QPoint viewportPos, int itemNo);

protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

private:
  // The first position of the hyperlink run at a viewport point; -1 when none.
  int linkRunAt(const QPoint& point) const;
  void updateMargins();
  void drawFrame(QPainter& painter);
  // A whole table lies in the selection.
  bool selectionHoldsTable() const;
  mutable TRichData data_;
  TColor color_ = clWindow;
  void caretMoved();
  int curTextStyle_ = -1;
  int curParaStyle_ = -1;
  int hotLink_ = -1;
  bool styleTextShown_ = false;
  bool loadingData_ = false;
  bool xmlLoadFailed_ = false;
};

class TERichViewEdit : public TECustomRichViewEdit {
  Q_OBJECT
  Q_PROPERTY(qx::TERichViewHTMLAttributes* HTMLAttributes READ HTMLAttributes)
  Q_PROPERTY(QString Lines READ Lines WRITE SetLines)

public:
  explicit TERichViewEdit(QWidget* parent = nullptr);
  ~TERichViewEdit() override;
  TERichViewHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  QString Lines() const;
  void SetLines(const QString& v);
  // Rebuilds the style sheet from the font (the parent's, after an insertion).
  void ResetStylesFromFont(const QFont* font);
  // The element's own default style sheet.
  static TRichStyleSheet DefaultStyleSheet();

private:
  std::unique_ptr<TERichViewHTMLAttributes> attributes_;
};

}  // namespace qx
