#pragma once
// The table dialogs of rich text: "Insert Table..." collects the settings of a
// new table and builds it; "Table Properties..." and "Cell Properties..." show
// the settings of a table or of its selected cells and hand back only what the
// user changed, in a TQXRV_TableCellProps record; "Split cell" asks for a count
// and a direction. The first three have a preview pane that opens to the right.

#include <QPoint>
#include <QToolButton>
#include <array>
#include <functional>
#include <memory>

#include "designer/tablecellprops.h"
#include "foundation/gui/filedialogs.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTextEdit;

namespace qx {

class TAmbrelButton;
class TCustomImageList;
class TEImageBox;
class TEPosSaver;
class TmacColorSelector;
class TmacTabset;
class TRichData;
class TRichTableItem;

// The colour drop-down of the dialogs' colour selectors, installed by the program;
// true with Color set after a choice (clNone for the automatic entry, offered
// when WithAuto). Without it the selectors open nothing.
using TTableColorPalette = std::function<bool(TColor& color, bool withAuto, QPoint at, QWidget* caller)>;
TTableColorPalette& TableDialogColorPalette();

// The width of each cell of a new table Target pixels wide with Cols columns,
// Spacing cell spacing, Padding cell padding, CellBorder and TableBorder widths;
// at least 8.
int TableCellWidth(int target, int cols, int spacing, int padding, int cellBorder, int tableBorder);

// A width (or height) value: 0 while the box is off, else the spin's value,
// negative for "In percent".
struct TTableWidthControls {
  QCheckBox* Box = nullptr;
  QSpinBox* Spin = nullptr;
  QRadioButton* Pixels = nullptr;
  QRadioButton* Percent = nullptr;
  int Value() const;
  // The controls change, not the pointers.
  void SetValue(int v) const;
  void Reset() const;
};

// One of the four visible-border buttons: pressed 1 (shown), up 0 (hidden),
// flat -1 (mixed). A click toggles pressed and up and leaves the flat state.
class TTableBorderButton : public QToolButton {
  Q_OBJECT

public:
  TTableBorderButton(QWidget* parent, const QImage& picture);
  int State() const { return state_; }
  void SetState(int state);

signals:
  void StateChanged();

private:
  int state_ = 0;
};

// What the three table dialogs share: the buttons, the position kept in the
// dialog's section, the dialog manners and the preview pane.
class TRVTableDialog : public TUnscaledForm {
  Q_OBJECT

public:
  // Modal; true after OK.
  bool Execute();

  bool PreviewOpen() const;
  // As a press of "Preview...".
  void TogglePreview();
  // The separator's left edge, in form coordinates.
  int SeparatorLeft() const;

  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }
  QPushButton* PreviewButton() const { return previewButton_; }
  QFrame* PreviewPanel() const { return previewPanel_; }
  QTextEdit* Preview() const { return preview_; }
  TEPosSaver* PosSaver() const { return posSaver_; }

  // The colour selectors, border-style and alignment boxes made by the dialogs.
  static TmacColorSelector* MakeColorSelector(QWidget* parent, const char* name, TColor noneColor, bool withAuto);

protected:
  // ClosedWidth: the client width without the pane; CloseOffset: the gap between
  // it and the separator (0 or 2); OpenExtra and PanelWidth: the pane's sizes.
  TRVTableDialog(const QString& caption, const char* section, int closedWidth, int height, int closeOffset,
                 int openExtra, int panelWidth, QWidget* parent);
  // Called once the children exist.
  void Finish();
  // The preview's table for a width, or nullptr.
  virtual std::unique_ptr<TRichTableItem> PreviewTable(int width) = 0;
  // Lays the pane out after the saved geometry was restored.
  virtual void AfterRestore() { TogglePreview(); }
  // Clears the preview and, while the pane is open, fills it again.
  void RebuildPreview();
  // Moves the form left so that it stays on the screen.
  void KeepOnScreen();
  void SetPaneOpen(bool open);
  int ClosedWidth() const { return closedWidth_; }
  int OpenExtra() const { return openExtra_; }

  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;

  // The style and alignment pictures (drawn here), shared by the boxes.
  TCustomImageList* StyleImages();
  TCustomImageList* AlignImages();
  // Five border-style boxes (codes 1 to 5) or four alignment boxes (codes 1 to 4)
  // of Group in a row at X, Y, each with its caption under it.
  std::vector<TEImageBox*> MakeStyleBoxes(QWidget* parent, int group, int x, int y);
  std::vector<TEImageBox*> MakeAlignBoxes(QWidget* parent, int group, int x, int y);
  static int SelectedCode(const std::vector<TEImageBox*>& boxes);
  static void SelectCode(const std::vector<TEImageBox*>& boxes, int code);

  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  QPushButton* previewButton_;
  QFrame* separator_;
  QFrame* previewPanel_;
  QTextEdit* preview_;
  TEPosSaver* posSaver_;

private:
  void applyHoverColor();

  int closedWidth_, closeOffset_, openExtra_, panelWidth_;
  bool sectionNotFound_ = false;
  bool restored_ = false;
  TCustomImageList* styleImages_ = nullptr;
  TCustomImageList* alignImages_ = nullptr;
};

// The "Table" and "Cells" pages of the insert and properties dialogs, switched by a tab set.
class TRVTablePagesDialog : public TRVTableDialog {
  Q_OBJECT

public:
  TmacTabset* Tabs() const { return tabs_; }
  QStackedWidget* Pages() const { return pages_; }
  QWidget* TablePage() const { return tablePage_; }
  QWidget* CellsPage() const { return cellsPage_; }

protected:
  TRVTablePagesDialog(const QString& caption, const char* section, int closedWidth, int height, int closeOffset,
                      int openExtra, int panelWidth, QWidget* parent);
  void showEvent(QShowEvent* e) override;

private:
  TmacTabset* tabs_;
  QStackedWidget* pages_;
  QWidget* tablePage_;
  QWidget* cellsPage_;
};

// "Insert Table...".
class TRV_InsertNewTableForm : public TRVTablePagesDialog {
  Q_OBJECT

public:
  explicit TRV_InsertNewTableForm(QWidget* parent = nullptr);
  ~TRV_InsertNewTableForm() override;

  // "Reset settings": the defaults of a new table, the preview rebuilt.
  void ResetDialog();
  // The new table for AvailableWidth pixels at the caret (a negative width counts as 0).
  std::unique_ptr<TRichTableItem> BuildTable(const TRichData& data, int availableWidth);

  std::vector<TEImageBox*> TableStyleBoxes() const { return tableStyles_; }
  std::vector<TEImageBox*> CellStyleBoxes() const { return cellStyles_; }
  std::vector<TEImageBox*> VAlignBoxes() const { return valigns_; }
  TmacColorSelector* TableBorderDark() const { return tableDark_; }
  TmacColorSelector* TableBorderLight() const { return tableLight_; }
  TmacColorSelector* TableFill() const { return tableFill_; }
  TmacColorSelector* CellBorderDark() const { return cellDark_; }
  TmacColorSelector* CellBorderLight() const { return cellLight_; }
  TmacColorSelector* CellFill() const { return cellFill_; }
  QSpinBox* TableBorderWidth() const { return tableBorderWidth_; }
  QSpinBox* CellPadding() const { return cellPadding_; }
  QSpinBox* CellSpacing() const { return cellSpacing_; }
  QSpinBox* RowCount() const { return rows_; }
  QSpinBox* ColCount() const { return cols_; }
  QSpinBox* CellBorderWidth() const { return cellBorderWidth_; }
  const TTableWidthControls& Width() const { return width_; }
  QPushButton* ResetButton() const { return resetButton_; }

protected:
  std::unique_ptr<TRichTableItem> PreviewTable(int width) override;
  void AfterRestore() override;

private:
  std::vector<TEImageBox*> tableStyles_, cellStyles_, valigns_;
  TmacColorSelector *tableDark_, *tableLight_, *tableFill_, *cellDark_, *cellLight_, *cellFill_;
  QSpinBox *tableBorderWidth_, *cellPadding_, *cellSpacing_, *rows_, *cols_, *cellBorderWidth_;
  TTableWidthControls width_;
  QPushButton* resetButton_;
  bool previewing_ = false;
  bool resetting_ = false;
};

// "Table Properties...".
class TRV_TableCellPropsForm : public TRVTablePagesDialog {
  Q_OBJECT

public:
  // The fields whose changes GetTableProps hands back.
  enum TChange {
    chTableColor,
    chTableBorderStyle,
    chTableBorderColor,
    chTableBorderLightColor,
    chTableBorderWidth,
    chCellBorderColor,
    chCellBorderLightColor,
    chCellPadding,
    chCellSpacing,
    chCellBorderWidth,
    chCellBorderStyle,
    chCount
  };

  explicit TRV_TableCellPropsForm(QWidget* parent = nullptr);
  ~TRV_TableCellPropsForm() override;

  void ResetTableDialog();
  void SetTableProps(const TQXRV_TableCellProps& props);
  void ClearChanged();
  void GetTableProps(TQXRV_TableCellProps& props) const;
  bool Changed(TChange field) const { return changed_[field]; }
  int PreviewRows() const { return previewRows_; }
  int PreviewCols() const { return previewCols_; }

  std::vector<TEImageBox*> TableStyleBoxes() const { return tableStyles_; }
  std::vector<TEImageBox*> CellStyleBoxes() const { return cellStyles_; }
  TmacColorSelector* TableBorderDark() const { return tableDark_; }
  TmacColorSelector* TableBorderLight() const { return tableLight_; }
  TmacColorSelector* TableFill() const { return tableFill_; }
  TmacColorSelector* CellBorderDark() const { return cellDark_; }
  TmacColorSelector* CellBorderLight() const { return cellLight_; }
  QSpinBox* TableBorderWidth() const { return tableBorderWidth_; }
  QSpinBox* CellPadding() const { return cellPadding_; }
  QSpinBox* CellSpacing() const { return cellSpacing_; }
  QSpinBox* CellBorderWidth() const { return cellBorderWidth_; }
  QLineEdit* TableClass() const { return tableClass_; }
  const TTableWidthControls& Width() const { return width_; }

protected:
  std::unique_ptr<TRichTableItem> PreviewTable(int width) override;

private:
  void edited(TChange field);

  std::vector<TEImageBox*> tableStyles_, cellStyles_;
  TmacColorSelector *tableDark_, *tableLight_, *tableFill_, *cellDark_, *cellLight_;
  QSpinBox *tableBorderWidth_, *cellPadding_, *cellSpacing_, *cellBorderWidth_;
  QLineEdit* tableClass_;
  TTableWidthControls width_;
  std::array<bool, chCount> changed_{};
  int previewRows_ = 2, previewCols_ = 2;
  int cellWidth_ = -1, cellHeight_ = -1;
  std::string repeatText_;
};

// "Cell Properties...".
class TRV_NewCellPropsForm : public TRVTableDialog {
  Q_OBJECT

public:
  enum TChange {
    chColor,
    chBorderColor,
    chBorderLightColor,
    chVAlign,
    chWidth,
    chHeight,
    chLeft,
    chRight,
    chTop,
    chBottom,
    chCount
  };

  explicit TRV_NewCellPropsForm(QWidget* parent = nullptr);
  ~TRV_NewCellPropsForm() override;

  void ResetCellDialog();
  void SetCellProps(const TQXRV_TableCellProps& props);
  void ClearChanged();
  void GetCellProps(TQXRV_TableCellProps& props) const;
  bool Changed(TChange field) const { return changed_[field]; }

  std::vector<TEImageBox*> VAlignBoxes() const { return valigns_; }
  TmacColorSelector* BorderDark() const { return dark_; }
  TmacColorSelector* BorderLight() const { return light_; }
  TmacColorSelector* Fill() const { return fill_; }
  const TTableWidthControls& Width() const { return width_; }
  const TTableWidthControls& Height() const { return height_; }
  // Left, top, right, bottom.
  TTableBorderButton* BorderButton(int side) const { return borders_[side]; }

protected:
  std::unique_ptr<TRichTableItem> PreviewTable(int width) override;

private:
  void edited(TChange field);

  std::vector<TEImageBox*> valigns_;
  TmacColorSelector *dark_, *light_, *fill_;
  TTableWidthControls width_, height_;
  std::array<TTableBorderButton*, 4> borders_{};
  std::array<bool, chCount> changed_{};
  // The table values of the seeding record, for the preview.
  TQXRV_TableCellProps table_;
};

// "Split cell".
class TRV_TableSplitForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TRV_TableSplitForm(QWidget* parent = nullptr);
  ~TRV_TableSplitForm() override;

  bool Execute();
  void SetHorizontal(bool horizontal);
  void EnableHorizontal(bool enabled);
  void EnableVertical(bool enabled);
  int GetSplitCount() const;
  bool IsHorizontal() const;

  QSpinBox* Count() const { return count_; }
  QRadioButton* Horizontally() const { return horizontally_; }
  QRadioButton* Vertically() const { return vertically_; }
  TEImageBox* Picture() const { return picture_; }
  TAmbrelButton* OKButton() const { return okButton_; }

protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  QSpinBox* count_;
  QRadioButton* horizontally_;
  QRadioButton* vertically_;
  TEImageBox* picture_;
  TCustomImageList* images_;
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  TEPosSaver* posSaver_;
  bool sectionNotFound_ = false;
};

// The program-wide dialogs, created on first use; their destruction clears them.
// The split dialog is the caller's to free after every use.
TRV_InsertNewTableForm* RV_InsertNewTableForm();
TRV_TableCellPropsForm* RV_TableCellPropsForm();
TRV_NewCellPropsForm* RV_NewCellPropsForm();

}  // namespace qx
