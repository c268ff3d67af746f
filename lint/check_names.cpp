// Names that are used one way only: a store read but never stored into, a
// switch tested but never set, a group that nothing makes active, a define
// that nothing calls.
#include "checks.h"
#include "name_keywords.h"

#include <map>
#include <set>
#include <string_view>

namespace lint {
namespace {

bool isIn(const std::set<std::string_view> &keywords, const Token &token) {
  return token.kind == TokenKind::Keyword && keywords.count(token.keyword) > 0;
}

// The commands that give a store named after the date, the time or the
// version its own value when they read it.
const std::set<std::string_view> kPredefinedReaders = {"out",  "outs",  "wrstore", "ifeq", "ifneq",
                                                       "ifgt", "ifngt", "iflt",    "ifnlt"};
const std::set<std::string_view> kGroupActivating = {"use", "incl"};

bool hasPredefinedName(std::string_view name) {
  for (std::string_view prefix :
       {"velcurrentdate", "velcurrenttime", "velversionmajor", "velversionminor"})
    if (name.compare(0, prefix.size(), prefix) == 0)
      return true;
  return false;
}

// Calls `visit` with every token of the table and the names it carries.
template <typename Visit> void forEachKeyword(const TableModel &model, Visit visit) {
  for (const Entry &entry : model.entries) {
    for (const Token &token : entry.search)
      if (token.kind == TokenKind::Keyword)
        visit(token);
    for (const Token &token : entry.replacement)
      if (token.kind == TokenKind::Keyword)
        visit(token);
  }
}

// Per name, the first token that reads it, and whether any token gives
// it a value.
struct NameUse {
  std::map<std::string_view, const Token *> firstRead;
  std::vector<std::string_view> order; // names in the order first read
  std::set<std::string_view> assigned;
  std::set<std::string_view> predefined;

  void read(std::string_view name, const Token &token) {
    if (firstRead.emplace(name, &token).second)
      order.push_back(name);
  }
};

void checkStores(const TableModel &model, Warnings &warnings) {
  NameUse use;
  forEachKeyword(model, [&](const Token &token) {
    for (std::string_view name : token.names) {
      if (isIn(kStoreAssigning, token))
        use.assigned.insert(name);
      if (!isIn(kStoreReading, token))
        continue;
      use.read(name, token);
      if (isIn(kPredefinedReaders, token) && hasPredefinedName(name))
        use.predefined.insert(name);
    }
  });
  for (std::string_view name : use.order)
    if (!use.assigned.count(name) && !use.predefined.count(name))
      warnAt(warnings, *use.firstRead[name],
             "store " + std::string(name) + " is read but never stored into: it is always empty");
}

void checkSwitches(const TableModel &model, Warnings &warnings) {
  NameUse use;
  forEachKeyword(model, [&](const Token &token) {
    for (std::string_view name : token.names) {
      if (isKeyword(token, "set"))
        use.assigned.insert(name);
      else if (isKeyword(token, "if") || isKeyword(token, "ifn"))
        use.read(name, token);
    }
  });
  for (std::string_view name : use.order)
    if (!use.assigned.count(name))
      warnAt(warnings, *use.firstRead[name],
             "switch " + std::string(name) + " is tested but never set: it is always off");
}

void checkGroups(const TableModel &model, Warnings &warnings) {
  std::set<std::string_view> activated;
  forEachKeyword(model, [&](const Token &token) {
    if (isIn(kGroupActivating, token))
      activated.insert(token.names.begin(), token.names.end());
  });
  std::set<std::string_view> withChanges, reported;
  for (const Entry &entry : model.entries)
    if (entry.kind == EntryKind::Change)
      withChanges.insert(entry.group);
  // Without changes before the first header, processing starts with the
  // first group written.
  if (!model.changesBeforeFirstHeader && !model.headers.empty())
    activated.insert(model.headers.front().name);
  for (const GroupHeader &header : model.headers) {
    if (activated.count(header.name) || !withChanges.count(header.name) ||
        !reported.insert(header.name).second)
      continue;
    warnings.push_back({header.line, header.column + 1,
                        "group " + std::string(header.name) +
                            " is never made active: no use or incl names it, and processing "
                            "does not start with it"});
  }
}

void checkDefines(const TableModel &model, Warnings &warnings) {
  std::set<std::string_view> called;
  forEachKeyword(model, [&](const Token &token) {
    if (isKeyword(token, "do"))
      called.insert(token.names.begin(), token.names.end());
  });
  for (const Entry &entry : model.entries) {
    if (entry.kind != EntryKind::Define || entry.search.front().names.empty())
      continue;
    const std::string name(entry.search.front().names.front());
    if (!called.count(name))
      warnAt(warnings, entry.search.front(),
             "define " + name + " is never called: no do(" + name + ") names it");
  }
}

} // namespace

bool storeIsAssigned(const TableModel &model, std::string_view name) {
  bool assigned = false;
  forEachKeyword(model, [&](const Token &token) {
    if (isIn(kStoreAssigning, token))
      for (std::string_view assignedName : token.names)
        assigned = assigned || assignedName == name;
  });
  return assigned;
}

void checkNames(const TableModel &model, Warnings &warnings) {
  checkStores(model, warnings);
  checkSwitches(model, warnings);
  checkGroups(model, warnings);
  checkDefines(model, warnings);
}

} // namespace lint
