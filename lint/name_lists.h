// The store and switch names a table's text uses, for a debugger that
// shows their values and must tell a name the table has from one it has
// not. Entry point: nameLists().
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace lint {

struct NameLists {
  std::set<std::string> stores; // exact spelling, as the table writes them
  std::set<std::string> switches;
};

// The names that the store and switch keywords of a text table carry; a
// byte-form table gives none.
NameLists nameLists(std::string_view tableText);

} // namespace lint
