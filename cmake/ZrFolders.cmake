# Every folder builds one static library from the sources it holds; a folder with
# headers only becomes an interface library. New files are picked up on the next build.
# EXCLUDE names sources (relative to the folder) that another library of the folder builds.
function(zr_folder_library name)
  cmake_parse_arguments(arg "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(excluded ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_DEPS} PRIVATE ${arg_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${arg_DEPS})
  endif()
endfunction()

# The environment every test runs in: no display, no sound card, no leaks tolerated but
# those of a system library listed in tests/lsan.supp, and every dialog answered at once
# (its Escape button) so that no run waits for a person.
# The sanitizer runtime guesses where a dynamic TLS block begins from glibc 2.19's layout;
# under this glibc it misreads any block that lands 16 bytes into a page (as the GL
# driver's can when it compiles shaders), and the leak checker then dies scanning that
# range at exit. Blocks are therefore not tracked (intercept_tls_get_addr=0).
set(ZR_TEST_ENVIRONMENT
  "SDL_VIDEODRIVER=offscreen"
  "SDL_AUDIODRIVER=dummy"
  "ALSOFT_DRIVERS=null"
  "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1:intercept_tls_get_addr=0"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "VASKDRIFT_DIALOG_ANSWER=cancel")

# Test programs of one folder: *_test.cpp are unit tests, *_integration.cpp integration
# tests and *_e2e.cpp end-to-end tests; each kind becomes one program with its CTest label.
function(zr_folder_tests prefix)
  cmake_parse_arguments(arg "" "" "LIBS" ${ARGN})
  foreach(kind unit integration e2e)
    if(kind STREQUAL "unit")
      set(suffix _test)
    else()
      set(suffix _${kind})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*${suffix}.cpp)
    if(NOT sources)
      continue()
    endif()
    set(target ${prefix}_${kind}_tests)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${arg_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS ${kind})
    # Discovery flattens property lists, so the environment is set on the discovered tests
    # by a script of its own that runs after the discovery script.
    set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
    file(WRITE ${environment_script}
      "if(${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${ZR_TEST_ENVIRONMENT}]==])\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
    zr_whole_process_test(${target} ${kind})
  endforeach()
endfunction()

# CTest runs every discovered test in a process of its own; this runs the whole binary once
# more in one process, so that what a test leaves behind (a GL context, the message queue, a
# global) cannot decide another's result unseen. It runs in a folder of its own, beside the
# single runs of the same tests. The end-to-end binaries run programs in processes of their
# own and are the slowest, so they run once.
function(zr_whole_process_test target kind)
  if(kind STREQUAL "e2e")
    return()
  endif()
  set(test ${target}_whole_process)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${test})
  file(MAKE_DIRECTORY ${folder})
  add_test(NAME ${test} COMMAND ${target} WORKING_DIRECTORY ${folder})
  set_tests_properties(${test} PROPERTIES LABELS integration ENVIRONMENT "${ZR_TEST_ENVIRONMENT}")
endfunction()

# A file parser's fuzz target: LLVMFuzzerTestOneInput in tests/fuzz/<name>_fuzz.cpp and its
# corpus in tests/fuzz/corpus/<name>. With libFuzzer the test replays the corpus and runs
# 3000 inputs more from a fixed seed, so that it passes or fails alike on every run (longer
# campaigns: tests/fuzz/run_fuzzer.sh TARGET CORPUS seconds N); otherwise a small driver
# replays the corpus under the sanitizers. RSS_LIMIT_MB raises the memory ceiling (256 MB)
# for a target whose process carries more than the code under test.
function(zr_fuzz_target name)
  cmake_parse_arguments(arg "" "RSS_LIMIT_MB" "LIBS" ${ARGN})
  if(NOT arg_RSS_LIMIT_MB)
    set(arg_RSS_LIMIT_MB 256)
  endif()
  set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name})
  set(target fuzz_${name})
  if(ZR_LIBFUZZER)
    add_executable(${target} ${name}_fuzz.cpp)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${arg_LIBS})
    set(test ${target}_run)
    add_test(NAME ${test}
      COMMAND ${CMAKE_COMMAND} -E env ${ZR_TEST_ENVIRONMENT}
              ${PROJECT_SOURCE_DIR}/tests/fuzz/run_fuzzer.sh $<TARGET_FILE:${target}> ${corpus} runs 3000 ${arg_RSS_LIMIT_MB})
  else()
    add_executable(${target} ${name}_fuzz.cpp replay_main.cpp)
    target_link_libraries(${target} PRIVATE ${arg_LIBS})
    set(test ${target}_replay)
    add_test(NAME ${test} COMMAND ${target} ${corpus})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${ZR_TEST_ENVIRONMENT}")
  endif()
  set_tests_properties(${test} PROPERTIES LABELS fuzz)
endfunction()
