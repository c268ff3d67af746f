// The texts of --help and --version. The manual page velora.1 says the
// same in more words; a test keeps the two in step.
#pragma once

namespace cli {

extern const char kHelpText[];
extern const char kVersionText[];

} // namespace cli
