#pragma once
// Text forms of exceptions for error logs: the dynamic type's readable name and the message.

#include <exception>
#include <string>

namespace ZuvoEngine {

// "std::runtime_error: message".
std::string ExceptionText(const std::exception& e);

}  // namespace ZuvoEngine
