/*
 * Maps property type codes to inspector rows and converts between stored property values and the
 * texts those rows show. A code passes through RowClassForType to a TRowClass and from there
 * through CreateRow to a new row, while GetRowFamily sorts an existing row by its dynamic type.
 * The list rows copy their entries into Items when FillItems runs, so later changes to the font
 * history or the custom colours show after the next fill. The language and charset rows use the
 * same default texts for filling and for validating, which keeps both paths in agreement.
 */
#include "inspector/rowclasses.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "controller/controllerlists.h"
#include "controller/membership.h"
#include "foundation/colorutils.h"
#include "foundation/locales.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "pagemodel/descriptors.h"

namespace qx {

namespace {

// Added to the list, returned for "ml" and compared exactly in LanguageTextToValue, so the three
// uses must keep sharing this constant.
const char* const kMultiLingual = "Multi-Lingual";

const char* const kColorNames[] = {"Auto",   "Black", "Maroon", "Green",  "Olive", "Navy",    "Purple", "Teal", "Gray",
                                   "Silver", "Red",   "Lime",   "Yellow", "Blue",  "Fuchsia", "Aqua",   "White"};

// TColor keeps red in its lowest byte, so 0x0000FF becomes QColor(255, 0, 0). A text without a
// colour gives an invalid QColor.
QColor SwatchOf(const QString& text) {
  const TColor c = DisplayTextToColor(FromQString(text.trimmed()));
  if (c == clNone) return QColor();
  const TColor rgb = ColorToRGB(c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

std::vector<std::string> LanguageNames() {
  std::vector<std::string> names;
  for (TLCID id : KnownLocaleIds()) {
    std::string name = GetLocaleText(id, TLocaleInfo::LanguageName);
    // Locales may share a language name, so a name already taken is skipped, as is an empty one.
    // The search is linear because the sort comes only after the loop.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// --- helpers --------------------------------------------------------------------------

std::string GetRowText(const TPropDesc& desc, const std::string& sample) {
  if (!desc.Value.empty()) return desc.Value;
  std::string out;
  for (size_t i = 0; i < sample.size(); ++i) {
    // Turns the two characters backslash and n into CR LF. A backslash before another character,
    // or at the very end, is kept, and there is no escape for the backslash itself: two
    // backslashes and an n give one backslash and a line break.
    if (sample[i] == '\\' && i + 1 < sample.size() && sample[i + 1] == 'n') {
      out += "\r\n";
      ++i;
    } else {
      out += sample[i];
    }
  }
  return out;
}

std::string UpperFirstChar(const std::string& text) {
  if (text.empty()) return text;
  // The case change works on a QString instead of on bytes, so a first letter outside ASCII can be
  // raised too.
  const QString q = ToQString(text);
  return FromQString(q.left(1).toUpper() + q.mid(1));
}

std::string ColorToDisplayText(const std::string& value) {
  if (value.empty()) return "Auto";
  const TColor c = HtmlColorToColor(value);
  if (c == clNone) return value;
  const std::string name = ColorToHtmlName(c);
  // A leading "#" means the colour has no name, and the hex form is returned without a change of
  // case.
  return name.empty() || name[0] == '#' ? name : UpperFirstChar(name);
}

TColor DisplayTextToColor(const std::string& text) {
  if (text.empty()) return clNone;
  return HtmlColorToColor(text);
}

// Both outputs are set on every path. "1, 10" gives 1 and 10, "5" gives 5 and 0, and "1,2,3" gives
// 1 and 0, since the rest after the first comma, "2,3", is not a whole number.
void ParseRange(const std::string& text, int& minValue, int& maxValue) {
  auto number = [](const std::string& s) {
    const std::string t = Trim(s);
    if (t.empty()) return 0;
    size_t used = 0;
    try {
      const int v = std::stoi(t, &used);
      // stoi stops at the first character that is no digit, so "10px" uses 2 of 4 characters and
      // counts as 0.
      return used == t.size() ? v : 0;
    } catch (const std::exception&) {
      // stoi throws when there are no digits and when the number does not fit an int; both end as
      // 0.
      return 0;
    }
  };
  const size_t comma = text.find(',');
  if (comma == std::string::npos) {
    minValue = number(text);
    maxValue = 0;
    return;
  }
  minValue = number(text.substr(0, comma));
  maxValue = number(text.substr(comma + 1));
}

bool IsBooleanText(const std::string& text) {
  const std::string t = Trim(text);
  return SameText(t, "true") || SameText(t, "false");
}

// The move rule covers the position and the size rule the extent: erNoMove alone locks "left" and
// "top" but leaves "width" and "height" free. Another part name is never locked.
bool IsRectPartLocked(const std::string& part, std::uint32_t rules) {
  const std::string n = LowerCase(part);
  if (n == "left") return rules & (erReadOnly | erNoMove | erLockLeft);
  if (n == "top") return rules & (erReadOnly | erNoMove | erLockTop);
  if (n == "height") return rules & (erReadOnly | erNoSize | erLockHeight);
  if (n == "width") return rules & (erReadOnly | erNoSize | erLockWidth);
  return false;
}

std::string LanguageValueToText(const std::string& value) {
  if (value == "ml") return kMultiLingual;
  bool ok = false;
  // Only a plain decimal number is a locale here. An empty text fails the conversion too, which is
  // why the rows pass an empty string to get the user's language.
  const uint id = ToQString(Trim(value)).toUInt(&ok);
  const TLCID locale = ok ? static_cast<TLCID>(id) : GetUserLCID();
  std::string name = GetLocaleText(locale, TLocaleInfo::LanguageName);
  return name.empty() ? GetLocaleText(GetUserLCID(), TLocaleInfo::LanguageName) : name;
}

std::string LanguageTextToValue(const std::string& text) {
  if (text == kMultiLingual) return "ml";
  // The first locale whose name matches wins, whatever the case. When two locales share a name,
  // the id returned may differ from the one the name came from.
  for (TLCID id : KnownLocaleIds())
    if (SameText(GetLocaleText(id, TLocaleInfo::LanguageName), text)) return std::to_string(id);
  return std::to_string(GetUserLCID());
}

std::string DefaultCharsetCaption() {
  return DescriptionForEncoding(CharsetNameForLCID(GetUserLCID()));
}

// --- rows -----------------------------------------------------------------------------

TdxInspectorLanguageRow::TdxInspectorLanguageRow() {
  FillItems();
}

void TdxInspectorLanguageRow::FillItems() {
  Items.clear();
  for (const std::string& name : LanguageNames()) Items << ToQString(name);
  Items << QString::fromLatin1(kMultiLingual);
  // An empty text is never in the list, so a row without a text starts with the user's language. A
  // text that is still listed survives a refill.
  if (!Items.contains(Text())) SetText(ToQString(LanguageValueToText(std::string())));
}

void TdxInspectorLanguageRow::RestoreDefaults() {
  TdxInspectorTextDropdownRow::RestoreDefaults();
  FillItems();
}

void TdxInspectorLanguageRow::ValidateEdit(QString& text, bool& accept) {
  // The comparison is case-sensitive. An unknown text is replaced and the edit then accepted, so
  // the user is not held in the editor.
  if (!Items.contains(text)) text = ToQString(LanguageValueToText(std::string()));
  accept = true;
}

TdxInspectorCharsetRow::TdxInspectorCharsetRow() {
  FillItems();
}

void TdxInspectorCharsetRow::FillItems() {
  Items.clear();
  for (const TomCharsetMapEntry& e : CharsetMap())
    if (e.Charset >= 0 && !Items.contains(QString::fromUtf8(e.Description))) Items << QString::fromUtf8(e.Description);
  // Only an empty text is replaced; unlike in the language row, a text missing from the list
  // stays.
  if (Text().isEmpty()) SetText(ToQString(DefaultCharsetCaption()));
}

void TdxInspectorCharsetRow::ValidateEdit(QString& text, bool& accept) {
  if (text.isEmpty()) text = ToQString(DefaultCharsetCaption());
  accept = true;
}

void TdxInspectorFontRow::FillItems() {
  Items.clear();
  const TQXFontHistory& history = FontHistory();
  for (int i = 0; i < history.Count(); ++i) Items << ToQString(history.GetFont(i));
}

void TdxInspectorNameRow::ValidateEdit(QString& text, bool& accept) {
  // A refusal made before this call stands, and no second message is shown for it.
  if (!accept || !CheckElementNames) return;
  const std::string name = Trim(FromQString(text));
  std::string message;
  if (name.empty())
    message = "Element name can not be empty.";
  else if (ValidateElementName(name, message))
    return;
  accept = false;
  ShowMessage(message, TMsgDlgType::mtWarning);
  // The old text goes back only while the editor still belongs to this row. Clearing the modified
  // flag keeps the restored text from counting as a new edit.
  if (Grid() && Grid()->Editor() && Grid()->Editor()->Row() == this) {
    Grid()->SetEditorText(Text());
    Grid()->SetEditorModified(false);
  }
}

TdxInspectorTextColorRow::TdxInspectorTextColorRow() {
  SwatchColor = SwatchOf;
  FillItems();
}

void TdxInspectorTextColorRow::FillItems() {
  Items.clear();
  for (const char* name : kColorNames) Items << ToQString(CapitalizeFirst(name));
  for (const std::string& entry : CustomColorList()) {
    std::string t = Trim(entry);
    if (t.empty()) continue;
    // Entries that start with a letter are capitalized like the fixed names; "#ff8000" is only
    // trimmed. The cast is needed because isalpha is undefined for negative char values.
    if (std::isalpha(static_cast<unsigned char>(t[0]))) t = CapitalizeFirst(t);
    Items << ToQString(t);
  }
}

// --- classes by code ------------------------------------------------------------------

TRowClass RowClassForType(int code) {
  // 261 % 128 is 5 and gives a colour row. A negative code leaves a negative or zero remainder,
  // which matches no case and becomes a text row, as do codes not listed.
  switch (code % 128) {
    case 1: return TRowClass::Spin;
    case 3:
    case 13:
    case 59: return TRowClass::Pick;
    case 5: return TRowClass::Color;
    case 6:
    case 9:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 61:
    case 62:
    case 63:
    case 64: return TRowClass::MultiTextButton;
    case 7:
    case 8:
    case 11:
    case 17:
    case 19:
    case 23:
    case 24:
    case 25:
    case 26:
    case 35:
    case 36:
    case 37:
    case 39:
    case 40:
    case 42:
    case 44:
    case 50:
    case 51:
    case 54:
    case 55: return TRowClass::Button;
    case 14: return TRowClass::Dropdown;
    case 20: return TRowClass::Font;
    case 45: return TRowClass::Site;
    case 46: return TRowClass::Sitype;
    case 47: return TRowClass::Language;
    case 48: return TRowClass::Charset;
    case 49: return TRowClass::Password;
    case 60: return TRowClass::PageList;
    default: return TRowClass::Text;
  }
}

std::unique_ptr<TInspectorRow> CreateRow(TRowClass rowClass) {
  switch (rowClass) {
    case TRowClass::Text: return std::make_unique<TInspectorTextRow>();
    case TRowClass::Spin: return std::make_unique<TInspectorTextSpinRow>();
    case TRowClass::Pick: return std::make_unique<TInspectorTextPickRow>();
    case TRowClass::Button: return std::make_unique<TInspectorTextButtonRow>();
    case TRowClass::MultiTextButton: return std::make_unique<TdxInspectorMultiTextButtonRow>();
    case TRowClass::Dropdown: return std::make_unique<TdxInspectorTextDropdownRow>();
    case TRowClass::Site: return std::make_unique<TdxInspectorSiteRow>();
    case TRowClass::Sitype: return std::make_unique<TdxInspectorSitypeRow>();
    case TRowClass::Language: return std::make_unique<TdxInspectorLanguageRow>();
    case TRowClass::Charset: return std::make_unique<TdxInspectorCharsetRow>();
    case TRowClass::Font: return std::make_unique<TdxInspectorFontRow>();
    case TRowClass::PageList: return std::make_unique<TdxInspectorPageListRow>();
    case TRowClass::Password: return std::make_unique<TdxInspectorPasswordRow>();
    case TRowClass::Color: return std::make_unique<TdxInspectorTextColorRow>();
  }
  // The switch has no default, so compilers can warn about a new enumerator that lacks a case.
  // This line serves only values outside the enum.
  return std::make_unique<TInspectorTextRow>();
}

TRowFamily GetRowFamily(const TInspectorRow* row) {
  if (!row) return TRowFamily::None;
  // dynamic_cast also accepts derived classes, so dropdown, site, language, charset and font rows
  // all count as Pick. The plain text test must stay last, where it takes only rows that no
  // earlier test claimed.
  if (dynamic_cast<const TInspectorTextPickRow*>(row)) return TRowFamily::Pick;
  if (dynamic_cast<const TInspectorTextButtonRow*>(row)) return TRowFamily::Button;
  if (dynamic_cast<const TInspectorTextSpinRow*>(row)) return TRowFamily::Spin;
  if (dynamic_cast<const TInspectorTextMRURow*>(row)) return TRowFamily::Color;
  if (dynamic_cast<const TInspectorTextBlobRow*>(row)) return TRowFamily::Blob;
  if (dynamic_cast<const TInspectorTextRow*>(row)) return TRowFamily::Text;
  return TRowFamily::None;
}

}  // namespace qx
