// The sizes of the engine state's fixed arrays and buffers, which its
// parts (compiled table, run state, host hooks, caches) share.
#pragma once

#include <cstdint>

namespace vel {

constexpr int kSwitchCount = 1001;
constexpr int kStoreSlots = 1002;
constexpr int kDefineSlots = 1001;
constexpr int kGroupSlots = 1001;
constexpr int kMaxActiveGroups = 25;
constexpr int kStoreStackSize = 10;
constexpr int kDoStackSize = 10;
constexpr int kTableNameRoom = 861; // 860 characters and the terminator
constexpr int kInputWindowCells = 20500;
constexpr int kWindowStart = 20000;     // fresh input is placed from here on
constexpr int kWindowFillLimit = 20495; // and up to here
constexpr int kFilterBufferSize = 1024;
constexpr int kAuxInitialSize = 4096;
constexpr int32_t kMaxStoreAreaBytes = 4194303;
constexpr int32_t kNoPosition = -1;

} // namespace vel
