// The keywords whose parenthesised names are stores or switches, as the
// table language defines them.
#pragma once

#include <set>
#include <string_view>

namespace lint {

// Keywords that give a store a value.
inline const std::set<std::string_view> kStoreAssigning = {"store", "append", "incr", "decr", "add",
                                                           "sub",   "mul",    "div",  "mod"};
// Keywords that read a store.
inline const std::set<std::string_view> kStoreReading = {
    "cont",     "out", "outs", "ifeq", "ifneq", "ifgt", "ifngt", "iflt",  "ifnlt", "wrstore",
    "ifsubset", "len", "any",  "prec", "fol",   "wd",   "anyu",  "precu", "folu",  "wdu"};
// Keywords that set, clear or test a switch.
inline const std::set<std::string_view> kSwitchKeywords = {"set", "clear", "if", "ifn"};

} // namespace lint
