# Text files (page scripts, page templates) compiled into the program, so
# that using one at run time reads no file and can fail on none.
#
#   embed_text(OUTPUT <file.cpp> [NAMESPACE <name>]
#                       TEXT <symbol> <file> [TEXT <symbol> <file>...])
#
# For each file it defines `const std::string_view <symbol>` in the generated
# source (inside the namespace, when one is given), holding the file's bytes as they are (declare it where it is used).
# The source is written again whenever one of the files changes.
#
# Run as a script (cmake -DOUTPUT=... -DTEXTS=symbol|file;... -P this file) it
# writes the source itself; the build does that.
if(CMAKE_SCRIPT_MODE_FILE)
  set(body "// Generated from the text files in res/ when the program is built.\n")
  string(APPEND body "#include <string_view>\n\n")
  if(NAMESPACE)
    string(APPEND body "namespace ${NAMESPACE} {\n\n")
  endif()
  foreach(text IN LISTS TEXTS)
    string(REPLACE "|" ";" fields "${text}")
    list(GET fields 0 symbol)
    list(GET fields 1 path)
    file(READ ${path} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    # Every byte as a hex escape: each escape ends where the next begins.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
    string(APPEND body "extern const std::string_view ${symbol};\n")
    string(APPEND body "const std::string_view ${symbol}{\"${escaped}\", ${size}};\n")
  endforeach()
  if(NAMESPACE)
    string(APPEND body "\n} // namespace ${NAMESPACE}\n")
  endif()
  file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${body}" @ONLY)
  return()
endif()

set(EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(embed_text)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "OUTPUT;NAMESPACE" "")
  set(texts "")
  set(files "")
  set(pending "")
  foreach(arg IN LISTS ARG_UNPARSED_ARGUMENTS)
    if(arg STREQUAL "TEXT")
      continue()
    elseif(NOT pending)
      set(pending ${arg})
    else()
      list(APPEND texts "${pending}|${arg}")
      list(APPEND files ${arg})
      set(pending "")
    endif()
  endforeach()
  if(pending)
    message(FATAL_ERROR "embed_text: no file given for ${pending}")
  endif()
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${ARG_OUTPUT} "-DTEXTS=${texts}" "-DNAMESPACE=${ARG_NAMESPACE}"
            -P ${EMBED_TEXT_SCRIPT}
    DEPENDS ${EMBED_TEXT_SCRIPT} ${files}
    COMMENT "Embedding the page scripts and templates"
    VERBATIM)
endfunction()
