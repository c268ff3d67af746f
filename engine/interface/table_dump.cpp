// disassembleTable(): the handle checked and claimed like an exported
// call's, then the listing of the compiled table it owns.
#include "interface/table_dump.h"

#include "interface/api_guard.h"
#include "interface/table_handle.h"
#include "table/handle_registry.h"
#include "table/table_listing.h"

namespace vel {

bool disassembleTable(TableHandle handle, std::string &text) {
  return guardedCall(0, [&] {
           if (!handle)
             return 0;
           HandleClaim claim(handle);
           if (!claim.granted())
             return 0;
           text = disassemble(handle->state);
           return 1;
         }) == 1;
}

} // namespace vel
