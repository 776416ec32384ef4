#pragma once
// The studio's exception family, the one routine through which the object
// model raises its errors, and the application-wide busy counter.

#include <exception>
#include <string>
#include <type_traits>

#include "foundation/format.h"

namespace qx {

// Base of every exception of the studio: carries the message text.
class Exception : public std::exception {
public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  void SetMessage(std::string m) { message_ = std::move(m); }

private:
  std::string message_;
};

// A text that does not convert to a number ("'x' is not a valid integer value").
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// A file that cannot be opened for reading ("Cannot open file "%s". %s").
class EFileOpenError : public Exception {
public:
  using Exception::Exception;
};

// A file that cannot be created or written ("Cannot create file "%s". %s").
class EFileCreateError : public Exception {
public:
  using Exception::Exception;
};

// An index outside a list ("List index out of bounds (%d)").
class EListError : public Exception {
public:
  using Exception::Exception;
};

// The page designer's error message; whoever catches it shows the message
// unchanged. Declared here because the project utilities below it raise it.
class EQXDesignerErrorMessage : public Exception {
public:
  using Exception::Exception;
};

class EqxException : public Exception {
public:
  using Exception::Exception;
};
class EqxLoggedException : public EqxException {
public:
  using EqxException::EqxException;
};
// Recoverable errors reported to the user.
class EqxSafeException : public EqxLoggedException {
public:
  using EqxLoggedException::EqxLoggedException;
};
// Errors that end the current operation.
class EqxFatalException : public EqxLoggedException {
public:
  using EqxLoggedException::EqxLoggedException;
};
class EOMUserError : public EqxSafeException {
public:
  using EqxSafeException::EqxSafeException;
};
class EOMInternalError : public EqxFatalException {
public:
  using EqxFatalException::EqxFatalException;
};
// Shown unchanged by the application's handler, never logged.
class EOMErrorMessage : public EqxFatalException {
public:
  using EqxFatalException::EqxFatalException;
};

// A failed XSL step while a page is prepared for preview.
class EOMXSLError : public EqxSafeException {
public:
  EOMXSLError(const std::string& source, const std::string& processorMessage, int errorCode,
              const std::string& propertyName, const std::string& elementName);
  std::string ElementName;
  std::string PropertyName;
  int ErrorCode = 0;
  std::string Reason;
  std::string Detail;
};

// A well-formedness error of the 8-bit XML parser.
class ESAXError : public EqxSafeException {
public:
  ESAXError(const std::string& message, int errorCode, int line, int column)
      : EqxSafeException(message), ErrorCode(errorCode), Line(line), Column(column) {}
  int ErrorCode;
  int Line;
  int Column;
};

namespace detail {
void LogOMError(bool userError, const std::string& message);
}

// Logs the message (user errors at level 3, or at the log's highest level when
// that is 4 or more; internal errors at level 4 with "Internal error: ") and
// raises E. Only these two exact classes are logged.
template <class E>
[[noreturn]] void RaiseOMError(const std::string& message) {
  static_assert(std::is_base_of_v<Exception, E>);
  if constexpr (std::is_same_v<E, EOMUserError>)
    detail::LogOMError(true, message);
  else if constexpr (std::is_same_v<E, EOMInternalError>)
    detail::LogOMError(false, message);
  throw E(message);
}

template <class E, class... Args>
[[noreturn]] void RaiseOMErrorFmt(std::string_view fmt, const Args&... args) {
  RaiseOMError<E>(Format(fmt, args...));
}

// Busy counter: long commands hold it; other commands return at once while it is held.
void BeginBusy();
void EndBusy();  // never below 0
bool IsBusy();

class BusyGuard {
public:
  BusyGuard() { BeginBusy(); }
  ~BusyGuard() { EndBusy(); }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
};

}  // namespace qx
