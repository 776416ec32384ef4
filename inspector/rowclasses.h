#pragma once
// The inspector's own rows on the kinds of the property grid, and the helpers
// that pick a row for a property type code and convert the texts it shows.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/vocabulary.h"
#include "inspector/propertygrid.h"

namespace qx {

class TPropEdit;

// A multi-line button row: Shift+Enter presses its button; its hint is cut
// to 100 characters.
class TdxInspectorMultiTextButtonRow : public TInspectorMultiTextButtonRow {};

// Only list entries can be chosen; the text cannot be cleared.
class TdxInspectorTextDropdownRow : public TInspectorTextPickRow {
public:
  TdxInspectorTextDropdownRow() { ListOnly = true; }
  void RestoreDefaults() override { ListOnly = true; }
};

// Their class tells the binding which list to fill.
class TdxInspectorSiteRow : public TdxInspectorTextDropdownRow {};
class TdxInspectorSitypeRow : public TdxInspectorTextDropdownRow {};

// The system's languages, sorted, and "Multi-Lingual"; a text that is none of
// them becomes the user's default language.
class TdxInspectorLanguageRow : public TdxInspectorTextDropdownRow {
public:
  TdxInspectorLanguageRow();
  void ValidateEdit(QString& text, bool& accept) override;
  void RestoreDefaults() override;
  void FillItems();
};

// The charset captions in table order; an empty text becomes the default caption.
class TdxInspectorCharsetRow : public TInspectorTextPickRow {
public:
  TdxInspectorCharsetRow();
  void ValidateEdit(QString& text, bool& accept) override;
  void FillItems();
};

// The font-family history.
class TdxInspectorFontRow : public TInspectorTextPickRow {
public:
  TdxInspectorFontRow() { FillItems(); }
  void RestoreDefaults() override { FillItems(); }
  void FillItems();
};

class TdxInspectorPageListRow : public TInspectorTextPickRow {};

// Shows '*' for every character and never a hint.
class TdxInspectorPasswordRow : public TInspectorTextRow {
public:
  TdxInspectorPasswordRow() { SetPasswordChar(QLatin1Char('*')); }
  void RestoreDefaults() override { SetPasswordChar(QLatin1Char('*')); }
};

// Validates element names: not empty, then the controller's name check.
class TdxInspectorNameRow : public TInspectorTextRow {
public:
  void ValidateEdit(QString& text, bool& accept) override;
  // Page names are checked by the host instead.
  bool CheckElementNames = true;
};

// The 17 colour names and the custom colours, each with its swatch.
class TdxInspectorTextColorRow : public TInspectorTextMRURow {
public:
  TdxInspectorTextColorRow();
  void RestoreDefaults() override { FillItems(); }
  void FillItems();
};

class TdxInspectorConditionRow : public TInspectorTextButtonRow {};
class TdxInspectorQXCrefRow : public TInspectorTextRow {};

// --- row classes by type code ---------------------------------------------------------

enum class TRowClass {
  Text,
  Spin,
  Pick,
  Button,
  MultiTextButton,
  Dropdown,
  Site,
  Sitype,
  Language,
  Charset,
  Font,
  PageList,
  Password,
  Color,
};

// The code is taken modulo 128.
TRowClass RowClassForType(int code);
std::unique_ptr<TInspectorRow> CreateRow(TRowClass rowClass);

enum class TRowFamily { None, Pick, Button, Spin, Color, Blob, Text };
TRowFamily GetRowFamily(const TInspectorRow* row);

struct TPropDesc;
// The value; when empty, the "sample" attribute with "\n" as line breaks.
std::string GetRowText(const TPropDesc& desc, const std::string& sample);
std::string UpperFirstChar(const std::string& text);
// "Auto" for empty; a colour's name or "#RRGGBB"; other texts unchanged.
std::string ColorToDisplayText(const std::string& value);
// The no-colour value for empty, else the HTML colour of the text.
TColor DisplayTextToColor(const std::string& text);
void ParseRange(const std::string& text, int& minValue, int& maxValue);
bool IsBooleanText(const std::string& text);
// Whether the element rules lock that sub-property of "rect" ("left", "top",
// "width" or "height", any case): read-only, no move or no size, or its own lock.
bool IsRectPartLocked(const std::string& part, std::uint32_t rules);

// The language list: "Multi-Lingual" for "ml", else the name of the locale
// (the user's default when the value is no number).
std::string LanguageValueToText(const std::string& value);
// "ml" for "Multi-Lingual", else the locale of the name; the user's default when none.
std::string LanguageTextToValue(const std::string& text);
// The caption of the user's locale's charset.
std::string DefaultCharsetCaption();

}  // namespace qx
