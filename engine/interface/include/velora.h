/* velora.h - the C interface of the Velora change-table engine.
 *
 * A host loads a change table into a handle, runs input through it in one
 * of four ways (one buffer, pushed buffers, a pull loop with an input
 * filter, a push loop with an output filter) or over whole files, and may
 * follow a run through debug callbacks and query calls. Every call returns
 * a signed 32-bit result; failures are reported by message number to the
 * handle's error callback or, without one, through the message box hook.
 *
 * Calling order: load; optionally set callbacks; process; after a result
 * of 1 (completed) VelReinitializeTable before processing again; unload.
 * The full reference is docs/api.md (also velora(3)); the table language
 * is described in docs/language.md.
 *
 * Handles: every call that takes a handle, except the queries, refuses
 * with -1 a pointer that is not a loaded table (message 142: never loaded,
 * or already unloaded; it is not read) and a handle in use, that is, one
 * for which a call is still in progress (message 141). So from inside a
 * callback a host may call anything: the queries, and calls on other
 * tables, which work as outside and leave the call in progress as it was;
 * a call on a table in use (such as unloading the table whose callback
 * runs) is refused, and the host makes it after the call has returned.
 *
 * Threads: each thread has its own current handle, so different handles
 * may be used on different threads at once; a call on a handle in use on
 * another thread is refused (141). Callbacks run on the calling thread.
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

/* Error callback (VelSetErrorCallBack): gets every message reported while
 * the handle is in use, as its number (see docs/api.md), 0, the message's
 * argument (a text pointer, a number, or the address of a record of texts,
 * by the message) and the address of the handle's own data word, 0 after
 * the load. The result is not used; processing goes on. */
typedef intptr_t (*VelErrorCallback)(uint16_t message, uint16_t extra, intptr_t argument,
                                     int32_t *data);
/* Compile-error callback: one call per compile error with its text, the
 * table line (from 1), the column (from 0) and the text again. The result
 * is not used. It may call any function. */
typedef int32_t (*VelCompileErrorCallback)(const char *message, int32_t line, int32_t column,
                                           const char *messageAgain);
/* Input filter (VelSetUpInputFilter): places up to `size` (1024) bytes of
 * input in `buffer` and returns their number, or 0 or -1 at the end of the
 * input. `data` points at the handle's filter data word. */
typedef int32_t (*VelInputFilter)(char *buffer, int32_t size, int32_t *data);
/* Output filter (VelSetUpOutputFilter): receives `length` bytes of output
 * (a full 1024-byte block, or the rest at the end of the input). Returns 0
 * for success. */
typedef int32_t (*VelOutputFilter)(char *buffer, int32_t length, int32_t *data);
/* Debug and progress callback: gets the handle being processed and a
 * table line counted from 1; returns nonzero to go on, 0 to stop the run
 * (the processing call then returns -1). */
typedef int32_t (*VelDebugCallback)(TableHandle handle, int32_t line);

/* Loading and lifetime */

/* Compiles a table file (a name without an extension is also tried with
 * .VLT and .vlt) into a new handle stored in *handle. Returns 0, or 1 when
 * the table is binary; -2 when it has errors or was not found, -1 on any
 * other failure, with *handle null. Compile errors are message 53. */
VEL_API int32_t VelLoadTable(const char *tableFileName, TableHandle *handle);
/* As VelLoadTable, from a NUL-terminated text; the engine keeps its own
 * copy, so the text may be freed as soon as the call returns. */
VEL_API int32_t VelLoadTableFromBuffer(const char *tableText, TableHandle *handle);
/* As VelLoadTableFromBuffer, passing each compile error to `callback`
 * instead of reporting message 53. */
VEL_API int32_t VelLoadTableFromBufferWithErrorCallback(const char *tableText, TableHandle *handle,
                                                        VelCompileErrorCallback callback);
/* Resets the handle for a new run and keeps the compiled table: stores and
 * switches empty, group 1 active, waiting output dropped. 0, or -1 (71 null
 * handle; 72 the handle had a fatal error: unload and load it again). */
VEL_API int32_t VelReinitializeTable(TableHandle handle);
/* Frees the handle and all it holds; it must not be used again. 0, or -1
 * (73 null handle, 142 not a loaded table, such as one already unloaded,
 * 141 in use, such as from inside its own callbacks). */
VEL_API int32_t VelUnloadTable(TableHandle handle);
/* Sets the handle's error callback; null removes it, and messages go to
 * the message box hook again. 0, or -1 (76 null handle). */
VEL_API int32_t VelSetErrorCallBack(TableHandle handle, VelErrorCallback callback);
/* UTF-8 mode on (nonzero) or off, as utf8 in the begin section. 0, or -1
 * (138 null handle). */
VEL_API int32_t VelSetUTF8Encoding(TableHandle handle, uint8_t flag);

/* Processing. Output goes into buffers of fixed size; what does not fit
 * is kept and delivered first at the next call. */

/* Installs the input filter VelGetBuffer reads from; `data` is the initial
 * value of its data word. 0, or -1 (77 null handle, 100 null filter). */
VEL_API int32_t VelSetUpInputFilter(TableHandle handle, VelInputFilter filter, int32_t data);
/* Installs the output filter VelPutBuffer and VelFlush deliver to. 0, or
 * -1 (87 null handle). A null filter makes VelPutBuffer fail (86). */
VEL_API int32_t VelSetUpOutputFilter(TableHandle handle, VelOutputFilter filter, int32_t data);
/* One complete input into one output buffer. *outputLength: the buffer's
 * size on entry, the bytes written on return. Each call starts a new run.
 * 0, or -1 with *outputLength 0 (83: the output buffer is too small). */
VEL_API int32_t VelProcessBuffer(TableHandle handle, const char *input, int32_t inputLength,
                                 char *output, int32_t *outputLength);
/* The next piece of input, `lastInput` nonzero for the last one; the output
 * that is ready goes into `output` (*outputLength in and out). 0 input
 * taken, give more; 2 last input taken, output waiting: call again with no
 * input and lastInput set; 1 completed; -1 failure. */
VEL_API int32_t VelMultiProcessBuffer(TableHandle handle, const char *input, int32_t inputLength,
                                      int32_t lastInput, char *output, int32_t *outputLength);
/* Fills `output` (*outputLength in and out), reading input through the
 * input filter. 0 the buffer is full, call again; 1 completed, the rest of
 * the output (possibly none) is in the buffer; -1 failure (85 no input
 * filter, 112 called again after completion). */
VEL_API int32_t VelGetBuffer(TableHandle handle, char *output, int32_t *outputLength);
/* The next piece of input, `lastInput` (low byte) nonzero for the last;
 * output goes to the output filter in 1024-byte blocks, the rest after the
 * last input. 0, or -1 (86 no output filter, 92 the filter failed on the
 * last block). */
VEL_API int32_t VelPutBuffer(TableHandle handle, const char *input, int32_t inputLength,
                             int32_t lastInput);
/* Ends the input: VelPutBuffer(handle, NULL, 0, 1). */
VEL_API int32_t VelFlush(TableHandle handle);
/* A whole input file into an output file (appended to when `append` is
 * nonzero). Text-mode output has CR LF line ends when the input's first
 * line end is CR LF. Leaves the handle completed: reinitialise before the
 * next run. 0, or -1 (21 same file, 129/130 a file cannot be opened, 131 a
 * failure while processing, after which the handle must be reloaded). */
VEL_API int32_t VelProcessFile(TableHandle handle, const char *inputFile, const char *outputFile,
                               int32_t append);

/* Following a run */

/* Sets the match callback (called before each replacement, with the table
 * line of the change) and the line callback (called when execution reaches
 * another table line); either may be null. 0, or -1 (76 null handle). */
VEL_API int32_t VelSetDebugCallbacks(TableHandle handle, VelDebugCallback matchCallback,
                                     VelDebugCallback lineCallback);
/* Called with the handle and the table line being executed (or, between
 * replacements, the line of the last match) after every `interval`
 * units of work (0 or less: 65,536); a 0 result stops the processing call,
 * which returns -1. A null callback removes it. 0, or -1 (76 null
 * handle). */
VEL_API int32_t VelSetProgressCallback(TableHandle handle, VelDebugCallback callback,
                                       int32_t interval);
/* The query calls read the table being processed (inside a callback) or
 * the one used last on this thread; the handle argument is not used.
 *
 * VelQueryStore: the contents of a store (exact name) within `size` bytes
 * with the terminator. The length placed; 0 for an unknown name; -1 when
 * the contents did not fit. */
VEL_API int32_t VelQueryStore(TableHandle handle, const char *name, char *buffer, uint32_t size);
/* 1 when the switch is set; 0 when clear or not a switch name. */
VEL_API int32_t VelQuerySwitch(TableHandle handle, const char *name);
/* The matched text and the input ahead: at most `size` bytes and a
 * terminator (the buffer holds size + 1). Returns the bytes of the
 * matched text. */
VEL_API int32_t VelQueryInput(TableHandle handle, char *buffer, int32_t size);
/* The newest `size` bytes of output not yet passed on, and a terminator
 * (the buffer holds size + 1). Returns the length placed. */
VEL_API int32_t VelQueryOutput(TableHandle handle, char *buffer, uint32_t size);
/* The active group names in search order, each followed by a space, or
 * "begin statement" before the begin section has run; within `size` bytes
 * with the terminator. The length, or -1 when a name did not fit. */
VEL_API int32_t VelGetActiveGroups(TableHandle handle, char *buffer, uint32_t size);
/* The store being stored into, or "none"; within `size` bytes with the
 * terminator. The length placed. */
VEL_API int32_t VelGetActiveStore(TableHandle handle, char *buffer, uint32_t size);

/* Host hooks, process-wide, set once at start-up. */
enum { VEL_MB_OK = 0, VEL_MB_OKCANCEL = 1, VEL_MB_ICONERROR = 0x10, VEL_MB_ICONINFORMATION = 0x40 };
enum { VEL_IDOK = 1, VEL_IDCANCEL = 2 };
typedef int32_t (*VelMessageBoxHandler)(const char *text, const char *caption, int32_t style);
typedef void (*VelMessagePump)(void);
/* Shows messages of handles without an error callback: the text, the
 * caption ("VEL - Velora") and a style of the VEL_MB_ values; returns
 * VEL_IDOK, or VEL_IDCANCEL to stop the call in progress. Null restores
 * the default, which writes "caption: text" to standard error and answers
 * OK without waiting. */
VEL_API void VelSetMessageBoxHandler(VelMessageBoxHandler handler);
/* Called while a file is processed so that a host's windows stay live.
 * Null removes it. */
VEL_API void VelSetMessagePump(VelMessagePump pump);

#ifdef __cplusplus
}
#endif

#endif /* VELORA_H */
