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
function(velora_fuzz_target target library)
  add_executable(${target} ${VELORA_FUZZ_DIR}/${target}.cpp)
  target_include_directories(${target} PRIVATE ${VELORA_FUZZ_DIR})
  target_link_libraries(${target} PRIVATE ${library})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()

foreach(target table_text_fuzz byte_table_fuzz call_ways_fuzz)
  velora_fuzz_target(${target} velora_static)
endforeach()

# The lint reads table text with a reader of its own. Its seeds are the
# tables of the examples and the guides, which lint_fuzz_seeds writes out
# for scripts/fuzz.
velora_fuzz_target(lint_fuzz velora_lint)
add_executable(lint_fuzz_seeds ${VELORA_FUZZ_DIR}/lint_fuzz_seeds.cpp
  ${PROJECT_SOURCE_DIR}/tests/docs/markdown_blocks.cpp)
target_include_directories(lint_fuzz_seeds PRIVATE ${PROJECT_SOURCE_DIR}/tests/docs)
