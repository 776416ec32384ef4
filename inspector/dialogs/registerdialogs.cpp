#include "inspector/dialogs/registerdialogs.h"

#include <memory>
#include <type_traits>

#include "foundation/qtstring.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/dialogs/fontdialogs.h"
#include "inspector/dialogs/opendialogs.h"
#include "inspector/dialogs/postitform.h"
#include "inspector/dialogs/themeform.h"
#include "inspector/codeeditors.h"
#include "inspector/conditioneditor.h"
#include "inspector/listeditors.h"
#include "inspector/processeditor.h"
#include "inspector/valuedialogs.h"
#include "inspector/xmleditorform.h"

namespace qx {

namespace {

// Each adapter works on the program's one form of its dialog, the one that
// direct callers (the font editor's colour button, the wizard) use too, and
// frees it when the registry lets the adapter go.

class TColorPaletteAdapter : public TColorValueDialog {
public:
  ~TColorPaletteAdapter() override { delete ColorPaletteForm(); }
  void SetReadOnly(bool readOnly) override { ColorPaletteForm()->SetReadOnly(readOnly); }
  void SetSelectedColor(TColor color) override { ColorPaletteForm()->SetSelectedColor(color); }
  TColor GetSelectedColor() const override { return ColorPaletteForm()->GetSelectedColor(); }
  int ShowModalAt(int x, int y) override { return ColorPaletteForm()->ShowModalAt(x, y); }
  int ShowModalCentered() override { return ColorPaletteForm()->ShowModalCentered(); }
};

class TFontEditorAdapter : public TFontValueDialog {
public:
  ~TFontEditorAdapter() override { delete FontEditorForm(); }
  void BeginValueUpdate() override { FontEditorForm()->BeginValueUpdate(); }
  void EndValueUpdate() override { FontEditorForm()->EndValueUpdate(); }
  void SetFontFamily(const std::string& families) override { FontEditorForm()->SetFontFamily(families); }
  std::string GetFontFamily() const override { return FontEditorForm()->GetFontFamily(); }
  void SetFontSize(int points) override { FontEditorForm()->SetFontSize(points); }
  int FontSize() const override { return FontEditorForm()->FontSize(); }
  void SetFontColor(TColor color) override { FontEditorForm()->SetFontColor(color); }
  TColor FontColor() const override { return FontEditorForm()->FontColor(); }
  void SetFontStyle(int style) override { FontEditorForm()->SetFontStyle(style); }
  int FontStyle() const override { return FontEditorForm()->FontStyle(); }
  void SetDecoration(int decoration) override { FontEditorForm()->SetDecoration(decoration); }
  int Decoration() const override { return FontEditorForm()->Decoration(); }
  int ShowModal() override { return FontEditorForm()->exec(); }
};

class TThemeAdapter : public TThemeValueDialog {
public:
  ~TThemeAdapter() override { delete ThemeForm(); }
  void SetReadOnly(bool readOnly) override { ThemeForm()->SetReadOnly(readOnly); }
  void SetPage(TBaseElement* page) override { ThemeForm()->SetPage(page); }
  int ShowModal() override { return ThemeForm()->ShowModal(); }
  std::string ChosenTheme() const override { return ThemeForm()->ChosenTheme(); }
};

class TPostitAdapter : public TTextValueDialog {
public:
  ~TPostitAdapter() override { delete PostitForm(); }
  void SetReadOnly(bool readOnly) override { PostitForm()->SetReadOnly(readOnly); }
  std::string GenericCaption() const override { return "Note"; }
  std::string Caption() const override { return FromQString(PostitForm()->windowTitle()); }
  void SetCaption(const std::string& caption) override { PostitForm()->setWindowTitle(ToQString(caption)); }
  void SetText(const std::string& text) override { PostitForm()->SetNoteText(text); }
  std::string GetText() const override { return PostitForm()->GetNoteText(); }
  int ShowModal() override { return PostitForm()->exec(); }
};

// The open dialog and the picture chooser alike.
template <class Form, Form* (*TheForm)()>
class TFileDialogAdapter : public TFileValueDialog {
public:
  ~TFileDialogAdapter() override { delete TheForm(); }
  void SetReadOnly(bool readOnly) override { TheForm()->SetReadOnly(readOnly); }
  void SetSiteFolder(const std::string& siteFolder) override { TheForm()->SetSiteFolder(siteFolder); }
  void SelectGroupByKind(int kind) override { TheForm()->SelectGroupByKind(kind); }
  void SetFilter(const std::string& filter) override { TheForm()->SetFilter(filter); }
  void SelectSideBarItem(int index) override { TheForm()->SelectSideBarItem(index); }
  void SetDefaultExt(const std::string& ext) override { TheForm()->SetDefaultExt(ext); }
  void SetCaption(const std::string& caption) override { TheForm()->SetCaption(caption); }
  void SetFileName(const std::string& fileName) override { TheForm()->SetFileName(fileName); }
  void OpenFolder(const std::string& folder) override {
    if constexpr (std::is_same_v<Form, TOpenPictureDialogForm>) TheForm()->NavigateTo(folder);
  }
  bool Execute() override { return TheForm()->Execute(); }
  std::string FileName() const override { return TheForm()->FileName(); }
};

}  // namespace

void RegisterChooserDialogs() {
  RegisterValueDialog<TValueDialogKind::ColorPalette>([] { return std::make_unique<TColorPaletteAdapter>(); });
  RegisterValueDialog<TValueDialogKind::FontEditor>([] { return std::make_unique<TFontEditorAdapter>(); });
  RegisterValueDialog<TValueDialogKind::Theme>([] { return std::make_unique<TThemeAdapter>(); });
  RegisterValueDialog<TValueDialogKind::Postit>([] { return std::make_unique<TPostitAdapter>(); });
  RegisterValueDialog<TValueDialogKind::OpenDialog>(
      [] { return std::make_unique<TFileDialogAdapter<TOpenDialogForm, OpenDialogForm>>(); });
  RegisterValueDialog<TValueDialogKind::OpenPictureDialog>(
      [] { return std::make_unique<TFileDialogAdapter<TOpenPictureDialogForm, OpenPictureDialogForm>>(); });
  RegisterProcessEditor();
  RegisterConditionEditor();
  RegisterLinkAndListDialogs();
  RegisterCodeEditors();
  RegisterXmlEditor();
  RegisterListEditors();
}

}  // namespace qx
