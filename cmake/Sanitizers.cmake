# TRELVANE_SANITIZE=ON builds every target from here on (the framework, the
# program, the unit tests) with AddressSanitizer and UndefinedBehaviorSanitizer.
# Undefined behaviour stops the program at the first report, as a memory
# error does, so a test that triggers either fails. scripts/sanitize uses it
# in a build directory of its own (build-asan).
#
# Include it before the first target is defined; it may be included more
# than once (scripts/sanitize also injects it with CMAKE_PROJECT_INCLUDE).
include_guard(GLOBAL)

option(TRELVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TRELVANE_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang|GNU")
    message(FATAL_ERROR "TRELVANE_SANITIZE needs clang or gcc, not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  set(TRELVANE_SANITIZE_FLAGS
      -fsanitize=address,undefined
      -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
  add_compile_options(${TRELVANE_SANITIZE_FLAGS})
  add_link_options(-fsanitize=address,undefined)
  message(STATUS "Sanitizers: ${TRELVANE_SANITIZE_FLAGS}")
endif()
