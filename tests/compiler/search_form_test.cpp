// The search forms made at load: which search sides get one, and its
// steps. A side the form takes wrongly (a run of prec that tests several
// cells, a u form that tests characters) would be matched as one-cell
// tests, so the cases name every command the classifier must refuse.
#include <gtest/gtest.h>

#include <string>

#include "compile_fixture.h"
#include "table/search_form.h"

namespace vel::test {
namespace {

// The steps of the first character-led change's form in a short
// notation: c for a cell, p, f and w for the tests, e for the end; "none"
// without a form.
std::string formOf(const std::string &searchSide) {
  LoadedTable t("begin > store(s) 'a' store(t) 'b' endstore\n" + searchSide + " > 'x'\n");
  EXPECT_GE(t.result, 0) << t.messages();
  const EngineState &s = t.state();
  for (int32_t change : s.changeList) {
    if (s.code[static_cast<size_t>(change)] < 0)
      continue;
    const SearchStep *step = s.candidates.forms().stepsOf(change);
    if (!step)
      return "none";
    std::string text;
    for (;; ++step) {
      text += "pfwce"[static_cast<int>(step->kind)];
      if (step->kind == StepKind::End)
        return text;
    }
  }
  return "no character-led change";
}

TEST(SearchForms, TakeOneCellTestsAndRefuseEverythingElse) {
  const struct {
    const char *searchSide;
    const char *form;
  } cases[] = {
      {"'q'", "e"},
      {"'q' 'r' 's'", "cce"},
      {"'q' prec(s)", "pe"},
      {"'q' fol(s) 'r'", "fce"},
      {"'q' 'r' wd(s)", "cwe"},
      {"'q' wd(s) wd(t)", "wwe"},
      {"'q' fol(s) prec(t)", "fpe"},
      {"'q' prec(s) fol(t)", "pfe"},
      // Runs test several cells; the u forms and the others are not tests
      // of one cell.
      {"'q' prec(s) prec(t)", "none"},
      {"'q' prec(s) precu(t)", "none"},
      {"'q' fol(s) fol(t)", "none"},
      {"'q' precu(s)", "none"},
      {"'q' folu(s)", "none"},
      {"'q' wdu(s)", "none"},
      {"'q' any(s)", "none"},
      {"'q' cont(s)", "none"},
      {"'q' endfile", "none"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(formOf(c.searchSide), c.form) << c.searchSide;
}

} // namespace
} // namespace vel::test
