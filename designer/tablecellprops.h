#pragma once
// The settings of a rich-text table and of its selected cells as the table
// dialogs and the controller's table commands exchange them, and the codes the
// dialogs use for border styles and vertical alignments.
//
// A field that holds its "unchanged" value (-1, or 0 for the style and
// alignment codes) is left as it is when the record is applied; on reading, a
// value that differs between the selected cells reads as unchanged (mixed).

#include <string>

#include "foundation/richdoc/richdoc.h"

namespace qx {

// Border style codes of the dialogs; 0 means none chosen.
enum TQXRVBorderStyleCode : int {
  bscNone = 0,
  bscLowered = 1,       // "&Lowered"
  bscRaised = 2,        // "&Raised"
  bscFlat = 3,          // "&Flat"
  bscLoweredColor = 4,  // "L&owered color"
  bscRaisedColor = 5,   // "R&aised color"
};

// Vertical alignment codes of the dialogs; 0 means none chosen.
enum TQXRVVAlignCode : int {
  vacNone = 0,
  vacTop = 1,      // "&Top"
  vacCenter = 2,   // "&Center"
  vacBottom = 3,   // "&Bottom"
  vacDefault = 4,  // "&Default"
};

struct TQXRV_TableCellProps {
  TColor TableColor = -1;             // table fill
  TColor TableBorderColor = -1;       // table border dark colour
  TColor TableBorderLightColor = -1;  // table border light colour
  int TableBorderWidth = -1;
  int TableBorderStyle = bscNone;    // border style code
  TColor CellBorderColor = -1;       // the table's default cell border dark colour
  TColor CellBorderLightColor = -1;  // the table's default cell border light colour
  int CellPadding = -1;
  int CellSpacing = -1;                 // border and cell spacings, both directions
  TColor CellColor = -1;                // fill of the selected cells
  TColor CellOwnBorderColor = -1;       // border dark colour of the selected cells
  TColor CellOwnBorderLightColor = -1;  // border light colour of the selected cells
  int CellBorderWidth = -1;             // the table's cell border width
  int CellBorderStyle = bscNone;
  int CellVAlign = vacNone;  // of the selected cells
  int RowCount = -1;         // rows and columns of the table, for the previews
  int ColCount = -1;
  int TableWidth = 0;  // 0 automatic, pixels, negative percent
  int CellWidth = -1;  // of the selected cells, as TableWidth
  int CellHeight = -1;
  std::string RepeatText;  // the table's repeat instruction
  int LeftBorder = -1;     // visible cell borders: 1 shown, 0 hidden, -1 mixed
  int RightBorder = -1;
  int TopBorder = -1;
  int BottomBorder = -1;
  std::string TableClass;

  bool operator==(const TQXRV_TableCellProps&) const = default;
};

// The codes and the model's values (richdoc.h). Codes outside the tables, after
// ignoring the high bit, give the lowered style and the default alignment.
inline int DlgBorderStyleToTableBorderStyle(int code) {
  switch (code & 0x7F) {
    case bscRaised: return tbRaised;
    case bscFlat: return tbColor;
    case bscLoweredColor: return tbLoweredColor;
    case bscRaisedColor: return tbRaisedColor;
    default: return tbLowered;
  }
}

inline int TableBorderStyleToDlgCode(int style) {
  switch (style) {
    case tbRaised: return bscRaised;
    case tbLowered: return bscLowered;
    case tbColor: return bscFlat;
    case tbRaisedColor: return bscRaisedColor;
    case tbLoweredColor: return bscLoweredColor;
    default: return bscNone;
  }
}

inline int DlgVAlignToCellVAlign(int code) {
  switch (code & 0x7F) {
    case vacTop: return cvTop;
    case vacCenter: return cvMiddle;
    case vacBottom: return cvBottom;
    default: return cvDefault;
  }
}

inline int CellVAlignToDlgCode(int valign) {
  switch (valign) {
    case cvTop: return vacTop;
    case cvMiddle: return vacCenter;
    case cvBottom: return vacBottom;
    case cvDefault: return vacDefault;
    default: return vacNone;
  }
}

}  // namespace qx
