/* Compiled as C: proves velora.h is plain C and that every exported
 * function links. Each call is made with a null handle or null arguments,
 * which the engine must refuse without crashing. */
#include <stdio.h>
#include <string.h>

#include "velora.h"

/* Answers OK at once and shows nothing, so a message raised by one of the calls below does not
   wait for a user. */
static int32_t answerOk(const char *text, const char *caption, int32_t style) {
  (void)text;
  (void)caption;
  (void)style;
  return VEL_IDOK;
}

static void pump(void) {}

int main(void) {
  TableHandle handle = NULL;
  char buffer[16];
  int32_t length = (int32_t)sizeof buffer;
  int failures = 0;

  /* Both handlers are set before the first call that may raise a message. */
  VelSetMessageBoxHandler(answerOk);
  VelSetMessagePump(pump);

  /* Each comparison is 1 when the call returns something other than -1, so failures counts the
     calls that did not refuse. */
  failures += VelLoadTable(NULL, &handle) != -1;
  failures += VelLoadTableFromBuffer("", NULL) != -1;
  failures += VelLoadTableFromBufferWithErrorCallback("", NULL, NULL) != -1;
  failures += VelReinitializeTable(NULL) != -1;
  failures += VelUnloadTable(NULL) != -1;
  failures += VelSetErrorCallBack(NULL, NULL) != -1;
  failures += VelSetUTF8Encoding(NULL, 1) != -1;
  failures += VelSetUpInputFilter(NULL, NULL, 0) != -1;
  failures += VelSetUpOutputFilter(NULL, NULL, 0) != -1;
  /* The other arguments are usable and length holds 16, the size of buffer, so only the null
     handle gives cause to refuse. */
  failures += VelProcessBuffer(NULL, "a", 1, buffer, &length) != -1;
  failures += VelMultiProcessBuffer(NULL, "a", 1, 1, buffer, &length) != -1;
  failures += VelGetBuffer(NULL, buffer, &length) != -1;
  failures += VelPutBuffer(NULL, "a", 1, 1) != -1;
  failures += VelFlush(NULL) != -1;
  failures += VelProcessFile(NULL, "in", "out", 0) != -1;
  failures += VelSetDebugCallbacks(NULL, NULL, NULL) != -1;
  failures += VelSetProgressCallback(NULL, NULL, 0) != -1;
  (void)VelQueryStore(NULL, "x", buffer, sizeof buffer);
  (void)VelQuerySwitch(NULL, "x");
  (void)VelQueryInput(NULL, buffer, 4);
  (void)VelQueryOutput(NULL, buffer, 4);
  (void)VelGetActiveGroups(NULL, buffer, sizeof buffer);
  (void)VelGetActiveStore(NULL, buffer, sizeof buffer);
  /* The query calls above are cast to void and not counted: they only have to link and return.
     Passing null here exercises the setters with a null function too. */
  VelSetMessageBoxHandler(NULL);
  VelSetMessagePump(NULL);

  if (failures) {
    printf("%d calls did not refuse null arguments\n", failures);
    return 1;
  }
  return 0;
}
