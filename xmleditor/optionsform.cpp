/*
 * Builds the options dialog in code and keeps working copies of the editor's settings until the
 * dialog is closed. Controls write their changes into these copies, and the setters write the
 * copies back to the controls while showing_ is raised, so that the resulting signals are not
 * taken for user input. Closing with OK stores the encoding notice setting and, if they were
 * changed, the XML type list and the file associations. Font, colours and option flags are left
 * for the caller to fetch. The extra extensions of the association list follow their own path:
 * read from the settings file by the constructor and written back by the destructor.
 */
#include "xmleditor/optionsform.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "foundation/format.h"
#include "foundation/gui/winutils.h"
#include "foundation/inifile.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/widestrings.h"
#include "uikit/colorcontrols.h"
#include "uikit/possaver.h"
#include "xmleditor/associations.h"
#include "xmleditor/definedexts.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/textview.h"
#include "xmleditor/xmlhighlighter.h"

namespace qx {

const char* const OptionsSampleLines[9] = {
    "<?xml-instruction attribute=\"value\"?>",
    "<!-- comment -->",
    "<tag attribute=\"value\">",
    "    <tag>default text &special_character;</tag>",
    "    <tag>http://www_domain</tag>",
    "    <tag>email@domain.com</tag>",
    "    <tag>ftp://ftp_domain</tag>",
    "    <tag>nntp://news_domain</tag>",
    "</tag>",
};

namespace {

// Row numbers shared by the page list and the page stack. The constructor must add the list rows
// and the pages in this order, because ShowPage uses one number for both.
enum TPageRow : int { prGeneral, prColors, prAssociations, prTypes };

// Given to RegisterFileAssociation for each checked extension, and shown as the description of a
// newly added row until the dialog is made again.
constexpr const char* kProgId = "qxedit File";
// Open With entries are added and removed under this key, so both calls in ApplyAssociations must
// use the same one.
constexpr const char* kApplicationKey = "qxedit";
// WriteExtraExtensions erases this whole section before filling it, so nothing else can be kept in
// it.
constexpr const char* kExtensionsSection = "Extensions";
// The rows of the association list that are always there.
const char* const kFixedAssociations[] = {"xml", "xsl", "txt"};
// The XML types that are always there.
const char* const kLockedTypes[] = {"xml", "qxpr", "qxpa", "qxco", "qxel"};

// Has the same value as kCharsetRole without a clash: this one is read from the association tree,
// the other from the type tree.
constexpr int kRemovableRole = Qt::UserRole;
constexpr int kCharsetRole = Qt::UserRole;

// Column numbers in the order of the header labels given in CreateAssociationsPage. The check mark
// and the removable flag both sit on acExtension.
enum TAssociationColumn : int { acExtension, acDescription, acCommand };
// Column numbers of the type tree. tcLock is hidden and holds "*" for rows that cannot be removed
// or given another extension.
enum TTypeColumn : int { tcExtension, tcDescription, tcEncoding, tcLock };

// The position of a caption is the number of its bit in the option flags. Moving a caption would
// give flags already in use another meaning, so a new option belongs at the end.
const char* const kOptionCaptions[15] = {
    "&Auto indent mode",
    "&Backspace unindents",
    "Dis&card trailing spaces",
    "&Full line select",
    "Insert key acti&ve",
    "&Keep column position",
    "Large word s&elect",
    "Put e&xtra spaces",
    "Un&do after save",
    "Use &syntax highlighting",
    "Use &tab character",
    "&Wrap caret",
    "Conve&rt Tabs to Spaces on load",
    "&Word wrap",
    "Show gutter",
};

// One line of the element list: the text shown and the category it selects.
struct TElementRow {
  const char* Caption;
  int Category;
};
// The order here is only the order of display. The list row is turned into a category through this
// table and ShowCategory searches it for the way back, so rows may be moved freely but each
// category must appear once.
const TElementRow kElementRows[15] = {
    {"Bracket", ccBracket},
    {"Keywords", ccKeywords},
    {"Comment", ccComment},
    {"Attribute", ccAttribute},
    {"Value", ccValue},
    {"Instruction", ccInstruction},
    {"Special characters", ccSpecialChars},
    {"Default text", ccDefaultText},
    {"Gutter background color", ccGutter},
    {"Gutter text", ccGutterText},
    {"Web URL", ccWebUrl},
    {"e-mail URL", ccEmailUrl},
    {"FTP URL", ccFtpUrl},
    {"NNTP URL", ccNntpUrl},
    {"Other URLS", ccOtherUrl},
};

// Sizes offered in the drop-down. The box is editable, so other sizes can be typed and ShowFont
// can show them too.
const int kFontSizes[] = {8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A colour of an element: -1 is none of its own.
TColor PickerColor(TColor color) {
  // The pickers know "no colour" as clNone while the elements store it as -1. This is the way from
  // element to picker.
  return color == -1 ? clNone : color;
}

// The way back from picker to element: choosing clNone takes the element's own colour away, after
// which the default text's colour shows for it.
TColor ElementColor(TColor color) {
  return color == clNone ? -1 : color;
}

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '@' || c == '.';
}

// Trims the text and drops one leading dot, so " .xsl" and "xsl" both give "xsl". The lists hold
// extensions in this form.
std::string BareExtension(const std::string& text) {
  std::string ext = Trim(text);
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  return ext;
}

// The row of the parser's table for a stored charset name; -1 for none.
int CharsetIndex(const std::string& name) {
  // A blank name is answered here without asking the table.
  return Trim(name).empty() ? -1 : EncodingIndexW(Utf8ToWide(name));
}

// Names the table does not know show as "None", the same as an empty name.
std::string CharsetDisplayName(const std::string& name) {
  const int index = CharsetIndex(name);
  return index < 0 ? "None" : AXsxEncodingMap[index].Description;
}

// For failures the dialog can live with, such as an unreadable settings file or a refused
// association: they go to the log and the caller carries on.
void Ignored(const char* what, const std::exception& e) {
  qWarning("%s: %s", what, e.what());
}

}  // namespace

int SampleCategoryAt(int line, int column, int current) {
  if (line < 0 || line >= 9) return current;
  const std::string text = OptionsSampleLines[line];
  if (column < 0 || column >= static_cast<int>(text.size())) return current;
  const char c = text[static_cast<std::size_t>(column)];
  if ((c == '<' || c == '>') && line != 1) return ccBracket;
  if (line == 0) return ccInstruction;
  if (line == 1) return ccComment;
  switch (c) {
    case '"': return ccValue;
    case '&':
    case ';': return ccSpecialChars;
    case '/': return ccKeywords;
    case '=': return ccAttribute;
    default: break;
  }
  if (!IsWordChar(c)) return current;
  std::size_t from = static_cast<std::size_t>(column), to = from;
  while (from > 0 && IsWordChar(text[from - 1])) --from;
  while (to < text.size() && IsWordChar(text[to])) ++to;
  const std::string word = text.substr(from, to - from);
  // The address is recognised by its '@', so it needs no entry in the word table.
  if (word.find('@') != std::string::npos) return ccEmailUrl;
  const std::pair<const char*, int> words[] = {
      {"tag", ccKeywords},      {"attribute", ccAttribute}, {"default", ccDefaultText},
      {"text", ccDefaultText},  {"value", ccValue},         {"http", ccWebUrl},
      {"www_domain", ccWebUrl}, {"ftp", ccFtpUrl},          {"ftp_domain", ccFtpUrl},
      {"nntp", ccNntpUrl},      {"news_domain", ccNntpUrl}, {"special_character", ccSpecialChars},
  };
  // The whole word must match, case included; "tags" would not find "tag".
  for (const auto& [name, category] : words)
    if (word == name) return category;
  return current;
}

// --- creation ---------------------------------------------------------------------

TxOptionsForm::TxOptionsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("xOptionsForm");
  setWindowTitle("Options...");
  resize(600, 382);
  setMinimumSize(600, 382);
  // The command that marks an association as this program's own. RefreshAssociations and
  // ApplyAssociations compare it as plain text with the registered command.
  ownCommand_ = EditorOpenCommand(FromQString(QCoreApplication::applicationFilePath()));

  pageList_ = new QListWidget(this);
  pageList_->setObjectName("PageList");
  pageList_->setFixedWidth(140);
  const std::pair<const char*, QStyle::StandardPixmap> rows[] = {
      {"General", QStyle::SP_FileDialogDetailedView},
      {"Colors and Fonts", QStyle::SP_DesktopIcon},
      {"File associations", QStyle::SP_FileLinkIcon},
      {"XML Types", QStyle::SP_FileIcon},
  };
  // Passing the list as parent appends the item and gives the list ownership of it.
  for (const auto& [text, icon] : rows) new QListWidgetItem(style()->standardIcon(icon), text, pageList_);

  caption_ = new QLabel(this);
  caption_->setObjectName("CaptionBar");
  QFont bold = caption_->font();
  bold.setBold(true);
  caption_->setFont(bold);
  // Without this the label would not paint its background role and the bar would look like
  // ordinary text.
  caption_->setAutoFillBackground(true);
  caption_->setBackgroundRole(QPalette::Mid);
  caption_->setContentsMargins(6, 3, 6, 3);

  pages_ = new QStackedWidget(this);
  // Must follow the order of TPageRow and of the rows added above.
  pages_->addWidget(CreateGeneralPage());
  pages_->addWidget(CreateColorsPage());
  pages_->addWidget(CreateAssociationsPage());
  pages_->addWidget(CreateTypesPage());

  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* right = new QVBoxLayout;
  right->addWidget(caption_);
  right->addWidget(pages_, 1);
  auto* body = new QHBoxLayout;
  body->addWidget(pageList_);
  body->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  connect(pageList_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when the list has no current item; the page shown then stays.
    if (row >= 0) ShowPage(row);
  });

  // The extra extensions of the association list.
  try {
    // Each value of the section is one extension and the key does not matter: "Ext1=log" adds
    // "log". Lines without '=' and empty values are passed over.
    const TIniFile ini(GetSettingsIniName());
    for (const std::string& line : ini.ReadSectionValues(kExtensionsSection)) {
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string ext = Trim(line.substr(eq + 1));
      // Case is ignored, so "XML" or a second "Log" after "log" gives no further row. Only the
      // accepted extensions are written back later, which drops such duplicates from the file.
      const bool listed = std::any_of(std::begin(kFixedAssociations), std::end(kFixedAssociations),
                                      [&](const char* fixed) { return SameText(fixed, ext); }) ||
                          std::any_of(extraExtensions_.begin(), extraExtensions_.end(),
                                      [&](const auto& e) { return SameText(e, ext); });
      if (!ext.empty() && !listed) extraExtensions_.push_back(ext);
    }
  } catch (const std::exception& e) {
    Ignored("extensions", e);
  }
  // These rows are not removable; the ones from the settings file are, and
  // RemoveRegisteredExtension reads that flag.
  for (const char* ext : kFixedAssociations) AddAssociationRow(ext, false);
  for (const std::string& ext : extraExtensions_) AddAssociationRow(ext, true);

  // Defaults for a caller that sets no flags. 1975 is 1024+512+256+128+32+16+4+2+1, that is bits
  // 0, 1, 2, 4, 5, 7, 8, 9 and 10. This ticks auto indent and syntax highlighting, among others,
  // and leaves full line select (bit 3), large word select (bit 6) and bits 11 to 14 off.
  SetOptionFlags(1975);
  ShowFont();
  posSaver_ = AttachPosSaver(this, "OptionsDialog");

  // What showing does; the dialog is made for one use.
  showing_ = true;
  // Read from the editor-wide setting here and written back by done on OK only.
  informCheck_->setChecked(InformUnmatchingEncoding);
  showing_ = false;
  // Building the pages is not a change by the user. Marks left set here would make OK write types
  // and associations that nobody touched.
  associationsChanged_ = typesChanged_ = false;
  SelectCategory(ccBracket);
  toUnregister_.clear();
  RefreshAssociations();
  FillTypes();
  typesChanged_ = false;
  ShowPage(prGeneral);
}

// Runs however the dialog was closed, so the extra extensions do not depend on the path through
// done.
TxOptionsForm::~TxOptionsForm() {
  WriteExtraExtensions();
}

QWidget* TxOptionsForm::CreateGeneralPage() {
  auto* page = new QWidget(this);
  page->setObjectName("GeneralPage");
  auto* grid = new QGridLayout(page);
  // The checks fill two columns of eight rows: bit 7 is the last of the first column and bit 9
  // lands in row 1 of the second.
  for (int bit = 0; bit < 15; ++bit) {
    auto* check = new QCheckBox(kOptionCaptions[bit], page);
    optionChecks_[static_cast<std::size_t>(bit)] = check;
    grid->addWidget(check, bit % 8, bit / 8);
    connect(check, &QCheckBox::toggled, this, [this, bit](bool on) {
      // SetOptionFlags has stored the flags before it sets the checks, so signals raised by it
      // have nothing to add.
      if (showing_) return;
      const auto flag = static_cast<std::uint16_t>(1u << bit);
      // Changes one bit and keeps the others. Bit 15 has no check box, so a value given for it in
      // SetOptionFlags comes through unchanged.
      flags_ = on ? static_cast<std::uint16_t>(flags_ | flag) : static_cast<std::uint16_t>(flags_ & ~flag);
    });
  }
  blockIndent_ = new QSpinBox(page);
  blockIndent_->setRange(1, 20);
  blockIndent_->setValue(2);
  tabStops_ = new QSpinBox(page);
  tabStops_->setRange(1, 20);
  tabStops_->setValue(8);
  auto* indentLabel = new QLabel("Bl&ock Indent:", page);
  indentLabel->setBuddy(blockIndent_);
  auto* tabLabel = new QLabel("Tab sto&ps:", page);
  tabLabel->setBuddy(tabStops_);
  auto* spins = new QHBoxLayout;
  spins->addWidget(indentLabel);
  spins->addWidget(blockIndent_);
  spins->addSpacing(16);
  spins->addWidget(tabLabel);
  spins->addWidget(tabStops_);
  spins->addStretch(1);
  // Row 8 is the first one below the eight rows of check boxes; the layout spans both of their
  // columns.
  grid->addLayout(spins, 8, 0, 1, 2);
  grid->setRowStretch(9, 1);
  return page;
}

QWidget* TxOptionsForm::CreateColorsPage() {
  auto* page = new QWidget(this);
  page->setObjectName("ColorsPage");
  elementList_ = new QListWidget(page);
  elementList_->setObjectName("ElementList");
  // The list row is used as an index into kElementRows, so the items must be added in that order
  // and the list must not be sorted.
  for (const TElementRow& row : kElementRows) elementList_->addItem(row.Caption);
  auto* elementsLabel = new QLabel("&Elements:", page);
  elementsLabel->setBuddy(elementList_);

  foreground_ = new TAmbrelColorPickerCombo(page);
  foreground_->setObjectName("ForegroundPicker");
  background_ = new TAmbrelColorPickerCombo(page);
  background_->setObjectName("BackgroundPicker");
  foreground_->setMinimumSize(90, 22);
  background_->setMinimumSize(90, 22);
  const char* const styles[] = {"Bold", "Italic", "Underline", "Strikeout"};
  auto* styleBox = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    auto* check = new QCheckBox(styles[i], page);
    styleChecks_[static_cast<std::size_t>(i)] = check;
    styleBox->addWidget(check);
    connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
      // The style checks stand for the bits 1, 2, 4 and 8, the same numbering ShowCategory uses
      // when it sets them.
      if (!showing_) SetStyleBit(1 << i, on);
    });
  }

  fontNameBox_ = new QComboBox(page);
  fontNameBox_->setObjectName("FontNameBox");
  fontNameBox_->addItems(QFontDatabase::families());
  fontSizeBox_ = new QComboBox(page);
  fontSizeBox_->setObjectName("FontSizeBox");
  // Typing a size raises currentTextChanged at each key, so SetSampleFontSize must cope with
  // half-typed text.
  fontSizeBox_->setEditable(true);
  for (int size : kFontSizes) fontSizeBox_->addItem(QString::number(size));
  auto* fontLabel = new QLabel("F&ont:", page);
  fontLabel->setBuddy(fontNameBox_);
  auto* sizeLabel = new QLabel("Font si&ze:", page);
  sizeLabel->setBuddy(fontSizeBox_);

  sample_ = new TEditorTextView(page);
  sample_->setObjectName("SampleView");
  sample_->setReadOnly(true);
  sample_->SetWordWrap(false);
  QStringList lines;
  for (const char* line : OptionsSampleLines) lines << line;
  sample_->setPlainText(lines.join('\n'));
  sampleHighlighter_ = new TXmlHighlighter(sample_);
  sampleHighlighter_->setDocument(sample_->document());
  // The view names the lines it is about to paint and just those are highlighted, so colours are
  // worked out on demand rather than for the whole text at once.
  sample_->OnBeforePaint = [this](int first, int last) { sampleHighlighter_->HighlightRange(first, last); };
  connect(sampleHighlighter_, &TXmlHighlighter::repaintNeeded, sample_->viewport(), qOverload<>(&QWidget::update));
  // Mouse presses in a scrolling text view arrive at its viewport, not at the view itself, and the
  // gutter is a widget of its own. eventFilter therefore watches both.
  sample_->viewport()->installEventFilter(this);
  sample_->Gutter()->installEventFilter(this);

  auto* colors = new QGridLayout;
  colors->addWidget(new QLabel("Foreground:", page), 0, 0);
  colors->addWidget(foreground_, 0, 1);
  colors->addWidget(new QLabel("Background:", page), 1, 0);
  colors->addWidget(background_, 1, 1);
  colors->addLayout(styleBox, 2, 0, 1, 2);
  auto* fonts = new QHBoxLayout;
  fonts->addWidget(fontLabel);
  fonts->addWidget(fontNameBox_, 1);
  fonts->addWidget(sizeLabel);
  fonts->addWidget(fontSizeBox_);
  auto* left = new QVBoxLayout;
  left->addWidget(elementsLabel);
  left->addWidget(elementList_, 1);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addLayout(colors);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top, 1);
  layout->addLayout(fonts);
  layout->addWidget(sample_, 1);

  connect(elementList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!showing_ && row >= 0 && row < 15) SelectCategory(kElementRows[row].Category);
  });
  // A drop-down closed without a new colour changes nothing: an element
  // without a colour of its own keeps none.
  connect(foreground_, &TAmbrelColorPickerCombo::OnCloseUp, this, [this](TColor color) {
    if (!showing_ && color != shownForeground_) SetForegroundColor(color);
  });
  connect(background_, &TAmbrelColorPickerCombo::OnCloseUp, this, [this](TColor color) {
    if (!showing_ && color != shownBackground_) SetBackgroundColor(color);
  });
  // Shared by the buttons of both pickers for a colour outside the drop-down. The connections
  // below copy this lambda, because the local is gone by the time a button is clicked.
  auto more = [this](TAmbrelColorPickerCombo* picker, bool isForeground) {
    picker->CloseUp();
    const QColor chosen = QColorDialog::getColor(ColorToQColor(picker->SelectedColor()), this);
    // The colour dialog answers an invalid colour when it is cancelled; the element then keeps
    // what it had.
    if (!chosen.isValid()) return;
    const TColor color = QColorToColor(chosen);
    picker->SetSelectedColor(color);
    if (isForeground)
      SetForegroundColor(color);
    else
      SetBackgroundColor(color);
  };
  connect(foreground_, &TAmbrelColorPickerCombo::OnButtonClick, this, [this, more] { more(foreground_, true); });
  connect(background_, &TAmbrelColorPickerCombo::OnButtonClick, this, [this, more] { more(background_, false); });
  connect(fontNameBox_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    if (!showing_) SetSampleFontName(FromQString(name));
  });
  connect(fontSizeBox_, &QComboBox::currentTextChanged, this, [this](const QString& size) {
    if (!showing_) SetSampleFontSize(FromQString(size));
  });
  return page;
}

QWidget* TxOptionsForm::CreateAssociationsPage() {
  auto* page = new QWidget(this);
  page->setObjectName("AssociationsPage");
  associations_ = new QTreeWidget(page);
  associations_->setObjectName("AssociationList");
  associations_->setHeaderLabels({"Extension", "File description", "File command"});
  associations_->setRootIsDecorated(false);
  auto* registerAll = new QPushButton("Register all types to qxEditor", page);
  auto* unregisterAll = new QPushButton("Unregister all types registered to qxEditor", page);
  newExtension_ = new QLineEdit(page);
  newExtension_->setObjectName("NewExtensionEdit");
  newExtension_->setMaxLength(20);
  auto* newLabel = new QLabel("New extension:", page);
  newLabel->setBuddy(newExtension_);
  registerNew_ = new QPushButton("Register a new extension", page);
  removeRegistered_ = new QPushButton("Remove registered extension", page);

  newExtension_->setMinimumWidth(100);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(associations_, 1);
  // Adds one line of widgets, kept to the left by the stretch. The layout pointer is captured by
  // value and the page owns the layouts.
  auto row = [layout](std::initializer_list<QWidget*> widgets) {
    auto* line = new QHBoxLayout;
    for (QWidget* widget : widgets) line->addWidget(widget);
    line->addStretch(1);
    layout->addLayout(line);
  };
  row({registerAll});
  row({unregisterAll});
  row({newLabel, newExtension_, registerNew_});
  row({removeRegistered_});

  connect(associations_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
    // The signal also comes for text and icon changes. A new check mark sits in acExtension, and
    // showing_ keeps out the rows filled by the dialog itself.
    if (!showing_ && column == acExtension) associationsChanged_ = true;
    UpdateAssociationButtons();
  });
  connect(associations_, &QTreeWidget::currentItemChanged, this, [this] { UpdateAssociationButtons(); });
  connect(registerAll, &QPushButton::clicked, this, [this] { MarkAllAssociations(true); });
  connect(unregisterAll, &QPushButton::clicked, this, [this] { MarkAllAssociations(false); });
  connect(newExtension_, &QLineEdit::textChanged, this, [this] { UpdateAssociationButtons(); });
  connect(registerNew_, &QPushButton::clicked, this,
          [this] { RegisterNewExtension(FromQString(newExtension_->text())); });
  connect(removeRegistered_, &QPushButton::clicked, this, [this] { RemoveRegisteredExtension(); });
  return page;
}

QWidget* TxOptionsForm::CreateTypesPage() {
  auto* page = new QWidget(this);
  page->setObjectName("TypesPage");
  types_ = new QTreeWidget(page);
  types_->setObjectName("TypeList");
  types_->setHeaderLabels({"Extension", "Description", "Default Encoding", ""});
  types_->setColumnHidden(tcLock, true);
  types_->setRootIsDecorated(false);
  types_->header()->setSectionsClickable(true);
  types_->installEventFilter(this);
  // Made once, before the type list is read. FillTypes later fills in their description and
  // encoding but does not delete them.
  for (const char* ext : kLockedTypes) NewTypeRow(ext, "", "", true);

  typeExtension_ = new QLineEdit(page);
  typeDescription_ = new QLineEdit(page);
  typeEncoding_ = new QComboBox(page);
  // Index 0 must stay "None" with empty data, since AddType and OverwriteType take an index of 0
  // or less as no encoding.
  typeEncoding_->addItem("None", QString());
  // The box shows the description while its data holds the charset name, and that name is what is
  // stored.
  for (const TAXsxEncodingMap& charset : AXsxEncodingMap)
    typeEncoding_->addItem(charset.Description, QString::fromLatin1(charset.Name));
  typeEncoding_->setCurrentIndex(0);
  informCheck_ = new QCheckBox("Inform if typed encoding does not match saved encoding", page);
  addType_ = new QPushButton("Add as new extension", page);
  overwriteType_ = new QPushButton("Overwrite on selected extension", page);
  removeType_ = new QPushButton("Remove selected extension", page);
  typeUp_ = new QPushButton("Move selected extension up", page);
  typeDown_ = new QPushButton("Move selected extension down", page);

  auto* fields = new QGridLayout;
  const std::pair<const char*, QWidget*> rows[] = {
      {"Extension:", typeExtension_}, {"Description:", typeDescription_}, {"Encoding:", typeEncoding_}};
  int row = 0;
  for (const auto& [text, field] : rows) {
    auto* label = new QLabel(text, page);
    label->setBuddy(field);
    fields->addWidget(label, row, 0);
    fields->addWidget(field, row++, 1);
  }
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {addType_, overwriteType_, removeType_, typeUp_, typeDown_}) buttons->addWidget(button);
  buttons->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(types_, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top, 1);
  layout->addLayout(fields);
  layout->addWidget(informCheck_);

  connect(types_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { SelectType(current ? types_->indexOfTopLevelItem(current) : -1); });
  connect(types_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    // A second click on a column sorted upwards turns it downwards; a click on another column
    // starts upwards again.
    const Qt::SortOrder order =
        types_->header()->sortIndicatorOrder() == Qt::AscendingOrder && types_->sortColumn() == column
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
    types_->sortItems(column, order);
    types_->header()->setSortIndicator(column, order);
    // The order of the rows is the order in which the types are saved, so sorting counts as a
    // change like moving does.
    TypesChanged();
  });
  connect(typeExtension_, &QLineEdit::textChanged, this, [this] { UpdateTypeButtons(); });
  connect(addType_, &QPushButton::clicked, this, [this] { AddType(); });
  connect(overwriteType_, &QPushButton::clicked, this, [this] { OverwriteType(); });
  connect(removeType_, &QPushButton::clicked, this, [this] { RemoveType(); });
  connect(typeUp_, &QPushButton::clicked, this, [this] {
    // May pass -1 for the first row; MoveType limits the target itself.
    if (QTreeWidgetItem* current = types_->currentItem()) MoveType(types_->indexOfTopLevelItem(current) - 1);
  });
  connect(typeDown_, &QPushButton::clicked, this, [this] {
    if (QTreeWidgetItem* current = types_->currentItem()) MoveType(types_->indexOfTopLevelItem(current) + 1);
  });
  return page;
}

// --- values -----------------------------------------------------------------------

void TxOptionsForm::SetEditorSettings(const TEditorSettings& settings) {
  fontName_ = settings.FontName;
  fontSize_ = settings.FontSize;
  elements_ = settings.Elements;
  gutterColor_ = settings.GutterColor;
  gutterFontColor_ = settings.GutterFontColor;
  // ShowFont comes after the copies are set because it reads them, and so do the sample and the
  // category controls. The category selected before stays selected and shows its new values.
  ShowFont();
  UpdateSample();
  ShowCategory();
}

// Puts the stored font into the two boxes. showing_ is a plain flag and not a counter: a method
// that raises it must not call another that lowers it before its own work is done.
void TxOptionsForm::ShowFont() {
  showing_ = true;
  // A font that is not installed is not found and the box stays as it was, but fontName_ keeps the
  // name and EditorSettings returns it unless the user picks another.
  if (const int index = fontNameBox_->findText(ToQString(fontName_)); index >= 0) fontNameBox_->setCurrentIndex(index);
  if (const int index = fontSizeBox_->findText(QString::number(fontSize_)); index >= 0)
    fontSizeBox_->setCurrentIndex(index);
  else
    fontSizeBox_->setEditText(QString::number(fontSize_));
  showing_ = false;
}

// Starts from a default TEditorSettings and fills in just the values this dialog edits, so a
// caller with other settings in such an object should copy these fields over rather than replace
// the whole.
TEditorSettings TxOptionsForm::EditorSettings() const {
  TEditorSettings settings;
  settings.FontName = fontName_;
  settings.FontSize = fontSize_;
  settings.Elements = elements_;
  settings.GutterColor = gutterColor_;
  settings.GutterFontColor = gutterFontColor_;
  return settings;
}

void TxOptionsForm::SetOptionFlags(std::uint16_t flags) {
  flags_ = flags;
  showing_ = true;
  // Needs the checks made by CreateGeneralPage, so it cannot be called before the pages exist.
  for (int bit = 0; bit < 15; ++bit) optionChecks_[static_cast<std::size_t>(bit)]->setChecked(flags & (1u << bit));
  showing_ = false;
}

void TxOptionsForm::SetBlockIndent(int v) {
  blockIndent_->setValue(v);
}

int TxOptionsForm::BlockIndent() const {
  return blockIndent_->value();
}

void TxOptionsForm::SetTabStops(int v) {
  tabStops_->setValue(v);
}

int TxOptionsForm::TabStops() const {
  return tabStops_->value();
}

// OK and Cancel both end here. The lists are written only for OK and only when marked as changed,
// which spares an unchanged dialog the work on the file and on the associations. The window
// position is saved in either case.
void TxOptionsForm::done(int result) {
  if (result == QDialog::Accepted) {
    InformUnmatchingEncoding = informCheck_->isChecked();
    if (typesChanged_) RebuildDefinedExtensions();
    if (associationsChanged_) ApplyAssociations();
    associationsChanged_ = typesChanged_ = false;
  }
  posSaver_->SavePosition();
  QDialog::done(result);
}

// --- pages ------------------------------------------------------------------------

void TxOptionsForm::ShowPage(int row) {
  // A row outside the pages falls back to the first page, which also keeps the item lookup below
  // from getting a null item.
  if (row < 0 || row >= pages_->count()) row = prGeneral;
  pages_->setCurrentIndex(row);
  caption_->setText(pageList_->item(row)->text());
  // Selecting the row raises currentRowChanged and comes back into this method. The test ends
  // that, since the second call finds the row already current.
  if (pageList_->currentRow() != row) pageList_->setCurrentRow(row);
}

int TxOptionsForm::Page() const {
  return pages_->currentIndex();
}

// --- colours page -----------------------------------------------------------------

int TxOptionsForm::ElementOf(int category) {
  static const int elements[15] = {
      hkBracket, hkComment, hkAttribute, hkAttributeValue, hkKeyword, hkScriptContent, hkSpecialChars, hkDefaultText,
      -1,        -1,        hkWebUrl,    hkEmailUrl,       hkFtpUrl,  hkNntpUrl,       hkOtherUrl};
  return category >= 0 && category < 15 ? elements[category] : -1;
}

void TxOptionsForm::SelectCategory(int category) {
  if (category < 0 || category >= 15) return;
  category_ = category;
  ShowCategory();
}

// Brings the list row, pickers and style checks in line with category_. showing_ is raised first,
// because setting the row would otherwise select the category again and setting the checks would
// write styles into the element.
void TxOptionsForm::ShowCategory() {
  showing_ = true;
  for (int row = 0; row < 15; ++row)
    if (kElementRows[row].Category == category_) elementList_->setCurrentRow(row);
  const int element = ElementOf(category_);
  int style = 0;
  if (category_ == ccGutter) {
    // The gutter has a background only; its text colour is a category of its own, so the
    // foreground shows as none.
    shownBackground_ = gutterColor_;
    shownForeground_ = clNone;
  } else if (category_ == ccGutterText) {
    shownForeground_ = gutterFontColor_;
  } else {
    // No colour of its own: the default text's shows.
    const THighlightElement& e = elements_[static_cast<std::size_t>(element)];
    const THighlightElement& text = elements_[hkDefaultText];
    // The colour shown may be borrowed from the default text. It is kept in shownForeground_ so
    // that closing the picker on the same colour is seen as no change and does not give the
    // element that colour as its own.
    shownForeground_ = e.Foreground != -1 ? e.Foreground : PickerColor(text.Foreground);
    shownBackground_ = e.Background != -1 ? e.Background : PickerColor(text.Background);
    // Packs the styles into the bits of the check boxes: bold and underline give 1 + 4 = 5, which
    // ticks the first and the third.
    style = (e.Bold ? 1 : 0) | (e.Italic ? 2 : 0) | (e.Underline ? 4 : 0) | (e.Strikeout ? 8 : 0);
  }
  foreground_->SetSelectedColor(shownForeground_);
  background_->SetSelectedColor(shownBackground_);
  for (int i = 0; i < 4; ++i) {
    styleChecks_[static_cast<std::size_t>(i)]->setChecked(style & (1 << i));
    styleChecks_[static_cast<std::size_t>(i)]->setEnabled(category_ != ccGutter);
  }
  foreground_->setEnabled(category_ != ccGutter);
  background_->setEnabled(category_ != ccGutterText);
  showing_ = false;
}

// Stores the colour where the current category keeps it and repaints the sample. For the gutter
// itself neither branch applies and nothing is stored.
void TxOptionsForm::SetForegroundColor(TColor color) {
  shownForeground_ = color;
  if (category_ == ccGutterText) {
    gutterFontColor_ = color;
  } else if (const int element = ElementOf(category_); element >= 0) {
    elements_[static_cast<std::size_t>(element)].Foreground = ElementColor(color);
  }
  UpdateSample();
}

// The counterpart for backgrounds: the gutter has its own member, the gutter text stores none, and
// clNone becomes -1 in an element.
void TxOptionsForm::SetBackgroundColor(TColor color) {
  shownBackground_ = color;
  if (category_ == ccGutter) {
    gutterColor_ = color;
  } else if (const int element = ElementOf(category_); element >= 0) {
    elements_[static_cast<std::size_t>(element)].Background = ElementColor(color);
  }
  UpdateSample();
}

// Expects exactly one of the bits 1, 2, 4 or 8. Other values change nothing, and neither does a
// category without a highlighter element.
void TxOptionsForm::SetStyleBit(int bit, bool on) {
  const int element = ElementOf(category_);
  if (element < 0) return;
  THighlightElement& e = elements_[static_cast<std::size_t>(element)];
  switch (bit) {
    case 1: e.Bold = on; break;
    case 2: e.Italic = on; break;
    case 4: e.Underline = on; break;
    case 8: e.Strikeout = on; break;
    default: return;
  }
  UpdateSample();
}

void TxOptionsForm::SetSampleFontName(const std::string& name) {
  // A blank name is ignored and the last usable one stays in force.
  if (Trim(name).empty()) return;
  fontName_ = name;
  UpdateSample();
}

void TxOptionsForm::SetSampleFontSize(const std::string& size) {
  std::int32_t value = 0;
  // Text that is not a number, zero or a negative number gives 10. "14" gives 14, while an emptied
  // box gives 10 until something is typed again.
  fontSize_ = TryReadInteger(Trim(size), value) && value > 0 ? value : 10;
  UpdateSample();
}

// Pushes the whole working state into the sample view. The default text serves as the base for
// palette and font, and the highlighter lays the other elements over it, so both must be given the
// same elements_.
void TxOptionsForm::UpdateSample() {
  sampleHighlighter_->SetElements(elements_);
  const THighlightElement& text = elements_[hkDefaultText];
  QPalette palette = sample_->palette();
  if (text.Background != -1) palette.setColor(QPalette::Base, ColorToQColor(text.Background));
  if (text.Foreground != -1) palette.setColor(QPalette::Text, ColorToQColor(text.Foreground));
  sample_->setPalette(palette);
  // A size of 0 or less can still come in through SetEditorSettings, and a font needs a positive
  // one.
  QFont font(ToQString(fontName_), fontSize_ > 0 ? fontSize_ : 10);
  font.setBold(text.Bold);
  font.setItalic(text.Italic);
  font.setUnderline(text.Underline);
  font.setStrikeOut(text.Strikeout);
  sample_->setFont(font);
  sample_->SetGutterColor(gutterColor_);
  sample_->SetGutterFontColor(gutterFontColor_);
  sample_->viewport()->update();
}

void TxOptionsForm::ClickSample(int line, int column) {
  const QTextBlock block = sample_->document()->findBlockByNumber(line);
  if (block.isValid()) {
    QTextCursor cursor(block);
    // The length of a block counts its separator, so length - 1 is the place after the last
    // character. For "</tag>" the length is 7 and the column is limited to 6.
    cursor.setPosition(block.position() + std::clamp(column, 0, block.length() - 1));
    sample_->setTextCursor(cursor);
  }
  // Takes the column as it was given, not the limited one, so a place past the end of the line
  // leaves the category alone.
  SelectCategory(SampleCategoryAt(line, column, category_));
}

bool TxOptionsForm::eventFilter(QObject* watched, QEvent* event) {
  if (sample_ && event->type() == QEvent::MouseButtonPress) {
    if (watched == sample_->Gutter()) {
      SelectCategory(ccGutter);
      // The press is used up here and the gutter does not see it.
      return true;
    }
    if (watched == sample_->viewport()) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      const QTextCursor cursor = sample_->cursorForPosition(at);
      int column = cursor.positionInBlock();
      // The caret lands on the nearer edge; the character clicked is left of it when the click was.
      if (column > 0 && sample_->cursorRect(cursor).left() > at.x()) --column;
      ClickSample(cursor.blockNumber(), column);
      // The view does not handle this press, which is why ClickSample sets the caret itself.
      return true;
    }
  }
  if (watched == types_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    QTreeWidgetItem* current = types_->currentItem();
    // Compares for Ctrl alone; with Shift or Alt added the key goes on to the list as usual.
    if (key->modifiers() == Qt::ControlModifier && current) {
      const int index = types_->indexOfTopLevelItem(current);
      switch (key->key()) {
        // Targets past either end are limited by MoveType. The key is used up even when the row
        // cannot move.
        case Qt::Key_Up: MoveType(index - 1); return true;
        case Qt::Key_Down: MoveType(index + 1); return true;
        case Qt::Key_Home: MoveType(0); return true;
        case Qt::Key_End: MoveType(types_->topLevelItemCount() - 1); return true;
        default: break;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// --- associations page ------------------------------------------------------------

void TxOptionsForm::AddAssociationRow(const std::string& extension, bool removable) {
  // Setting the check state raises itemChanged, which would count the new row as a change by the
  // user.
  showing_ = true;
  auto* row = new QTreeWidgetItem(associations_, {ToQString(extension), QString(), QString()});
  // The extension cannot be edited in place because the editable flag is left out; the user can
  // only select and check the row.
  row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  row->setCheckState(acExtension, Qt::Unchecked);
  row->setData(acExtension, kRemovableRole, removable);
  showing_ = false;
}

// Reads the present association of each row from the system and checks the rows whose open command
// is this program's. Check marks not yet applied are lost.
void TxOptionsForm::RefreshAssociations() {
  showing_ = true;
  const QMimeDatabase mime;
  for (int i = 0; i < associations_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = associations_->topLevelItem(i);
    const std::string ext = FromQString(row->text(acExtension));
    // Made anew for each row, so a failed lookup leaves blank texts and not those of the row
    // before.
    TFileAssociation association;
    try {
      association = GetFileAssociation(ext);
    } catch (const std::exception& e) {
      Ignored("file association", e);
    }
    row->setText(acDescription, ToQString(association.Description));
    row->setText(acCommand, ToQString(association.OpenCommand));
    // Matches by name alone, so no such file has to exist; an icon missing from the theme falls
    // back to the plain file icon.
    const QMimeType type = mime.mimeTypeForFile("file." + ToQString(ext), QMimeDatabase::MatchExtension);
    row->setIcon(acExtension, QIcon::fromTheme(type.iconName(), QFileIconProvider().icon(QFileIconProvider::File)));
    row->setCheckState(acExtension, association.OpenCommand == ownCommand_ ? Qt::Checked : Qt::Unchecked);
  }
  showing_ = false;
  UpdateAssociationButtons();
}

// showing_ is left down on purpose, so a mark that really changes passes through itemChanged and
// sets associationsChanged_. A row number out of range does nothing.
void TxOptionsForm::SetRegistrationMark(int row, bool marked) {
  if (QTreeWidgetItem* item = associations_->topLevelItem(row))
    item->setCheckState(acExtension, marked ? Qt::Checked : Qt::Unchecked);
}

void TxOptionsForm::MarkAllAssociations(bool marked) {
  for (int i = 0; i < associations_->topLevelItemCount(); ++i) SetRegistrationMark(i, marked);
}

// Adds a checked row for the extension; the system itself is not touched until the dialog is
// accepted. An invalid text is reported, while one already listed, whatever its case, is ignored
// without a message.
void TxOptionsForm::RegisterNewExtension(const std::string& extension) {
  const std::string text = Trim(extension);
  if (!IsValidExtension(text)) {
    ShowInformationMessage(Format("'%s' is not a valid file extension.", text));
    return;
  }
  const std::string ext = BareExtension(text);
  for (int i = 0; i < associations_->topLevelItemCount(); ++i)
    if (SameText(FromQString(associations_->topLevelItem(i)->text(acExtension)), ext)) return;
  AddAssociationRow(ext, true);
  // New rows are appended and this tree is not sorted, so the last row is the one just added.
  QTreeWidgetItem* row = associations_->topLevelItem(associations_->topLevelItemCount() - 1);
  // Shows what the association will be after OK, since nothing has been registered yet to read it
  // from.
  row->setText(acDescription, kProgId);
  row->setText(acCommand, ToQString(ownCommand_));
  row->setCheckState(acExtension, Qt::Checked);
  extraExtensions_.push_back(ext);
  associationsChanged_ = true;
  associations_->setCurrentItem(row);
}

void TxOptionsForm::RemoveRegisteredExtension() {
  QTreeWidgetItem* row = associations_->currentItem();
  // Works only on a removable row that is checked, the same condition UpdateAssociationButtons
  // uses to enable the button.
  if (!row || !row->data(acExtension, kRemovableRole).toBool() || row->checkState(acExtension) != Qt::Checked) return;
  const std::string ext = FromQString(row->text(acExtension));
  // The row is about to disappear, so ApplyAssociations could not find the extension by going
  // through the tree. It is remembered here instead.
  toUnregister_.push_back(ext);
  std::erase_if(extraExtensions_, [&](const std::string& e) { return SameText(e, ext); });
  // Deleting a tree item also takes it out of its tree.
  delete row;
  associationsChanged_ = true;
  UpdateAssociationButtons();
}

void TxOptionsForm::UpdateAssociationButtons() {
  // Guards against a call before the buttons of the page are made.
  if (!registerNew_) return;
  registerNew_->setEnabled(!newExtension_->text().trimmed().isEmpty());
  const QTreeWidgetItem* row = associations_->currentItem();
  removeRegistered_->setEnabled(row && row->data(acExtension, kRemovableRole).toBool() &&
                                row->checkState(acExtension) == Qt::Checked);
}

// Registers the checked rows first, gathering unchecked ones that still belong to this program,
// and then releases the gathered extensions with those removed by the user. Each extension has its
// own try block, so one refusal does not keep the others from being handled.
void TxOptionsForm::ApplyAssociations() {
  const std::string program = FromQString(QCoreApplication::applicationFilePath());
  bool registered = false, unregistered = false;
  for (int i = 0; i < associations_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = associations_->topLevelItem(i);
    const std::string ext = FromQString(row->text(acExtension));
    try {
      if (row->checkState(acExtension) == Qt::Checked) {
        RegisterFileAssociation(kProgId, "." + ext, program, false, 1);
        AddOpenWithEntry(ext, kApplicationKey);
        // Whether a row is ours is asked of the system again here and not taken from the command
        // text in the tree.
        registered = true;
      } else if (GetFileAssociation(ext).OpenCommand == ownCommand_) {
        toUnregister_.push_back(ext);
      }
    } catch (const std::exception& e) {
      Ignored("file association", e);
    }
  }
  for (const std::string& ext : toUnregister_) {
    try {
      // Another program's association stays as it is.
      if (GetFileAssociation(ext).OpenCommand == ownCommand_) ClearOpenCommand(ext, false);
      RemoveOpenWithEntry(ext, kApplicationKey);
      unregistered = true;
    } catch (const std::exception& e) {
      Ignored("file association", e);
    }
  }
  toUnregister_.clear();
  if (registered) NotifyAssociationsChanged();
  if (unregistered) NotifyAssociationsChanged();
}

// Called by the destructor, from which no exception may escape, so errors of the file end here in
// the log.
void TxOptionsForm::WriteExtraExtensions() {
  try {
    TIniFile ini(GetSettingsIniName());
    // Clearing the section first leaves no old keys behind when the list has become shorter. Two
    // extensions are then written as Ext1 and Ext2.
    ini.EraseSection(kExtensionsSection);
    for (std::size_t i = 0; i < extraExtensions_.size(); ++i)
      ini.WriteString(kExtensionsSection, "Ext" + std::to_string(i + 1), extraExtensions_[i]);
  } catch (const std::exception& e) {
    Ignored("extensions", e);
  }
}

// --- XML types page ---------------------------------------------------------------

QTreeWidgetItem* TxOptionsForm::NewTypeRow(const std::string& extension, const std::string& description,
                                           const std::string& encoding, bool locked) {
  auto* row = new QTreeWidgetItem(types_, {ToQString(extension), ToQString(description),
                                           ToQString(CharsetDisplayName(encoding)), locked ? "*" : ""});
  const int index = CharsetIndex(encoding);
  row->setData(tcEncoding, kCharsetRole, index < 0 ? QString() : QString::fromLatin1(AXsxEncodingMap[index].Name));
  return row;
}

// Ignores case and answers the first match, or -1.
int TxOptionsForm::TypeRowOf(const std::string& extension) const {
  for (int i = 0; i < types_->topLevelItemCount(); ++i)
    if (SameText(FromQString(types_->topLevelItem(i)->text(tcExtension)), extension)) return i;
  return -1;
}

// Fills the tree from the shared list of defined types. The locked rows stay where they are and
// are updated in place; the others are removed and added again in the order of the list.
void TxOptionsForm::FillTypes() {
  // Runs backwards so that taking a row out does not shift the ones still to be looked at.
  for (int i = types_->topLevelItemCount() - 1; i >= 0; --i)
    if (types_->topLevelItem(i)->text(tcLock) != "*") delete types_->takeTopLevelItem(i);
  const TDefinedExtensionList& list = GetDefinedExtensions();
  for (int i = 0; i < list.Count(); ++i) {
    const TDefinedExtension* type = list.Items(i);
    if (!IsValidExtension(type->Extension())) continue;
    // If the list names an extension twice, the second entry finds the row of the first and
    // overwrites it.
    const int at = TypeRowOf(type->Extension());
    QTreeWidgetItem* row = at >= 0 ? types_->topLevelItem(at) : NewTypeRow(type->Extension(), "", "", false);
    row->setText(tcExtension, ToQString(type->Extension()));
    row->setText(tcDescription, ToQString(type->Description()));
    row->setText(tcEncoding, ToQString(CharsetDisplayName(type->Encoding())));
    const int index = CharsetIndex(type->Encoding());
    row->setData(tcEncoding, kCharsetRole, index < 0 ? QString() : QString::fromLatin1(AXsxEncodingMap[index].Name));
  }
  UpdateTypeButtons();
}

// Makes the row current and copies it into the edit fields. An index of -1 gives no row: the
// fields keep their text and only the buttons are updated.
void TxOptionsForm::SelectType(int index) {
  QTreeWidgetItem* row = types_->topLevelItem(index);
  // Changing the current item calls this method again through the signal; the comparison stops it
  // there.
  if (row && types_->currentItem() != row) types_->setCurrentItem(row);
  if (row) {
    typeExtension_->setText(row->text(tcExtension));
    typeDescription_->setText(row->text(tcDescription));
    const int at = typeEncoding_->findText(row->text(tcEncoding));
    typeEncoding_->setCurrentIndex(at < 0 ? 0 : at);
  }
  UpdateTypeButtons();
}

void TxOptionsForm::AddType() {
  const std::string text = Trim(FromQString(typeExtension_->text()));
  if (!IsValidExtension(text)) {
    ShowInformationMessage(Format("'%s' is not a valid file extension.", text));
    return;
  }
  const std::string ext = BareExtension(text);
  // NewTypeRow does not look for duplicates, so the check has to come before it.
  if (TypeRowOf(ext) >= 0) {
    ShowInformationMessage(Format("Extension '%s' already exists.", ext));
    return;
  }
  const QString charset = typeEncoding_->currentIndex() <= 0 ? "None" : typeEncoding_->currentData().toString();
  QTreeWidgetItem* row = NewTypeRow(ext, FromQString(typeDescription_->text()), FromQString(charset), false);
  // Selecting the new row passes through SelectType and refills the fields, so the extension then
  // appears without blanks or a leading dot.
  types_->setCurrentItem(row);
  TypesChanged();
}

void TxOptionsForm::OverwriteType() {
  QTreeWidgetItem* row = types_->currentItem();
  if (!row) return;
  const std::string text = Trim(FromQString(typeExtension_->text()));
  if (!IsValidExtension(text)) {
    ShowInformationMessage(Format("'%s' is not a valid file extension.", text));
    return;
  }
  const std::string ext = BareExtension(text);
  // The row may keep its own extension, or change just its case; only a match in a different row
  // is refused.
  if (const int other = TypeRowOf(ext); other >= 0 && types_->topLevelItem(other) != row) {
    ShowInformationMessage(Format("Extension '%s' already exists.", ext));
    return;
  }
  const bool locked = row->text(tcLock) == "*";
  const std::string charset =
      typeEncoding_->currentIndex() <= 0 ? "" : FromQString(typeEncoding_->currentData().toString());
  // A locked row takes the new description and encoding but keeps its extension, whatever the
  // field says, and no message is shown.
  if (!locked) row->setText(tcExtension, ToQString(ext));
  row->setText(tcDescription, typeDescription_->text());
  row->setText(tcEncoding, ToQString(CharsetDisplayName(charset)));
  row->setData(tcEncoding, kCharsetRole, ToQString(charset));
  TypesChanged();
}

void TxOptionsForm::RemoveType() {
  QTreeWidgetItem* row = types_->currentItem();
  if (!row || row->text(tcLock) == "*" || SameText(FromQString(row->text(tcExtension)), "xml")) return;
  delete row;
  TypesChanged();
}

// Moves the current row to a position given in the present numbering. With five rows, a target of
// 7 becomes 4, and -1 becomes 0. A row already at its target returns early, so pressing Up on the
// first row does not mark the types as changed.
void TxOptionsForm::MoveType(int to) {
  QTreeWidgetItem* row = types_->currentItem();
  if (!row) return;
  const int from = types_->indexOfTopLevelItem(row);
  to = std::clamp(to, 0, types_->topLevelItemCount() - 1);
  if (to == from) return;
  types_->takeTopLevelItem(from);
  types_->insertTopLevelItem(to, row);
  // Taking the row out made another one current and put its values into the edit fields. Selecting
  // the moved row again brings back the right ones.
  types_->setCurrentItem(row);
  TypesChanged();
}

void TxOptionsForm::UpdateTypeButtons() {
  // Guards against a call before the buttons exist, as on the associations page.
  if (!addType_) return;
  QTreeWidgetItem* row = types_->currentItem();
  const int index = row ? types_->indexOfTopLevelItem(row) : -1;
  const bool canAdd = !typeExtension_->text().trimmed().isEmpty();
  addType_->setEnabled(canAdd);
  overwriteType_->setEnabled(canAdd && row);
  // The lock column alone decides whether a row can be removed by the button.
  removeType_->setEnabled(row && row->text(tcLock) != "*");
  typeUp_->setEnabled(row && index > 0);
  typeDown_->setEnabled(row && index < types_->topLevelItemCount() - 1);
}

// To be called after each edit of the type tree: without the mark, done would not save it. The
// buttons depend on the position and number of rows, so they are brought up to date as well.
void TxOptionsForm::TypesChanged() {
  typesChanged_ = true;
  UpdateTypeButtons();
}

// Replaces the shared list with the rows of the tree, in their order, and saves it to the settings
// file. Runs only on OK, so a cancelled dialog leaves the list as it was.
void TxOptionsForm::RebuildDefinedExtensions() {
  TDefinedExtensionList& list = GetDefinedExtensions();
  list.Clear();
  for (int i = 0; i < types_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = types_->topLevelItem(i);
    // Takes the charset name from the item's data; the visible text is a description and not the
    // name to be stored.
    const QString charset = row->data(tcEncoding, kCharsetRole).toString();
    list.Add(FromQString(row->text(tcExtension)), charset.isEmpty() ? "None" : FromQString(charset),
             FromQString(row->text(tcDescription)));
  }
  // The mark is set for the length of the save and taken back afterwards, when list and file
  // agree.
  list.SetModified(true);
  SaveDefinedExtensions(GetSettingsIniName());
  list.SetModified(false);
  // Set only when the list was really rebuilt, so that a reader of the flag can tell this from an
  // OK without changes to the types.
  extensionsChanged_ = true;
}

}  // namespace qx
