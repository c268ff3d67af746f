/* A host program built against an installed engine. */
#include <stdio.h>

#include <velora.h>

int main(void) {
  TableHandle handle = NULL;
  /* A null name is refused; the call links and runs. */
  return VelLoadTable(NULL, &handle) == -1 && handle == NULL ? 0 : 1;
}
