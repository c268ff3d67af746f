# libFuzzer targets, built when VELORA_FUZZ is on (with clang):
#   CC=clang CXX=clang++ cmake -DVELORA_FUZZ=ON
# Included from the top-level file before the engine is added, so that every
# object of the build carries the fuzzer's coverage and the sanitizers'
# checks; each target then links libFuzzer's driver. `scripts/fuzz` builds
# and runs them.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VELORA_FUZZ needs clang: CC=clang CXX=clang++ cmake -DVELORA_FUZZ=ON")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer
                    -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/coverage_ignore.txt)
add_link_options(-fsanitize=address,undefined)

set(VELORA_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VELORA_FUZZ_TARGETS table_text_fuzz byte_table_fuzz call_ways_fuzz)
foreach(target ${VELORA_FUZZ_TARGETS})
  add_executable(${target} ${VELORA_FUZZ_DIR}/${target}.cpp)
  target_include_directories(${target} PRIVATE ${VELORA_FUZZ_DIR})
  target_link_libraries(${target} PRIVATE velora_static)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endforeach()
