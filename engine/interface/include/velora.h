/* velora.h - the C interface of the Velora change-table engine.
 *
 * A host loads a change table into a handle, runs input through it in one
 * of four ways (one buffer, pushed buffers, a pull loop with an input
 * filter, a push loop with an output filter) or over whole files, and may
 * follow a run through debug callbacks and query calls. Every call returns
 * a signed 32-bit result; failures are reported by message number to the
 * handle's error callback or, without one, through the message box hook.
 */
#ifndef VELORA_H
#define VELORA_H

#include <stdint.h>

#if defined(VELORA_BUILDING_LIBRARY) && defined(__GNUC__)
#define VEL_API __attribute__((visibility("default")))
#else
#define VEL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A loaded table. Null means no handle. */
typedef struct VelTable *TableHandle;

typedef intptr_t (*VelErrorCallback)(uint16_t message, uint16_t extra, intptr_t argument,
                                     int32_t *data);
typedef int32_t (*VelCompileErrorCallback)(const char *message, int32_t line, int32_t column,
                                           const char *messageAgain);
typedef int32_t (*VelInputFilter)(char *buffer, int32_t size, int32_t *data);
typedef int32_t (*VelOutputFilter)(char *buffer, int32_t length, int32_t *data);
typedef int32_t (*VelDebugCallback)(TableHandle handle, int32_t line);

/* Loading and lifetime */
VEL_API int32_t VelLoadTable(const char *tableFileName, TableHandle *handle);
VEL_API int32_t VelLoadTableFromBuffer(const char *tableText, TableHandle *handle);
VEL_API int32_t VelLoadTableFromBufferWithErrorCallback(const char *tableText, TableHandle *handle,
                                                        VelCompileErrorCallback callback);
VEL_API int32_t VelReinitializeTable(TableHandle handle);
VEL_API int32_t VelUnloadTable(TableHandle handle);
VEL_API int32_t VelSetErrorCallBack(TableHandle handle, VelErrorCallback callback);
VEL_API int32_t VelSetUTF8Encoding(TableHandle handle, uint8_t flag);

/* Processing */
VEL_API int32_t VelSetUpInputFilter(TableHandle handle, VelInputFilter filter, int32_t data);
VEL_API int32_t VelSetUpOutputFilter(TableHandle handle, VelOutputFilter filter, int32_t data);
VEL_API int32_t VelProcessBuffer(TableHandle handle, const char *input, int32_t inputLength,
                                 char *output, int32_t *outputLength);
VEL_API int32_t VelMultiProcessBuffer(TableHandle handle, const char *input, int32_t inputLength,
                                      int32_t lastInput, char *output, int32_t *outputLength);
VEL_API int32_t VelGetBuffer(TableHandle handle, char *output, int32_t *outputLength);
VEL_API int32_t VelPutBuffer(TableHandle handle, const char *input, int32_t inputLength,
                             int32_t lastInput);
VEL_API int32_t VelFlush(TableHandle handle);
VEL_API int32_t VelProcessFile(TableHandle handle, const char *inputFile, const char *outputFile,
                               int32_t append);

/* Following a run */
VEL_API int32_t VelSetDebugCallbacks(TableHandle handle, VelDebugCallback matchCallback,
                                     VelDebugCallback lineCallback);
/* Called with the handle and the current table line after every `interval`
 * units of work (0 or less: 65,536); a 0 result stops the processing call,
 * which returns -1. A null callback removes it. */
VEL_API int32_t VelSetProgressCallback(TableHandle handle, VelDebugCallback callback,
                                       int32_t interval);
VEL_API int32_t VelQueryStore(TableHandle handle, const char *name, char *buffer, uint32_t size);
VEL_API int32_t VelQuerySwitch(TableHandle handle, const char *name);
VEL_API int32_t VelQueryInput(TableHandle handle, char *buffer, int32_t size);
VEL_API int32_t VelQueryOutput(TableHandle handle, char *buffer, uint32_t size);
VEL_API int32_t VelGetActiveGroups(TableHandle handle, char *buffer, uint32_t size);
VEL_API int32_t VelGetActiveStore(TableHandle handle, char *buffer, uint32_t size);

/* Host hooks, process-wide, set once at start-up. */
enum { VEL_MB_OK = 0, VEL_MB_OKCANCEL = 1, VEL_MB_ICONERROR = 0x10, VEL_MB_ICONINFORMATION = 0x40 };
enum { VEL_IDOK = 1, VEL_IDCANCEL = 2 };
typedef int32_t (*VelMessageBoxHandler)(const char *text, const char *caption, int32_t style);
typedef void (*VelMessagePump)(void);
/* Null restores the default, which writes "caption: text" to standard
 * error and answers OK without waiting. */
VEL_API void VelSetMessageBoxHandler(VelMessageBoxHandler handler);
/* Called while a file is processed so that a host's windows stay live. */
VEL_API void VelSetMessagePump(VelMessagePump pump);

#ifdef __cplusplus
}
#endif

#endif /* VELORA_H */
