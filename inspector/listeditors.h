#pragma once
// The "Metas" and "Options" list dialogs of "metas" and "options" values,
// over the shared list frame, and the stored forms they write.

#include <string>
#include <vector>

#include "inspector/dialogs/paramseditors.h"

namespace qx {

inline constexpr const char* kHttpEquivType = "System (http-equiv)";
inline constexpr const char* kUserDefinedType = "User defined";

struct TMetaRow {
  std::string Type, Name, Value;
};
struct TOptionRow {
  std::string Choice, Value;
  bool Selected = false;
};

// Names and values escaped as wide XML text (characters from 256 up as
// character references); lines joined with CR LF.
std::string MetasValueFromRows(const std::vector<TMetaRow>& rows);
std::vector<TMetaRow> MetaRowsFromValue(const std::string& text);
std::string OptionsValueFromRows(const std::vector<TOptionRow>& rows);
std::vector<TOptionRow> OptionRowsFromValue(const std::string& text);

class TMetaEditorForm : public TListEditorForm {
  Q_OBJECT

public:
  explicit TMetaEditorForm(QWidget* parent = nullptr);
  void SetValue(const std::string& text);
  std::string GetValue() const;
};

class TOptionsEditorForm : public TListEditorForm {
  Q_OBJECT

public:
  explicit TOptionsEditorForm(QWidget* parent = nullptr);
  void SetValue(const std::string& text);
  std::string GetValue() const;
  bool Selected(int row) const;
  void SetSelected(int row, bool on);
};

void RegisterListEditors();

}  // namespace qx
