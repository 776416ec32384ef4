#pragma once
// What the model reads of the page compiler: the template and expression
// languages and the state of the page being compiled. The compiler installs
// its implementation; the defaults below answer as if nothing compiles and
// there is no compiler (texts stay as written, expressions cannot be
// evaluated).

#include <memory>
#include <string>

namespace qx {

class TProperty;
class TVarPool;
class T_SymbolResolver;

class TCompilerServices {
public:
  virtual ~TCompilerServices() = default;

  // --- languages ---
  // Expands the "%" template language and the "<cti:" definitions of Text over
  // Pool, with Property as the pool's context property for the time of it.
  // Template errors are logged, not raised. Default: Text unchanged.
  virtual std::string ExpandTemplateText(TVarPool& pool, const std::string& text, TProperty* property);
  // Parses Expression and evaluates it to a text against Resolver; a parse or
  // evaluation error raises. Default: raises EqxException, since there is no
  // evaluator.
  virtual std::string EvaluateExpression(const std::string& expression, T_SymbolResolver& resolver);

  // --- the page being compiled ---
  // The node being compiled: a property or a page; none outside compiling.
  virtual TProperty* CompilingNode() const { return nullptr; }
  // The first node from the one being compiled up its owners whose
  // "repeat.foreach" is not empty.
  virtual TProperty* FindRepeatNode() const { return nullptr; }
  // Top of the component-instance stack ("component:instance"); empty when empty.
  virtual std::string ComponentInstanceTop() const { return {}; }
  virtual std::string FormNameTop() const { return {}; }
  // The page's "srcprefix" property.
  virtual std::string SourcePrefix() const { return {}; }
  virtual bool CompilesStaticHtml() const { return false; }
  // From the page's output path to the application root, "/" separated; empty
  // unless the page compiles to static HTML.
  virtual std::string StaticHtmlRootPath() const { return {}; }
  // Path expressed relative to the output path of the page being compiled
  // (after making it site-relative); a path holding "://" stays. Default: unchanged.
  virtual std::string MakePageRelativePath(const std::string& path) const { return path; }
  virtual std::string PageInfo() const { return {}; }
  virtual std::string PageName() const { return {}; }
  virtual std::string Language() const { return {}; }
  virtual std::string Charset() const { return {}; }
  // A data-source page or a page with confpage "true".
  virtual bool IsConfigPage() const { return false; }
  // The page's path, relative, with backslashes.
  virtual std::string PagePath() const { return {}; }
  // The next value of the page's "xv" counter.
  virtual int NextXvValue();
  // Top of the block sequence stack as decimal text; empty when the stack is empty.
  virtual std::string BlockSequenceTop() const { return {}; }
  // Separators of the compile locale.
  virtual char DecimalSeparator() const { return '.'; }
  virtual char GroupingSeparator() const { return ','; }
  // "/" when the page writes empty elements closed ("<br/>"), else empty.
  virtual std::string EmptyElementClose() const { return {}; }

  // --- file values and generated images ---
  // The path that the generated page uses for a file-valued property value,
  // referred from the property PropertyName found from Node (":" + path: that
  // path itself; "*": Node's element). Default: Value unchanged.
  virtual std::string CompileFileValue(const std::string& propertyName, const std::string& value, TProperty* node);
  // Format 0 gif, 1 png, 2 jpg; PropertyName blank means the element itself.
  // Empty unless Element is a graphic text.
  virtual std::string GetGraphicTextImageName(TProperty* element, int format, const std::string& propertyName);
  virtual std::string GetGraphicTextImageFile(TProperty* element, int format, const std::string& propertyName);
  // Empty unless Element is an image that shows a thumbnail.
  virtual std::string GetImageThumbnailName(TProperty* element);
  // While on, file values of a build get the publish prefix in front.
  virtual bool PublishPrefixMode() const { return false; }
  virtual std::string PublishPrefix() const { return {}; }

private:
  int xv_ = 0;
};

// The installed services; the defaults until the compiler installs its own.
TCompilerServices& CompilerServices();
// Installs Services (none: the defaults again) and answers the previous ones.
std::unique_ptr<TCompilerServices> SetCompilerServices(std::unique_ptr<TCompilerServices> services);

// The property against which element symbols are resolved when no other
// context is given. The compiler, the build and the inspector set it around
// their work and put the previous one back; none when not set.
TProperty* CurrentProperty();
void SetCurrentProperty(TProperty* property);

}  // namespace qx
