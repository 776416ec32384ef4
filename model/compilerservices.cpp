#include "model/compilerservices.h"

#include "foundation/exceptions.h"

namespace qx {

std::string TCompilerServices::ExpandTemplateText(TVarPool&, const std::string& text, TProperty*) {
  return text;
}

std::string TCompilerServices::EvaluateExpression(const std::string& expression, T_SymbolResolver&) {
  throw EqxException(Format("No expression evaluator for \"%s\".", expression));
}

std::string TCompilerServices::CompileFileValue(const std::string&, const std::string& value, TProperty*) {
  return value;
}

std::string TCompilerServices::GetGraphicTextImageName(TProperty*, int, const std::string&) {
  return {};
}

std::string TCompilerServices::GetGraphicTextImageFile(TProperty*, int, const std::string&) {
  return {};
}

std::string TCompilerServices::GetImageThumbnailName(TProperty*) {
  return {};
}

int TCompilerServices::NextXvValue() {
  return ++xv_;
}

namespace {

struct CompilerState {
  std::unique_ptr<TCompilerServices> services = std::make_unique<TCompilerServices>();
  TProperty* currentProperty = nullptr;
};

CompilerState& State() {
  static CompilerState s;
  return s;
}

}  // namespace

TCompilerServices& CompilerServices() {
  return *State().services;
}

std::unique_ptr<TCompilerServices> SetCompilerServices(std::unique_ptr<TCompilerServices> services) {
  if (!services) services = std::make_unique<TCompilerServices>();
  std::swap(State().services, services);
  return services;
}

TProperty* CurrentProperty() {
  return State().currentProperty;
}

void SetCurrentProperty(TProperty* property) {
  State().currentProperty = property;
}

}  // namespace qx
