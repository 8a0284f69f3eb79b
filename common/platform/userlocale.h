#pragma once
// The user's language, from LC_ALL, LC_MESSAGES or LANG in that order.
#include <string>

namespace kelvor::platform {

// The language part of the locale, lower case: "ja" for "ja_JP.UTF-8";
// "" for C/POSIX or when nothing is set.
std::string userLanguage();

}  // namespace kelvor::platform
