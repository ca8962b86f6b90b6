# The libFuzzer build (QUORVEX_FUZZ=ON, clang only).
#
# Every target of this build, the libraries under test included, is compiled with the
# fuzzer's coverage instrumentation and the same sanitizers as the sanitizer build, so a
# fault anywhere in the code a harness reaches is a finding. Only the harnesses link the
# libFuzzer driver (fuzzer-no-link leaves main() to them).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUORVEX_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
endif()

set(QUORVEX_FUZZ_SANITIZERS address,undefined,float-cast-overflow,float-divide-by-zero)
add_compile_options(-fsanitize=fuzzer-no-link,${QUORVEX_FUZZ_SANITIZERS}
                    -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=${QUORVEX_FUZZ_SANITIZERS})
# libstdc++ then tells ASan which part of a vector's capacity is in use, so a write past
# size() but inside the capacity (a shrunk bitmap) is reported too.
add_compile_definitions(_GLIBCXX_SANITIZE_VECTOR)

# quorvex_add_fuzzer(<target> <source>... LIBS <library>...): one libFuzzer harness.
function(quorvex_add_fuzzer target)
  cmake_parse_arguments(PARSE_ARGV 1 fuzz "" "" "LIBS")
  add_executable(${target} ${fuzz_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${fuzz_LIBS})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
